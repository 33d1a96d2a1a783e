// The game's meshes, in the sizes the scene draws them at: the frog (drawn at
// a quarter size, 0.375 above its platform's top), a platform of unit width
// (stretched to the platform's width), a wall section seven rows high, and
// the water (its top at the water level).
#pragma once

#include "engine3d/MeshObject.h"

// An animated frog of 7 frames: sitting, crouching, pushing off, stretched,
// in the air, tucking its legs, landing.
void BuildFrogMesh(MeshObject& mesh);
void BuildPlatformMesh(MeshObject& mesh);
void BuildWallMesh(MeshObject& mesh);
void BuildWaterMesh(MeshObject& mesh);
