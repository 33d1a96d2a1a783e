/*
 * Opens shared libraries by name and keeps each handle in a growable list, built at static
 * construction together with an exit handler that closes the handles and empties the list.
 */
#include "platform/desktop/system/LibraryBinding.h"

#include <dlfcn.h>

#include <cstdlib>

StaticObject<LibraryHandleList> gLibraryHandleList;

namespace {
// The list's own growth, the same in every build.
constexpr int32_t kHandleListFirstCapacity = 512;
constexpr int32_t kHandleListStep = 128;
}  // namespace

void ConstructLibraryHandleList() {
  gLibraryHandleList.Construct(kHandleListFirstCapacity, kHandleListStep);
  atexit(CloseLibraries);
}

void CloseLibraries() {
  if (!gLibraryHandleList.Constructed()) return;
  for (void* handle : *gLibraryHandleList) dlclose(handle);
  gLibraryHandleList->Clear();
}

void* BindLibraryFunction(const StringValue& library, const StringValue& function, void** slot) {
  void* handle = dlopen(library.CStr(), RTLD_LAZY);
  if (handle == nullptr) return nullptr;
  // A handle opened before the list is constructed is not recorded, so CloseLibraries never closes
  // it.
  if (gLibraryHandleList.Constructed()) gLibraryHandleList->Append(handle);
  void* address = dlsym(handle, function.CStr());
  *slot = address;
  return address;
}
