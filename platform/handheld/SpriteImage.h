// The handheld's images: a sprite of RGB565 pixels with a flag per row that
// holds the key colour, and a font of 256 glyph sprites. The runtime keeps
// them in whole-run tables; a number outside a table reaches no record.
#pragma once

#include <cstdint>
#include <memory>

// The transparent colour of sprites cut from image files: red 255, green 0,
// blue 128 in RGB565. Fonts use black.
inline constexpr uint16_t kSpriteKeyColour = 0xF810;

// 24-bit blue, green, red to RGB565, truncating each channel.
constexpr uint16_t Rgb565FromBgr(uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

struct SpriteImage {
  uint32_t textureName = 0;  // software GL texture; 0 when none
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint16_t[]> pixels;   // rows top-down; null when empty
  std::unique_ptr<uint8_t[]> rowFlags;  // 1 where a row holds the key colour
  uint8_t hasKey = 0;
  uint8_t option = 0;  // the cut's option byte, kept for the commands
  uint16_t keyColour = kSpriteKeyColour;

  // A sprite may keep a size without pixels (an area grabbed off screen);
  // only the pixels make it drawable.
  bool HasPixels() const { return pixels != nullptr; }

  // Frees the arrays and forgets the texture without deleting it; the option
  // byte and key colour stay.
  void Release();
  // Deletes the software GL texture this sprite names.
  void DropTexture();
};

struct FontTable {
  static constexpr int32_t kMaxGlyphs = 256;

  int16_t glyphWidth = 0;
  int16_t glyphHeight = 0;
  SpriteImage glyphs[kMaxGlyphs];  // glyph i draws character code i
  int32_t glyphCount = 128;        // 128 or 256
  // The whole font image the glyphs were cut from: the 3D begin makes it
  // the texture of the screen object's font slot for 3D text.
  SpriteImage picture;

  // Releases the glyphs in use and the picture, deleting the picture's
  // texture; the count stays.
  void ReleaseGlyphs();
};

inline constexpr int32_t kSpriteCount = 4096;
inline constexpr int32_t kFontCount = 8;

extern SpriteImage SpriteImages[kSpriteCount];
extern FontTable FontTables[kFontCount];
extern SpriteImage CloseButtonSprite;
extern int32_t CurrentFontSlot;
// Set when sprites were loaded or grabbed; the 3D begin then gives each of
// them a texture.
extern uint8_t SpritesChangedFlag;

// The record of a sprite or font number; null outside the table.
SpriteImage* SpriteAt(int64_t number);
FontTable* FontAt(int64_t number);
