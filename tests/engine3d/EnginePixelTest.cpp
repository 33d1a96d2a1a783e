// Pixels the engine draws in a real GL context (under Xvfb), checked against
// values worked out here from the camera, the frame blend, the texture offset
// and the cel ramp; and the GL state each draw mode leaves behind.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine3d/Commands3D.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/screen2d/BmpTestFiles.h"
#include "tests/engine3d/GlTestScreen.h"
#include "tests/engine3d/TriangleMesh.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Every test looks from (0, 0, kEyeZ) at the origin with this field of view.
constexpr float kEyeZ = 5;
constexpr float kFov = 60;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 64 x 64 picture in four colours, one per quarter.
constexpr int32_t kQuartersSprite = 7;
constexpr uint32_t kTopLeft = 0x0000FF, kTopRight = 0x00FF00;
constexpr uint32_t kBottomLeft = 0xFF0000, kBottomRight = 0xFFFFFF;

using backbuffer::IsBlack;
using backbuffer::Pixel;

Pixel ReadPixel(int x, int y) { return backbuffer::ReadPixel(x, y, kHeight); }


void ExpectColour(Pixel p, uint32_t colour, const std::string& where) {
  EXPECT_NEAR(p.r, static_cast<int>(colour & 255), 1) << where;
  EXPECT_NEAR(p.g, static_cast<int>((colour >> 8) & 255), 1) << where;
  EXPECT_NEAR(p.b, static_cast<int>((colour >> 16) & 255), 1) << where;
}

// Where a point of the z = 0 plane lands on the screen: the perspective of
// the fixture's camera, in pixels from the top-left.
float HalfHeightAtOrigin() { return kEyeZ * std::tan(kFov / 2 * 3.14159265f / 180); }
float ScreenX(float x) {
  const float aspect = static_cast<float>(kWidth) / kHeight;
  return kWidth / 2.0f * (1 + x / (HalfHeightAtOrigin() * aspect));
}
float ScreenY(float y) { return kHeight / 2.0f * (1 - y / HalfHeightAtOrigin()); }
Pixel PixelAt(float x, float y) {
  return ReadPixel(static_cast<int>(ScreenX(x)), static_cast<int>(ScreenY(y)));
}

