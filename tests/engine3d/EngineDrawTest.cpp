// The engine in a real GL context (under Xvfb): projection and camera against
// GLU, meshes placed by the camera and transform stack, lights, frame
// blending, and the GL state left by the outline and shadow-volume paths.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine3d/Commands3D.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/engine3d/GlTestScreen.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

using backbuffer::IsBlack;
using backbuffer::Pixel;

Pixel ReadPixel(int x, int y) { return backbuffer::ReadPixel(x, y, kHeight); }


void ReadMatrix(GLenum which, float out[16]) { glGetFloatv(which, out); }

void ExpectMatricesNear(const float* actual, const float* expected, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// A square of side 2 in the z = 0 plane centred on (cx, 0, 0) per frame, as
// two triangles listed so that the computed normal faces +z.
void AddSquareFrame(MeshObjectX& mesh, float cx, uint32_t colour) {
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  const float corners[6][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  for (const auto& c : corners) AddSourceVertex(frame, cx + c[0], c[1], 0, 0, 0, colour);
}

// Puts a mesh of squares (one frame per centre) into a slot, ready to draw.
void LoadSquares(int32_t slot, std::initializer_list<float> centres, uint32_t colour) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  objectSlot.meshes.Free();
  MeshObjectX& mesh = objectSlot.meshes.Append();
  for (float cx : centres) AddSquareFrame(mesh, cx, colour);
  FinishSourceMesh(mesh, true);
  mesh.Build();
  mesh.ComputeBounds();
  objectSlot.loaded = 1;
}

class EngineDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(backbuffer::OpenTestScreen(kWidth, kHeight));
  }

  void SetUp() override {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Begin3D(1, 100, 60);
    SetCamera3D(0, 0, 5, 0, 0, 0);
    SetMovement3D(0, 0, 0);
  }
  void TearDown() override {
    SetLight3D(0, 0, 0, 0, 0, 0, 0, 0, 0);
    SetLight3D(-3, 0, 0, 0, 0, 0, 0, 0, 0);
    SetLight3D(-2, 0, 0, 0, 0, 0, 0, 0, 0);
    Leave3D();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

TEST_F(EngineDraw, ProjectionAndCameraMatchGlu) {
  float engineProjection[16], gluProjection[16];
  ReadMatrix(GL_PROJECTION_MATRIX, engineProjection);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(60, static_cast<double>(kWidth) / kHeight, 1, 100);
  ReadMatrix(GL_PROJECTION_MATRIX, gluProjection);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  ExpectMatricesNear(engineProjection, gluProjection, 1e-4f);

  SetCameraUp3D(0.3, 1, 0.2);
  SetCamera3D(3, 4, 5, -1, 2, -7);
  float engineView[16], gluView[16];
  ReadMatrix(GL_MODELVIEW_MATRIX, engineView);
  ExpectMatricesNear(gEngine3D->savedView, engineView, 0);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(3, 4, 5, -1, 2, -7, 0.3, 1, 0.2);
  ReadMatrix(GL_MODELVIEW_MATRIX, gluView);
  glPopMatrix();
  ExpectMatricesNear(engineView, gluView, 1e-5f);
}

TEST_F(EngineDraw, MeshShowsWhereCameraAndMovementPutIt) {
  LoadSquares(1, {0}, kRed);
  DrawObjectFrame3D(1, 0);
  const Pixel centre = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  EXPECT_TRUE(IsBlack(ReadPixel(5, 5)));
  EXPECT_TRUE(IsBlack(ReadPixel(kWidth / 2 + 40, kHeight / 2)));

  // Moved right by 2.5 units: the centre is empty, the right side covered.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetMovement3D(2.5, 0, 0);
  DrawObjectFrame3D(1, 0);
  EXPECT_TRUE(IsBlack(ReadPixel(kWidth / 2, kHeight / 2)));
  EXPECT_GT(ReadPixel(kWidth / 2 + 40, kHeight / 2).r, 200);

  // Behind the camera the view cone skips it.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetMovement3D(0, 0, 20);
  DrawObjectFrame3D(1, 0);
  EXPECT_TRUE(IsBlack(ReadPixel(kWidth / 2, kHeight / 2)));
}

TEST_F(EngineDraw, LightsColourTheMeshAndSwitchingOffTheLastOneUnlightsIt) {
  LoadSquares(2, {0}, kWhite);
  SetLight3D(0, kRed, 0, 0, 0, 0, 0, 0, 180);  // along the view axis
  DrawObjectFrame3D(2, 0);
  Pixel lit = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 200);
  EXPECT_LT(lit.g, 80);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

  SetLight3D(9, kRed, 0, 0, 0, 0, 0, 0, 180);  // 9 & 7 is light 1
  EXPECT_EQ(gEngine3D->lightMask, 0b11);
  SetLight3D(0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  SetLight3D(1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawObjectFrame3D(2, 0);
  const Pixel unlit = ReadPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(unlit.g, 200);
  EXPECT_GT(unlit.b, 200);
}

TEST_F(EngineDraw, LightKindsSetTheirGlParameters) {
  // The camera at (0, 0, 5) moves positions by -5 in z; directions keep.
  struct Case {
    const char* name;
    float px, py, pz, dx, dy, dz, cone;
    GLfloat position[4];
    GLfloat cutoff;
    GLfloat specularRed;
  } cases[] = {
      {"view axis", 0, 0, 0, 0, 0, 0, 180, {0, 0, 1, 0}, 180, 0},
      {"directional", 0, 0, 0, 0, -2, 0, 180, {0, 1, 0, 0}, 180, 0},
      {"spot", 1, 2, 3, 0, 0, -4, 30, {1, 2, -2, 1}, 30, 1},
      {"point", 1, 2, 3, 0, 0, 0, 120, {1, 2, -2, 1}, 180, 1},
  };
  for (const Case& c : cases) {
    SetLight3D(2, kWhite, c.px, c.py, c.pz, c.dx, c.dy, c.dz, c.cone);
    GLfloat position[4], cutoff = 0, specular[4];
    glGetLightfv(GL_LIGHT2, GL_POSITION, position);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT2, GL_SPECULAR, specular);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(position[i], c.position[i], 1e-5f) << c.name << i;
    EXPECT_EQ(cutoff, c.cutoff) << c.name;
    EXPECT_EQ(specular[0], c.specularRed) << c.name;
  }
  GLfloat spotDirection[4];
  SetLight3D(2, kWhite, 1, 2, 3, 0, 0, -4, 30);
  glGetLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, spotDirection);
  EXPECT_NEAR(spotDirection[2], -1, 1e-6f);
  SetLight3D(2, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

TEST_F(EngineDraw, InterpolationDrawsTheBlendOfTwoFramesWithAndWithoutExtensions) {
  const int left = kWidth / 2 - 45;
  const int right = kWidth / 2 + 45;
  struct Case {
    float time;
    bool leftCovered, centreCovered, rightCovered;
  } cases[] = {{0.0f, true, false, false},
               {0.5f, false, true, false},
               {1.0f, false, false, true},
               {0.5f, false, true, false}};
  const GLExtensionEntries found = gGLExtensions;
  for (bool extensions : {true, false}) {
    // Without the entry points the arrays come from memory.
    gGLExtensions = extensions ? found : GLExtensionEntries{};
    LoadSquares(3, {-3, 3}, kRed);
    for (const Case& c : cases) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawObject3D(3, 0, 1, c.time, 1);
      EXPECT_EQ(!IsBlack(ReadPixel(left, kHeight / 2)), c.leftCovered) << c.time << extensions;
      EXPECT_EQ(!IsBlack(ReadPixel(kWidth / 2, kHeight / 2)), c.centreCovered) << c.time;
      EXPECT_EQ(!IsBlack(ReadPixel(right, kHeight / 2)), c.rightCovered) << c.time;
    }
    gGLExtensions = found;
  }
}

TEST_F(EngineDraw, FailedBufferMapFallsBackToAPlainUpload) {
  LoadSquares(8, {-3, 3}, kRed);
  DrawObject3D(8, 0, 1, 0.0, 1);  // makes the stream buffer
  const PFNGLMAPBUFFERARBPROC map = gGLExtensions.mapBuffer;
  ASSERT_NE(map, nullptr);
  gGLExtensions.mapBuffer = [](GLenum, GLenum) -> void* { return nullptr; };
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawObject3D(8, 0, 1, 1.0, 1);
  gGLExtensions.mapBuffer = map;
  EXPECT_TRUE(IsBlack(ReadPixel(kWidth / 2 - 45, kHeight / 2)));
  EXPECT_GT(ReadPixel(kWidth / 2 + 45, kHeight / 2).r, 200);
}

TEST_F(EngineDraw, Sprite3DDrawsUnculledAndRestoresTheRememberedCulling) {
  gScreen->BuildDefaultFont(0);
  const int32_t fontSprite = OpenGLRainbows::kFontSlotBase;
  SetCulling3D(1);
  gEngine3D->SetCulling(0);  // the engine's current mode differs from the remembered one
  DrawSprite3D(fontSprite, 0, 0, 0, 1);
  EXPECT_EQ(gEngine3D->cullingMode, 1);
  gEngine3D->SetCulling(0);
  DrawSprite3D(70000, 0, 0, 0, 1);  // no such sprite: nothing happens
  EXPECT_EQ(gEngine3D->cullingMode, 0);
}

TEST_F(EngineDraw, FogModesAndTheirDefaults) {
  SetFog3D(0x102030, 0, 0, 0);  // linear with no range: the projection's planes
  GLfloat start = 0, end = 0, colour[4] = {};
  GLint mode = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  glGetFloatv(GL_FOG_COLOR, colour);
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_EQ(mode, GL_LINEAR);
  EXPECT_FLOAT_EQ(start, 1);
  EXPECT_FLOAT_EQ(end, 100);
  EXPECT_NEAR(colour[0], 0x30 / 255.0f, 1e-6f);
  EXPECT_NEAR(colour[2], 0x10 / 255.0f, 1e-6f);
  SetFog3D(0, 1, 0.25, 0);
  GLfloat density = 0;
  glGetFloatv(GL_FOG_DENSITY, &density);
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_EQ(mode, GL_EXP);
  EXPECT_FLOAT_EQ(density, 0.25f);
  SetFog3D(-1, 1, 0.75, 0);  // off; the other arguments are ignored
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FLOAT_EQ(density, 0.25f);
  SetFog3D(4294967295.0, 0, 0, 0);  // the same colour as -1
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(EngineDraw, EveryDrawModeLeavesTheSameGlState) {
  gScreen->BuildDefaultFont(0);
  const int32_t sprite = OpenGLRainbows::kFontSlotBase;
  LoadSquares(9, {0, 1}, kRed);
  struct Mode {
    const char* name;
    int32_t first, second;  // textures
    int32_t sphereMap;
    int32_t effect;  // effect light number, 0 for none
    int32_t culling;
    float time;  // frames 0 to 1
  } modes[] = {
      {"plain", -1, -1, 0, 0, 0, 0},
      {"textured", sprite, -1, 0, 0, 0, 0.5f},
      {"two units", sprite, sprite, 0, 0, 1, 0},
      {"sphere map", sprite, -1, 1, 0, 0, 0},
      {"bump", sprite, sprite, 0, -1, 0, 0.25f},
      {"cel", sprite, -1, 0, -2, 1, 0.75f},
      {"cel unculled", -1, -1, 0, -2, 0, 0},
  };
  for (const Mode& mode : modes) {
    SetTextures3D(mode.first, mode.second);
    SetSphereMapping3D(mode.sphereMap);
    if (mode.effect != 0) SetLight3D(mode.effect, kWhite, 0, 0, 10, 0, 0, 0, 1);
    SetCulling3D(mode.culling);
    float before[16], after[16];
    ReadMatrix(GL_MODELVIEW_MATRIX, before);
    DrawObject3D(9, 0, 1, mode.time, 1);
    ReadMatrix(GL_MODELVIEW_MATRIX, after);
    ExpectMatricesNear(after, before, 0);
    GLint unit = 0, clientUnit = 0, envMode = 0, arrayBuffer = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &arrayBuffer);
    EXPECT_EQ(unit, GL_TEXTURE0_ARB) << mode.name;
    EXPECT_EQ(clientUnit, GL_TEXTURE0_ARB) << mode.name;
    EXPECT_EQ(envMode, GL_MODULATE) << mode.name;
    EXPECT_EQ(arrayBuffer, 0) << mode.name;
    for (GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY})
      EXPECT_FALSE(glIsEnabled(array)) << mode.name;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << mode.name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << mode.name;
    SetLight3D(-1, 0, 0, 0, 0, 0, 0, 0, 0);
  }
}

