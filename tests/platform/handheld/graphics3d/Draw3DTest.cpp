// Meshes drawn by the engine on the emulated handheld, through the software
// GL into the display's back buffer, between 2D text drawn by the software
// renderer. Where a mesh must land is worked out here with a perspective
// and a look-at matrix written from their textbook definitions, and checked
// against the matrices the engine gave the GL.
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/softgl/SoftGl.h"
#include "engine3d/Commands3D.h"
#include "engine3d/Commands3DCollision.h"
#include "engine3d/Commands3DObjects.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "platform/handheld/BuiltinImages.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/Used3D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/screen2d/FontGlyphs.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/HangGuard.h"
#include "tests/engine3d/TriangleMesh.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

constexpr int32_t kScreenWidth = 96;
constexpr int32_t kScreenHeight = 64;
constexpr float kNear = 1, kFar = 100, kFov = 60;
constexpr float kEyeZ = 5;
constexpr uint32_t kWhiteColour = 0xFFFFFF;

// Column-major 4 x 4 matrices, as GL keeps them.
struct Matrix {
  double m[16];
};

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r.m[column * 4 + row] += a.m[k * 4 + row] * b.m[column * 4 + k];
  return r;
}

// gluPerspective: vertical field of view in degrees.
Matrix Perspective(double fovDegrees, double aspect, double zNear, double zFar) {
  const double f = 1.0 / std::tan(fovDegrees * M_PI / 360.0);
  Matrix p{};
  p.m[0] = f / aspect;
  p.m[5] = f;
  p.m[10] = (zFar + zNear) / (zNear - zFar);
  p.m[11] = -1;
  p.m[14] = 2 * zFar * zNear / (zNear - zFar);
  return p;
}

// gluLookAt from an eye on the z axis towards the origin, y up: a move by
// -eyeZ along z.
Matrix LookFromZ(double eyeZ) {
  Matrix v{};
  v.m[0] = v.m[5] = v.m[10] = v.m[15] = 1;
  v.m[14] = -eyeZ;
  return v;
}

struct ScreenPoint {
  double x, y;  // pixels from the top-left
};

// Object point -> clip -> normalised device -> the back buffer's rows, which
// run from the top.
ScreenPoint Project(const Matrix& mvp, double x, double y, double z) {
  const double in[4] = {x, y, z, 1};
  double clip[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) clip[row] += mvp.m[k * 4 + row] * in[k];
  return {(clip[0] / clip[3] + 1) / 2 * kScreenWidth, (1 - clip[1] / clip[3]) / 2 * kScreenHeight};
}

Matrix ExpectedViewProjection() {
  return Multiply(Perspective(kFov, static_cast<double>(kScreenWidth) / kScreenHeight, kNear, kFar),
                  LookFromZ(kEyeZ));
}

// A square from (-1, -1) to (1, 1) at z = 0 with u = (x + 1) / 2 and
// v = (y + 1) / 2, as two triangles.
std::vector<Corner> Square() {
  const float xy[6][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  std::vector<Corner> corners;
  for (const auto& p : xy) corners.push_back({p[0], p[1], (p[0] + 1) / 2, (p[1] + 1) / 2});
  return corners;
}

class Draw3DTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    UseBackBuffer(kScreenWidth, kScreenHeight);
    context_ = softgl::CreateContext(kScreenWidth, kScreenHeight, 16, screen_.data());
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(softgl::MakeCurrent(context_, 0));
    gScreen.Construct();
    ASSERT_EQ(gScreen->OpenScreen(0, kScreenWidth, kScreenHeight, 16, 60), 1);
    gEngine3D.Construct(gScreen.Get());
    Used3DFlag = 0;
  }

  void TearDown() override {
    gEngine3D.Destroy();
    gScreen.Destroy();
    for (SpriteImage& sprite : SpriteImages) {
      sprite.DropTexture();
      sprite.Release();
      sprite.width = sprite.height = 0;
    }
    FontTables[0].ReleaseGlyphs();
    softgl::DeleteContext(context_);
    GraphicsTest::TearDown();
  }

  // Enters 3D looking from (0, 0, kEyeZ) at the origin.
  static void Enter3D() {
    Begin3D(kNear, kFar, kFov);
    SetCamera3D(0, 0, kEyeZ, 0, 0, 0);
    gEngine3D->ClearDepth();
  }

  uint16_t ScreenAt(ScreenPoint p) const {
    return Screen(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  }

  softgl::Context* context_ = nullptr;
};

