// Sprites skip switching texture unit 1 off while the screen object knows it
// is off. Each row here turns unit 1 on (with a red texture, or the 3D
// engine's cel ramp) after a sprite has been drawn, the way a program can,
// and checks that the next sprite still shows its own texels exactly: a
// unit 1 left on would tint it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine3d/Commands3D.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/screen2d/WindowFixture.h"

namespace {

using windowtest::kHeight;
using windowtest::kWidth;
using windowtest::Screen;

constexpr int32_t kSprite = 30;  // 2 x 2: blue, green / red, white
constexpr int32_t kRed = 31;     // solid red
constexpr int32_t kCelObject = 5;

// A white square facing the camera in the z = 0 plane, as two triangles.
void LoadSquare(int32_t slot) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  objectSlot.meshes.Free();
  MeshObjectX& mesh = objectSlot.meshes.Append();
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  const float xy[6][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  for (const auto& p : xy) AddSourceVertex(frame, p[0], p[1], 0, 0, 0, 0xFFFFFF);
  FinishSourceMesh(mesh, false);
  mesh.Build();
  mesh.ComputeBounds();
  objectSlot.loaded = 1;
}

// A cel-shaded draw (the engine puts its ramp on unit 1 and gives the
// units back), then the 2D projection again by plain GL calls, so that
// nothing of the screen object's own state handling runs in between.
void CelShadedDrawIn3D() {
  Begin3D(1, 100, 60);
  SetCamera3D(0, 0, 5, 0, 0, 0);
  SetLight3D(-2, 0xFFFFFF, 0, 0, -2, 0, 0, 0, 1);
  DrawObject3D(kCelObject, 0, 0, 0, 0);
  EXPECT_NE(gScreen->GetPixel(kWidth / 2, kHeight / 2), 0u) << "the object is drawn";
  SetLight3D(-2, 0, 0, 0, 0, 0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, -kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

TEST_F(Screen, SpriteAfterUnitOneWasTurnedOnShowsItsOwnTexels) {
  ASSERT_NE(gGLExtensions.activeTexture, nullptr);
  const std::string sprite =
      File("unit-sprite4.bmp", bmptest::Bmp(2, 2, 24, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
  const std::string red =
      File("unit-red.bmp", bmptest::Bmp(2, 2, 24, std::vector<uint32_t>(4, 0x0000ff)));
  ASSERT_EQ(gScreen->LoadSpriteSlot(kSprite, sprite.c_str(), kKeyColour, false), 1);
  ASSERT_EQ(gScreen->LoadSpriteSlot(kRed, red.c_str(), kKeyColour, false), 1);
  const bool engineWasThere = gEngine3D.Constructed();
  if (!engineWasThere) gEngine3D.Construct(gScreen.Get());
  LoadSquare(kCelObject);

  const struct {
    const char* what;
    std::function<void()> step;
  } cases[] = {
      {"two-slot binding", [] { gScreen->BindSpriteTexture(kRed, kRed, 0); }},
      {"two-slot binding put back after a point",
       [] {
         gScreen->BindSpriteTexture(kRed, kRed, 0);
         gScreen->SetPixel(600, 400, 0x808080);
       }},
      {"two-slot binding put back after a billboard",
       [] {
         gScreen->BindSpriteTexture(kRed, kRed, 0);
         gScreen->DrawSpriteBillboard(kSprite, 600, -400, 0, 1);
       }},
      {"cel-shaded object", [] { CelShadedDrawIn3D(); }},
      {"unit 1 on by plain GL, then forgotten",
       [] {
         gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
         glBindTexture(GL_TEXTURE_2D, gScreen->TextureName(kRed));
         glEnable(GL_TEXTURE_2D);
         gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
         gScreen->ForgetTextureUnitState();
       }},
  };
  for (const auto& c : cases) {
    gScreen->SetViewport(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A first sprite leaves unit 1 known to be off.
    gScreen->DrawSpriteAt(kSprite, 0, 0);
    c.step();
    glClear(GL_COLOR_BUFFER_BIT);
    gScreen->DrawSpriteAt(kSprite, 10, 20);
    gScreen->DrawSpriteStretched(kSprite, 30, 20, 2, 2);
    gScreen->DrawSpriteRotated(kSprite, 50, 20, 0);
    for (int x : {10, 30, 50}) {
      EXPECT_EQ(Pixel(x, 20), 0xff0000u) << c.what << " at " << x;
      EXPECT_EQ(Pixel(x + 1, 20), 0x00ff00u) << c.what << " at " << x;
      EXPECT_EQ(Pixel(x, 21), 0x0000ffu) << c.what << " at " << x;
      EXPECT_EQ(Pixel(x + 1, 21), 0xffffffu) << c.what << " at " << x;
    }
  }

  SetTextures3D(-1, -1);
  gEngine3D->slots[kCelObject].meshes.Free();
  gEngine3D->slots[kCelObject].loaded = 0;
  if (!engineWasThere) gEngine3D.Destroy();
  gScreen->SetViewport(0, 0, 0, 0);
  gScreen->FreeSprite(kSprite);
  gScreen->FreeSprite(kRed);
}

}  // namespace
