// The keyboard's tables, its geometry on both orientations, and which key a
// pen position selects.
#include <gtest/gtest.h>

#include <string>

#include "platform/handheld/keyboard/KeyboardLayout.h"

namespace {

std::string Row(StringArray& table, int row) {
  std::string text;
  for (int column = 0; column < kKeyColumns; ++column)
    text += table.At(static_cast<Number>(column), static_cast<Number>(row)).CStr();
  return text;
}

TEST(KeyboardLayoutTest, TablesHoldTheNormalAndShiftedRows) {
  StringArray normal;
  StringArray shifted;
  BuildKeyTables(normal, shifted);
  const char* normalRows[] = {"1234567890-", "qwertyuiop[", "asdfghjkl;'", "zxcvbnm,.?="};
  const char* shiftedRows[] = {"!@#$%^&*()_", "QWERTYUIOP[", "ASDFGHJKL:'", "ZXCVBNM<>/+"};
  for (int row = 0; row < kKeyRows; ++row) {
    EXPECT_EQ(Row(normal, row), normalRows[row]) << "row " << row;
    EXPECT_EQ(Row(shifted, row), shiftedRows[row]) << "row " << row;
  }
}

TEST(KeyboardLayoutTest, GeometryFollowsTheScreen) {
  const struct {
    float w, h;
    float top, rowHeight, keyWidth;
  } cases[] = {{240, 320, 200, 30, 19.2f}, {320, 240, 120, 30, 25.6f}};
  for (const auto& c : cases) {
    const KeyboardGeometry g = MakeKeyboardGeometry(c.w, c.h, 8, 10);
    EXPECT_FLOAT_EQ(g.top, c.top) << c.w;
    EXPECT_FLOAT_EQ(g.rowHeight, c.rowHeight) << c.w;
    EXPECT_FLOAT_EQ(g.keyWidth, c.keyWidth) << c.w;
    EXPECT_FLOAT_EQ(g.labelOffsetX, (c.keyWidth - 8) * 0.5f) << c.w;
    EXPECT_FLOAT_EQ(g.labelOffsetY, (c.rowHeight - 10) * 0.5f) << c.w;
  }
}

TEST(KeyboardLayoutTest, PenPositionsSelectKeysOn240By320) {
  const KeyboardGeometry g = MakeKeyboardGeometry(240, 320, 8, 8);
  // Top 200, rows 30 high, keys 19.2 wide, row r shifted by r x 9.6.
  const struct {
    float x, y;
    KeyAction action;
    int column, row;
  } cases[] = {
      {10, 205, KeyAction::kCharacter, 0, 0},   // "1"
      {28, 205, KeyAction::kCharacter, 1, 0},   // "2"
      {15, 235, KeyAction::kCharacter, 0, 1},   // "q"
      {25, 275, KeyAction::kCharacter, 0, 2},   // "a"
      {115, 305, KeyAction::kCharacter, 4, 3},  // "b"
      {200, 205, KeyAction::kCharacter, 10, 0},  // "-"
      {220, 205, KeyAction::kBackspace, 0, 0},
      {230, 235, KeyAction::kOk, 0, 0},
      {205, 235, KeyAction::kOk, 0, 0},  // column 10 of row 1 lies under OK
      {215, 265, KeyAction::kOk, 0, 0},  // and so does column 10 of row 2
      {5, 265, KeyAction::kSpace, 0, 0},
      {5, 305, KeyAction::kShift, 0, 0},
      {0, 205, KeyAction::kNone, 0, 0},   // the left edge of row 0 is no key
      {5, 235, KeyAction::kNone, 0, 0},   // left of "q"
      {250, 305, KeyAction::kNone, 0, 0},  // right of "="
      {100, 150, KeyAction::kNone, 0, 0},  // the text area
      {100, 199.5f, KeyAction::kNone, 0, 0},
      // Below the last row: a pen outside the window or a position set by
      // the script.
      {100, 320, KeyAction::kNone, 0, 0},
      {100, 400, KeyAction::kNone, 0, 0},
      {230, 350, KeyAction::kNone, 0, 0},
  };
  for (const auto& c : cases) {
    const KeyHit hit = HitTestKeyboard(g, c.x, c.y);
    EXPECT_EQ(hit.action, c.action) << c.x << ", " << c.y;
    if (c.action == KeyAction::kCharacter) {
      EXPECT_EQ(hit.column, c.column) << c.x << ", " << c.y;
      EXPECT_EQ(hit.row, c.row) << c.x << ", " << c.y;
    }
  }
}

}  // namespace
