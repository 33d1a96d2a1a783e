// The one 3D engine object of the runtime: 4096 object slots and every piece
// of 3D state that outlives one command. It draws in the GL context of the 2D
// screen object, which it points to and does not own.
#pragma once

#include <cstdint>

#include "engine3d/MeshObjectXArray.h"
#include "engine3d/TransformStack.h"
#include "engine3d/Vector3f.h"
#include "runtime/core/StaticObject.h"

class OpenGLRainbows;
class MeshObjectX;
struct MeshFrame;
struct MeshVertex;

// The screen's current texture binding: sprite slot and second slot
// (negative = none) and the mipmap flag.
struct SpriteBinding {
  int32_t slot;
  int32_t second;
  int32_t mipmap;
};

inline constexpr int32_t kObjectSlotCount = 4096;

// Effect light kinds.
inline constexpr uint8_t kEffectBump = 1;
inline constexpr uint8_t kEffectCel = 2;
inline constexpr uint8_t kEffectShadow = 3;

class Rainbows3D {
 public:
  explicit Rainbows3D(OpenGLRainbows* screen);
  virtual ~Rainbows3D();
  Rainbows3D(const Rainbows3D&) = delete;
  Rainbows3D& operator=(const Rainbows3D&) = delete;

  // Leaves the shadow pass, sets the view cone, the GL projection and the 3D
  // render state, and resets the transform depth, texture offset, sphere
  // mapping and effect light. fov <= 0 is an orthographic box.
  void SetProjection(float nearPlane, float farPlane, float fovDegrees);
  // Stored; takes effect at the next SetCamera.
  void SetCameraUp(float x, float y, float z);
  // Loads the look-at view, saves it, and resets the transform stack.
  void SetCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);
  // Multiplies the current GL matrix by levels 0..transform depth.
  void ApplyTransformStack();
  void SetTexCoordOffset(float u, float v);
  // n < 0: the effect light (-1 bump, -3 shadow volume, others cel shading);
  // n >= 0: GL light n & 7, off when cone is 0.
  void SetLight(int32_t n, uint32_t colour, float px, float py, float pz, float dx, float dy,
                float dz, float cone, int32_t debug);
  void SetHeadLight(int32_t n, uint32_t colour);
  // colour -1 switches fog off.
  void SetFog(int32_t colour, int32_t exponential, float a, float b);
  // 0 no face culling, 1 clockwise front faces, -1 counter-clockwise.
  void SetCulling(int32_t mode);
  void ClearDepth();
  // Enters (mode not 0) or leaves (0) the stencil shadow pass; only the low
  // byte of mode counts.
  void SetShadowPass(int32_t mode);

  // Draws every mesh of a slot; slots outside 0..4095 draw nothing.
  void DrawSlot(int32_t slot, int32_t fromFrame, int32_t toFrame, float time, bool interpolate);
  void DrawMesh(MeshObjectX& mesh, int32_t fromFrame, int32_t toFrame, float time,
                bool interpolate);

  // Binds sprite textures through the screen object.
  void BindTextures(int32_t sprite, int32_t second, int32_t mipmap);
  // The screen's current binding, whoever made it.
  SpriteBinding CurrentBinding() const;

  // Object files: LoadObjectFile empties the slot and loads one file into it
  // as its only mesh, true when the slot then holds a drawable mesh;
  // SaveObjectFile saves the slot's first mesh, false when the slot holds
  // none, its mesh has no corners (a file no load accepts), or the file was
  // not written.
  bool LoadObjectFile(int32_t slot, const char* path);
  bool SaveObjectFile(const char* path, int32_t slot);

  // Debug markers in the current modelview matrix.
  void DrawPoint(Vector3f p, uint32_t colour, float size);
  void DrawLine(Vector3f p, Vector3f q, uint32_t colour, float width);

  // The slot, or null when the number is outside 0..4095.
  ObjectSlot* Slot(int32_t slot);

  ObjectSlot slots[kObjectSlotCount];
  uint8_t shadowPassMode = 0;
  int8_t cullingMode = 0;
  TransformEntry transforms[kTransformLevels] = {};
  int32_t transformDepth = 0;
  // 1 once a camera or the script has set level 0's scale. Level 0 starts
  // unscaled so that collisions place objects where they are before the
  // first camera; drawing takes the scale of a level 0 nobody set as 0.
  uint8_t levelZeroScaled = 0;
  // The modelview matrix after the camera was set, column-major.
  float savedView[16] = {};
  float texOffsetU = 0.0f;
  float texOffsetV = 0.0f;
  // Bit n set while GL light n is on.
  uint8_t lightMask = 0;
  uint8_t sphereMap = 0;
  OpenGLRainbows* screen = nullptr;
  uint8_t effectOn = 0;
  uint8_t effectKind = 0;
  Vector3f effectPosition;
  Vector3f effectColour;
  Vector3f cameraUp;
  Vector3f cameraEye;
  Vector3f cameraTarget;
  // Tangent of the half angle of the visibility cone.
  float cullTangent = 0.0f;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  // 1 per-corner face normals, 2 smooth normals, others keep the normals.
  int32_t normalMode = 2;

 private:
  // The black outline of a cel-shaded mesh: its back faces pushed out along
  // the normals. shortcutList is the frame list drawn unchanged, or null when
  // the working list was drawn.
  void DrawOutline(MeshObjectX& mesh, const MeshFrame& frameA, const Matrix4f& stack,
                   const MeshVertex* shortcutList, int32_t count);
  // The shadow volume of a frame's draw list into the stencil, under the
  // transform stack; light is the effect light in mesh space.
  void DrawShadowVolume(MeshObjectX& mesh, const MeshFrame& frame, Vector3f light);
};

// The engine object, constructed by Init3DUnit during start-up.
extern StaticObject<Rainbows3D> gEngine3D;

// Constructs gEngine3D with the screen object (gScreen must be constructed)
// and registers its destruction as an exit handler.
void Init3DUnit();
