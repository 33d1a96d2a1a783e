// Keys, the emulated joystick, the pen as the mouse, vibration and the
// waits, with keys and pen driven through the emulated device.
#include <cmath>

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/commands/InputWaits.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

// A portrait 240 x 320 application window receiving the device's pen and
// key actions.
class InputCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    gPointer = PointerState{};
    gDisplay.backBuffer = nullptr;
  }
  void TearDown() override {
    DropApp();
    gKeyCapture.window = nullptr;
    CommandsTest::TearDown();
  }
  static void DropApp() {
    delete gHandheldApp;
    gHandheldApp = nullptr;
    gDisplay.Close();
    gDisplay = HandheldDisplay();
  }
  void CreateApp(const std::string& profile) {
    Configure(profile);
    gHandheldApp = new HandheldApp();
    ASSERT_EQ(gHandheldApp->CreateMainWindow(nullptr, 240, 320, 0), 1);
    ASSERT_EQ(gDisplay.landscape, 0);
  }
  static void Configure(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(device::Configure(lines, &error)) << error;
  }
  static void Act(const std::string& action) {
    std::string error;
    ASSERT_TRUE(device::RunAction(action, &error)) << error;
  }
  // Profile lines that run each action `ms` later than now, one after another.
  static std::string Later(const std::vector<std::pair<uint64_t, std::string>>& steps) {
    const uint64_t now = device::ClockMicroseconds() / 1000;
    std::string lines;
    for (const auto& [ms, action] : steps) lines += "at " + std::to_string(now + ms) + " " + action + "\n";
    return lines;
  }
  static void Hold(std::initializer_list<int> keys) {
    for (int vk = 0; vk < 256; ++vk) device::SetKey(vk, false);
    for (const int vk : keys) device::SetKey(vk, true);
  }
};

