// Shadows, run-time objects, debug drawing, projections and the collision
// commands in a real GL context (under Xvfb).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine3d/Commands3D.h"
#include "engine3d/Commands3DCollision.h"
#include "engine3d/Commands3DObjects.h"
#include "engine3d/DebugDraw.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/StartSettings.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/engine3d/CollideTestMeshes.h"
#include "tests/engine3d/GlTestScreen.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;

using backbuffer::Pixel;

Pixel ReadPixel(int x, int y) { return backbuffer::ReadPixel(x, y, kHeight); }

// Where GLU puts a world point with the current matrices: window x and the
// row from the top.
struct WindowPoint {
  double x, y, depth;
};
WindowPoint GluProject(double x, double y, double z) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  WindowPoint p;
  gluProject(x, y, z, model, projection, viewport, &p.x, &p.y, &p.depth);
  p.y = kHeight - p.y;
  return p;
}

Pixel PixelAt(const WindowPoint& p) { return ReadPixel(int(p.x), int(p.y)); }

// The whole back buffer at once, for tests that look at many pixels.
class FrameCopy {
 public:
  FrameCopy() : rgb_(kWidth * kHeight * 3) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb_.data());
  }
  Pixel At(const WindowPoint& p) const {
    const size_t i = (size_t(kHeight - 1 - int(p.y)) * kWidth + size_t(p.x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
  }

 private:
  std::vector<unsigned char> rgb_;
};

// A square floor at z = -1 of half size 4, in a slot.
void LoadFloor(int32_t slot, uint32_t colour) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  objectSlot.meshes.Free();
  MeshObjectX& mesh = objectSlot.meshes.Append();
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  const float corners[6][2] = {{-4, -4}, {4, 4}, {4, -4}, {-4, -4}, {-4, 4}, {4, 4}};
  for (const auto& c : corners) AddSourceVertex(frame, c[0], c[1], -1, 0, 0, colour);
  FinishSourceMesh(mesh, true);
  mesh.Build();
  mesh.ComputeBounds();
  objectSlot.loaded = 1;
}

void LoadCube(int32_t slot, float h) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  objectSlot.meshes.Free();
  AddClosedCube(objectSlot.meshes.Append(), h);
  objectSlot.loaded = 1;
}

class CollideDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(backbuffer::OpenTestScreen(kWidth, kHeight));
  }

  void SetUp() override {
    gStartSettings.debug = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Begin3D(1, 100, 60);
    SetCamera3D(0, 0, 5, 0, 0, 0);
    SetMovement3D(0, 0, 0);
  }
  void TearDown() override {
    gStartSettings.debug = 0;
    SetLight3D(-3, 0, 0, 0, 0, 0, 0, 0, 0);
    Leave3D();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

// The shadow of a point light on the plane z = -1: where the ray from the
// light through a point meets the plane.
struct FloorPoint {
  double x, y;
};
FloorPoint ShadowOf(const double light[3], double x, double y, double z) {
  const double t = (light[2] + 1) / (light[2] - z);
  return {light[0] + (x - light[0]) * t, light[1] + (y - light[1]) * t};
}

// The convex hull of floor points as its edges, each oriented with the
// inside on its left.
struct Hull {
  std::vector<std::pair<FloorPoint, FloorPoint>> edges;

  explicit Hull(const std::vector<FloorPoint>& points) {
    for (const FloorPoint& a : points) {
      for (const FloorPoint& b : points) {
        if (std::hypot(b.x - a.x, b.y - a.y) < 1e-9) continue;
        // A hull edge has every point on its left (or on it).
        bool left = true;
        for (const FloorPoint& q : points)
          left = left && (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) >= -1e-9;
        if (left) edges.push_back({a, b});
      }
    }
  }
  // Signed distance of p from the hull's boundary (positive inside).
  double Depth(FloorPoint p) const {
    double depth = 1e9;
    for (const auto& [a, b] : edges) {
      const double ex = b.x - a.x, ey = b.y - a.y;
      depth = std::min(depth, (ex * (p.y - a.y) - ey * (p.x - a.x)) / std::hypot(ex, ey));
    }
    return depth;
  }
};

// A red cube of half size 0.5 at the origin above a white floor, lit from
// the upper left so that its shadow falls beside it on the floor, drawn with
// the given culling; the volume leaves the scene's front faces as it found
// them.
void ExpectShadowBesideTheCube(int32_t culling, GLenum frontFace) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  Begin3D(1, 100, 60);
  SetCamera3D(0, 0, 5, 0, 0, 0);
  LoadFloor(30, kWhite);
  LoadCube(31, 0.5f);
  for (auto& v : gEngine3D->slots[31].meshes[0].frames[0].drawVertices) v.green = v.blue = 0;
  gEngine3D->slots[31].meshes[0].coloured = 1;
  const double light[3] = {-40, 0, 40};
  DrawObjectFrame3D(30, 0);
  DrawObjectFrame3D(31, 0);

  // The floor's pixels, and where the cube's corners throw their shadows.
  // Quantising puts the cube's upper faces a step below 0.5.
  struct Probe {
    WindowPoint window;
    FloorPoint floor;
    Pixel before;
  };
  std::vector<Probe> probes;
  const FrameCopy lit;
  for (double x = -3; x <= 3; x += 0.05) {
    for (double y = -2; y <= 2; y += 0.05) {
      const WindowPoint w = GluProject(x, y, -1);
      // Only floor pixels that the cube does not cover.
      const Pixel p = lit.At(w);
      if (p.r > 200 && p.g > 200) probes.push_back({w, {x, y}, p});
    }
  }
  std::vector<FloorPoint> corners;
  const MeshFrame& cube = gEngine3D->slots[31].meshes[0].frames[0];
  for (const MeshVertex& v : cube.drawVertices) corners.push_back(ShadowOf(light, v.x, v.y, v.z));
  const Hull shadow(corners);

  SetCulling3D(culling);
  SetLight3D(-3, kWhite, light[0], light[1], light[2], 0, 0, 0, 1);
  DrawObjectFrame3D(31, 0);
  GLint frontFaceAfterVolume = 0;
  glGetIntegerv(GL_FRONT_FACE, &frontFaceAfterVolume);
  EXPECT_EQ(frontFaceAfterVolume, static_cast<GLint>(frontFace));
  Leave3D();

  // One pixel is about 0.06 floor units: probes nearer the shadow's edge
  // than two pixels may fall either way.
  int darkened = 0, unchanged = 0;
  const FrameCopy shaded;
  for (const Probe& probe : probes) {
    const double depth = shadow.Depth(probe.floor);
    if (std::fabs(depth) < 0.12) continue;
    const Pixel after = shaded.At(probe.window);
    if (depth > 0) {
      EXPECT_NEAR(after.r, probe.before.r / 2, 3) << probe.floor.x << ", " << probe.floor.y;
      ++darkened;
    } else {
      EXPECT_EQ(after.r, probe.before.r) << probe.floor.x << ", " << probe.floor.y;
      ++unchanged;
    }
  }
  EXPECT_GT(darkened, 100);
  EXPECT_GT(unchanged, 1000);

  // The pass leaves the stencil clear and its test off.
  std::vector<unsigned char> stencil(kWidth * kHeight, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
  EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), kWidth * kHeight);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(CollideDraw, ShadowDarkensTheFloorExactlyWhereTheCubeBlocksTheLightUnderEveryCulling) {
  // Begin3D's default (no culling, counter-clockwise front faces), clockwise
  // and counter-clockwise culling.
  const struct {
    int32_t culling;
    GLenum frontFace;
  } kCases[] = {{0, GL_CCW}, {1, GL_CW}, {-1, GL_CCW}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.culling);
    ExpectShadowBesideTheCube(c.culling, c.frontFace);
  }
}

// The GL state that opening and closing the shadow pass sets.
struct PassState {
  GLboolean colourMask[4], depthMask, stencilTest, cullFace;
  GLint shadeModel, depthFunc, cullMode, stencilFunc, stencilMask, stencilPass;

  static PassState Read() {
    PassState s;
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
    glGetIntegerv(GL_STENCIL_FUNC, &s.stencilFunc);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.stencilMask);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.stencilPass);
    return s;
  }
  void ExpectSame(const PassState& o) const {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colourMask[i], o.colourMask[i]) << "channel " << i;
    EXPECT_EQ(depthMask, o.depthMask);
    EXPECT_EQ(stencilTest, o.stencilTest);
    EXPECT_EQ(cullFace, o.cullFace);
    EXPECT_EQ(shadeModel, o.shadeModel);
    EXPECT_EQ(depthFunc, o.depthFunc);
    EXPECT_EQ(cullMode, o.cullMode);
    EXPECT_EQ(stencilFunc, o.stencilFunc);
    EXPECT_EQ(stencilMask, o.stencilMask);
    EXPECT_EQ(stencilPass, o.stencilPass);
  }
};

