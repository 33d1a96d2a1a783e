// Drawing the meshes of an object slot: view-cone culling, the choice and
// blend of two animation frames, the effect-light modes (bump mapping through
// a dot-product combiner, cel shading with a ramp texture and an outline,
// shadow volumes), vertex buffers where the driver has them, and the GL
// objects a mesh owns.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine3d/Matrix4f.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "engine3d/ViewMath.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

constexpr GLsizei kStride = sizeof(MeshVertex);

// GL objects may only be touched while the screen's context exists.
bool GLContextOpen() { return gScreen.Constructed() && gScreen->ScreenOpen(); }

// Buffer objects are used when the driver offers them; each entry point is
// looked up on its own, so all that are called must be there.
bool BuffersAvailable() {
  const GLExtensionEntries& gl = gGLExtensions;
  return gl.bindBuffer != nullptr && gl.genBuffers != nullptr && gl.bufferData != nullptr &&
         gl.deleteBuffers != nullptr;
}

// Where the vertex arrays point: into memory, or (base null) at offsets into
// the bound buffer.
struct ArraySource {
  const char* base;
};

const void* FieldPointer(ArraySource source, size_t offset) {
  if (source.base == nullptr) return reinterpret_cast<const void*>(offset);
  return source.base + offset;
}

// Makes `data` the content of buffer `id` (generated when 0). An existing
// static buffer already holds it and is only bound; an existing stream buffer
// is rewritten in place when it can be mapped, else uploaded again.
void UploadToBuffer(uint32_t& id, const MeshVertex* data, int32_t count, bool isStatic) {
  const GLExtensionEntries& gl = gGLExtensions;
  const GLsizeiptrARB bytes = static_cast<GLsizeiptrARB>(count) * kStride;
  if (id == 0) {
    GLuint name = 0;
    gl.genBuffers(1, &name);
    id = name;
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, id);
    gl.bufferData(GL_ARRAY_BUFFER_ARB, bytes, data,
                  isStatic ? GL_STATIC_DRAW_ARB : GL_STREAM_DRAW_ARB);
    return;
  }
  if (isStatic) {
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, id);
    return;
  }
  if (gl.mapBuffer != nullptr && gl.unmapBuffer != nullptr) {
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, id);
    if (void* target = gl.mapBuffer(GL_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB)) {
      std::memcpy(target, data, static_cast<size_t>(bytes));
      gl.unmapBuffer(GL_ARRAY_BUFFER_ARB);
    } else {
      // The driver gave no memory: upload the data plainly instead.
      gl.bufferData(GL_ARRAY_BUFFER_ARB, bytes, data, GL_STREAM_DRAW_ARB);
    }
    return;
  }
  GLuint name = id;
  gl.deleteBuffers(1, &name);
  gl.genBuffers(1, &name);
  id = name;
  gl.bindBuffer(GL_ARRAY_BUFFER_ARB, id);
  gl.bufferData(GL_ARRAY_BUFFER_ARB, bytes, data, GL_STREAM_DRAW_ARB);
}

// The arrays' source for drawing `data`: a buffer when the driver has them.
ArraySource PrepareSource(MeshObjectX& mesh, const MeshVertex* data, int32_t count,
                          bool frameZeroShortcut) {
  if (!BuffersAvailable()) return {reinterpret_cast<const char*>(data)};
  if (frameZeroShortcut)
    UploadToBuffer(mesh.vertexBuffers[0], data, count, true);
  else
    UploadToBuffer(mesh.vertexBuffers[1], data, count, false);
  return {nullptr};
}

void SelectUnit(GLenum unit) {
  if (gGLExtensions.activeTexture != nullptr) gGLExtensions.activeTexture(unit);
  if (gGLExtensions.clientActiveTexture != nullptr) gGLExtensions.clientActiveTexture(unit);
}

void TexCoordArray(ArraySource source, size_t offset) {
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, kStride, FieldPointer(source, offset));
}

uint32_t SlotTexture(const OpenGLRainbows& screen, int32_t slot, int32_t mipmap) {
  if (!OpenGLRainbows::ValidSprite(slot)) return 0;
  return mipmap != 0 ? screen.MipmapTextureName(slot) : screen.TextureName(slot);
}

