/*
 * Reads a font bitmap into a top-down vector of RGB pixels, split into a grid of 16 by 8 cells,
 * then matches a screenshot against it one character cell at a time. Shows steps along the text
 * and hands each character to ShowsGlyph, which compares that glyph's cell pixel by pixel with the
 * same area of the shot. Shows relies on the cell sizes and pixels that a successful LoadFont has
 * set.
 */
#include "ScreenText.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/screen2d/BmpReader.h"

namespace {

// Each channel may differ by up to 24, so (200, 200, 40) and (220, 180, 60) still count as the
// same colour.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

// The glyphs' fill; their dark outline and the transparent black are left out.
bool Bright(const Rgb& c) { return c.r + c.g + c.b > 300; }

}  // namespace

bool ScreenText::LoadFont(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  BmpImage layout;
  const bool read = ReadBmp(f, layout);
  fclose(f);
  if (!read) return false;
  fontWidth_ = layout.width;
  // The grid is 16 cells across and 8 down, so a 128 x 64 bitmap gives 8 x 8 cells.
  cellWidth_ = layout.width / 16;
  cellHeight_ = layout.height / 8;
  font_.clear();
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      // The row index is flipped so that font_ row 0 holds the image's top row.
      const PackedColour c = BmpPixel(layout, layout.height - 1 - y, x);
      // Red is taken from the low byte of the packed colour, green from the next byte and blue
      // from bits 16 to 23.
      font_.push_back({static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255), static_cast<int>((c >> 16) & 255)});
    }
  }
  return true;
}

bool ScreenText::ShowsGlyph(const Shot& shot, unsigned char code, int x, int y) const {
  // Code 65 sits in column 65 % 16 = 1 and row 65 / 16 = 4 of the grid.
  const int cellX = (code % 16) * cellWidth_, cellY = (code / 16) * cellHeight_;
  int ink = 0, inkShown = 0, blank = 0, blankInked = 0;
  for (int row = 0; row < cellHeight_; ++row) {
    for (int column = 0; column < cellWidth_; ++column) {
      // A cell that reaches past any edge of the shot fails the whole match.
      if (!shot.Inside(x + column, y + row)) return false;
      const Rgb& want = FontPixel(cellX + column, cellY + row);
      const Rgb& got = shot.At(x + column, y + row);
      if (Bright(want)) {
        ++ink;
        inkShown += Near(want, got);
      } else if (want.r + want.g + want.b == 0) {
        ++blank;
        blankInked += Bright(got) && got.g > got.r && got.g > got.b + 40;  // the font's yellow-green
      }
    }
  }
  // With 40 ink pixels at least 36 must match, and with 20 blank pixels at most 1 may show the ink
  // colour.
  return inkShown * 10 >= ink * 9 && blankInked * 20 <= blank;
}

bool ScreenText::Shows(const Shot& shot, const std::string& text, int x, int y) const {
  for (size_t i = 0; i < text.size(); ++i)
    if (!ShowsGlyph(shot, static_cast<unsigned char>(text[i]), x + static_cast<int>(i) * cellWidth_, y)) return false;
  return true;
}
