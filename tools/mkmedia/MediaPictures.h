// The game's pictures, painted from code. Textures for the 3D scene are
// opaque powers of two; sprites of the 2D scene are transparent (key colour)
// around their shape.
#pragma once

#include "tools/mkmedia/Picture.h"

Picture FrogTexture();           // frog1.bmp: spotted skin, a plain patch on the right
Picture StoneTexture();          // wall.bmp: pale stone blocks (platforms and walls)
Picture FadingStoneTexture();    // wall2.bmp: icy, cracked blocks of fading platforms
Picture WaterTexture();          // water.bmp
Picture FrogSprite();            // frogsmal.bmp: 32 x 32, feet at the bottom centre
Picture PlankSprite();           // platsmal.bmp: a wooden plank
Picture FadingPlankSprite();     // platsmal2.bmp: a mossy, rotten plank
Picture SmallFont();             // smalfont.bmp: 128 glyphs in 12 x 16 cells, black transparent