// The texture and colour arrays of a draw (unit 0 is left current). True
// when it bound textures other than the screen's binding has on the units:
// the cel ramp, or a pair of sprites on the units the other way round.
bool SetUpTextures(const Rainbows3D& engine, const MeshObjectX& mesh, ArraySource source) {
  const OpenGLRainbows& screen = *engine.screen;
  const GLExtensionEntries& gl = gGLExtensions;
  const SpriteBinding binding = engine.CurrentBinding();
  const int32_t slot = binding.slot;
  const int32_t mipmap = binding.mipmap;
  if (engine.effectOn != 0 && gl.clientActiveTexture != nullptr) {
    if (engine.effectKind == kEffectBump) {
      // Unit 1 modulates the surface; unit 0 dots the normal map with the
      // tangent-space light vector carried as the vertex colour.
      SelectUnit(GL_TEXTURE1_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      TexCoordArray(source, offsetof(MeshVertex, u));
      SelectUnit(GL_TEXTURE0_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_DOT3_RGB_EXT);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
      TexCoordArray(source, offsetof(MeshVertex, u));
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, lightX)));
    } else if (engine.effectKind == kEffectCel) {
      SelectUnit(GL_TEXTURE1_ARB);
      glBindTexture(GL_TEXTURE_2D, mesh.rampTexture);
      glEnable(GL_TEXTURE_2D);
      TexCoordArray(source, offsetof(MeshVertex, bx));
      SelectUnit(GL_TEXTURE0_ARB);
      if (slot >= 0) {
        glBindTexture(GL_TEXTURE_2D, SlotTexture(screen, slot, mipmap));
        TexCoordArray(source, offsetof(MeshVertex, u));
      }
      return true;
    }
    return false;
  }
  bool swapped = false;
  if (slot >= 0) {
    const int32_t second = binding.second;
    if (second >= 0 && gl.clientActiveTexture != nullptr) {
      swapped = true;
      SelectUnit(GL_TEXTURE1_ARB);
      glBindTexture(GL_TEXTURE_2D, SlotTexture(screen, second, mipmap));
      TexCoordArray(source, offsetof(MeshVertex, u));
    }
    SelectUnit(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, SlotTexture(screen, slot, mipmap));
    TexCoordArray(source, offsetof(MeshVertex, u));
  }
  if (mesh.coloured != 0) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, red)));
  }
  return swapped;
}

// Client arrays off on both units, no buffer bound.
void DisableArrays() {
  if (gGLExtensions.clientActiveTexture != nullptr) {
    gGLExtensions.clientActiveTexture(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gGLExtensions.clientActiveTexture(GL_TEXTURE0_ARB);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (BuffersAvailable()) gGLExtensions.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}

Vector3f PositionOf(const MeshVertex& v) { return {v.x, v.y, v.z}; }
Vector3f NormalOf(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

}  // namespace

void MeshObject::Release(bool freeStorage) {
  Clear(freeStorage);
  if (GLContextOpen()) {
    if (gGLExtensions.deleteBuffers != nullptr) {
      for (uint32_t& id : vertexBuffers) {
        if (id == 0) continue;
        GLuint name = id;
        gGLExtensions.deleteBuffers(1, &name);
      }
    }
    if (rampTexture != 0) {
      GLuint name = rampTexture;
      glDeleteTextures(1, &name);
    }
  }
  rampTexture = 0;
  vertexBuffers[0] = 0;
  vertexBuffers[1] = 0;
}

void MeshObject::BuildRampTexture() {
  if (rampTexture != 0) return;
  const int32_t paletteSize = palette.Count();
  int32_t height = 1;
  while (height < paletteSize) {
    height *= 2;
    if (height > 32767) {
      height = paletteSize;
      break;
    }
  }
  rampScale = 1.0f / static_cast<float>(height);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  GLuint name = 0;
  glGenTextures(1, &name);
  rampTexture = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  static constexpr uint32_t kRamp[16] = {100, 160, 160, 160, 160, 160, 160, 207,
                                         255, 255, 255, 255, 255, 255, 255, 255};
  EngineList<uint8_t> texels;
  texels.Reserve(16 * 4 * height - 1);
  for (int32_t row = 0; row < height; ++row) {
    uint32_t colour = paletteSize == 0 ? 0xFFFFFFFFu : palette[row < paletteSize ? row : 0];
    if (IsSpecialColour(colour)) colour = 0x00FFFFFFu;
    for (uint32_t ramp : kRamp) {
      texels.Append(static_cast<uint8_t>((colour & 255) * ramp / 255));
      texels.Append(static_cast<uint8_t>(((colour >> 8) & 255) * ramp / 255));
      texels.Append(static_cast<uint8_t>(((colour >> 16) & 255) * ramp / 255));
      texels.Append(uint8_t{255});
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.Items());
}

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

  if (effectOn != 0) {
    // A recomputation rebuilds the draw lists, which makes the static copy
    // of frame 0 in its buffer stale.
    const int32_t normalsBefore = mesh.normalsValid;
    const int32_t tangentsBefore = mesh.tangentsValid;
    if (effectKind == kEffectBump) {
      mesh.ComputeNormals(true, normalMode == 2, true);
    } else {
      mesh.ComputeNormals(true, false, false);
      if (effectKind == kEffectCel) mesh.BuildRampTexture();
      if (effectKind == kEffectShadow) mesh.BuildAdjacency();
    }
    if ((mesh.normalsValid != normalsBefore || mesh.tangentsValid != tangentsBefore) &&
        mesh.vertexBuffers[0] != 0 && gGLExtensions.deleteBuffers != nullptr) {
      GLuint name = mesh.vertexBuffers[0];
      gGLExtensions.deleteBuffers(1, &name);
      mesh.vertexBuffers[0] = 0;
    }
  }
  if (mesh.workingVertices.Empty()) mesh.Build();

  MeshFrame& frameA = mesh.frames[pair.a];
  MeshFrame& frameB = mesh.frames[pair.b];
  const int32_t count = std::min(
      {mesh.workingVertices.Count(), frameA.drawVertices.Count(), frameB.drawVertices.Count()});
  if (count == 0) return;

  const bool lightInMeshSpace = effectOn != 0 && gGLExtensions.multiTexCoord2f != nullptr;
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

  const ArraySource source = PrepareSource(mesh, drawn, count, shortcut && pair.b == 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, x)));
  const bool ownBindings = SetUpTextures(*this, mesh, source);

  glEnable(GL_COLOR_MATERIAL);
  glPushMatrix();
  ApplyTransformStack();
  if (lightMask != 0 || sphereMap != 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, nx)));
  }
  if (sphereMap != 0) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
  glDrawArrays(GL_TRIANGLES, 0, count);
  if (sphereMap != 0) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  DisableArrays();

  if (effectOn != 0 && effectKind == kEffectCel && cullingMode != 0)
    DrawOutline(mesh, frameA, stack, shortcut ? drawn : nullptr, count);
  if (ownBindings) {
    // What is drawn next must find the screen's textures, not the ramp or
    // the swapped pair, on the units.
    const SpriteBinding binding = CurrentBinding();
    BindTextures(binding.slot, binding.second, binding.mipmap);
  }

  if (gGLExtensions.activeTexture != nullptr) {
    gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  glPopMatrix();
  glColor4f(alpha, alpha, alpha, alpha);
}

