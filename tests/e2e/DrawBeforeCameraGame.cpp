// A test game that draws before any camera: a white box of half-size 1 round
// the origin, with what CORVANE_CAMERA_CASE names set first, and prints how
// many pixels of the screen the draw lit.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine3d/Commands3D.h"
#include "engine3d/Commands3DObjects.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/StartSettings.h"

void InitGameGlobals() {}

namespace {

constexpr int kBox = 1;

// Six faces, each a strip of four corners.
void BuildBox() {
  BeginObject3D(kBox);
  const int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  bool first = true;  // the first strip is open already
  for (int axis = 0; axis < 3; ++axis) {
    for (int side : {-1, 1}) {
      if (!first) NewObjectGroup3D();
      first = false;
      for (const auto& c : corners) {
        double p[3];
        p[axis] = side;
        p[(axis + 1) % 3] = c[0];
        p[(axis + 2) % 3] = c[1];
        AddObjectVertex3D(p[0], p[1], p[2], 0, 0, 0xFFFFFF);
      }
    }
  }
  EndObject3D();
}

int LitPixels() {
  const int width = gStartSettings.screenWidth, height = gStartSettings.screenHeight;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  int lit = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
  return lit;
}

}  // namespace

void GameMain() {
  const char* which = std::getenv("CORVANE_CAMERA_CASE");
  const std::string drawCase = which != nullptr ? which : "";
  BuildBox();
  Begin3D(1, 100, 60);
  if (drawCase == "camera") SetCamera3D(0, 0, 0, 0, 0, -1);
  if (drawCase != "nothing") SetScaling3D(10, 10, 10);
  if (drawCase == "away") SetMovement3D(0, 0, -50);
  DrawObject3D(kBox, 0, 0, 0, 0);
  std::printf("lit %d of %d\n", LitPixels(), gStartSettings.screenWidth * gStartSettings.screenHeight);
  std::fflush(stdout);
}
