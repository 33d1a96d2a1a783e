// One frame of the on-screen keyboard drawn into the back buffer: the text
// line, the keys with their labels, and the pen marker.
#pragma once

#include "platform/handheld/keyboard/KeyboardLayout.h"
#include "runtime/values/StringValue.h"

// Drawn as RGB565, from the language's colours 0x484800, 0x80FF80 and 0x808000.
inline constexpr uint16_t kKeyboardBackground = 0x0249;
inline constexpr uint16_t kKeyBorder = 0x87F0;
inline constexpr uint16_t kKeyFace = 0x0410;
inline constexpr uint16_t kPenMarker = 0xFFF0;

// The labels of the special keys, made once per keyboard so that drawing a
// frame makes no texts.
struct SpecialKeyLabels {
  StringValue shift{"^"};
  StringValue ok{"OK"};
  StringValue backspace{"<-"};
};

void DrawKeys(const KeyboardGeometry& geometry, StringArray& labels,
              const SpecialKeyLabels& specialLabels);
// A filled square of nine pixels a side around the pen.
void DrawPenMarker(float x, float y);