TEST_F(CollideDraw, ShadowPassChangesStateOnlyWhenItsModeByteChanges) {
  // A white screen whose stencil is set everywhere: a close that darkened
  // would halve it.
  glClearColor(1, 1, 1, 1);
  glClearStencil(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  glClearStencil(0);
  glDepthFunc(GL_GREATER);
  glDisable(GL_CULL_FACE);
  const PassState closed = PassState::Read();
  // Closing a closed pass, also with a mode whose low byte is 0.
  for (int32_t mode : {0, 256, -256}) {
    SCOPED_TRACE(mode);
    gEngine3D->SetShadowPass(mode);
    closed.ExpectSame(PassState::Read());
    EXPECT_EQ(ReadPixel(kWidth / 2, kHeight / 2).r, 255);
  }
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);

  gEngine3D->SetShadowPass(1);
  GLboolean colourWrites[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
  EXPECT_FALSE(colourWrites[0]);
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  // A volume changes the stencil state; opening again, with the same low
  // byte, puts nothing back.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glCullFace(GL_FRONT);
  const PassState open = PassState::Read();
  for (int32_t mode : {1, 257, -255}) {
    SCOPED_TRACE(mode);
    gEngine3D->SetShadowPass(mode);
    open.ExpectSame(PassState::Read());
  }
  // Closing darkens every stencilled pixel of the (still white) screen to
  // half, out to its last row and column.
  glClearStencil(1);
  glClear(GL_STENCIL_BUFFER_BIT);
  glClearStencil(0);
  gEngine3D->SetShadowPass(256);
  EXPECT_EQ(gEngine3D->shadowPassMode, 0);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1},
                             std::pair{kWidth / 2, kHeight / 2}}) {
    const Pixel p = ReadPixel(x, y);
    EXPECT_NEAR(p.r, 128, 2) << x << ", " << y;
    EXPECT_NEAR(p.b, 128, 2) << x << ", " << y;
  }
}

TEST_F(CollideDraw, WithoutStencilBitsClosingDarkensNothingAndEndsInAlphaModeZero) {
  // A white framebuffer with colour and depth but no stencil.
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  GLint stencilBits = -1;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  ASSERT_EQ(stencilBits, 0);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);

  gScreen->SetAlphaMode(-0.3f);
  gEngine3D->SetShadowPass(1);
  gEngine3D->SetShadowPass(0);
  unsigned char rgb[3] = {0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(gScreen->GlobalAlpha(), 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(2, buffers);
}

TEST_F(CollideDraw, RunTimeTriangleDraws) {
  BeginObject3D(40);
  AddObjectVertex3D(-1, -1, 0, 0, 0, kGreen);
  AddObjectVertex3D(1, -1, 0, 0, 0, kGreen);
  AddObjectVertex3D(0, 1, 0, 0, 0, kGreen);
  EndObject3D();
  // A built object has one frame: any frame numbers draw it.
  DrawObject3D(40, 3, 7, 0.5, 1);
  const Pixel centre = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r, 40);
  EXPECT_LT(ReadPixel(5, 5).g, 40);

  // Ended with too few vertices, the slot draws nothing.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginObject3D(40);
  AddObjectVertex3D(-1, -1, 0, 0, 0, kGreen);
  EndObject3D();
  DrawObjectFrame3D(40, 0);
  EXPECT_LT(ReadPixel(kWidth / 2, kHeight / 2).g, 40);
}

// The GL state that debug drawing must leave as it found it.
struct DrawingState {
  float modelview[16];
  GLint stackDepth;
  float lineWidth, pointSize;
  GLboolean blend, lineSmooth, pointSmooth, texture, depthTest, lighting;
  GLint blendSource, blendDestination;

  static DrawingState Read() {
    DrawingState s;
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.stackDepth);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    s.blend = glIsEnabled(GL_BLEND);
    s.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    s.pointSmooth = glIsEnabled(GL_POINT_SMOOTH);
    s.texture = glIsEnabled(GL_TEXTURE_2D);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.lighting = glIsEnabled(GL_LIGHTING);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    return s;
  }
  void ExpectSame(const DrawingState& o) const {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], o.modelview[i]) << "element " << i;
    EXPECT_EQ(stackDepth, o.stackDepth);
    EXPECT_EQ(lineWidth, o.lineWidth);
    EXPECT_EQ(pointSize, o.pointSize);
    EXPECT_EQ(blend, o.blend);
    EXPECT_EQ(lineSmooth, o.lineSmooth);
    EXPECT_EQ(pointSmooth, o.pointSmooth);
    EXPECT_EQ(texture, o.texture);
    EXPECT_EQ(depthTest, o.depthTest);
    EXPECT_EQ(lighting, o.lighting);
    EXPECT_EQ(blendSource, o.blendSource);
    EXPECT_EQ(blendDestination, o.blendDestination);
  }
};

