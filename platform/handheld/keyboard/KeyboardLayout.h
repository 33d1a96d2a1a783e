// The on-screen keyboard's layout: its two key tables, its geometry on the
// current screen and the hit test that turns a pen position into a key.
// 44 character keys in four rows of eleven, each row half a key further
// right than the one above; backspace, space, shift and OK fill the gaps.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/values/StringArray.h"

inline constexpr int32_t kKeyColumns = 11;
inline constexpr int32_t kKeyRows = 4;

// Both tables are (column, row) arrays of one-character texts; the shifted
// one has upper-case letters and the symbol row.
void BuildKeyTables(StringArray& normal, StringArray& shifted);

// Screen positions in float, as the keyboard is drawn and hit-tested.
struct KeyboardGeometry {
  float screenWidth;
  float keyboardHeight;
  float top;
  float rowHeight;
  float keyWidth;
  float labelOffsetX;  // centres a character cell on a key
  float labelOffsetY;
};

// The keyboard fills the bottom half of the shorter screen side.
KeyboardGeometry MakeKeyboardGeometry(float screenWidth, float screenHeight, float charWidth,
                                      float charHeight);

enum class KeyAction { kNone, kCharacter, kBackspace, kSpace, kShift, kOk };

struct KeyHit {
  KeyAction action;
  int32_t column;  // of a character key
  int32_t row;
};

// The key under (x, y). The text area above the keyboard and anything below
// its last row select nothing, as do the gaps left of rows 0 and 1 and
// right of row 3. Column 10 of rows 1 and 2 lies under the OK key.
KeyHit HitTestKeyboard(const KeyboardGeometry& geometry, float x, float y);
