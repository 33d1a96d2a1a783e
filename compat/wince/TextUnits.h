// Conversions between the device's 16-bit text and host UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

namespace device {

std::u16string_view WideView(const char16_t* text);  // empty for null
std::string Narrow(std::u16string_view text);      // UTF-8
std::u16string Widen(std::string_view text);       // from UTF-8
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// Copies `text` with its terminating zero when it fits in `capacity` units;
// answers the units copied without the zero, or 0 when it does not fit.
size_t CopyTerminated(std::u16string_view text, char16_t* buffer, size_t capacity);

}  // namespace device