TEST_F(EngineDraw, BumpMappingComputesTangentsOncePerMesh) {
  LoadSquares(10, {0}, kRed);
  SetLight3D(-1, kWhite, 0, 0, 10, 0, 0, 0, 1);
  DrawObjectFrame3D(10, 0);
  MeshObjectX& mesh = gEngine3D->slots[10].meshes[0];
  EXPECT_EQ(mesh.tangentsValid, 1);
  // A second bump draw must not rebuild the draw lists.
  mesh.frames[0].drawVertices[0].tx = 99;
  DrawObjectFrame3D(10, 0);
  EXPECT_EQ(mesh.frames[0].drawVertices[0].tx, 99);
}

TEST_F(EngineDraw, TextureOffsetIsAddedOncePerDraw) {
  LoadSquares(4, {0}, kRed);
  SetTextureOffset3D(0.5, 0.25);
  DrawObjectFrame3D(4, 0);
  DrawObjectFrame3D(4, 0);
  const MeshObjectX& mesh = gEngine3D->slots[4].meshes[0];
  const MeshVertex& drawn = mesh.workingVertices[0];
  const MeshVertex& source = mesh.frames[0].drawVertices[0];
  EXPECT_FLOAT_EQ(drawn.u, source.u + 0.5f);
  EXPECT_FLOAT_EQ(drawn.v, source.v + 0.25f);
}

