// The 2D drawing, image, font and text commands on the desktop: thin
// wrappers over the screen object that convert the language's numbers and
// resolve file names through the lookup resolver. LoadFontFile selects the
// font slot it fills. Every failed load is reported (error 3 and a line in
// the error log); a background whose file is missing or does not load, and
// a font file that does not load, then end the program. FadeToBackground
// cross-fades, and a quit during the fade ends the program.
#pragma once

#include <cstdint>

#include "runtime/commands/Commands2D.h"
#include "runtime/screen2d/CurrentFont.h"

Number GetPixelCommand(Number x, Number y);
void BeginPolygonCommand(Number slot);
void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY, Number colour);
void EndPolygonCommand();
