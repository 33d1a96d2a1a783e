// The runtime commands through which a script reaches the 3D engine. Each
// converts the language's numbers to the engine's types and calls one engine
// or screen-object operation.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Frame bracket.
void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees);
void Leave3D();
// Notes that the program uses 3D: on the handheld the present call then
// flushes the software GL and clears its depth buffer every frame. Nothing
// on the desktop.
void Mark3DUsed();

// Textures: the flag selects the mipmapped sprite textures; the present call
// clears it every frame.
void SetTextureFlag3D(Number flag);
void SetTextures3D(Number sprite, Number secondSprite);
void SetTextureOffset3D(Number u, Number v);
void SetSphereMapping3D(Number flag);

// Lights, fog, culling, normals.
void SetHeadLight3D(Number n, Number colour);
void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx, Number dy,
                Number dz, Number cone);
void SetFog3D(Number colour, Number exponential, Number a, Number b);
void SetCulling3D(Number value);
void SetNormalMode3D(Number n);

// Camera and transform levels.
void SetCameraUp3D(Number x, Number y, Number z);
void SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX, Number targetY,
                 Number targetZ);
void AddRotation3D(Number angle, Number axisX, Number axisY, Number axisZ);
void SetMovement3D(Number x, Number y, Number z);
void SetScaling3D(Number x, Number y, Number z);
void PushTransform3D();
void PopTransform3D();

// Object files. LoadObject3D resolves the name through the media lookup
// (the name then holds the resolved path; one that resolves to nothing is
// reported as a failed load) and loads it into the slot;
// SaveObject3D answers 1 when the slot's mesh was written, else 0.
void LoadObject3D(StringValue& name, Number slot);
Number SaveObject3D(const StringValue& name, Number slot);

// Drawing.
void DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time, Number interpolate);
void DrawObjectFrame3D(Number slot, Number frame);
void DrawSprite3D(Number sprite, Number x, Number y, Number z, Number scale);
void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z, Number size);
void DrawLine3D(Number x1, Number y1, Number z1, Number x2, Number y2, Number z2, Number width,
                Number colour);
void DrawPoint3D(Number x, Number y, Number z, Number size, Number colour);
void ClearDepth3D();
