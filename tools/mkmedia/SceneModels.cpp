// The still meshes of the scene. A row is 0.99 world units high; platforms
// run from -3 to 3 across and the camera sees about 4.4 units to each side.
#include "engine3d/MeshAuthoring.h"
#include "tools/mkmedia/MediaMeshes.h"
#include "tools/mkmedia/MeshShapes.h"

namespace {
constexpr uint32_t kWood = Rgb(205, 140, 80);
constexpr uint32_t kStone = Rgb(175, 175, 185);
constexpr uint32_t kWaterTint = Rgb(210, 230, 255);
constexpr float kRowHeight = 0.99f;

void BuildStill(MeshObject& mesh, const Shape& shape) {
  MeshFrame& frame = AddSourceFrame(mesh);
  StartTriangleList(frame);
  EmitShape(frame, shape, Placement{});
  FinishSourceMesh(mesh, /*smooth=*/false);
}

void Append(Shape& to, const Shape& from) { to.insert(to.end(), from.begin(), from.end()); }
}  // namespace

// A plank of unit width and depth with its top at y = 0; the scene stretches
// it to the platform's width and to 1.5 deep.
void BuildPlatformMesh(MeshObject& mesh) {
  BuildStill(mesh, Box({-0.5f, -0.22f, -0.5f}, {0.5f, 0.0f, 0.5f}, kWood, 1.0f));
}

// Two stone towers beside the playfield, seven rows high from y = 0.
void BuildWallMesh(MeshObject& mesh) {
  Shape shape;
  const float top = 7 * kRowHeight;
  Append(shape, Box({-5.0f, 0.0f, -1.2f}, {-3.3f, top, 0.8f}, kStone, kRowHeight * 2));
  Append(shape, Box({3.3f, 0.0f, -1.2f}, {5.0f, top, 0.8f}, kStone, kRowHeight * 2));
  BuildStill(mesh, shape);
}

// A block of water whose top is at y = 0; deep enough, at the scene's
// scaling of 6, to cover every row when it stands at the top row. The scene
// places it 1.5 in front and doubles its depth, so it reaches from behind
// the walls (z -1.5) to in front of everything (z 2.5).
void BuildWaterMesh(MeshObject& mesh) {
  BuildStill(mesh, Box({-0.5f, -10.0f, -1.5f}, {0.5f, 0.0f, 0.5f}, kWaterTint, 0.1f));
}
