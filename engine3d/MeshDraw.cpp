// Drawing the meshes of an object slot: view-cone culling, the choice of two
// animation frames and their blend (FrameBlend.h), the vertex arrays and one
// draw call. What depends on the platform's GL (buffer objects, texture
// units, the effect light's paths) goes through meshdraw (MeshDrawPaths.h).
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine3d/FrameBlend.h"
#include "engine3d/Matrix4f.h"
#include "engine3d/MeshDrawPaths.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "engine3d/ViewMath.h"
#include "runtime/screen2d/OpenGLRainbows.h"

using meshdraw::ArraySource;
using meshdraw::FieldPointer;
using meshdraw::kStride;

namespace {

// False when the frame's bounding sphere, placed and scaled by level 0 of the
// transform stack, lies outside the view cone. Before the first camera the
// eye and the target are both the origin and the cone test keeps a sphere
// that holds the eye (a sky box, a room around the viewer). A level 0 that
// nothing has scaled shrinks every mesh to a point, which shows nothing.
bool InViewCone(const Rainbows3D& engine, const MeshFrame& frame) {
  if (engine.levelZeroScaled == 0) return false;
  const TransformEntry& level0 = engine.transforms[0];
  const Vector3f centre =
      Vector3f{frame.centre[0], frame.centre[1], frame.centre[2]} + level0.translation;
  const float radius = frame.radius * std::max({level0.scale.x, level0.scale.y, level0.scale.z});
  return ViewConeVisible(engine.cameraEye, engine.cameraTarget, engine.cullTangent, centre,
                         radius);
}

// The vertex and texture arrays of a draw, and colour material on. True when
// it bound textures other than those of the screen's binding.
bool SetUpArrays(const Rainbows3D& engine, const MeshObjectX& mesh, ArraySource source) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, x)));
  const bool ownBindings = meshdraw::SetUpTextures(engine, mesh, source);
  glEnable(GL_COLOR_MATERIAL);
  return ownBindings;
}

// The one draw call, with normals when lights or sphere mapping read them;
// every array is off afterwards.
void DrawTriangles(const Rainbows3D& engine, ArraySource source, int32_t count) {
  if (engine.lightMask != 0 || engine.sphereMap != 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, nx)));
  }
  if (engine.sphereMap != 0) meshdraw::SetSphereMapGeneration(true);
  glDrawArrays(GL_TRIANGLES, 0, count);
  if (engine.sphereMap != 0) meshdraw::SetSphereMapGeneration(false);
  meshdraw::DisableArrays();
}

// What is drawn next must find the screen's textures, not the ramp or the
// swapped pair, on the units, each unit back to modulation.
void RestoreTextures(Rainbows3D& engine, bool ownBindings) {
  if (ownBindings) {
    const SpriteBinding binding = engine.CurrentBinding();
    engine.BindTextures(binding.slot, binding.second, binding.mipmap);
  }
  meshdraw::ResetTextureEnvironments();
}

}  // namespace

void Rainbows3D::DrawSlot(int32_t slot, int32_t fromFrame, int32_t toFrame, float time,
                          bool interpolate) {
  ObjectSlot* objectSlot = Slot(slot);
  if (objectSlot == nullptr || objectSlot->loaded == 0) return;
  const SpriteBinding remembered = CurrentBinding();
  const bool ownTextures = objectSlot->ownTexture != 0;
  for (int32_t i = 0; i < objectSlot->meshes.Count(); ++i) {
    MeshObjectX& mesh = objectSlot->meshes[i];
    if (ownTextures) BindTextures(mesh.ownTextures[0], mesh.ownTextures[1], remembered.mipmap);
    DrawMesh(mesh, fromFrame, toFrame, time, interpolate);
  }
  if (ownTextures) BindTextures(remembered.slot, remembered.second, remembered.mipmap);
}

void Rainbows3D::DrawMesh(MeshObjectX& mesh, int32_t fromFrame, int32_t toFrame, float time,
                          bool interpolate) {
  if (mesh.frames.Empty() || mesh.frames[0].corners.Empty()) return;
  const FramePair pair =
      SelectFramePair(fromFrame, toFrame, time, interpolate, mesh.frames.Count());
  if (!InViewCone(*this, mesh.frames[pair.a])) return;

  const float alpha = screen->GlobalAlpha();
  glColor4f(alpha, alpha, alpha, alpha);

  if (effectOn != 0) meshdraw::PrepareEffect(*this, mesh);
  if (mesh.workingVertices.Empty()) mesh.Build();

  const MeshFrame& frameA = mesh.frames[pair.a];
  const MeshFrame& frameB = mesh.frames[pair.b];
  const int32_t count = std::min(
      {mesh.workingVertices.Count(), frameA.drawVertices.Count(), frameB.drawVertices.Count()});
  if (count == 0) return;

  const bool lightInMeshSpace = meshdraw::LightInMeshSpace(*this);
  const Matrix4f stack = TransformStackMatrix(transforms, transformDepth);
  const Vector3f light = RigidInverseTransform(stack, effectPosition);
  if (lightInMeshSpace && effectKind == kEffectShadow) {
    glPushMatrix();
    ApplyTransformStack();
    DrawShadowVolume(mesh, frameA, light);
    glPopMatrix();
    return;
  }

  // Frame B as it stands needs no working copy: no blend, offset or light.
  const bool shortcut =
      !lightInMeshSpace && pair.s == 0.0f && texOffsetU == 0.0f && texOffsetV == 0.0f;
  const MeshVertex* drawn = shortcut ? frameB.drawVertices.Items() : mesh.workingVertices.Items();
  if (!shortcut) {
    const MeshSpaceLight meshLight{light, effectKind, mesh.rampScale};
    BlendFrames(mesh.workingVertices.Items(), frameA.drawVertices.Items(),
                frameB.drawVertices.Items(), count, pair.s, texOffsetU, texOffsetV,
                lightInMeshSpace ? &meshLight : nullptr);
  }

  const ArraySource source = meshdraw::PrepareSource(mesh, drawn, count, shortcut && pair.b == 0);
  const bool ownBindings = SetUpArrays(*this, mesh, source);
  glPushMatrix();
  ApplyTransformStack();
  DrawTriangles(*this, source, count);
  if (effectOn != 0 && effectKind == kEffectCel && cullingMode != 0)
    DrawOutline(mesh, frameA, stack, shortcut ? drawn : nullptr, count);
  RestoreTextures(*this, ownBindings);
  glPopMatrix();
  glColor4f(alpha, alpha, alpha, alpha);
}
