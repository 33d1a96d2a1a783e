// Drawing the meshes of an object slot: view-cone culling, the choice and
// blend of two animation frames, the vertex arrays and one draw call. What
// depends on the platform's GL (buffer objects, texture units, the effect
// light's paths) goes through meshdraw (MeshDrawPaths.h).
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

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

Vector3f PositionOf(const MeshVertex& v) { return {v.x, v.y, v.z}; }
Vector3f NormalOf(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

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

  {
    const MeshFrame& a = mesh.frames[pair.a];
    const TransformEntry& level0 = transforms[0];
    const Vector3f centre = Vector3f{a.centre[0], a.centre[1], a.centre[2]} + level0.translation;
    const float radius = a.radius * std::max({level0.scale.x, level0.scale.y, level0.scale.z});
    if (!ViewConeVisible(cameraEye, cameraTarget, cullTangent, centre, radius)) return;
  }

  const float alpha = screen->GlobalAlpha();
  glColor4f(alpha, alpha, alpha, alpha);

  if (effectOn != 0) meshdraw::PrepareEffect(*this, mesh);
  if (mesh.workingVertices.Empty()) mesh.Build();

  MeshFrame& frameA = mesh.frames[pair.a];
  MeshFrame& frameB = mesh.frames[pair.b];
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

  const bool shortcut =
      !lightInMeshSpace && pair.s == 0.0f && texOffsetU == 0.0f && texOffsetV == 0.0f;
  MeshVertex* working = mesh.workingVertices.Items();
  const MeshVertex* drawn = shortcut ? frameB.drawVertices.Items() : working;
  if (!shortcut) {
    const MeshVertex* a = frameA.drawVertices.Items();
    const MeshVertex* b = frameB.drawVertices.Items();
    const float s = pair.s;
    for (int32_t k = 0; k < count; ++k) {
      MeshVertex& w = working[k];
      if (s == 0.0f) {
        w = b[k];
      } else {
        w.x = b[k].x + s * (a[k].x - b[k].x);
        w.y = b[k].y + s * (a[k].y - b[k].y);
        w.z = b[k].z + s * (a[k].z - b[k].z);
        w.nx = b[k].nx + s * (a[k].nx - b[k].nx);
        w.ny = b[k].ny + s * (a[k].ny - b[k].ny);
        w.nz = b[k].nz + s * (a[k].nz - b[k].nz);
      }
      if (lightInMeshSpace) {
        const Vector3f position = PositionOf(w);
        const Vector3f normal = NormalOf(w);
        const Vector3f toLight = EngineNormalise(light - position);
        if (effectKind == kEffectBump) {
          w.lightX = Dot({b[k].tx, b[k].ty, b[k].tz}, toLight) * 0.5f + 0.5f;
          w.lightY = Dot({b[k].bx, b[k].by, b[k].bz}, toLight) * 0.5f + 0.5f;
          w.lightZ = Dot(normal, toLight) * 0.5f + 0.5f;
        } else if (effectKind == kEffectCel) {
          w.by = (static_cast<float>(w.colourIndex) + 0.5f) * mesh.rampScale;
          w.bx = std::clamp(Dot(toLight, EngineNormalise(position - normal)), 0.05f, 0.95f);
        }
      }
      w.u = b[k].u + texOffsetU;
      w.v = b[k].v + texOffsetV;
    }
  }

  const ArraySource source = meshdraw::PrepareSource(mesh, drawn, count, shortcut && pair.b == 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, x)));
  const bool ownBindings = meshdraw::SetUpTextures(*this, mesh, source);

  glEnable(GL_COLOR_MATERIAL);
  glPushMatrix();
  ApplyTransformStack();
  if (lightMask != 0 || sphereMap != 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, nx)));
  }
  if (sphereMap != 0) meshdraw::SetSphereMapGeneration(true);
  glDrawArrays(GL_TRIANGLES, 0, count);
  if (sphereMap != 0) meshdraw::SetSphereMapGeneration(false);
  meshdraw::DisableArrays();

  if (effectOn != 0 && effectKind == kEffectCel && cullingMode != 0)
    DrawOutline(mesh, frameA, stack, shortcut ? drawn : nullptr, count);
  if (ownBindings) {
    // What is drawn next must find the screen's textures, not the ramp or
    // the swapped pair, on the units.
    const SpriteBinding binding = CurrentBinding();
    BindTextures(binding.slot, binding.second, binding.mipmap);
  }

  meshdraw::ResetTextureEnvironments();
  glPopMatrix();
  glColor4f(alpha, alpha, alpha, alpha);
}