// The square -1..1 in both axes as two triangles, clockwise on the screen;
// texture u and v run 0..1 from the left and from the bottom.
std::vector<Corner> SquareAt(float cx) {
  const float xy[6][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  std::vector<Corner> corners;
  for (const auto& p : xy) corners.push_back({cx + p[0], p[1], (p[0] + 1) / 2, (p[1] + 1) / 2});
  return corners;
}

class EnginePixel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(backbuffer::OpenTestScreen(kWidth, kHeight));
    std::vector<uint32_t> quarters(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        quarters[y * 64 + x] = y < 32 ? (x < 32 ? kTopLeft : kTopRight)
                                      : (x < 32 ? kBottomLeft : kBottomRight);
    const std::string path = bmptest::TempPath("engine3d_quarters.bmp");
    ASSERT_TRUE(bmptest::WriteFile(path, bmptest::Bmp(64, 64, 24, quarters)));
    // The key colour is one the picture does not use: every texel is opaque.
    ASSERT_EQ(gScreen->LoadSpriteSlot(kQuartersSprite, path.c_str(), 0x123456, false), 1);
  }

  void SetUp() override {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin3D(1, 100, kFov);
    SetCamera3D(0, 0, kEyeZ, 0, 0, 0);
    SetMovement3D(0, 0, 0);
  }
  void TearDown() override {
    SetLight3D(0, 0, 0, 0, 0, 0, 0, 0, 0);
    SetLight3D(-2, 0, 0, 0, 0, 0, 0, 0, 0);
    SetTextures3D(-1, -1);
    gScreen->SetAlphaMode(0);
    Leave3D();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

TEST_F(EnginePixel, UnlitObjectShowsItsColours) {
  // Each triangle of the square shows its own colour; a mesh all in white
  // takes the GL colour, the screen's global alpha (blended here over black).
  struct Case {
    uint32_t lowerRight, upperLeft;
    float alphaMode;
    uint32_t shownLowerRight, shownUpperLeft;
  } cases[] = {
      {0x3080F0, 0x3080F0, 0, 0x3080F0, 0x3080F0},
      {0x0000FF, 0x00FF00, 0, 0x0000FF, 0x00FF00},
      {0x102030, kWhite, 0, 0x102030, kWhite},
      {kWhite, kWhite, 0, kWhite, kWhite},
      {kWhite, kWhite, -0.5f, 0x404040, 0x404040},  // 255 * 0.5 (colour) * 0.5 (blend)
  };
  for (const Case& c : cases) {
    gScreen->SetAlphaMode(c.alphaMode);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LoadTriangles(1, SquareAt(0), {c.lowerRight, c.upperLeft});
    DrawObject3D(1, 0, 0, 0, 0);
    const std::string name = std::to_string(c.lowerRight) + "/" + std::to_string(c.upperLeft);
    ExpectColour(PixelAt(1.0f / 3, -1.0f / 3), c.shownLowerRight, name);
    ExpectColour(PixelAt(-1.0f / 3, 1.0f / 3), c.shownUpperLeft, name);
  }
}

TEST_F(EnginePixel, CullingModesShowOrHideAOneSidedTriangle) {
  LoadTriangles(2, {{-1, -1, 0, 0}, {0, 1, 0, 0}, {1, -1, 0, 0}}, {kWhite});  // clockwise
  LoadTriangles(3, {{-1, -1, 0, 0}, {1, -1, 0, 0}, {0, 1, 0, 0}}, {kWhite});  // counter-clockwise
  // Mode 1 makes clockwise triangles the front faces, -1 counter-clockwise
  // ones; back faces are culled; 0 culls nothing.
  struct Case {
    float culling;
    int32_t slot;
    bool shown;
  } cases[] = {{0, 2, true},  {0, 3, true},   {1, 2, true},     {1, 3, false},
               {-1, 2, false}, {-1, 3, true}, {0.25f, 3, false}, {-7, 2, false}};
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetCulling3D(c.culling);
    DrawObject3D(c.slot, 0, 0, 0, 0);
    EXPECT_EQ(!IsBlack(PixelAt(0, -0.3f)), c.shown)
        << "culling " << c.culling << " slot " << c.slot;
  }
}

// A 2D sprite draw inside the 3D bracket binds its slot alone: a mesh drawn
// next shows that texture unmodulated, even when the slot is the first of
// the pair SetTextures3D bound before, whose second texture is red.
TEST_F(EnginePixel, MeshAfterA2DSpriteDrawShowsTheSpriteAlone) {
  constexpr int32_t kRedSprite = 8;
  const std::string path = bmptest::TempPath("engine3d_red.bmp");
  ASSERT_TRUE(bmptest::WriteFile(path, bmptest::Bmp(8, 8, 24, std::vector<uint32_t>(64, 0x0000FF))));
  ASSERT_EQ(gScreen->LoadSpriteSlot(kRedSprite, path.c_str(), 0x123456, false), 1);
  LoadTriangles(4, SquareAt(0), {kWhite, kWhite});
  SetTextures3D(kQuartersSprite, kRedSprite);
  gScreen->DrawSpriteAt(kQuartersSprite, 0, 0);
  // Drawn twice: the first draw must not hand the red pair back to the next.
  for (int draw = 0; draw < 2; ++draw) {
    SCOPED_TRACE(draw);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawObject3D(4, 0, 0, 0, 0);
    // The square's quarters as the picture has them (t = 0 is its bottom).
    ExpectColour(PixelAt(-0.5f, -0.5f), kTopLeft, "lower left");
    ExpectColour(PixelAt(0.5f, -0.5f), kTopRight, "lower right");
    ExpectColour(PixelAt(-0.5f, 0.5f), kBottomLeft, "upper left");
    ExpectColour(PixelAt(0.5f, 0.5f), kBottomRight, "upper right");
  }
}

TEST_F(EnginePixel, TextureOffsetMovesTheTextureByTheOffset) {
  LoadTriangles(4, SquareAt(0), {kWhite, kWhite});
  SetTextures3D(kQuartersSprite, -1);
  // A point at fraction (f, g) of the square from its bottom-left corner
  // samples the texture at s = f + u offset, t = -g + v offset (the mesh's v
  // is negated); t = 0 is the picture's bottom line, and the texture repeats.
  auto fraction = [](float x) { return x - std::floor(x); };
  auto expected = [&](float f, float g, float du, float dv) {
    const bool left = fraction(f + du) < 0.5f;
    const bool top = fraction(-g + dv) >= 0.5f;
    return top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
  };
  const float offsets[][2] = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {-0.25f, 0},
                              {0, 0.25f}, {0.75f, -0.5f}, {2.25f, 1.25f}};
  for (const auto& offset : offsets) {
    SetTextureOffset3D(offset[0], offset[1]);
    // Drawn twice: the offset must not build up from draw to draw.
    for (int draw = 0; draw < 2; ++draw) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawObject3D(4, 0, 0, 0, 0);
    }
    for (float f : {0.125f, 0.375f, 0.625f, 0.875f}) {
      for (float g : {0.125f, 0.375f, 0.625f, 0.875f}) {
        const std::string where = "offset " + std::to_string(offset[0]) + "," +
                                  std::to_string(offset[1]) + " at " + std::to_string(f) + "," +
                                  std::to_string(g);
        ExpectColour(PixelAt(2 * f - 1, 2 * g - 1), expected(f, g, offset[0], offset[1]), where);
      }
    }
  }
}

