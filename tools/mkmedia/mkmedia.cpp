// mkmedia DIRECTORY: makes the game's media (meshes, pictures, font, sound)
// in DIRECTORY. Exit status 1 when a file could not be written.
#include <cstdio>
#include <functional>
#include <string>

#include "engine3d/MeshObject.h"
#include "tools/mkmedia/FrogSound.h"
#include "tools/mkmedia/MediaMeshes.h"
#include "tools/mkmedia/MediaPictures.h"

namespace {

bool SaveMesh(const std::string& path, const std::function<void(MeshObject&)>& build) {
  MeshObject mesh;
  build(mesh);
  return mesh.SaveFile(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkmedia DIRECTORY\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
  } files[] = {
      {"frog1.xmo", [](const std::string& p) { return SaveMesh(p, BuildFrogMesh); }},
      {"platform.xmo", [](const std::string& p) { return SaveMesh(p, BuildPlatformMesh); }},
      {"wall.xmo", [](const std::string& p) { return SaveMesh(p, BuildWallMesh); }},
      {"water.xmo", [](const std::string& p) { return SaveMesh(p, BuildWaterMesh); }},
      {"frog1.bmp", [](const std::string& p) { return FrogTexture().Save(p); }},
      {"wall.bmp", [](const std::string& p) { return StoneTexture().Save(p); }},
      {"wall2.bmp", [](const std::string& p) { return FadingStoneTexture().Save(p); }},
      {"water.bmp", [](const std::string& p) { return WaterTexture().Save(p); }},
      {"frogsmal.bmp", [](const std::string& p) { return FrogSprite().Save(p); }},
      {"platsmal.bmp", [](const std::string& p) { return PlankSprite().Save(p); }},
      {"platsmal2.bmp", [](const std::string& p) { return FadingPlankSprite().Save(p); }},
      {"smalfont.bmp", [](const std::string& p) { return SmallFont().Save(p); }},
      {"frog.wav", [](const std::string& p) { return SaveFile(p, EncodeWav16(CroakSamples(), kCroakSampleRate)); }},
  };
  int failures = 0;
  for (const auto& file : files) {
    if (!file.make(dir + file.name)) {
      fprintf(stderr, "mkmedia: cannot write %s%s\n", dir.c_str(), file.name);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
