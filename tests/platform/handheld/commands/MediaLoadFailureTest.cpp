// Media loads that find nothing, or find a file that does not load: the game
// reads error code 3 and the error log names the file, as on the desktop;
// no load ends the program on the handheld.
#include <functional>
#include <string>

#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/SoundCommands.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using MediaLoadFailureTest = CommandsTest;

using Load = std::function<void(const StringValue&)>;

TEST_F(MediaLoadFailureTest, FailedMediaLoadsAreLoggedWithErrorThree) {
  WriteDeviceFile("broken.bmp", {'B', 'M', 1, 2, 3});
  WriteDeviceFile("broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  // Mu-law samples: a WAV, but not of PCM samples.
  WriteDeviceFile("mulaw.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                7, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                'd', 'a', 't', 'a', 2, 0, 0, 0, 0x80, 0x7F});
  const Load sprite = [](const StringValue& name) { LoadSpriteFile(name, 5); };
  const Load normalMap = [](const StringValue& name) { EXPECT_EQ(LoadNormalMapFile(name, 6), 0); };
  const Load sound = [](const StringValue& name) { LoadSoundFile(name, 4, 0); };
  const Load font = [](const StringValue& name) { LoadFontFile(name, 2); };
  const Load background = [](const StringValue& name) { LoadBackgroundFile(name); };
  const Load fade = [](const StringValue& name) { FadeToBackground(name); };
  const struct {
    const char* command;
    Load load;
    const char* name;
    const char* line;
  } cases[] = {
      {"sprite", sprite, "missing.bmp", "# not found: missing.bmp"},
      {"sprite", sprite, "broken.bmp", "# load failed: broken.bmp"},
      {"normal map", normalMap, "missing.bmp", "# not found: missing.bmp"},
      {"normal map", normalMap, "broken.bmp", "# load failed: broken.bmp"},
      {"sound", sound, "missing.wav", "# not found: missing.wav"},
      {"sound", sound, "broken.wav", "# load failed: broken.wav"},
      {"sound", sound, "mulaw.wav", "# load failed: mulaw.wav"},
      // The built-in font stands in for a font that is not there.
      {"font", font, "missing.bmp", "# not found: missing.bmp"},
      {"font", font, "broken.bmp", "# load failed: broken.bmp"},
      {"background", background, "missing.bmp", "# not found: missing.bmp"},
      {"background", background, "broken.bmp", "# load failed: broken.bmp"},
      {"fade", fade, "missing.bmp", "# not found: missing.bmp"},
      {"fade", fade, "broken.bmp", "# load failed: broken.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.name);
    DeleteErrorLog();
    ClearRuntimeError();
    c.load(c.name);
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
    EXPECT_EQ(ErrorLogText(), std::string(c.line) + "\r\n");
  }
  ClearRuntimeError();
}

// The empty name is how a script asks for the built-in font: no failure.
TEST_F(MediaLoadFailureTest, EmptyFontNameInstallsTheBuiltInFontQuietly) {
  ClearRuntimeError();
  LoadFontFile("", 3);
  EXPECT_EQ(FontTables[3].glyphWidth, 7);
  EXPECT_EQ(gRuntimeErrorState.errorCode, 0);
  EXPECT_EQ(ErrorLogText(), "");
}

}  // namespace