TEST_F(EnginePixel, BlendedFramesPutTheSquaresEdgesWhereTheBlendSays) {
  // Three frames of the square, centred on x = -2, 0 and 2. The centres
  // below follow the frame choice: interpolating, time wraps into 0..1 and
  // the square lies at the fractional frame position from + (to - from) *
  // time; without it, time blends the from frame towards the to frame.
  ObjectSlot& slot = gEngine3D->slots[5];
  slot.meshes.Free();
  MeshObjectX& mesh = slot.meshes.Append();
  for (float cx : {-2.0f, 0.0f, 2.0f}) {
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupList);
    for (const Corner& c : SquareAt(cx)) AddSourceVertex(frame, c.x, c.y, 0, c.u, c.v, 0x0000FF);
  }
  FinishSourceMesh(mesh, false);
  mesh.Build();
  mesh.ComputeBounds();
  slot.loaded = 1;

  struct Case {
    float from, to, time, interpolate;
    float centre;
  } cases[] = {
      {0, 1, 0.5f, 1, -1},     {0, 2, 0.75f, 1, 1},     {2, 0, 0.25f, 1, 1},
      {0, 2, -0.25f, 1, -1},   {0, 2, 2.75f, 1, 1},     {0, 1, 0.25f, 0, -1.5f},
      {2, 0, 0.25f, 0, 1},     {0, 2, 0.4f, 1, -0.4f},
  };
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawObject3D(5, c.from, c.to, c.time, c.interpolate);
    const int y = kHeight / 2 + 10;
    const int left = static_cast<int>(ScreenX(c.centre - 1));
    const int right = static_cast<int>(ScreenX(c.centre + 1));
    const std::string name = std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                             std::to_string(c.time) + (c.interpolate != 0 ? " blended" : "");
    EXPECT_TRUE(IsBlack(ReadPixel(left - 2, y))) << name;
    EXPECT_FALSE(IsBlack(ReadPixel(left + 2, y))) << name;
    EXPECT_FALSE(IsBlack(ReadPixel(right - 2, y))) << name;
    EXPECT_TRUE(IsBlack(ReadPixel(right + 2, y))) << name;
  }
}

// The cel ramp's intensities per column: 100, then 160 six times, 207, then
// 255 eight times.
constexpr int kRamp[16] = {100, 160, 160, 160, 160, 160, 160, 207,
                           255, 255, 255, 255, 255, 255, 255, 255};

// One channel of the ramp texture for a colour channel c (integer texels)
// sampled with linear filtering at column coordinate s.
float RampChannel(int c, float s) {
  const float texel = s * 16 - 0.5f;
  const int i = std::clamp(static_cast<int>(std::floor(texel)), 0, 14);
  const float a = texel - static_cast<float>(i);
  return (1 - a) * static_cast<float>(c * kRamp[i] / 255) +
         a * static_cast<float>(c * kRamp[i + 1] / 255);
}

