// The language's 2D drawing, image, font, text and background commands:
// the same commands on every platform, each implemented by its platform's
// command layer. Positions and sizes are truncated toward zero; file names
// are resolved through the media lookup.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// --- Text and fonts --------------------------------------------------------
void PrintText(const StringValue& text, Number x, Number y);
void PrintNumber(Number value, Number x, Number y);
void SetFontCommand(Number slot);
// The empty name installs the built-in font in the slot; so does a name
// that does not resolve, which is reported as a failed load.
void LoadFontFile(const StringValue& name, Number slot);
void FontCharSize(Number& width, Number& height);
void QueryScreenSize(Number& width, Number& height);

// --- Sprites ---------------------------------------------------------------
void LoadSpriteFile(const StringValue& name, Number slot);
Number LoadNormalMapFile(const StringValue& name, Number slot);
void SpriteSizeCommand(Number slot, Number& width, Number& height);
void DrawSpriteCommand(Number slot, Number x, Number y);
void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height);
void DrawZoomedSpriteCommand(Number slot, Number x, Number y, Number xFactor, Number yFactor);
void DrawRotatedSpriteCommand(Number slot, Number x, Number y, Number angle);
void DrawRotatedScaledSpriteCommand(Number slot, Number x, Number y, Number angle, Number factor);
Number SpriteCollisionCommand(Number slot1, Number x1, Number y1, Number slot2, Number x2,
                              Number y2);
Number GrabSpriteCommand(Number slot, Number x, Number y, Number width, Number height);
// 1 when written, 0 when the file could not be written whole.
Number SaveSpriteCommand(Number slot, const StringValue& name);

// --- Screen, pixels and shapes -----------------------------------------------
void SetAlphaMode(Number value);
void SetPixelCommand(Number x, Number y, Number colour);
void DrawLineCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
void FillRectCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
// A width or height below 1 selects the whole screen.
void SetViewportCommand(Number x, Number y, Number width, Number height);
void ClearScreenCommand();
// 1 when written, 0 when the file could not be written whole.
Number SaveScreenCommand(const StringValue& name);

// --- Backgrounds -------------------------------------------------------------
void GrabBackgroundCommand();
void LoadBackgroundFile(const StringValue& name);
// Fades from the screen to the image, which becomes the background.
void FadeToBackground(const StringValue& name);
