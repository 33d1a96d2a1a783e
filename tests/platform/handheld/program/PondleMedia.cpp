/*
 * Copies the game's media into the device's program folder so pondle-ce finds it there.
 */
#include "PondleMedia.h"

#include <filesystem>

namespace {

const char* const kMedia[] = {"frogsmal.bmp", "platsmal.bmp", "platsmal2.bmp",
                              "water.bmp",    "smalfont.bmp", "frog.wav"};

}  // namespace

std::string InstallPondleMedia(HandheldRun& run) {
  const std::string folder = run.Root() + "/Program Files/Pondle";
  std::filesystem::create_directories(folder);
  for (const char* name : kMedia)
    std::filesystem::copy_file(std::string(PONDLE_MEDIA_DIR) + "/" + name, folder + "/" + name);
  return folder;
}