TEST_F(EnginePixel, CelShadingShowsTheRampLevelsTheLightSelects) {
  // A triangle inscribed in the unit circle about the z axis, in colour
  // kShade, and a small one in another colour aside so that the palette has
  // two rows. With the effect light on the z axis (in mesh space) every
  // corner of the large triangle gets the same ramp column
  // s = clamp(Ldir . normalised(position - normal), 0.05, 0.95), so its
  // inside shows one filtered ramp intensity of its own colour.
  constexpr uint32_t kShade = 0xF08040;
  constexpr uint32_t kOther = 0x00FF00;
  const float c30 = std::sqrt(3.0f) / 2;
  LoadTriangles(6,
                {{-0.85f, 0.95f, 0, 0}, {-0.75f, 0.95f, 0, 0}, {-0.8f, 0.85f, 0, 0},
                 {0, 1, 0, 0}, {c30, -0.5f, 0, 0}, {-c30, -0.5f, 0, 0}},
                {kOther, kShade});
  // The mesh-space light is (scale) (light - translation): the stack's
  // inverse rotation without undoing its scale. Each row aims at one level
  // of the ramp: 118 is the darkest it shows (column 0.05 lies 0.3 texels
  // into the 100 -> 160 step), 207 shows at column 7.5 / 16 alone.
  struct Case {
    float tx, ty, scale;
    float lz;  // world light at (tx, ty, lz)
    int level;
  } cases[] = {
      {0, 0, 1, 4, 118},       // light on the front: below 0, clamped to 0.05
      {0, 0, 1, -1.02f, 118},  // just behind: clamped up to 0.05
      {0, 0, 1, -2, 160},     {0, 0, 1, -3.25f, 207},   {0, 0, 1, -10, 255},
      {0, 0, 0.5f, -4, 160},  // mesh-space light at z = -2
      {1, 0.5f, 1, -2, 160},  // the light moves with the object
  };
  SetLight3D(-2, kWhite, 0, 0, -2, 0, 0, 0, 1);
  DrawObject3D(6, 0, 0, 0, 0);  // computes the face normals
  const MeshVertex* shaded = &gEngine3D->slots[6].meshes[0].frames[0].drawVertices[3];
  for (int k = 0; k < 3; ++k) ASSERT_NEAR(std::fabs(shaded[k].nz), 1, 0.01f);

  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetMovement3D(c.tx, c.ty, 0);
    SetScaling3D(c.scale, c.scale, c.scale);
    SetLight3D(-2, kWhite, c.tx, c.ty, c.lz, 0, 0, 0, 1);
    DrawObject3D(6, 0, 0, 0, 0);
    const Vector3f light = Vector3f{0, 0, c.lz} * c.scale;
    // The ramp rises with s, so the corners' smallest and largest s bound
    // what the inside shows.
    float lowS = 1, highS = 0;
    for (int k = 0; k < 3; ++k) {
      const Vector3f position{shaded[k].x, shaded[k].y, shaded[k].z};
      const Vector3f normal{shaded[k].nx, shaded[k].ny, shaded[k].nz};
      const float lit =
          Dot(EngineNormalise(light - position), EngineNormalise(position - normal));
      const float s = std::clamp(lit, 0.05f, 0.95f);
      lowS = std::min(lowS, s);
      highS = std::max(highS, s);
    }
    const std::string name = "light z " + std::to_string(c.lz) + " scale " +
                             std::to_string(c.scale) + " s " + std::to_string(lowS) + ".." +
                             std::to_string(highS);
    // The row reaches the level it aims at.
    EXPECT_GE(c.level, RampChannel(255, lowS) - 3) << name;
    EXPECT_LE(c.level, RampChannel(255, highS) + 3) << name;
    const Pixel p = PixelAt(c.tx, c.ty);
    const int channels[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i) {
      const int colour = static_cast<int>((kShade >> (8 * i)) & 255);
      EXPECT_GE(channels[i], RampChannel(colour, lowS) - 2) << name << " channel " << i;
      EXPECT_LE(channels[i], RampChannel(colour, highS) + 2) << name << " channel " << i;
    }
  }
}