void ExpectColour(float r, float g, float b) {
  float colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], r);
  EXPECT_FLOAT_EQ(colour[1], g);
  EXPECT_FLOAT_EQ(colour[2], b);
}

TEST_F(CollideDraw, DebugDrawingLeavesTheGlStateAsItFoundIt) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  SetMovement3D(1, 2, 3);
  const DrawingState before = DrawingState::Read();

  // The wire shapes switch blending off and leave it off; everything else
  // is as before.
  DrawWireSphere({0, 0, 0}, 1.5f, kRed, 3);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glEnable(GL_BLEND);
  before.ExpectSame(DrawingState::Read());
  ExpectColour(1, 1, 1);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  // The sphere's outline crosses the horizontal through the centre about
  // 1.5 units (28 pixels) either side of it.
  bool redOutline = false;
  for (int x = kWidth / 2 + 20; x < kWidth / 2 + 36; ++x)
    redOutline = redOutline || (ReadPixel(x, kHeight / 2).r > 150 && ReadPixel(x, kHeight / 2).g < 60);
  EXPECT_TRUE(redOutline);
  EXPECT_LT(ReadPixel(kWidth / 2 + 60, kHeight / 2).r, 40);

  DrawWireBox({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kGreen, 5);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glEnable(GL_BLEND);
  before.ExpectSame(DrawingState::Read());
  ExpectColour(1, 1, 1);

  DrawAxes3D(0, 0, -60);
  before.ExpectSame(DrawingState::Read());
  ExpectColour(0, 0, 1);

  DrawLine3D(-1, -1, 0, 1, 1, 0, 4, kGreen);
  DrawPoint3D(0, 0, 0, 6, kRed);
  before.ExpectSame(DrawingState::Read());
  ExpectColour(1, 1, 1);
  glDisable(GL_BLEND);
}

TEST_F(CollideDraw, AxesAreDrawnInTheSavedViewWhateverTheCurrentMatrix) {
  // 20 units long, 65 in front of the camera: the red x arrow runs right of
  // its origin, the green y arrow up from it.
  glTranslatef(50, 50, 0);
  DrawAxes3D(0, 0, -60);
  glLoadMatrixf(gEngine3D->savedView);
  // The one-pixel line may fall on either neighbouring row or column.
  auto near = [](const WindowPoint& p, auto&& wanted) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (wanted(ReadPixel(int(p.x) + dx, int(p.y) + dy))) return true;
    return false;
  };
  EXPECT_TRUE(near(GluProject(10, 0, -60), [](Pixel p) { return p.r > 150 && p.g < 60; }));
  EXPECT_TRUE(near(GluProject(0, 10, -60), [](Pixel p) { return p.g > 150 && p.r < 60; }));
  EXPECT_TRUE(near(GluProject(0, -10, -60), [](Pixel p) { return p.r + p.g + p.b < 30; }));
}

