// The handheld's software 2D renderer: it cuts, copies, turns and grabs
// sprites, draws them into the display's RGB565 back buffer through the
// drawing origin, the clip rectangle and the pixel blend, tests collisions,
// prints bitmap text and gives sprites to the software GL as textures.
// Positions are integers relative to the drawing origin. Every operation
// does nothing while the display has no back buffer.
#pragma once

#include <cstdint>

#include "platform/handheld/BitmapImage.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/SpriteImage.h"

// Inclusive corners in image coordinates, row 0 at the top.
struct SpriteRect {
  int32_t x0, y0, x1, y1;
};

// Making sprites. A failed allocation writes "Out of memory" to the error
// log and leaves the sprite empty.
void MakeSpriteFromBitmap(SpriteImage& sprite, const BitmapImage& image, const SpriteRect* rect,
                          uint8_t option, uint16_t keyColour);
void LoadSpriteImage(SpriteImage& sprite, const char* path, const SpriteRect* rect, uint8_t option);
void CopySpriteImage(SpriteImage& destination, const SpriteImage& source);
// A square that holds the source turned by `degrees` (counter-clockwise on
// the screen for positive angles), key colour around it.
void RotateSpriteImage(const SpriteImage& source, float degrees, SpriteImage& destination);
void TransposeSpriteImage(SpriteImage& sprite);
void GrabScreenSprite(SpriteImage& sprite);
// False, with the sprite untouched, when there is no back buffer to grab from.
bool GrabAreaSprite(SpriteImage& sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Drawing.
void BlitSprite(const SpriteImage& sprite, int32_t x, int32_t y);
// Onto the pixels from (x0, y0) up to, not including, (x1, y1), corners in
// either order.
void StretchBlitSprite(const SpriteImage& sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The sprite's pixels over the top-left of the back buffer, ignoring origin,
// clip, key colour and blend.
void CopyBackgroundToScreen(const SpriteImage& sprite);
// 1 when a non-key pixel of each sprite falls on the same position.
int SpritesCollide(const SpriteImage& a, int32_t ax, int32_t ay, const SpriteImage& b, int32_t bx,
                   int32_t by);
void UploadSpriteTexture(SpriteImage& sprite);

// Fonts. A square or wide image holds 128 glyphs in 16 x 8 cells, a tall one
// 256 in 16 x 16; black is transparent. The image is freed.
int SplitFontImage(FontTable& font, BitmapImage& image);
// 0 when the file does not open.
int LoadBitmapFont(FontTable& font, const char* path);
// Each byte draws glyph (byte mod glyph count); no wrapping.
void PrintBitmapText(const FontTable& font, const char* text, int32_t x, int32_t y);

// The drawing origin and clip rectangle, kept inside the screen; a width or
// height below 1 selects the whole screen.
void SetSurfaceClip(HandheldDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h);
// Every back-buffer pixel of the rectangle, moved by the drawing origin,
// becomes blend(pixel, colour); the clip does not apply. Negative sizes
// extend to the left or up.
void ApplyPixelOpRect(HandheldDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h,
                      uint16_t colour);
