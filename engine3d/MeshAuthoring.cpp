/*
 * Fills source frames for a mesh built in code. Markers and corners both go into sourceVertices
 * through AppendDoubling, since their final count is unknown. FinishSourceMesh then quantises them
 * and computes normals.
 */
#include "engine3d/MeshAuthoring.h"

MeshFrame& AddSourceFrame(MeshObject& mesh) { return *mesh.frames.AppendNew(); }

void AddGroupMarker(MeshFrame& frame, uint32_t groupCode) {
  MeshVertex marker{};
  // A marker is a vertex whose packed colour is the group code, with white channels.
  marker.packedColour = groupCode;
  marker.red = marker.green = marker.blue = 1.0f;
  frame.sourceVertices.AppendDoubling(marker);
}

void AddSourceVertex(MeshFrame& frame, float x, float y, float z, float u, float v, uint32_t colour,
                     float nx, float ny, float nz) {
  MeshVertex vertex{};
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  vertex.nx = nx;
  vertex.ny = ny;
  vertex.nz = nz;
  vertex.u = u;
  vertex.v = v;
  vertex.packedColour = colour;
  ColourChannels(colour, vertex.red, vertex.green, vertex.blue);
  frame.sourceVertices.AppendDoubling(vertex);
}

void FinishSourceMesh(MeshObject& mesh, bool smooth) {
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, smooth, false);
}
