#include "platform/desktop/system/LibraryBinding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// A library nothing else loads, so that its loaded state shows whether every
// handle was closed.
constexpr const char* kTarget = CORVANE_BIND_TARGET;

bool TargetLoaded() {
  void* handle = dlopen(kTarget, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

TEST(LibraryBinding, BindsKeepsEveryHandleAndClosesEachAtTheEnd) {
  ConstructLibraryHandleList();
  ASSERT_FALSE(TargetLoaded());

  using Function = int (*)();
  void* slot = reinterpret_cast<void*>(1);
  void* first = BindLibraryFunction(kTarget, "corvane_bind_target", &slot);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(slot, first);
  EXPECT_EQ(reinterpret_cast<Function>(first)(), 42);

  // The same library again, and a function it does not export: both keep
  // their handle; the missing function writes a null slot.
  void* second = BindLibraryFunction(kTarget, "corvane_bind_target", &slot);
  EXPECT_EQ(second, first);
  slot = reinterpret_cast<void*>(1);
  EXPECT_EQ(BindLibraryFunction(kTarget, "no_such_function", &slot), nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(gLibraryHandleList->Count(), 3);

  // A library that does not open leaves the slot alone and keeps no handle.
  slot = reinterpret_cast<void*>(1);
  EXPECT_EQ(BindLibraryFunction("/nonexistent/libnothing.so", "f", &slot), nullptr);
  EXPECT_EQ(slot, reinterpret_cast<void*>(1));
  EXPECT_EQ(gLibraryHandleList->Count(), 3);

  CloseLibraries();
  EXPECT_EQ(gLibraryHandleList->Count(), 0);
  EXPECT_EQ(gLibraryHandleList->Capacity(), 0);
  // Unloaded only when all three handles were closed.
  EXPECT_FALSE(TargetLoaded());
}

}  // namespace
