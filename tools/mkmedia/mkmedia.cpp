// mkmedia DIRECTORY: makes the game's media (meshes, pictures, font, sound)
// in DIRECTORY. Each file is written whole or not at all: one that cannot be
// written keeps what it held, and is named on the error output with the
// reason; the exit status is then 1.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/MeshObject.h"
#include "engine3d/ObjectFileNative.h"
#include "tools/mkmedia/FrogSound.h"
#include "tools/mkmedia/MediaMeshes.h"
#include "tools/mkmedia/MediaPictures.h"
#include "tools/output/WholeOutput.h"

namespace {

using FileBytes = std::vector<uint8_t>;

FileBytes MeshFile(void (*build)(MeshObject&)) {
  MeshObject mesh;
  build(mesh);
  return EncodeNativeObject(mesh);
}

}  // namespace

int main(int argc, char** argv) {
  FailWritesPastFileSizeLimit();
  if (argc != 2) {
    fprintf(stderr, "usage: mkmedia DIRECTORY\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const struct {
    const char* name;
    FileBytes (*make)();
  } files[] = {
      {"frog1.xmo", [] { return MeshFile(BuildFrogMesh); }},
      {"platform.xmo", [] { return MeshFile(BuildPlatformMesh); }},
      {"wall.xmo", [] { return MeshFile(BuildWallMesh); }},
      {"water.xmo", [] { return MeshFile(BuildWaterMesh); }},
      {"frog1.bmp", [] { return FrogTexture().Encode(); }},
      {"wall.bmp", [] { return StoneTexture().Encode(); }},
      {"wall2.bmp", [] { return FadingStoneTexture().Encode(); }},
      {"water.bmp", [] { return WaterTexture().Encode(); }},
      {"frogsmal.bmp", [] { return FrogSprite().Encode(); }},
      {"platsmal.bmp", [] { return PlankSprite().Encode(); }},
      {"platsmal2.bmp", [] { return FadingPlankSprite().Encode(); }},
      {"smalfont.bmp", [] { return SmallFont().Encode(); }},
      {"frog.wav", [] { return EncodeWav16(CroakSamples(), kCroakSampleRate); }},
  };
  int failures = 0;
  for (const auto& file : files) {
    const FileBytes bytes = file.make();
    std::string reason;
    if (!WriteWholeOutput(dir + file.name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &reason)) {
      fprintf(stderr, "mkmedia: cannot write %s%s: %s\n", dir.c_str(), file.name, reason.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
