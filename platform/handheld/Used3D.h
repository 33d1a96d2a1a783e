// Set once a program has used 3D (entered 3D, loaded or saved an object):
// from then on the present call flushes the software GL and clears its
// depth buffer every frame.
#pragma once

#include <cstdint>

extern uint8_t Used3DFlag;
