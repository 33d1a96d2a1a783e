// A green frog facing the camera (+z), its feet at y = -1.5, so that at the
// scene's quarter size it sits on its platform. Every frame is one pose of
// the same parts.
#include <algorithm>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshRecords.h"
#include "tools/mkmedia/MediaMeshes.h"
#include "tools/mkmedia/MeshShapes.h"

namespace {

constexpr float kFeetLine = -1.5f;
constexpr uint32_t kSkin = Rgb(90, 200, 70);
constexpr uint32_t kLegSkin = Rgb(70, 170, 55);
constexpr uint32_t kBelly = Rgb(235, 235, 150);
constexpr uint32_t kEyeWhite = Rgb(255, 255, 255);
constexpr uint32_t kPupil = Rgb(15, 15, 15);
constexpr uint32_t kMouth = Rgb(40, 80, 30);

// The frog texture: spots on the left three quarters, plain on the right.
constexpr TextureWindow kSpotted{0.02f, 0.72f, 0.02f, 0.98f};
constexpr TextureWindow kPlain{0.85f, 0.95f, 0.4f, 0.6f};

struct Pose {
  float lift;      // body and head raised
  float kick;      // hind legs: 0 folded under the body, 1 stretched down and back
  float reach;     // front legs: 0 under the chin, 1 stretched forward
};

// Sitting, crouching, pushing off, stretched, in the air, tucking, landing.
constexpr Pose kPoses[] = {
    {0.0f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.3f, 0.6f, 0.4f}, {0.5f, 1.0f, 1.0f},
    {0.4f, 0.7f, 0.8f}, {0.2f, 0.3f, 0.5f},  {-0.1f, 0.1f, 0.2f},
};

struct Parts {
  Shape skin = UnitSphere(10, 16, kSkin, kSpotted);
  Shape leg = UnitSphere(6, 10, kLegSkin, kSpotted);
  Shape belly = UnitSphere(8, 12, kBelly, kPlain);
  Shape eye = UnitSphere(8, 12, kEyeWhite, kPlain);
  Shape pupil = UnitSphere(6, 8, kPupil, kPlain);
  Shape mouth = UnitSphere(4, 12, kMouth, kPlain);
};

void EmitLeg(MeshFrame& frame, const Parts& parts, const Vec3 joints[4], float thickness) {
  const Vec3 side{1, 0, 0};
  EmitShape(frame, parts.leg, Limb(joints[0], joints[1], thickness, side));
  EmitShape(frame, parts.leg, Limb(joints[1], joints[2], thickness * 0.8f, side));
  // A flat webbed foot at the end.
  const Vec3 toe = joints[3];
  EmitShape(frame, parts.leg, Ellipsoid(Lerp(joints[2], toe, 0.6f), {0.35f, 0.09f, 0.42f}));
}

void EmitPose(MeshFrame& frame, const Parts& parts, const Pose& pose) {
  const Vec3 up{0, pose.lift, 0};
  EmitShape(frame, parts.skin, Ellipsoid(Vec3{0, -0.55f, -0.1f} + up, {1.0f, 0.72f, 1.15f}));
  EmitShape(frame, parts.belly, Ellipsoid(Vec3{0, -0.75f, 0.45f} + up, {0.72f, 0.5f, 0.55f}));
  EmitShape(frame, parts.skin, Ellipsoid(Vec3{0, 0.1f, 0.65f} + up, {0.85f, 0.55f, 0.72f}));
  EmitShape(frame, parts.mouth, Ellipsoid(Vec3{0, -0.05f, 1.3f} + up, {0.5f, 0.05f, 0.08f}));
  for (float s : {-1.0f, 1.0f}) {
    EmitShape(frame, parts.eye, Ellipsoid(Vec3{s * 0.45f, 0.6f, 0.85f} + up, {0.3f, 0.3f, 0.3f}));
    EmitShape(frame, parts.pupil, Ellipsoid(Vec3{s * 0.47f, 0.66f, 1.1f} + up, {0.14f, 0.16f, 0.1f}));

    // Hind leg: hip, knee, ankle, toe; folded beside the body or kicked out.
    const Vec3 hip = Vec3{s * 0.75f, -0.75f, -0.45f} + up;
    const Vec3 folded[3] = {{s * 1.15f, -1.0f, 0.25f}, {s * 1.0f, -1.35f, -0.55f}, {s * 1.15f, -1.45f, 0.35f}};
    const Vec3 kicked[3] = {{s * 0.95f, -1.65f, -0.85f}, {s * 0.9f, -2.45f, -1.15f}, {s * 0.95f, -3.0f, -1.0f}};
    const Vec3 hind[4] = {hip, Lerp(folded[0], kicked[0], pose.kick), Lerp(folded[1], kicked[1], pose.kick),
                          Lerp(folded[2], kicked[2], pose.kick)};
    EmitLeg(frame, parts, hind, 0.3f);

    // Front leg: shoulder, elbow, wrist, fingers; under the chin or reaching.
    const Vec3 shoulder = Vec3{s * 0.6f, -0.6f, 0.55f} + up;
    const Vec3 tucked[3] = {{s * 0.8f, -1.05f, 0.85f}, {s * 0.75f, -1.4f, 1.0f}, {s * 0.85f, -1.47f, 1.3f}};
    const Vec3 reaching[3] = {{s * 0.8f, -0.6f, 1.35f}, {s * 0.85f, -0.45f, 1.95f}, {s * 0.9f, -0.4f, 2.3f}};
    const Vec3 front[4] = {shoulder, Lerp(tucked[0], reaching[0], pose.reach),
                           Lerp(tucked[1], reaching[1], pose.reach), Lerp(tucked[2], reaching[2], pose.reach)};
    EmitLeg(frame, parts, front, 0.18f);
  }
}

}  // namespace

void BuildFrogMesh(MeshObject& mesh) {
  const Parts parts;
  for (const Pose& pose : kPoses) {
    MeshFrame& frame = AddSourceFrame(mesh);
    StartTriangleList(frame);
    EmitPose(frame, parts, pose);
  }
  // Every pose moves by the same amount, so that the sitting frog's lowest
  // point is exactly at its feet line.
  float lowest = 0;
  for (const MeshVertex& v : mesh.frames[0].sourceVertices)
    if (!IsSpecialColour(v.packedColour)) lowest = std::min(lowest, v.y);
  for (MeshFrame& frame : mesh.frames)
    for (MeshVertex& v : frame.sourceVertices)
      if (!IsSpecialColour(v.packedColour)) v.y += kFeetLine - lowest;
  FinishSourceMesh(mesh, /*smooth=*/true);
}
