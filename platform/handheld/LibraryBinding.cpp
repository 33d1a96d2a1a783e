#include "platform/handheld/LibraryBinding.h"

#include <cstdint>

// Set once anything may draw through GL; the present call then flushes the
// software GL every frame. Kept with the program's start-up state.
extern uint8_t Used3DFlag;

void* BindLibraryFunction(const StringValue&, const StringValue&, void**) {
  Used3DFlag = 1;
  return nullptr;
}
