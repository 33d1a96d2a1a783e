// Beacon: five lamps rise for six frames under a caption, then the game
// writes what it showed to a line file, saves the screen and ends itself.
// A second game over the runtime, beside Pondle, built by a project of its
// own from the headers the README names.
#include <cstdlib>

#include "runtime/commands/Commands2D.h"
#include "runtime/commands/FrameCommands.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/StaticObject.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/values/NumberArray.h"
#include "runtime/values/StringArray.h"
#include "runtime/values/StringCommands.h"
#include "runtime/values/StringOperators.h"

namespace {

constexpr Number kLamps = 5;
constexpr Number kFrames = 6;
// Packed colours: red | green << 8 | blue << 16.
constexpr Number kAmber = 0x00a0ff;
constexpr Number kNavy = 0x400000;

StaticObject<NumberArray> gLampHeights;

}  // namespace

const char* GameCaption() { return "Beacon"; }

void InitGameGlobals() {
  gLampHeights.Construct();
  atexit([] { gLampHeights.Destroy(); });
}

void GameMain() {
  NumberArray& heights = *gLampHeights;
  heights.Dimension(kLamps);
  StringArray words;
  const Number wordCount = SplitString("lamps of the beacon", words, " ");
  const StringValue caption =
      StringConcat(StringConcat(StringConcat(UpperCase(words.At(3)), " "), wordCount), " words");
  SetFrameLimit(30);

  for (Number frame = 1; frame <= kFrames; frame++) {
    FillRectCommand(0, 0, 200, 140, kNavy);
    for (Number lamp = 0; lamp < kLamps; lamp++) {
      heights.At(lamp) = 10 * (lamp + 1) + frame;
      FillRectCommand(10 + lamp * 36, 120 - heights.At(lamp), 40 + lamp * 36, 120, kAmber);
    }
    PrintText(caption, 10, 124);
    if (frame == kFrames) LinePutNumber("beacon.txt", 1, SaveScreenCommand("beacon.bmp"));
    PresentFrame();
  }

  LinePutText("beacon.txt", 0, caption);
  for (Number lamp = 0; lamp < kLamps; lamp++) LinePutNumber("beacon.txt", lamp + 2, heights.At(lamp));
  EndProgramCommand();
}
