/*
 * Defines the whole-run 3D-used flag, zero until set.
 */
#include "platform/handheld/Used3D.h"

uint8_t Used3DFlag = 0;