// The GL state a draw could disturb, by name (the modelview matrix, the
// active units, client arrays and buffer binding are checked by the draw
// tests already).
std::map<std::string, double> GlState() {
  std::map<std::string, double> state;
  float matrix[16];
  glGetFloatv(GL_PROJECTION_MATRIX, matrix);
  for (int i = 0; i < 16; ++i) state["projection " + std::to_string(i)] = matrix[i];
  GLint value = 0;
  const std::pair<const char*, GLenum> integers[] = {
      {"matrix mode", GL_MATRIX_MODE},
      {"modelview depth", GL_MODELVIEW_STACK_DEPTH},
      {"projection depth", GL_PROJECTION_STACK_DEPTH},
      {"depth func", GL_DEPTH_FUNC},
      {"front face", GL_FRONT_FACE},
      {"active texture", GL_ACTIVE_TEXTURE_ARB},
      {"blend source", GL_BLEND_SRC},
      {"blend destination", GL_BLEND_DST}};
  for (const auto& [name, which] : integers) {
    glGetIntegerv(which, &value);
    state[name] = value;
  }
  const std::pair<const char*, GLenum> enables[] = {
      {"lighting", GL_LIGHTING},         {"blend", GL_BLEND},
      {"depth test", GL_DEPTH_TEST},     {"cull face", GL_CULL_FACE},
      {"alpha test", GL_ALPHA_TEST},     {"colour material", GL_COLOR_MATERIAL},
      {"fog", GL_FOG},                   {"texture gen t", GL_TEXTURE_GEN_T}};
  for (const auto& [name, which] : enables) state[name] = glIsEnabled(which);
  float colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  for (int i = 0; i < 4; ++i) state["colour " + std::to_string(i)] = colour[i];
  for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
    gGLExtensions.activeTexture(unit);
    const std::string prefix = unit == GL_TEXTURE0_ARB ? "unit 0 " : "unit 1 ";
    // The texture bound to a unit matters only while the unit textures.
    const bool texturing = glIsEnabled(GL_TEXTURE_2D);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    state[prefix + "texturing"] = texturing;
    state[prefix + "texture"] = texturing ? value : -1;
  }
  return state;
}

TEST_F(EnginePixel, EveryDrawModeLeavesTheGlStateItFound) {
  ASSERT_NE(gGLExtensions.activeTexture, nullptr);
  gScreen->BuildDefaultFont(0);
  const int32_t font = OpenGLRainbows::kFontSlotBase;
  LoadTriangles(8, SquareAt(0), {0x3080F0, kWhite});
  struct Mode {
    const char* name;
    int32_t first, second;  // textures
    int32_t sphereMap;
    int32_t light;   // GL light 0 on
    int32_t effect;  // effect light number, 0 for none
    int32_t culling;
    float offset;     // texture offset u
    float alphaMode;  // the screen's blending
  } modes[] = {
      {"plain", -1, -1, 0, 0, 0, 0, 0, 0},
      {"lit and culled", -1, -1, 0, 1, 0, 1, 0, 0},
      {"textured with an offset", kQuartersSprite, -1, 0, 0, 0, 0, 0.5f, 0},
      {"two units", kQuartersSprite, font, 0, 0, 0, -1, 0, 0},
      {"sphere map", kQuartersSprite, -1, 1, 0, 0, 0, 0, 0},
      {"bump", kQuartersSprite, font, 0, 0, -1, 0, 0, 0},
      {"cel with outline", kQuartersSprite, -1, 0, 1, -2, 1, 0, 0},
      {"cel with outline, blended", -1, -1, 0, 0, -2, -1, 0, 0.5f},
      {"cel without outline", -1, -1, 0, 0, -2, 0, 0, 0},
      {"cel textured without outline", kQuartersSprite, font, 0, 0, -2, 0, 0, 0},
  };
  for (const Mode& mode : modes) {
    gScreen->SetAlphaMode(mode.alphaMode);
    SetTextures3D(mode.first, mode.second);
    SetSphereMapping3D(mode.sphereMap);
    SetLight3D(0, kWhite, 0, 0, 0, 0, 0, 0, mode.light != 0 ? 180 : 0);
    SetLight3D(mode.effect != 0 ? mode.effect : -2, kWhite, 0, 0, 10, 0, 0, 0,
               mode.effect != 0 ? 1 : 0);
    SetCulling3D(mode.culling);
    SetTextureOffset3D(mode.offset, 0);
    const std::map<std::string, double> before = GlState();
    DrawObject3D(8, 0, 0, 0, 0);
    const std::map<std::string, double> after = GlState();
    for (const auto& [name, value] : before)
      EXPECT_EQ(after.at(name), value) << mode.name << ": " << name;
  }
}

TEST_F(EnginePixel, PlainDrawAfterACelShadedOneShowsItsOwnColour) {
  LoadTriangles(9, SquareAt(0), {kWhite, kWhite});
  LoadTriangles(10, SquareAt(0), {0x3080F0, 0x3080F0});
  SetLight3D(-2, kWhite, 0, 0, -2, 0, 0, 0, 1);  // cel shading, no outline
  DrawObject3D(9, 0, 0, 0, 0);
  SetLight3D(-2, kWhite, 0, 0, -2, 0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawObject3D(10, 0, 0, 0, 0);
  ExpectColour(PixelAt(0.5f, -0.25f), 0x3080F0, "after cel shading");
}

}  // namespace
