// The caption of a game that names none. Weak, so that the game's own
// definition takes its place wherever the linker meets it.
#include "runtime/core/GameEntry.h"

[[gnu::weak]] const char* GameCaption() { return "Corvane"; }
