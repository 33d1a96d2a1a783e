// Binding functions of native libraries by name: the handheld has none to
// bind, so nothing is loaded.
#pragma once

#include "runtime/values/StringValue.h"

// Loads nothing and leaves the slot as it is; answers null. The 3D present
// path is switched on, as for any call that may draw through GL.
void* BindLibraryFunction(const StringValue& library, const StringValue& function, void** slot);