// In the whole screen and in quarters of it the projection answers where a
// point is drawn, counted from the top of the screen, and takes it back.
TEST_F(CollideDraw, ProjectionCommandsRoundTripAndAgreeWithGluInAnyViewport) {
  struct Viewport {
    int32_t x, y, width, height;
  };
  for (const Viewport& v : {Viewport{0, 0, 0, 0}, Viewport{0, 0, kWidth / 2, kHeight / 2},
                            Viewport{kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2},
                            Viewport{kWidth / 4, 0, kWidth / 2, kHeight / 2}}) {
    SCOPED_TRACE(::testing::Message() << "viewport " << v.x << ", " << v.y << ", " << v.width << ", " << v.height);
    gScreen->SetViewport(v.x, v.y, v.width, v.height);
    Begin3D(1, 100, 60);
    // The origin seen straight on lands in the middle of the viewport.
    SetCamera3D(0, 0, -20, 0, 0, 0);
    const int32_t width = v.width > 0 ? v.width : kWidth, height = v.height > 0 ? v.height : kHeight;
    Number sx = 0, sy = 0, depth = 0;
    ASSERT_EQ(WorldToScreen3D(0, 0, 0, sx, sy, depth), 1);
    EXPECT_NEAR(sx, v.x + width / 2.0, 1e-3);
    EXPECT_NEAR(sy, v.y + height / 2.0, 1e-3);

    SetCamera3D(1, 2, 6, 0.5, -0.5, 0);
    for (const auto& p : {std::array<double, 3>{0, 0, 0}, std::array<double, 3>{1.5, -0.75, -2},
                          std::array<double, 3>{-3, 2, 1}}) {
      ASSERT_EQ(WorldToScreen3D(p[0], p[1], p[2], sx, sy, depth), 1);
      const WindowPoint glu = GluProject(p[0], p[1], p[2]);
      EXPECT_NEAR(sx, glu.x, 1e-3);
      EXPECT_NEAR(sy, glu.y, 1e-3);
      EXPECT_NEAR(depth, glu.depth, 1e-5);

      // The command's y names a pixel row from the top, counted from the
      // bottom as height - 1 - y: the projected y less one leads back.
      Number x = 0, y = 0, z = 0;
      ASSERT_EQ(ScreenToWorld3D(sx, sy - 1, depth, x, y, z), 1);
      EXPECT_NEAR(x, p[0], 2e-3);
      EXPECT_NEAR(y, p[1], 2e-3);
      EXPECT_NEAR(z, p[2], 2e-3);
    }

    // A point drawn at a world position shows at its projected pixel.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(WorldToScreen3D(1.5, -0.75, -2, sx, sy, depth), 1);
    DrawPoint3D(1.5, -0.75, -2, 5, kGreen);
    EXPECT_GT(ReadPixel(int(sx), int(sy)).g, 150);
  }
  gScreen->SetViewport(0, 0, 0, 0);
  Begin3D(1, 100, 60);

  // In the eye plane there is no answer and the outputs stay as they were.
  SetCamera3D(0, 0, 5, 0, 0, 0);
  Number a = 7, b = 8, c = 9;
  EXPECT_EQ(WorldToScreen3D(2, 1, 5, a, b, c), 0);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 9);
  // A projection without depth is singular: no answer either.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glScalef(1, 1, 0);
  EXPECT_EQ(ScreenToWorld3D(10, 10, 0.5, a, b, c), 0);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 9);
}

TEST_F(CollideDraw, CollisionCommandsAnswerAndDrawTheirShapes) {
  LoadCube(50, 1);
  // The box is width wide in x and z and height tall in y.
  EXPECT_EQ(CollideBox3D(50, 0, 0, 2.5, 0, 0.5, 4), 1);
  EXPECT_EQ(CollideBox3D(50, 0, 0, 2.5, 0, 0.5, 2), 0);
  EXPECT_EQ(CollideBox3D(50, 0, 2.5, 0, 0, 4, 0.5), 1);
  EXPECT_EQ(CollideBox3D(50, 0, 0, 0, 2.5, 4, 0.5), 1);
  EXPECT_EQ(CollideSphere3D(50, 0, 0.5, 1.2, 0, 0), 1);
  EXPECT_NEAR(CollideRay3D(50, 0, -5, 0.2, 0.1, 2, 0, 0), 4, 0.01);
  for (Number slot : {-1.0, 4096.0, 1e12}) {
    EXPECT_EQ(CollideSphere3D(slot, 0, 100, 0, 0, 0), 0);
    EXPECT_EQ(CollideRay3D(slot, 0, -5, 0, 0, 1, 0, 0), 0);
  }

  // With the debug setting: a missing sphere green and thick, a hitting one
  // red; a ray green to a hit ahead.
  gStartSettings.debug = 1;
  EXPECT_EQ(CollideSphere3D(50, 0, 0.3, -2.5, 0, 0), 0);
  const WindowPoint missRim = GluProject(-2.5, 0.3, 0);
  const Pixel green = PixelAt(missRim);
  EXPECT_GT(green.g, 150);
  EXPECT_LT(green.r, 60);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(CollideSphere3D(50, 0, 0.3, 1.2, 0, 0), 1);
  const Pixel red = PixelAt(GluProject(1.2, 0.3, 0));
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 60);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_NEAR(CollideRay3D(50, 0, -3, 1.5, 0, 0, 1, 0), 0, 0);
  EXPECT_GT(PixelAt(GluProject(-3, 1.5, 0)).r, 150);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_NEAR(CollideRay3D(50, 0, -2.5, 0.5, 0, 1, 0, 0), 1.5, 0.01);
  const Pixel ahead = PixelAt(GluProject(-2, 0.5, 0));
  EXPECT_GT(ahead.g, 150);
  EXPECT_LT(ahead.r, 60);
}

}  // namespace
