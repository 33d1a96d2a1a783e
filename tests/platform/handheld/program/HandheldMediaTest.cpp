// A handheld program finds its media through the device, whatever the
// host's working directory: an image and a line file beside the program
// file, and an image and a line file in a pack appended to the program file
// itself. The extracts are gone once the program has ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HandheldRun.h"

namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A 24-bit BMP of one grey, written field by field.
std::string GreyBmp(int width, int height) {
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
  const uint32_t pixels = stride * static_cast<uint32_t>(height);
  std::string bmp = "BM";
  PutLe(bmp, 54 + pixels, 4);
  PutLe(bmp, 0, 4);
  PutLe(bmp, 54, 4);
  PutLe(bmp, 40, 4);
  PutLe(bmp, static_cast<uint32_t>(width), 4);
  PutLe(bmp, static_cast<uint32_t>(height), 4);
  PutLe(bmp, 1, 2);
  PutLe(bmp, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(bmp, 0, 4);
  bmp += std::string(pixels, '\x80');
  return bmp;
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(HandheldMedia, FoundBesideTheProgramAndInItsOwnPackFromAnyWorkingDirectory) {
  HandheldRun run;
  const std::string folder = run.Root() + "/Program Files/Frame";
  std::filesystem::create_directories(folder);
  WriteHostFile(folder + "/beside.bmp", GreyBmp(3, 2));
  WriteHostFile(folder + "/notes.txt", "beside line\r\nsecond\r\n");

  const std::string staging = run.Program().TempDir() + "/staging";
  std::filesystem::create_directories(staging);
  WriteHostFile(staging + "/packed.bmp", GreyBmp(5, 4));
  WriteHostFile(staging + "/packnote.txt", "packed line\n");
  const std::string program = run.Program().TempDir() + "/frame.exe";
  std::filesystem::copy_file(FRAME_GAME, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string pack = std::string(MKPACK) + " --append '" + program + "' '" + staging + "/packed.bmp' '" +
                           staging + "/packnote.txt'";
  ASSERT_EQ(std::system(pack.c_str()), 0);

  // Started from the run's own folder, which holds none of the media.
  run.Program().SetEnv("CORVANE_FRAME_MODE", "media");
  const ProgramResult result =
      run.Run(program,
              "module \\Program Files\\Frame\\frame.exe\nmodule-host " + program, 20,
              run.Program().TempDir());
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::vector<std::string> log = run.LogLines();
  const std::vector<std::string> expected = {"300/100", "200/100", "500/100", "400/100", "beside line",
                                             "packed line"};
  auto at = std::search(log.begin(), log.end(), expected.begin(), expected.end());
  EXPECT_NE(at, log.end()) << "sizes and lines in the log, in order";

  for (const auto& entry : std::filesystem::directory_iterator(run.Program().TempDir()))
    EXPECT_NE(entry.path().filename().string().rfind("~sbx", 0), 0u) << entry.path() << " left behind";
}

}  // namespace
