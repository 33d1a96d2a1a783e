/*
 * Answers null for every binding request and marks the 3D present path as used.
 */
#include "platform/handheld/LibraryBinding.h"

#include "platform/handheld/HandheldRuntime.h"

void* BindLibraryFunction(const StringValue&, const StringValue&, void**) {
  Used3DFlag = 1;
  return nullptr;
}