void Rainbows3D::DrawOutline(MeshObjectX& mesh, const MeshFrame& frameA, const Matrix4f& stack,
                             const MeshVertex* shortcutList, int32_t count) {
  const Vector3f eye = RigidInverseTransform(stack, cameraEye);
  const float distance =
      EngineLength(eye - Vector3f{frameA.centre[0], frameA.centre[1], frameA.centre[2]});
  float width =
      DivideBySquaredYScales(distance * cullTangent * 0.003f, transforms, transformDepth);
  if (width > frameA.radius * 0.125f) return;
  width = std::max(width, 0.0000001f);

  SetCulling(-cullingMode);
  MeshVertex* working = mesh.workingVertices.Items();
  if (shortcutList != nullptr) std::copy(shortcutList, shortcutList + count, working);
  for (int32_t k = 0; k < count; ++k) {
    MeshVertex& w = working[k];
    w.x += w.nx * width;
    w.y += w.ny * width;
    w.z += w.nz * width;
  }
  const ArraySource source = PrepareSource(mesh, working, count, false);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, x)));

  const GLboolean lighting = glIsEnabled(GL_LIGHTING);
  const GLboolean blending = glIsEnabled(GL_BLEND);
  GLint blendSource = GL_ONE, blendDestination = GL_ZERO;
  glGetIntegerv(GL_BLEND_SRC, &blendSource);
  glGetIntegerv(GL_BLEND_DST, &blendDestination);
  if (gGLExtensions.activeTexture != nullptr) {
    gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  }
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  glColor3f(0.0f, 0.0f, 0.0f);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glDepthFunc(GL_LESS);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (BuffersAvailable()) gGLExtensions.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
  // The outline is unlit and blended its own way; what follows is lit and
  // blended as before (the screen's alpha mode).
  if (lighting) glEnable(GL_LIGHTING);
  glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
  if (!blending) glDisable(GL_BLEND);

  const SpriteBinding binding = CurrentBinding();
  BindTextures(binding.slot, binding.second, binding.mipmap);
  SetCulling(-cullingMode);
}