TEST_F(Draw3DTest, TheEngineGivesTheGlTheTextbookViewAndProjection) {
  Enter3D();
  float projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  const Matrix expectedProjection =
      Perspective(kFov, static_cast<double>(kScreenWidth) / kScreenHeight, kNear, kFar);
  const Matrix expectedView = LookFromZ(kEyeZ);
  for (int i = 0; i < 16; ++i) {
    // The engine's tangent is a polynomial, good to a few parts in 10^4.
    const double expected = expectedProjection.m[i];
    EXPECT_NEAR(projection[i], expected, 2e-3 * (1 + std::fabs(expected))) << i;
    EXPECT_NEAR(modelview[i], expectedView.m[i], 1e-5) << i;
  }
  EXPECT_EQ(Used3DFlag, 1);
}

// An unlit mesh of two coloured triangles lands where the projection puts
// it, in its vertex colours: lights asked for change nothing.
TEST_F(Draw3DTest, AColouredMeshLandsWhereTheProjectionPutsItUnlit) {
  Enter3D();
  SetLight3D(0, 0x0000FF, 0, 0, 10, 0, 0, -1, 180);
  SetHeadLight3D(1, 0x00FF00);
  // The lower-right triangle blue, the upper-left one red (0xBBGGRR).
  LoadTriangles(1, Square(), {0xFF0000, 0x0000FF});
  DrawObject3D(1, 0, 0, 0, 0);
  glFlush();

  const Matrix mvp = ExpectedViewProjection();
  const ScreenPoint upperLeft = Project(mvp, -0.5, 0.5, 0);
  const ScreenPoint lowerRight = Project(mvp, 0.5, -0.5, 0);
  EXPECT_EQ(ScreenAt(upperLeft), kRed);
  EXPECT_EQ(ScreenAt(lowerRight), kBlue);
  // Three pixels beyond each projected edge the paper shows.
  const ScreenPoint topLeftCorner = Project(mvp, -1, 1, 0);
  const ScreenPoint bottomRightCorner = Project(mvp, 1, -1, 0);
  const int32_t midX = kScreenWidth / 2, midY = kScreenHeight / 2;
  EXPECT_EQ(Screen(static_cast<int32_t>(topLeftCorner.x) - 3, midY), kPaper);
  EXPECT_EQ(Screen(static_cast<int32_t>(bottomRightCorner.x) + 3, midY), kPaper);
  EXPECT_EQ(Screen(midX, static_cast<int32_t>(topLeftCorner.y) - 3), kPaper);
  EXPECT_EQ(Screen(midX, static_cast<int32_t>(bottomRightCorner.y) + 3), kPaper);
  EXPECT_EQ(ScreenAt(Project(mvp, -0.9, 0.9, 0)), kRed);
  EXPECT_EQ(ScreenAt(Project(mvp, 0.9, -0.9, 0)), kBlue);
}