TEST_F(EngineDraw, OutlinePassRestoresLightingCullingAndDepthState) {
  LoadSquares(5, {0}, kRed);
  for (bool lit : {true, false}) {
    if (lit) SetLight3D(0, kWhite, 0, 0, 0, 0, 0, 0, 180);
    SetLight3D(-2, kWhite, 0, 0, 10, 0, 0, 0, 1);  // cel shading
    SetCulling3D(1);
    float before[16], after[16];
    ReadMatrix(GL_MODELVIEW_MATRIX, before);
    DrawObjectFrame3D(5, 0);
    ReadMatrix(GL_MODELVIEW_MATRIX, after);
    ExpectMatricesNear(after, before, 0);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), lit ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(gEngine3D->cullingMode, 1);
    GLint frontFace = 0, depthFunc = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(frontFace, GL_CW);
    EXPECT_EQ(depthFunc, GL_LESS);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    SetLight3D(0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  // The cel-shaded square still shows in its ramp colour.
  EXPECT_GT(ReadPixel(kWidth / 2, kHeight / 2).r, 60);
}

TEST_F(EngineDraw, ShadowVolumePathRestoresTheMatrixAndTheCloseDarkensShadowedPixels) {
  // A floor facing the camera at z = -1 and a square in front of it that the
  // light behind the camera shadows onto the floor's centre.
  LoadSquares(6, {0}, kWhite);
  ObjectSlot& floor = gEngine3D->slots[7];
  floor.meshes.Free();
  MeshObjectX& floorMesh = floor.meshes.Append();
  MeshFrame& frame = AddSourceFrame(floorMesh);
  AddGroupMarker(frame, kGroupList);
  const float corners[6][2] = {{-4, -4}, {4, 4}, {4, -4}, {-4, -4}, {-4, 4}, {4, 4}};
  for (const auto& c : corners) AddSourceVertex(frame, c[0], c[1], -1, 0, 0, kWhite);
  FinishSourceMesh(floorMesh, true);
  floorMesh.Build();
  floorMesh.ComputeBounds();
  floor.loaded = 1;

  DrawObjectFrame3D(7, 0);
  const Pixel before = ReadPixel(kWidth / 2, kHeight / 2);
  const Pixel edgeBefore = ReadPixel(kWidth / 2 + 40, kHeight / 2);

  // The engine's meshes face the viewer with clockwise corners. The caster
  // sits a little off the axis so that its transform is not the identity.
  SetCulling3D(1);
  SetMovement3D(0.25, 0, 0);
  SetLight3D(-3, kWhite, 0, 0, 20, 0, 0, 0, 1);
  EXPECT_EQ(gEngine3D->shadowPassMode, 1);
  float matrixBefore[16], matrixAfter[16];
  ReadMatrix(GL_MODELVIEW_MATRIX, matrixBefore);
  DrawObjectFrame3D(6, 0);
  ReadMatrix(GL_MODELVIEW_MATRIX, matrixAfter);
  ExpectMatricesNear(matrixAfter, matrixBefore, 0);
  // Only the volume went into the stencil: the colour buffer is unchanged.
  EXPECT_EQ(ReadPixel(kWidth / 2, kHeight / 2).r, before.r);

  Leave3D();
  EXPECT_EQ(gEngine3D->shadowPassMode, 0);
  const Pixel shadowed = ReadPixel(kWidth / 2, kHeight / 2);
  const Pixel open = ReadPixel(kWidth / 2 + 40, kHeight / 2);
  EXPECT_NEAR(shadowed.r, before.r / 2, 8);
  EXPECT_NEAR(open.r, edgeBefore.r, 2);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

// A mesh whose frame 0 has no corners draws nothing, whatever the effect
// light: no normals, ramp or edges are made and the GL colour is untouched.
TEST_F(EngineDraw, MeshWithoutCornersDrawsNothingWhateverTheEffectLight) {
  ObjectSlot& objectSlot = gEngine3D->slots[11];
  objectSlot.meshes.Free();
  MeshObjectX& mesh = objectSlot.meshes.Append();
  AddSourceFrame(mesh);
  objectSlot.loaded = 1;
  for (int32_t effect : {0, -1, -2, -3}) {
    if (effect != 0) SetLight3D(effect, kWhite, 0, 0, 10, 0, 0, 0, 1);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    DrawObjectFrame3D(11, 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f) << effect;
    EXPECT_EQ(mesh.normalsValid, 0) << effect;
    EXPECT_EQ(mesh.rampTexture, 0u) << effect;
    EXPECT_EQ(mesh.shadowEdges.Count(), 0) << effect;
    EXPECT_EQ(mesh.workingVertices.Count(), 0) << effect;
    if (effect != 0) SetLight3D(effect, 0, 0, 0, 0, 0, 0, 0, 0);
  }
}

// The shadow kind needs glMultiTexCoord2fARB for its mesh-space light; with
// it only the volume is drawn (facing flags computed), without it the mesh
// itself is drawn into the open pass, inverting the stencil once where it
// covers the screen.
TEST_F(EngineDraw, ShadowKindWithoutMultitextureDrawsTheMeshPlainly) {
  LoadSquares(12, {0}, kWhite);
  MeshObjectX& mesh = gEngine3D->slots[12].meshes[0];
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  ASSERT_GT(stencilBits, 0);
  const GLExtensionEntries found = gGLExtensions;
  for (bool multitexture : {false, true}) {
    if (!multitexture) gGLExtensions.multiTexCoord2f = nullptr;
    mesh.facingFlags.Free();
    SetLight3D(-3, kWhite, 0, 0, 20, 0, 0, 0, 1);  // opens the pass, stencil cleared
    DrawObjectFrame3D(12, 0);
    GLuint stencil = 0;
    // Inside the square, off its diagonal.
    glReadPixels(kWidth / 2 + 8, kHeight / 2 + 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
    gGLExtensions = found;
    SetLight3D(-3, 0, 0, 0, 0, 0, 0, 0, 0);
    Begin3D(1, 100, 60);
    SetCamera3D(0, 0, 5, 0, 0, 0);
    if (multitexture) {
      EXPECT_EQ(mesh.facingFlags.Count(), 2);
      EXPECT_NE(stencil, (1u << stencilBits) - 1);
    } else {
      EXPECT_EQ(mesh.facingFlags.Count(), 0);
      EXPECT_EQ(stencil, (1u << stencilBits) - 1);
    }
  }
}

// The cel outline pushes the drawn corners out along their normals by
// w = distance * cull tangent * 0.003, divided by the square of the y scale
// of each transform level in turn, and only while w stays at most an eighth
// of the frame's radius: a far object has none, a y scale brings it back.
TEST_F(EngineDraw, OutlineWidthGrowsWithDistanceAndShrinksWithTheYScales) {
  LoadSquares(13, {0}, kRed);
  MeshObjectX& mesh = gEngine3D->slots[13].meshes[0];
  const MeshFrame& frame = mesh.frames[0];
  const float cullTangent = std::tan((60 + 5) / 57.29578f);
  struct Case {
    float eyeZ;
    float yScales[2];  // levels 0 and 1
    bool outlined;
  } cases[] = {{5, {1, 1}, true},       {40, {1, 1}, false},     {40, {2, 1}, true},
               {9, {0.7f, 1.3f}, true}, {9, {1.3f, 1.7f}, true}, {7, {3, 7}, true},
               {9, {1.1f, 0.9f}, true}};
  for (const Case& c : cases) {
    SetCamera3D(0, 0, c.eyeZ, 0, 0, 0);
    SetScaling3D(1, c.yScales[0], 1);
    PushTransform3D();
    SetScaling3D(1, c.yScales[1], 1);
    SetLight3D(-2, kWhite, 0, 0, 10, 0, 0, 0, 1);
    SetCulling3D(1);
    DrawObjectFrame3D(13, 0);
    // The eye in mesh space is (0, 0, eyeZ): the rigid inverse keeps the scales.
    const float dx = 0 - frame.centre[0], dy = 0 - frame.centre[1], dz = c.eyeZ - frame.centre[2];
    float width = std::sqrt(dx * dx + dy * dy + dz * dz) * cullTangent * 0.003f;
    for (float yScale : c.yScales) width = width / (yScale * yScale);
    const std::string name = std::to_string(c.eyeZ) + " " + std::to_string(c.yScales[0]) + " " +
                             std::to_string(c.yScales[1]);
    ASSERT_EQ(width <= frame.radius * 0.125f, c.outlined) << name;
    const EngineList<MeshVertex>& drawn = mesh.workingVertices;
    ASSERT_EQ(drawn.Count(), frame.drawVertices.Count());
    for (int32_t k = 0; k < drawn.Count(); ++k) {
      const MeshVertex& v = frame.drawVertices[k];
      const float push = c.outlined ? width : 0;
      EXPECT_EQ(drawn[k].x, v.x + v.nx * push) << name << " corner " << k;
      EXPECT_EQ(drawn[k].y, v.y + v.ny * push) << name << " corner " << k;
      EXPECT_EQ(drawn[k].z, v.z + v.nz * push) << name << " corner " << k;
    }
    EXPECT_EQ(gEngine3D->cullingMode, 1);
  }
}

// The cel ramp: 16 texels per palette row, as many rows as the smallest power
// of two that holds the palette; each texel is the row's colour scaled by the
// ramp in integers, white for a group code, and rows beyond the palette repeat
// entry 0.
TEST_F(EngineDraw, CelRampHasARowPerPaletteEntryAndRepeatsEntryZero) {
  constexpr int kRamp[16] = {100, 160, 160, 160, 160, 160, 160, 207,
                             255, 255, 255, 255, 255, 255, 255, 255};
  struct Case {
    int colours;  // after the list code in entry 0
    int height;
  } cases[] = {{4, 8}, {8, 16}};
  for (const Case& c : cases) {
    ObjectSlot& objectSlot = gEngine3D->slots[14];
    objectSlot.meshes.Free();
    MeshObjectX& mesh = objectSlot.meshes.Append();
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupList);
    std::vector<uint32_t> palette = {0xFFFFFFFFu};
    for (int i = 0; i < c.colours; ++i) {
      const uint32_t colour = uint32_t(30 * i + 10) | uint32_t(20 * i + 5) << 8 | uint32_t(250 - 25 * i) << 16;
      palette.push_back(colour);
      AddSourceVertex(frame, float(i), float(i % 2), 0, 0, 0, colour);
    }
    FinishSourceMesh(mesh, false);
    mesh.Build();
    mesh.ComputeBounds();
    objectSlot.loaded = 1;
    ASSERT_EQ(mesh.palette.Count(), c.colours + 1);

    SetLight3D(-2, kWhite, 0, 0, 10, 0, 0, 0, 1);
    DrawObjectFrame3D(14, 0);
    SetLight3D(-2, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(mesh.rampTexture, 0u);
    EXPECT_FLOAT_EQ(mesh.rampScale, 1.0f / float(c.height));

    glBindTexture(GL_TEXTURE_2D, mesh.rampTexture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, c.height);
    std::vector<uint8_t> texels(16 * 4 * size_t(c.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int row = 0; row < c.height; ++row) {
      const uint32_t entry = row < int(palette.size()) ? palette[size_t(row)] : palette[0];
      const uint32_t colour = entry >= 0xFFFFFFFCu ? 0xFFFFFFu : entry;
      for (int x = 0; x < 16; ++x) {
        const uint8_t* texel = &texels[size_t(row * 16 + x) * 4];
        for (int channel = 0; channel < 3; ++channel)
          EXPECT_EQ(texel[channel], int((colour >> (8 * channel)) & 255) * kRamp[x] / 255)
              << "row " << row << " column " << x << " channel " << channel;
        EXPECT_EQ(texel[3], 255);
      }
    }
  }
}

}  // namespace
