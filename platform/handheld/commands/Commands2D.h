// The language's 2D drawing, image, font, text and background commands on
// the handheld: thin wrappers over the software 2D renderer, the BMP images
// and the display. Positions and sizes are truncated toward zero; colours
// become RGB565 by the top bits of each channel. A load whose name the
// media lookup does not resolve does nothing (a font gets the built-in one),
// and no failed load ends the program.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// --- Text and fonts --------------------------------------------------------
void PrintText(const StringValue& text, Number x, Number y);
void PrintNumber(Number value, Number x, Number y);
// Selects font slot n, clamped into 0..7.
void SetFontCommand(Number slot);
// Fills font slot n (clamped into 0..7) without selecting it; a name that
// does not resolve installs the built-in font there.
void LoadFontFile(const StringValue& name, Number slot);
void FontCharSize(Number& width, Number& height);
void QueryScreenSize(Number& width, Number& height);

// --- Sprites ---------------------------------------------------------------
// Sprite numbers outside 0..4095 reach no sprite: draws do nothing, queries
// answer 0.
void LoadSpriteFile(const StringValue& name, Number slot);
// There are no normal maps on the handheld: loads the sprite; 1 when it has
// a picture afterwards.
Number LoadNormalMapFile(const StringValue& name, Number slot);
void SpriteSizeCommand(Number slot, Number& width, Number& height);
void DrawSpriteCommand(Number slot, Number x, Number y);
void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height);
void DrawZoomedSpriteCommand(Number slot, Number x, Number y, Number xFactor, Number yFactor);
void DrawRotatedSpriteCommand(Number slot, Number x, Number y, Number angle);
void DrawRotatedScaledSpriteCommand(Number slot, Number x, Number y, Number angle, Number factor);
Number SpriteCollisionCommand(Number slot1, Number x1, Number y1, Number slot2, Number x2,
                              Number y2);
// 1 when the grabbed area held visible pixels.
Number GrabSpriteCommand(Number slot, Number x, Number y, Number width, Number height);
// 1 when written, 0 when the file could not be written whole.
Number SaveSpriteCommand(Number slot, const StringValue& name);

// --- Screen, pixels and shapes -----------------------------------------------
// Level value x 255 as a 16-bit number: 0 copies, positive adds, negative
// mixes, until the next frame.
void SetAlphaMode(Number value);
void SetPixelCommand(Number x, Number y, Number colour);
void DrawLineCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
// Inclusive corners while x1 <= x2 and y1 <= y2; reversed corners fill only
// what lies strictly between them.
void FillRectCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
void ClearScreenCommand();
// 1 when written, 0 when the file could not be written whole.
Number SaveScreenCommand(const StringValue& name);

// --- Backgrounds -------------------------------------------------------------
void GrabBackgroundCommand();
void LoadBackgroundFile(const StringValue& name);
// Fades the image in over the screen in 16 presented frames and makes it
// the background.
void FadeToBackground(const StringValue& name);
