// The 2D drawing, image, font, text and background commands on the
// handheld: thin wrappers over the software 2D renderer, the BMP images and
// the display.
// - Colours become RGB565 by the top bits of each channel.
// - Font slots are clamped into 0..7; LoadFontFile fills a slot without
//   selecting it. Sprite numbers outside 0..4095 reach no sprite: draws do
//   nothing, queries answer 0.
// - There are no normal maps: LoadNormalMapFile loads the sprite and answers
//   1 when it has a picture afterwards. GrabSpriteCommand answers 1 when the
//   grabbed area held visible pixels, 0 without a back buffer.
// - SetAlphaMode takes the level value x 255 as a 16-bit number: 0 copies,
//   positive adds, negative mixes, until the next frame.
// - FillRectCommand fills inclusive corners while x1 <= x2 and y1 <= y2;
//   reversed corners fill only what lies strictly between them.
// - The viewport is the back buffer's 2D clip; it stays until the next call.
// - FadeToBackground fades the image in over 16 presented frames.
// - A polygon is drawn over the whole screen, whatever viewport the software
//   GL was left with, and its vertices are white.
// - A load whose name does not resolve changes nothing (a font gets the
//   built-in one); one whose file does not load leaves the sprite, the
//   background or the font empty. Both are reported as failed loads (error
//   3 and a line in the error log), and no failed load ends the program.
#pragma once

#include "runtime/commands/Commands2D.h"

// Textured 2D polygons through the screen object; a negative sprite number
// draws untextured.
void BeginPolygonCommand(Number slot);
void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY);
void EndPolygonCommand();
