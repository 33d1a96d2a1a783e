// Binding functions of other shared libraries by name. Every handle opened
// is kept until the program ends, when CloseLibraries closes them all.
#pragma once

#include "runtime/core/StaticObject.h"
#include "runtime/values/GrowArray.h"
#include "runtime/values/StringValue.h"

using LibraryHandleList = GrowArray<void*>;

extern StaticObject<LibraryHandleList> gLibraryHandleList;

// Static construction: the empty handle list, and CloseLibraries as an exit
// handler.
void ConstructLibraryHandleList();
// Exit handler: closes every handle in the order it was opened, then frees
// and empties the list.
void CloseLibraries();

// Opens the library (each call opens it again and keeps the handle) and
// looks up the function. Null when the library does not open (the slot is
// left alone); otherwise the slot receives the address, null when the
// library has no such function.
void* BindLibraryFunction(const StringValue& library, const StringValue& function, void** slot);