// A textured mesh shows a sprite loaded before Begin3D, with its quarters
// where the desktop shows them (texture t = 0 is the picture's bottom and
// meshes negate v); 2D text drawn before and after the 3D stays visible.
TEST_F(Draw3DTest, ATexturedMeshShowsItsSpriteBetweenTwoLinesOfText) {
  constexpr int32_t kQuarters = 7;
  constexpr uint16_t kYellow = Rgb565(31, 63, 0);
  std::vector<std::vector<uint16_t>> rows(16, std::vector<uint16_t>(16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      rows[y][x] = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
  Fill(SpriteImages[kQuarters], rows);
  SpritesChangedFlag = 1;

  FontTable& font = FontTables[0];
  font.glyphWidth = 4;
  font.glyphHeight = 5;
  Solid(font.glyphs['A'], 4, 5, kYellow);
  PrintBitmapText(font, "AA", 0, 0);

  Enter3D();
  SetTextures3D(kQuarters, -1);
  LoadTriangles(2, Square(), {kWhiteColour, kWhiteColour});
  DrawObject3D(2, 0, 0, 0, 0);
  PrintBitmapText(font, "AA", kScreenWidth - 8, kScreenHeight - 5);
  glFlush();

  const Matrix mvp = ExpectedViewProjection();
  EXPECT_EQ(ScreenAt(Project(mvp, -0.5, -0.5, 0)), kRed) << "lower left";
  EXPECT_EQ(ScreenAt(Project(mvp, 0.5, -0.5, 0)), kGreen) << "lower right";
  EXPECT_EQ(ScreenAt(Project(mvp, -0.5, 0.5, 0)), kBlue) << "upper left";
  EXPECT_EQ(ScreenAt(Project(mvp, 0.5, 0.5, 0)), kWhite) << "upper right";
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(Screen(x, 2), kYellow) << "text before, x " << x;
    EXPECT_EQ(Screen(kScreenWidth - 8 + x, kScreenHeight - 3), kYellow) << "text after, x " << x;
  }
  EXPECT_EQ(Screen(10, 2), kPaper);
}

// Begin3D lends every changed sprite's texture to the screen object's slot
// of the same number, in both words and with the picture's size; a sprite
// without pixels gets none, and sprites loaded later wait for the next
// Begin3D.
TEST_F(Draw3DTest, Begin3DLendsSpriteTexturesToTheScreenSlots) {
  Solid(SpriteImages[3], 5, 7, kRed);
  SpriteImages[4].width = 6;  // a size without pixels
  SpriteImages[4].height = 6;
  SpritesChangedFlag = 1;
  Enter3D();
  EXPECT_EQ(SpritesChangedFlag, 0);
  const uint32_t name = SpriteImages[3].textureName;
  ASSERT_NE(name, 0u);
  EXPECT_EQ(gScreen->TextureName(3), name);
  EXPECT_EQ(gScreen->MipmapTextureName(3), name);
  EXPECT_EQ(gScreen->ImageWidth(3), 5);
  EXPECT_EQ(gScreen->ImageHeight(3), 7);
  EXPECT_TRUE(gScreen->SpriteLoaded(3));
  EXPECT_EQ(gScreen->TextureName(4), 0u);
  EXPECT_EQ(gScreen->MipmapTextureName(4), 0u);
  EXPECT_FALSE(gScreen->SpriteLoaded(4));

  Solid(SpriteImages[5], 2, 2, kBlue);
  EXPECT_EQ(gScreen->TextureName(5), 0u);
  SpritesChangedFlag = 1;
  Enter3D();
  EXPECT_NE(gScreen->TextureName(5), 0u);
  EXPECT_EQ(gScreen->TextureName(3), name) << "an uploaded sprite keeps its texture";
}

// The built-in font's glyph of `code` has pixel (gx, gy) set, gy from the top;
// its cell is 7 x 8 with the glyph one pixel in from the top left.
bool BuiltinGlyphPixel(char code, int gx, int gy) {
  return (kDefaultFontGlyphs[code - kDefaultFontFirstCode] >> (gx + kDefaultFontGlyphWidth * gy)) & 1;
}
constexpr int32_t kCellWidth = 7, kCellHeight = 8;

// The middle, in texture coordinates, of the texels that show picture
// column c of a picture `width` wide: the texture's 256 columns each take
// the nearest lower picture column, so picture columns get 2 or 3 texels.
double TexelsMiddleOfColumn(int32_t c, int32_t width) {
  constexpr int32_t kSide = softgl::kTextureSide;
  const int32_t first = (c * kSide + width - 1) / width;
  const int32_t end = ((c + 1) * kSide + width - 1) / width;
  return (first + end) / 2.0 / kSide;
}

// 3D text shows the current font's glyphs in both of its forms: projected
// to the screen at the glyphs' own size (size 0), centred on the point and
// standing on it; and as a camera-facing strip of square glyphs of size x
// glyph width world units, centred on the point and rising from it. Set
// glyph pixels are white, every other pixel of a glyph cell is not.
TEST_F(Draw3DTest, Text3DShowsTheCurrentFontsGlyphsProjectedAndAsAStrip) {
  BitmapImage image;
  MakeBuiltinFont(image);
  SplitFontImage(FontTables[0], image);
  CurrentFontSlot = 0;
  Enter3D();
  PrintText3DCommand("TXT", 0, 1.5, 0, 0);
  constexpr float kSize = 0.3f;
  PrintText3DCommand("AB", 0, -2.5, 0, kSize);
  glFlush();

  const Matrix mvp = ExpectedViewProjection();
  const ScreenPoint anchor = Project(mvp, 0, 1.5, 0);
  const int32_t left = static_cast<int32_t>(std::ceil(anchor.x - kCellWidth * 3 / 2.0));
  const int32_t top = static_cast<int32_t>(std::ceil(anchor.y - kCellHeight));
  const float side = kSize * kCellWidth;
  int32_t setPixels = 0;
  for (int gy = 0; gy < kDefaultFontGlyphHeight; ++gy) {
    for (int gx = 0; gx < kDefaultFontGlyphWidth; ++gx) {
      for (int i = 0; i < 3; ++i) {
        const bool set = BuiltinGlyphPixel("TXT"[i], gx, gy);
        setPixels += set;
        const uint16_t shown = Screen(left + kCellWidth * i + 1 + gx, top + 1 + gy);
        EXPECT_EQ(shown == kWhite, set) << "projected glyph " << i << " pixel " << gx << ", " << gy;
      }
      for (int i = 0; i < 2; ++i) {
        // The middle of the glyph pixel on the strip, which starts at x -side.
        const int32_t column = "AB"[i] % 16 * kCellWidth + 1 + gx;
        const double x = -side + side * i + side * (TexelsMiddleOfColumn(column, 16 * kCellWidth) * 16 - "AB"[i] % 16);
        const double y = -2.5 + side * (1 - (1 + gy + 0.5) / kCellHeight);
        const bool set = BuiltinGlyphPixel("AB"[i], gx, gy);
        EXPECT_EQ(ScreenAt(Project(mvp, x, y, 0)) == kWhite, set)
            << "strip glyph " << i << " pixel " << gx << ", " << gy;
      }
    }
  }
  EXPECT_GT(setPixels, 0);
}

// Begin3D lends each font's whole picture to the screen object's font slot
// of its number, at the picture's size; a font filled anew lends its new
// picture at the next Begin3D, and a font without glyphs lends none.
TEST_F(Draw3DTest, Begin3DLendsEachFontsPictureToItsFontSlot) {
  constexpr int32_t kFontSlot0 = OpenGLRainbows::kFontSlotBase;
  BitmapImage image;
  MakeBuiltinFont(image);
  SplitFontImage(FontTables[0], image);
  Enter3D();
  EXPECT_NE(gScreen->TextureName(kFontSlot0), 0u);
  EXPECT_EQ(gScreen->ImageWidth(kFontSlot0), 112);
  EXPECT_EQ(gScreen->ImageHeight(kFontSlot0), 64);
  EXPECT_EQ(gScreen->TextureName(kFontSlot0 + 1), 0u);
  EXPECT_FALSE(gScreen->SpriteLoaded(kFontSlot0 + 1));

  BitmapImage tall;
  tall.width = 32;
  tall.height = 48;
  tall.pixels = std::make_unique<uint8_t[]>(32 * 48 * 3);
  SplitFontImage(FontTables[0], tall);
  Enter3D();
  EXPECT_NE(gScreen->TextureName(kFontSlot0), 0u);
  EXPECT_EQ(gScreen->ImageWidth(kFontSlot0), 32);
  EXPECT_EQ(gScreen->ImageHeight(kFontSlot0), 48);

  FontTables[0].ReleaseGlyphs();  // as a font file that cannot be opened leaves it
  Enter3D();
  EXPECT_EQ(gScreen->TextureName(kFontSlot0), 0u);
  EXPECT_FALSE(gScreen->SpriteLoaded(kFontSlot0));
}

// Collisions place the shape by the transform stack alone, which starts
// where every camera leaves it: a triangle built at run time answers the
// same before the first camera as after it.
TEST_F(Draw3DTest, CollisionsAnswerTheSameBeforeAndAfterTheFirstCamera) {
  BeginObject3D(1);
  AddObjectVertex3D(-1, -1, 0, 0, 0, kWhiteColour);
  AddObjectVertex3D(1, -1, 0, 1, 0, kWhiteColour);
  AddObjectVertex3D(0, 1, 0, 0.5, 1, kWhiteColour);
  EndObject3D();
  struct Probe {
    const char* what;
    std::function<Number()> ask;
    Number answer;
  };
  const Probe probes[] = {
      {"sphere through the triangle", [] { return CollideSphere3D(1, 0, 0.5, 0, 0, 0.2); }, 1},
      {"sphere at z 5", [] { return CollideSphere3D(1, 0, 0.5, 0, 0, 5); }, 0},
      {"sphere at z 50", [] { return CollideSphere3D(1, 0, 0.5, 0, 0, 50); }, 0},
      {"sphere at (50, 50, 50)", [] { return CollideSphere3D(1, 0, 0.5, 50, 50, 50); }, 0},
      {"box around the middle", [] { return CollideBox3D(1, 0, 0, 0, 0, 1, 1); }, 1},
      {"box at z 5", [] { return CollideBox3D(1, 0, 0, 0, 5, 1, 1); }, 0},
      {"box beside the triangle", [] { return CollideBox3D(1, 0, 3, 0, 0, 1, 1); }, 0},
      {"ray down from z 5", [] { return CollideRay3D(1, 0, 0, 0, 5, 0, 0, -1); }, 5},
      {"ray up from z -2", [] { return CollideRay3D(1, 0, 0, 0, -2, 0, 0, 1); }, 2},
      {"ray down beside the triangle", [] { return CollideRay3D(1, 0, 3, 0, 5, 0, 0, -1); }, 0},
  };
  for (const Probe& probe : probes) EXPECT_FLOAT_EQ(probe.ask(), probe.answer) << "before the camera: " << probe.what;
  Enter3D();
  for (const Probe& probe : probes) EXPECT_FLOAT_EQ(probe.ask(), probe.answer) << "after the camera: " << probe.what;
}

// Before the first camera the eye and the target are both the origin: the
// view-cone test keeps a mesh whose bounding sphere holds the eye once the
// script has scaled it, and nothing else; a mesh nothing has scaled shows
// nothing, even where the GL's starting view would show it.
TEST_F(Draw3DTest, BeforeTheFirstCameraOnlyAScaledMeshRoundTheEyeIsDrawn) {
  const struct {
    const char* what;
    double scale;  // 0: not set
    double z;
    bool drawn;
  } cases[] = {
      // The drawn case last: the screen is not cleared between cases.
      {"placed in front, nothing scaled", 0, -1.2, false},
      {"scaled, in front but away from the eye", 10, -30, false},
      {"scaled round the eye", 10, -1.2, true},
  };
  for (const auto& c : cases) {
    // A fresh engine: no camera has been set.
    gEngine3D.Destroy();
    gEngine3D.Construct(gScreen.Get());
    Begin3D(kNear, kFar, kFov);
    LoadTriangles(1, Square(), {0xFF0000, 0xFF0000});
    if (c.scale != 0) SetScaling3D(c.scale, c.scale, c.scale);
    SetMovement3D(0, 0, c.z);
    DrawObject3D(1, 0, 0, 0, 0);
    glFlush();
    for (const int32_t x : {10, kScreenWidth / 2, kScreenWidth - 10})
      EXPECT_EQ(Screen(x, kScreenHeight / 2) != kPaper, c.drawn) << c.what << " at " << x;
  }
}

// The software GL's fog is only a switch that leaves the picture as it is;
// Leave3D keeps the 3D state until the next 2D viewport.
TEST_F(Draw3DTest, FogIsASwitchAndLeave3DKeepsThe3DState) {
  Enter3D();
  SetFog3D(0x808080, 1, 0.5, 0);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  LoadTriangles(1, Square(), {0xFF0000, 0xFF0000});
  DrawObject3D(1, 0, 0, 0, 0);
  glFlush();
  EXPECT_EQ(ScreenAt(Project(ExpectedViewProjection(), 0.5, -0.5, 0)), kBlue);
  SetFog3D(-1, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_FOG));

  Leave3D();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  float projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_FLOAT_EQ(projection[11], -1.0f) << "still the perspective";
  gScreen->SetViewport(0, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// Every numeric argument of the 3D and polygon commands given what a hostile
// script can pass, each followed by a draw of a mesh and a sprite: the
// software GL and the engine stay inside their buffers (the sanitizer build
// checks every access) and each call ends: huge angles and sizes must not loop.
TEST_F(Draw3DTest, HostileNumbersDrawNothingOutOfBounds) {
  using Args = std::array<Number, 9>;
  const Number nan = std::numeric_limits<Number>::quiet_NaN(), inf = std::numeric_limits<Number>::infinity();
  const Number hostile[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 4096, -1};
  Solid(SpriteImages[2], 4, 4, kRed);
  SpritesChangedFlag = 1;
  BitmapImage font;
  MakeBuiltinFont(font);
  SplitFontImage(FontTables[0], font);  // 3D text draws from its texture
  LoadTriangles(1, Square(), {0xFF0000, 0x0000FF});
  struct Command {
    const char* name;
    int arity;
    std::function<void(const Args&)> call;
  };
  const std::vector<Command> commands = {
      {"Begin3D", 3, [](const Args& a) { Begin3D(a[0], a[1], a[2]); }},
      {"SetCamera3D", 6, [](const Args& a) { SetCamera3D(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"SetCameraUp3D", 3, [](const Args& a) { SetCameraUp3D(a[0], a[1], a[2]); }},
      {"SetLight3D", 9, [](const Args& a) { SetLight3D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]); }},
      {"SetHeadLight3D", 2, [](const Args& a) { SetHeadLight3D(a[0], a[1]); }},
      {"SetFog3D", 4, [](const Args& a) { SetFog3D(a[0], a[1], a[2], a[3]); }},
      {"SetCulling3D", 1, [](const Args& a) { SetCulling3D(a[0]); }},
      {"SetNormalMode3D", 1, [](const Args& a) { SetNormalMode3D(a[0]); }},
      {"SetTextures3D", 2, [](const Args& a) { SetTextures3D(a[0], a[1]); }},
      {"SetTextureOffset3D", 2, [](const Args& a) { SetTextureOffset3D(a[0], a[1]); }},
      {"AddRotation3D", 4, [](const Args& a) { AddRotation3D(a[0], a[1], a[2], a[3]); }},
      {"SetMovement3D", 3, [](const Args& a) { SetMovement3D(a[0], a[1], a[2]); }},
      {"SetScaling3D", 3, [](const Args& a) { SetScaling3D(a[0], a[1], a[2]); }},
      {"DrawObject3D", 5, [](const Args& a) { DrawObject3D(a[0], a[1], a[2], a[3], a[4]); }},
      {"DrawObjectFrame3D", 2, [](const Args& a) { DrawObjectFrame3D(a[0], a[1]); }},
      {"DrawSprite3D", 5, [](const Args& a) { DrawSprite3D(a[0], a[1], a[2], a[3], a[4]); }},
      {"PrintText3DCommand", 4, [](const Args& a) { PrintText3DCommand("Hostile", a[0], a[1], a[2], a[3]); }},
      {"DrawLine3D", 8, [](const Args& a) { DrawLine3D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
      {"DrawPoint3D", 5, [](const Args& a) { DrawPoint3D(a[0], a[1], a[2], a[3], a[4]); }},
      {"Polygon", 5,
       [](const Args& a) {
         BeginPolygonCommand(a[4]);
         AddPolygonVertexCommand(a[0], a[1], a[2], a[3]);
         AddPolygonVertexCommand(10, 30, 0, 4);
         AddPolygonVertexCommand(30, 30, 4, 4);
         EndPolygonCommand();
       }},
      // The desktop's viewport command hands the screen object any corner.
      {"Viewport, then Begin3D", 4,
       [](const Args& a) {
         gScreen->SetViewport(ToInt(a[0]), ToInt(a[1]), ToInt(a[2]), ToInt(a[3]));
         Begin3D(kNear, kFar, kFov);
       }},
  };
  // Sane arguments: object 1, sprite 2, frame 0, points near the origin.
  const Args sane = {1, 0, 0, 0, 0, 1, 0, 0, 2};
  HangGuard guard;
  for (const Command& command : commands) {
    for (int position = 0; position < command.arity; ++position) {
      for (const Number value : hostile) {
        Args args = sane;
        args[position] = value;
        Enter3D();
        guard.Step(std::string(command.name) + " argument " + std::to_string(position) + " = " +
                   std::to_string(value));
        command.call(args);
        DrawObject3D(1, 0, 0, 0, 0);
        DrawSprite3D(2, 0, 0, 0, 1);
        glFlush();
        Leave3D();
      }
    }
  }
}

// A polygon starts from the whole screen: drawn after a 3D pass and with the
// GL's viewport and the 2D clip moved by the script, it lands at its screen
// coordinates, in the colours of its texture (its vertices are white).
TEST_F(Draw3DTest, APolygonLandsInWholeScreenCoordinatesInItsTexturesColours) {
  constexpr int32_t kSolidGreen = 9;
  Solid(SpriteImages[kSolidGreen], 16, 16, kGreen);
  SpritesChangedFlag = 1;
  Enter3D();
  gScreen->SetViewport(40, 20, 30, 30);
  SetSurfaceClip(gDisplay, 40, 20, 30, 30);
  BeginPolygonCommand(kSolidGreen);
  AddPolygonVertexCommand(10, 10, 0, 0);
  AddPolygonVertexCommand(10, 30, 0, 16);
  AddPolygonVertexCommand(30, 30, 16, 16);
  AddPolygonVertexCommand(30, 10, 16, 0);
  EndPolygonCommand();
  glFlush();
  for (const int32_t at : {12, 20, 28}) {
    EXPECT_EQ(Screen(at, at), kGreen) << at;
    EXPECT_EQ(Screen(at, 20), kGreen) << at;
  }
  for (const int32_t outside : {6, 34, 52}) {
    EXPECT_EQ(Screen(outside, 20), kPaper) << outside;
    EXPECT_EQ(Screen(20, outside), kPaper) << outside;
  }
}

}  // namespace
