// Whether a held Escape key ends the program in the present call and the
// short input wait. An Escape key event always ends it.
#pragma once

#include "runtime/BuildSettings.h"

extern bool EscapeEndsFlag;

void SetEscapeEnds(Number value);
