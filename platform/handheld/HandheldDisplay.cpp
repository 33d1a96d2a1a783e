#include "platform/handheld/HandheldDisplay.h"

HandheldDisplay gDisplay;

HandheldDisplay::HandheldDisplay() : blend(BlendCopy) {}

void HandheldDisplay::SetAlphaMode(int16_t level) {
  alphaLevel = level;
  blend = level == 0 ? BlendCopy : level > 0 ? BlendAdd : BlendMix;
}
