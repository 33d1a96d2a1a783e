// The desktop's paths of a mesh draw: vertex buffers where the driver has
// them, two texture units with the dot-product combiner for bump mapping and
// a ramp texture for cel shading, sphere-map texture generation, the cel
// outline, and the GL objects a mesh owns.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine3d/Matrix4f.h"
#include "engine3d/MeshDrawPaths.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "engine3d/ViewMath.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"

using meshdraw::ArraySource;
using meshdraw::FieldPointer;
using meshdraw::kStride;

namespace {

// GL objects may only be touched while the screen's context exists.
bool GLContextOpen() { return gScreen.Constructed() && gScreen->ScreenOpen(); }

// Buffer objects are used when the driver offers them; each entry point is
// looked up on its own, so all that are called must be there.
bool BuffersAvailable() {
  const GLExtensionEntries& gl = gGLExtensions;
  return gl.bindBuffer != nullptr && gl.genBuffers != nullptr && gl.bufferData != nullptr &&
         gl.deleteBuffers != nullptr;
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

void SelectUnit(GLenum unit) {
  if (gGLExtensions.activeTexture != nullptr) gGLExtensions.activeTexture(unit);
  if (gGLExtensions.clientActiveTexture != nullptr) gGLExtensions.clientActiveTexture(unit);
}

void TexCoordArray(ArraySource source, size_t offset) {
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, kStride, FieldPointer(source, offset));
}

}  // namespace

namespace meshdraw {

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
        glBindTexture(GL_TEXTURE_2D, screen.SlotTextureName(slot, mipmap));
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
      glBindTexture(GL_TEXTURE_2D, screen.SlotTextureName(second, mipmap));
      TexCoordArray(source, offsetof(MeshVertex, u));
    }
    SelectUnit(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, screen.SlotTextureName(slot, mipmap));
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

void PrepareEffect(const Rainbows3D& engine, MeshObjectX& mesh) {
  // A recomputation rebuilds the draw lists, which makes the static copy
  // of frame 0 in its buffer stale.
  const int32_t normalsBefore = mesh.normalsValid;
  const int32_t tangentsBefore = mesh.tangentsValid;
  if (engine.effectKind == kEffectBump) {
    mesh.ComputeNormals(true, engine.normalMode == 2, true);
  } else {
    mesh.ComputeNormals(true, false, false);
    if (engine.effectKind == kEffectCel) mesh.BuildRampTexture();
    if (engine.effectKind == kEffectShadow) mesh.BuildAdjacency();
  }
  if ((mesh.normalsValid != normalsBefore || mesh.tangentsValid != tangentsBefore) &&
      mesh.vertexBuffers[0] != 0 && gGLExtensions.deleteBuffers != nullptr) {
    GLuint name = mesh.vertexBuffers[0];
    gGLExtensions.deleteBuffers(1, &name);
    mesh.vertexBuffers[0] = 0;
  }
}

bool LightInMeshSpace(const Rainbows3D& engine) {
  return engine.effectOn != 0 && gGLExtensions.multiTexCoord2f != nullptr;
}

void SetSphereMapGeneration(bool on) {
  if (on) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
}

void ResetTextureEnvironments() {
  if (gGLExtensions.activeTexture == nullptr) return;
  gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace meshdraw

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
  const ArraySource source = meshdraw::PrepareSource(mesh, working, count, false);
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
