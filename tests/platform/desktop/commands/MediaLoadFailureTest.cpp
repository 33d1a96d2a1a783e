// Media loads that find nothing, or find a file that does not load: the game
// reads error code 3, the error log names the file, and the font and
// background loads end the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/commands/SoundCommands.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/MediaResolvers.h"
#include "tests/files/TestPack.h"
#include "tests/platform/desktop/devices/WavFile.h"
#include "tests/screen2d/WindowFixture.h"

namespace {

using windowtest::Screen;

std::string ErrorLogText() {
  std::ifstream file(ErrorLogPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The end reports the code it carries on standard error, where the death
// test reads it.
void ReportErrorCode() { fprintf(stderr, "error code %g\n", double(gRuntimeErrorState.errorCode)); }

using Load = std::function<void(const StringValue&)>;

const Load kLoadSprite = [](const StringValue& name) { LoadSpriteFile(name, 5); };
const Load kLoadNormalMap = [](const StringValue& name) { EXPECT_EQ(LoadNormalMapFile(name, 6), 0); };
const Load kLoadFont = [](const StringValue& name) { LoadFontFile(name, 2); };
const Load kLoadBackground = [](const StringValue& name) { LoadBackgroundFile(name); };
const Load kFade = [](const StringValue& name) { FadeToBackground(name); };
// The mixer loads nothing without an audio device: each sound load opens one.
const Load kLoadSound = [](const StringValue& name) {
  CreateSoundDevice();
  ASSERT_TRUE(gSoundDevice->IsOpen());
  LoadSoundFile(name, 4, 0);
  ReleaseSoundDevice();
};

// The ends run in a forked child, which must not draw: the GL driver's
// render threads are not copied by a fork. Every load here ends before the
// screen is touched.
TEST_F(Screen, FailedMediaLoadsAreLoggedWithErrorThree) {
  const std::string brokenBmp = File("broken.bmp", {'B', 'M', 1, 2, 3});
  const std::string brokenWav = File("broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const struct {
    const char* command;
    Load load;
    std::string name;
    std::string line;
    bool ends;
  } cases[] = {
      {"sprite", kLoadSprite, "missing.bmp", "# not found: missing.bmp", false},
      {"sprite", kLoadSprite, brokenBmp, "# load failed: " + brokenBmp, false},
      {"normal map", kLoadNormalMap, "missing.bmp", "# not found: missing.bmp", false},
      {"normal map", kLoadNormalMap, brokenBmp, "# load failed: " + brokenBmp, false},
      {"sound", kLoadSound, "missing.wav", "# not found: missing.wav", false},
      // The sound device says why first.
      {"sound", kLoadSound, brokenWav,
       "LOADSOUND: " + brokenWav + " not loaded: the file ends before its samples\r\n# load failed: " + brokenWav,
       false},
      // The built-in font stands in for a font that is not there.
      {"font", kLoadFont, "missing.bmp", "# not found: missing.bmp", false},
      {"font", kLoadFont, brokenBmp, "# load failed: " + brokenBmp, true},
      {"background", kLoadBackground, "missing.bmp", "# not found: missing.bmp", true},
      {"background", kLoadBackground, brokenBmp, "# load failed: " + brokenBmp, true},
      {"fade", kFade, "missing.bmp", "# not found: missing.bmp", true},
      {"fade", kFade, brokenBmp, "# load failed: " + brokenBmp, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.name);
    DeleteErrorLog();
    ClearRuntimeError();
    const StringValue name(c.name.c_str());
    if (c.ends) {
      EXPECT_EXIT(
          {
            SetPlatformTeardown(ReportErrorCode);
            c.load(name);
          },
          ::testing::ExitedWithCode(0), "error code 3\n");
    } else {
      c.load(name);
      EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
    }
    EXPECT_EQ(ErrorLogText(), c.line + "\r\n");
  }
  ClearRuntimeError();
}

// Without an audio device the mixer loads nothing: the game runs silent,
// and its sound loads are no failures, whether their files are there or not.
TEST_F(Screen, SoundLoadsWithoutAnAudioDeviceAreNoFailures) {
  const std::string clip = bmptest::TempPath("clip.wav");
  ASSERT_TRUE(WriteWavFile(clip, 100));
  CreateSoundDevice();
  gSoundDevice->Close();
  for (const std::string& name : {clip, std::string("missing.wav")}) {
    SCOPED_TRACE(name);
    DeleteErrorLog();
    ClearRuntimeError();
    LoadSoundFile(name.c_str(), 4, 0);
    EXPECT_EQ(gSoundSlotTable->Slot(4)->Chunk(), nullptr);
    EXPECT_EQ(gRuntimeErrorState.errorCode, 0);
    EXPECT_EQ(ErrorLogText(), "");
  }
  ReleaseSoundDevice();
}

// Whatever makes a lookup find nothing: no file, a folder of that name, or a
// pack that is cut short or is no pack at all. The whole pack gives the
// picture.
TEST_F(Screen, EveryLookupThatFindsNothingIsReported) {
  const std::string folder = bmptest::TempPath("folder.bmp");
  std::filesystem::create_directory(folder);
  const std::vector<uint8_t> picture = bmptest::Bmp(1, 1, 24, {0x00ff00});
  const std::string pack = BuildPack({{"frog.bmp", std::string(picture.begin(), picture.end())}}, false).bytes;
  const std::string whole = File("whole.pak", std::vector<uint8_t>(pack.begin(), pack.end()));
  const std::string torn = File("torn.pak", std::vector<uint8_t>(pack.begin(), pack.begin() + pack.size() / 2));
  const std::string random = File("random.pak", std::vector<uint8_t>(999, 0xA7));
  const struct {
    const char* cause;
    std::string packPath;
    std::string name;
    bool found;
  } cases[] = {
      {"no file", "", "frog.bmp", false},     {"a folder", "", folder, false},
      {"a whole pack", whole, "frog.bmp", true}, {"a torn pack", torn, "frog.bmp", false},
      {"a random pack", random, "frog.bmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    SetMediaPackFiles(c.packPath.c_str(), "");
    DeleteErrorLog();
    ClearRuntimeError();
    LoadSpriteFile(c.name.c_str(), 5);
    EXPECT_EQ(gScreen->SpriteLoaded(5), c.found);
    EXPECT_EQ(gRuntimeErrorState.errorCode, c.found ? 0 : kErrorLoadFailed);
    EXPECT_EQ(ErrorLogText(), c.found ? "" : "# not found: " + c.name + "\r\n");
    gScreen->FreeSprite(5);
  }
  SetMediaPackFiles("", "");
  ClearRuntimeError();
  std::filesystem::remove(folder);
}

}  // namespace
