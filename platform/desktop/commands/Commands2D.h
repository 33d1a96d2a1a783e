// The language's 2D drawing, image, font and text commands: thin wrappers
// over the screen object that convert the language's numbers, resolve file
// names through the lookup resolver, and end the program when a font or
// background fails to load.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/screen2d/CurrentFont.h"
#include "runtime/values/StringValue.h"

// --- Text and fonts --------------------------------------------------------
void PrintText(const StringValue& text, Number x, Number y);
void PrintNumber(Number value, Number x, Number y);
void SetFontCommand(Number slot);
// Selects the font slot; a name that does not resolve installs the built-in
// font there, a file that does not load ends the program with error 3.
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
// 1 when written, 0 when the file could not be written.
Number SaveSpriteCommand(Number slot, const StringValue& name);

// --- Screen, pixels and shapes -----------------------------------------------
void SetAlphaMode(Number value);
void SetPixelCommand(Number x, Number y, Number colour);
Number GetPixelCommand(Number x, Number y);
void DrawLineCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
void FillRectCommand(Number x1, Number y1, Number x2, Number y2, Number colour);
void SetViewportCommand(Number x, Number y, Number width, Number height);
void ClearScreenCommand();
Number SaveScreenCommand(const StringValue& name);
void BeginPolygonCommand(Number slot);
void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY, Number colour);
void EndPolygonCommand();

// --- Backgrounds ---------------------------------------------------------------
void GrabBackgroundCommand();
void LoadBackgroundFile(const StringValue& name);
// Cross-fades from the screen to the image; a quit during the fade ends the
// program.
void FadeToBackground(const StringValue& name);
