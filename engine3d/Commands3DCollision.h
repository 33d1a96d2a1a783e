// The collision and projection commands of the 3D engine.
#pragma once

#include "runtime/BuildSettings.h"

// 1 when the slot's mesh at `frame`, placed by the transform stack, meets
// the sphere, else 0. With the debug setting the sphere is drawn: green and
// thick without a hit, red and thin with one.
Number CollideSphere3D(Number slot, Number frame, Number radius, Number x, Number y, Number z);
// The same for an upright box of the given width (x and z) and height (y)
// around the centre; drawn as a wire box in the same colours.
Number CollideBox3D(Number slot, Number frame, Number x, Number y, Number z, Number width,
                    Number height);
// The signed distance along the ray to the nearest hit ahead, else behind,
// else 0. With the debug setting the ray is drawn: green to a hit ahead,
// yellow to one behind, red and 1000 long without a hit.
Number CollideRay3D(Number slot, Number frame, Number startX, Number startY, Number startZ,
                    Number directionX, Number directionY, Number directionZ);

// Window position (y from the top) and depth of a world point through the
// current GL matrices; the outputs are written only when the result is 1.
Number WorldToScreen3D(Number x, Number y, Number z, Number& screenX, Number& screenY,
                       Number& depth);
// The world point at a window position (y from the top, taken as the pixel
// row screen height - 1 - y from the bottom) and depth; the outputs are
// written only when the result is 1.
Number ScreenToWorld3D(Number screenX, Number screenY, Number depth, Number& x, Number& y,
                       Number& z);
