// Every numeric argument of the handheld's drawing, input and sound commands
// given what a hostile script can pass: not-a-number, infinities, numbers far
// beyond the screen, the sprite table and 32 bits, and negative ones. Each
// call must stay inside the back buffer and its tables (the sanitizer build
// checks every access) and end, however large the area asked for: a call
// that walks the whole area instead of its visible part never would.
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/commands/SoundCommands.h"
#include "tests/HangGuard.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using HostileArgumentsTest = CommandsTest;
using Args = std::array<Number, 6>;

constexpr Number kNaN = std::numeric_limits<Number>::quiet_NaN();
constexpr Number kInf = std::numeric_limits<Number>::infinity();
const Number kHostile[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 3e9f, -3e9f, 65536, 4096, -1, 0.5f};

struct Command {
  const char* name;
  int arity;
  std::function<void(const Args&)> call;
};

TEST_F(HostileArgumentsTest, EveryNumericArgumentIsSafe) {
  UseBackBuffer(240, 320);
  WriteDeviceFile("tiny.bmp", Bmp24({{0xFF0000, 0x00FF00, 0xFF0080}, {0x0000FF, 0xFFFFFF, 0x000000}}));
  LoadSpriteFile("tiny.bmp", 0);
  LoadSpriteFile("tiny.bmp", 4095);
  LoadFontFile("", 0);
  Number w = 0, h = 0, l = 0, r = 0;
  const std::vector<Command> commands = {
      {"PrintText", 2, [](const Args& a) { PrintText("Hostile", a[0], a[1]); }},
      {"PrintNumber", 3, [](const Args& a) { PrintNumber(a[0], a[1], a[2]); }},
      {"SetFontCommand", 1, [](const Args& a) { SetFontCommand(a[0]); }},
      {"LoadFontFile", 1, [](const Args& a) { LoadFontFile("", a[0]); }},
      {"LoadSpriteFile", 1, [](const Args& a) { LoadSpriteFile("tiny.bmp", a[0]); }},
      {"SpriteSizeCommand", 1, [&](const Args& a) { SpriteSizeCommand(a[0], w, h); }},
      {"DrawSpriteCommand", 3, [](const Args& a) { DrawSpriteCommand(a[0], a[1], a[2]); }},
      {"DrawStretchedSpriteCommand", 5,
       [](const Args& a) { DrawStretchedSpriteCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"DrawZoomedSpriteCommand", 5, [](const Args& a) { DrawZoomedSpriteCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"DrawRotatedSpriteCommand", 4, [](const Args& a) { DrawRotatedSpriteCommand(a[0], a[1], a[2], a[3]); }},
      {"DrawRotatedScaledSpriteCommand", 5,
       [](const Args& a) { DrawRotatedScaledSpriteCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"SpriteCollisionCommand", 6,
       [](const Args& a) { SpriteCollisionCommand(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"GrabSpriteCommand", 5, [](const Args& a) { GrabSpriteCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"SaveSpriteCommand", 1, [](const Args& a) { SaveSpriteCommand(a[0], "saved.bmp"); }},
      {"SetAlphaMode", 1, [](const Args& a) { SetAlphaMode(a[0]); }},
      {"SetPixelCommand", 3, [](const Args& a) { SetPixelCommand(a[0], a[1], a[2]); }},
      {"DrawLineCommand", 5, [](const Args& a) { DrawLineCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"FillRectCommand", 5, [](const Args& a) { FillRectCommand(a[0], a[1], a[2], a[3], a[4]); }},
      {"KeyDown", 1, [](const Args& a) { KeyDown(a[0]); }},
      {"QueryMouse", 1, [](const Args& a) { QueryMouse(a[0]); }},
      {"SetMousePosition", 2, [](const Args& a) { SetMousePosition(a[0], a[1]); }},
      {"JoystickAxes", 1,
       [](const Args& a) {
         JoystickAxisX(a[0]), JoystickAxisY(a[0]), JoystickAxisZ(a[0]), JoystickHatX(a[0]), JoystickHatY(a[0]);
       }},
      {"JoystickButton", 2, [](const Args& a) { JoystickButton(a[0], a[1]); }},
      {"LoadSoundFile", 2, [](const Args& a) { LoadSoundFile(StringValue("missing.wav"), a[0], a[1]); }},
      {"PlaySoundSlot", 3, [](const Args& a) { PlaySoundSlot(a[0], a[1], a[2]); }},
      {"SoundPlaying", 1, [](const Args& a) { SoundPlaying(a[0]); }},
  };
  // Sane arguments: a sprite that exists, a point on the screen, sizes and
  // factors of a few pixels.
  const Args sane = {0, 10, 12, 2, 2, 4};
  // Each call once on the whole screen and once inside a viewport, whose
  // origin moves every position after it has been held to the int range.
  struct Viewport {
    const char* name;
    int32_t x, y, w, h;
  };
  const Viewport viewports[] = {{"the screen", 0, 0, 0, 0}, {"a viewport", 5, 5, 100, 100}};
  HangGuard guard;
  for (const Viewport& viewport : viewports) {
    for (const Command& command : commands) {
      for (int position = 0; position < command.arity; ++position) {
        for (const Number value : kHostile) {
          Args args = sane;
          args[position] = value;
          guard.Step(std::string(command.name) + " argument " + std::to_string(position) + " = " +
                     std::to_string(value) + " on " + viewport.name);
          SetSurfaceClip(gDisplay, viewport.x, viewport.y, viewport.w, viewport.h);
          command.call(args);
          SetAlphaMode(0);
        }
      }
    }
  }
  ReadMouseState(w, h, l, r);
  EXPECT_GE(w, 0);
  EXPECT_LT(w, 240);
  EXPECT_GE(h, 0);
  EXPECT_LT(h, 320);
}

}  // namespace
