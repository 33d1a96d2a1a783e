// A UTF-16 text becomes a string byte for unit: units above 0xFF keep only
// their low byte.
#include "runtime/values/StringValue.h"

StringValue& StringValue::AssignWide(const char16_t* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  Reserve(n);
  for (uint32_t i = 0; i < n; ++i) data_[i] = static_cast<char>(text[i] & 0xFF);
  data_[n] = 0;
  length_ = n;
  return *this;
}
