// The commands that build objects at run time and draw the coordinate axes.
#pragma once

#include "runtime/BuildSettings.h"

// Starts building the slot's object; its first group is a triangle strip.
void BeginObject3D(Number slot);
// colour is a packed colour; -1, -2 and -3 start a list, strip or fan group.
void AddObjectVertex3D(Number x, Number y, Number z, Number u, Number v, Number colour);
// Starts a new triangle strip.
void NewObjectGroup3D();
void EndObject3D();
// Arrows of length 20 along the axes at (x, y, z), in the camera's view.
void DrawAxes3D(Number x, Number y, Number z);