// Negative numbers read key 0, any other its low 8 bits: with Up (scan
// code 200) held, 456 reads it and -56 does not.
TEST_F(InputCommandsTest, KeyNumbersReadTheKeyArray) {
  gDisplay.landscape = 0;
  Hold({VK_UP});
  const struct {
    Number key;
    Number down;
  } cases[] = {{200, 1}, {456, 1}, {200.9f, 1}, {-56, 0}, {-5, 0}, {201, 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyDown(c.key), c.down) << c.key;
  Hold({});
  EXPECT_EQ(KeyDown(200), 0) << "the key array is refreshed at every read";
  Hold({'A', VK_RETURN});
  EXPECT_STREQ(InKeyCommand().CStr(), "");
}

// Arrows make the axes and hats, Home, End, Insert, Delete and left Ctrl
// buttons 0 to 4; every joystick number reads the one joystick.
TEST_F(InputCommandsTest, ArrowsAndButtonKeysMakeTheJoystick) {
  gDisplay.landscape = 0;
  const struct {
    std::initializer_list<int> held;
    Number x, y;
    std::vector<Number> buttons;  // 0 to 4
  } cases[] = {
      {{VK_LEFT, VK_RIGHT}, 0, 0, {0, 0, 0, 0, 0}},
      {{VK_UP}, 0, -1, {0, 0, 0, 0, 0}},
      {{VK_RIGHT, VK_DOWN}, 1, 1, {0, 0, 0, 0, 0}},
      {{VK_LEFT}, -1, 0, {0, 0, 0, 0, 0}},
      {{VK_LWIN}, 0, 0, {1, 0, 0, 0, 0}},
      {{0xC2}, 0, 0, {0, 1, 0, 0, 0}},
      {{0xC3}, 0, 0, {0, 0, 1, 0, 0}},
      {{VK_F3}, 0, 0, {0, 0, 0, 1, 0}},
      {{0xC5}, 0, 0, {0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    Hold(c.held);
    const int first = *c.held.begin();
    for (const Number joystick : {0.0f, 3.0f, -1.0f}) {
      EXPECT_EQ(JoystickAxisX(joystick), c.x) << first;
      EXPECT_EQ(JoystickHatX(joystick), c.x) << first;
      EXPECT_EQ(JoystickAxisY(joystick), c.y) << first;
      EXPECT_EQ(JoystickHatY(joystick), c.y) << first;
      for (int b = 0; b < 5; ++b) EXPECT_EQ(JoystickButton(joystick, b), c.buttons[b]) << first << " b" << b;
    }
    Number x, y, b0, b1;
    JoystickDigital(x, y, b0, b1);
    EXPECT_EQ(x, c.x) << first;
    EXPECT_EQ(y, c.y) << first;
    EXPECT_EQ(b0, c.buttons[0]) << first;
    EXPECT_EQ(b1, c.buttons[1]) << first;
  }
  Hold({VK_LWIN, 0xC2, 0xC3, VK_F3, 0xC5, VK_UP});
  for (const Number b : {5.0f, -1.0f, 31.0f}) EXPECT_EQ(JoystickButton(0, b), 0) << b;
  EXPECT_EQ(JoystickAxisZ(0), 0);
  EXPECT_EQ(JoystickCount(), 1);
  EXPECT_STREQ(JoystickName(2).CStr(), "PDA");
}

// Movement counts while the pen is down and moved since the last present;
// a new touch without a drag moves nothing.
TEST_F(InputCommandsTest, MouseMovementIsThePenDragSinceTheLastPresent) {
  CreateApp("clock virtual");
  Act("pen-down 50 50");
  Act("pen-move 62 50");
  EXPECT_EQ(QueryMouse(0), 12);
  EXPECT_EQ(QueryMouse(1), 0);
  EXPECT_EQ(QueryMouse(3), 1);
  EXPECT_EQ(QueryMouse(std::nanf("")), 0) << "NaN names no index";
  gHandheldApp->PresentBackBuffer();
  EXPECT_EQ(QueryMouse(0), 0);
  Act("pen-up 62 50");
  Act("pen-down 100 120");
  EXPECT_EQ(QueryMouse(0), 0);
  EXPECT_EQ(QueryMouse(1), 0);
  Act("right-down 100 120");
  EXPECT_EQ(QueryMouse(4), 1);
  for (const Number index : {2.0f, 5.0f, 6.0f, -1.0f}) EXPECT_EQ(QueryMouse(index), 0) << index;
  Number x, y, left, right;
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

// The position set is read back as it is, outside the screen included.
TEST_F(InputCommandsTest, MousePositionIsNotClamped) {
  CreateApp("clock virtual");
  SetMousePosition(300.7f, -20);
  Number x, y, left, right;
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, -20);
}

TEST_F(InputCommandsTest, ForceFeedbackVibratesAtTheGreaterStrength) {
  CreateApp("clock virtual\nvibrate-caps 200 100");
  device::ClearJournal();
  EXPECT_EQ(ForceFeedbackCommand(0, 300.9f, 0.2f, 0.5f), 1);
  EXPECT_EQ(ForceFeedbackCommand(0, 300, 0.5f, 0.2f), 1);
  // A NaN strength counts as 0, in either place.
  EXPECT_EQ(ForceFeedbackCommand(0, 300, std::nanf(""), 0.5f), 1);
  EXPECT_EQ(ForceFeedbackCommand(0, 300, 0.5f, std::nanf("")), 1);
  int notes = 0;
  for (const std::string& line : device::Journal())
    if (line.find(" Vibrate(1, {300 100 50}, 0, 0x12c)") != std::string::npos) ++notes;
  EXPECT_EQ(notes, 4);
}

// WaitKey idles until a key is held: any of 0 to 254, Back (scan code 1)
// included.
TEST_F(InputCommandsTest, WaitKeyReturnsOnceAKeyIsHeld) {
  for (const int vk : {VK_UP, VK_ESCAPE}) {
    CreateApp("clock virtual\nclock-step-us 10");
    Configure(Later({{100, "key-down " + std::to_string(vk)}}));
    standin::Forget();
    WaitKey();
    EXPECT_GE(standin::idleCalls, 3) << vk;
    EXPECT_LE(standin::idleCalls, 5) << vk;
    DropApp();
    Hold({});
  }
}

// Pen, right button or Enter: a wait begun while one is down returns only
// after all are up and one goes down again.
TEST_F(InputCommandsTest, WaitMouseButtonWaitsForARelease) {
  const struct {
    std::string down, up;
  } cases[] = {
      {"pen-down 10 10", "pen-up 10 10"},
      {"right-down 10 10", "right-up 10 10"},
      {"key-down 13", "key-up 13"},
  };
  for (const auto& c : cases) {
    CreateApp("clock real");
    Act(c.down);
    Configure(Later({{60, c.up}, {120, c.down}}));
    const uint64_t start = device::ClockMicroseconds();
    WaitMouseButton();
    EXPECT_GE(device::ClockMicroseconds() - start, 100000u) << c.down;
    Act(c.up);
    DropApp();
  }
}

}  // namespace
