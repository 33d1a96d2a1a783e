/*
 * Builds the normal and shifted key tables, derives the keyboard's float geometry from the screen
 * and font cell sizes, and turns a pen position into a row, a column and a key action. The drawing
 * code and the hit test both read the same geometry, so the keys hit are the keys drawn.
 */
#include "platform/handheld/keyboard/KeyboardLayout.h"

#include <algorithm>

#include "runtime/core/NumberConvert.h"

namespace {

// Each row text holds exactly eleven characters, one per column, as the table fill reads indices 0
// to 10.
constexpr const char* kNormalRows[kKeyRows] = {"1234567890-", "qwertyuiop[", "asdfghjkl;'",
                                               "zxcvbnm,.?="};
// Replaces row 0 of the shifted table, one symbol per column.
constexpr const char* kSymbolRow = "!@#$%^&*()_";

// One-character text of a byte; a stack buffer keeps the table fill free of
// temporaries.
void SetKey(StringArray& table, int32_t column, int32_t row, char character) {
  const char text[2] = {character, '\0'};
  table.At(static_cast<Number>(column), static_cast<Number>(row)).Assign(text);
}

}  // namespace

void BuildKeyTables(StringArray& normal, StringArray& shifted) {
  normal.Dimension(kKeyColumns, kKeyRows);
  shifted.Dimension(kKeyColumns, kKeyRows);
  for (int32_t row = 0; row < kKeyRows; ++row) {
    for (int32_t column = 0; column < kKeyColumns; ++column) {
      const char character = kNormalRows[row][column];
      SetKey(normal, column, row, character);
      const bool letter = character >= 'a' && character <= 'z';
      // Only a to z change case here; every other key keeps its normal character unless it is
      // overwritten below.
      SetKey(shifted, column, row, letter ? static_cast<char>(character - 'a' + 'A') : character);
    }
  }
  // Runs after the loop, so the digits the loop put in shifted row 0 are overwritten.
  for (int32_t column = 0; column < kKeyColumns; ++column) SetKey(shifted, column, 0, kSymbolRow[column]);
  // Row 3, columns 7 to 10 ",.?=" become "<>/+", and row 2 column 9 ";" becomes ":".
  SetKey(shifted, 7, 3, '<');
  SetKey(shifted, 8, 3, '>');
  SetKey(shifted, 9, 3, '/');
  SetKey(shifted, 10, 3, '+');
  SetKey(shifted, 9, 2, ':');
}

KeyboardGeometry MakeKeyboardGeometry(float screenWidth, float screenHeight, float charWidth,
                                      float charHeight) {
  KeyboardGeometry g{};
  g.screenWidth = screenWidth;
  // On a 240 by 320 screen: height 120, top 200, row height 30.
  g.keyboardHeight = std::min(screenWidth, screenHeight) * 0.5f;
  g.top = screenHeight - g.keyboardHeight;
  g.rowHeight = g.keyboardHeight * 0.25f;
  // Row 3 starts 1.5 keys right and holds eleven keys, so 12.5 keys span the width: 240 / 12.5 =
  // 19.2.
  g.keyWidth = screenWidth / 12.5f;
  // Negative when the character cell is wider than the key.
  g.labelOffsetX = (g.keyWidth - charWidth) * 0.5f;
  g.labelOffsetY = (g.rowHeight - charHeight) * 0.5f;
  return g;
}

KeyHit HitTestKeyboard(const KeyboardGeometry& g, float x, float y) {
  const KeyHit nothing{KeyAction::kNone, 0, 0};
  if (y < g.top) return nothing;
  // Truncation: a y exactly at the top falls in row 0.
  const int32_t row = ToInt((y - g.top) / g.rowHeight);
  // A pen below the screen (a captured pen, or a position set by the
  // script) falls under no row.
  if (row >= kKeyRows) return nothing;
  // Takes off the row's half-key shift, so each row's first key starts at 0.
  const float shifted = x - static_cast<float>(row) * g.keyWidth * 0.5f;
  // Truncation alone would put the half key left of a row into column 0.
  const int32_t column = ToInt(shifted / g.keyWidth) - (shifted > 0 ? 0 : 1);
  // Past column 10, and column 10 of rows 1 and 2: backspace in row 0, OK in rows 1 and 2, nothing
  // in row 3.
  if (column > 10 || (column == 10 && (row == 1 || row == 2))) {
    if (row == 0) return {KeyAction::kBackspace, column, row};
    if (row == 3) return nothing;
    return {KeyAction::kOk, column, row};
  }
  // Left of column 0: space in row 2, shift in row 3, nothing in rows 0 and 1.
  if (column < 0) {
    if (row == 2) return {KeyAction::kSpace, column, row};
    if (row == 3) return {KeyAction::kShift, column, row};
    return nothing;
  }
  return {KeyAction::kCharacter, column, row};
}
