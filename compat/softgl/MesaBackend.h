// Mesa's OSMesa renderer behind the handheld GL. This side alone sees Mesa's
// headers; the rest of the layer sees the handheld's GL subset, so the types
// here are the plain ones both agree on.
#pragma once

#include <cstdint>

namespace softgl::mesa {

// Mesa's own GL entry points, fetched through OSMesa so that the layer's
// public gl* functions, which share their names, never call themselves.
struct Entries {
  void (*Enable)(unsigned cap);
  void (*Disable)(unsigned cap);
  unsigned char (*IsEnabled)(unsigned cap);
  void (*FrontFace)(unsigned mode);
  void (*ShadeModel)(unsigned mode);
  void (*Hint)(unsigned target, unsigned mode);
  void (*ClearColor)(float red, float green, float blue, float alpha);
  void (*Clear)(unsigned mask);
  void (*Viewport)(int x, int y, int width, int height);
  void (*MatrixMode)(unsigned mode);
  void (*LoadIdentity)();
  void (*LoadMatrixf)(const float* m);
  void (*MultMatrixf)(const float* m);
  void (*PushMatrix)();
  void (*PopMatrix)();
  void (*Frustum)(double left, double right, double bottom, double top, double zNear, double zFar);
  void (*Ortho)(double left, double right, double bottom, double top, double zNear, double zFar);
  void (*Translatef)(float x, float y, float z);
  void (*Rotatef)(float angle, float x, float y, float z);
  void (*Scalef)(float x, float y, float z);
  void (*GetFloatv)(unsigned pname, float* params);
  void (*GetIntegerv)(unsigned pname, int* params);
  void (*GenTextures)(int n, unsigned* textures);
  void (*BindTexture)(unsigned target, unsigned texture);
  void (*DeleteTextures)(int n, const unsigned* textures);
  void (*Color3f)(float red, float green, float blue);
  void (*Color4f)(float red, float green, float blue, float alpha);
  void (*Color4ub)(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
  void (*Begin)(unsigned mode);
  void (*End)();
  void (*Vertex3f)(float x, float y, float z);
  void (*TexCoord2f)(float s, float t);
  void (*Normal3f)(float x, float y, float z);
  void (*EnableClientState)(unsigned array);
  void (*DisableClientState)(unsigned array);
  void (*VertexPointer)(int size, unsigned type, int stride, const void* pointer);
  void (*TexCoordPointer)(int size, unsigned type, int stride, const void* pointer);
  void (*ColorPointer)(int size, unsigned type, int stride, const void* pointer);
  void (*NormalPointer)(unsigned type, int stride, const void* pointer);
  void (*DrawArrays)(unsigned mode, int first, int count);
};

const Entries& Gl();

struct Surface;

// An OSMesa context of width x height RGB565 pixels over the caller's
// buffer, row 0 at the top, with its own 16-bit depth buffer. Null when
// OSMesa refuses.
Surface* CreateSurface(int width, int height, std::uint16_t* pixels);
bool MakeCurrent(Surface* surface);
void DestroySurface(Surface* surface);

// Copies the caller's buffer into GL's colour buffer, leaving depth and
// every piece of the program's GL state as they were.
void LoadColourBuffer(const Surface& surface);

// Waits for GL to finish; OSMesa then copies its whole colour buffer over
// the caller's.
void FinishDrawing();

// Level-0 image of the bound texture: side x side RGB565 texels, row 0
// first, complete without mipmaps. Row 0 is sampled at the top of t, so t
// runs up the picture from its last row.
void WriteTextureImage(const std::uint16_t* texels, int side, std::uint16_t* scratch);
// Whether a name names one of the program's texture objects now: given out
// and bound, not yet deleted, and not the surface's own load texture.
bool IsProgramTexture(const Surface& surface, unsigned name);
// The image of a texture name as written, row 0 first; false when that name
// has no side x side image.
bool ReadTextureImage(unsigned name, std::uint16_t* texels, int side, std::uint16_t* scratch);

}  // namespace softgl::mesa
