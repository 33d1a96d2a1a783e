// Building a mesh from code: append frames of float vertices and group
// markers, then quantise them (and compute normals) into packed corners.
// Every frame must list the same sequence of markers and corners; texture
// coordinates and colours are taken from frame 0.
#pragma once

#include <cstdint>

#include "engine3d/MeshObject.h"

// Appends an empty frame to the mesh and returns it.
MeshFrame& AddSourceFrame(MeshObject& mesh);
// Starts a new group: kGroupList, kGroupStrip or kGroupFan.
void AddGroupMarker(MeshFrame& frame, uint32_t groupCode);
// Appends one corner; colour is a packed colour (red | green << 8 |
// blue << 16). The normal is used when the mesh is finished without
// computing normals.
void AddSourceVertex(MeshFrame& frame, float x, float y, float z, float u, float v, uint32_t colour,
                     float nx = 0, float ny = 0, float nz = 0);
// Quantises every frame and computes flat (smooth false) or smooth normals;
// the mesh can then be saved with MeshObject::SaveFile or built for drawing.
void FinishSourceMesh(MeshObject& mesh, bool smooth);
