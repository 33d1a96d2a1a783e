// The handheld's software GL has none of this state: these calls do nothing.
#include "runtime/screen2d/GlOptionalState.h"

void SetBlendFunction(bool) {}
void SetAlphaTestAbove(float) {}
void SetDepthTestNearer(bool) {}
void SetOneSidedLighting() {}
void SetPointSize(float) {}
void SetLineWidth(float) {}
