// A growable list of strings; every element is a deep copy.
#pragma once

#include "runtime/values/GrowArray.h"
#include "runtime/values/StringValue.h"

class StringList : public GrowArray<StringValue> {
 public:
  using GrowArray<StringValue>::GrowArray;
  StringValue* Push(const StringValue& text) { return Append(text); }
};
