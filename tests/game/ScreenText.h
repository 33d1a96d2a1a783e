// Reads text off a screenshot by comparing it with the glyphs of the font
// file the program draws with (16 columns of cells, 128 characters).
#pragma once

#include <string>
#include <vector>

#include "XWindowDriver.h"

class ScreenText {
 public:
  // False when the font file cannot be read.
  bool LoadFont(const std::string& path);
  int CellWidth() const { return cellWidth_; }

  // Whether `text` is drawn at (x, y) unblended: at least 90% of every
  // glyph's bright ink shows in the font's own colours, and little of that
  // ink colour shows where the glyph is blank.
  bool Shows(const Shot& shot, const std::string& text, int x, int y) const;

 private:
  bool ShowsGlyph(const Shot& shot, unsigned char code, int x, int y) const;
  const Rgb& FontPixel(int x, int y) const { return font_[static_cast<size_t>(y) * fontWidth_ + x]; }

  int fontWidth_ = 0, cellWidth_ = 0, cellHeight_ = 0;
  std::vector<Rgb> font_;  // row 0 at the top
};
