/*
 * Drives the input device and the input commands through FakeInputBackend, whose key, mouse and
 * joystick state each test sets by hand before calling a command. The InputTest fixture builds the
 * device over the fake, runs its Setup and publishes it in gInputDevice, which free command
 * functions such as KeyDown, QueryMouse and JoystickAxisX read; TearDown clears that pointer
 * again. Mouse reads are latched per frame, so tests call PumpForNewFrame to start a new one.
 * JoystickTest adds its sticks before Setup, which is when the device opens them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/desktop/commands/InputCommands.h"
#include "platform/desktop/devices/InputDevice.h"
#include "runtime/core/StartSettings.h"
#include "tests/platform/desktop/devices/FakeInputBackend.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first two values give the 640 by 480 screen that the hidden-cursor test clamps to, as
    // 639 and 479.
    gStartSettings = {640, 480, 0, 0, 60, 1};
    // Setup runs before the device is published; it hides the cursor once and opens any sticks
    // already in the backend.
    device.Setup();
    gInputDevice = &device;
  }
  void TearDown() override { gInputDevice = nullptr; }

  // Names the sticks "stick 0", "stick 1" and so on, which the name tests compare against. Must
  // run before Setup: the fake's joystick handles are addresses inside the sticks vector, so
  // growing it after the sticks are opened would leave the device holding stale handles.
  void AddSticks(int count) {
    for (int i = 0; i < count; ++i) backend.sticks.push_back({"stick " + std::to_string(i)});
  }

  // Declared before device so that it is constructed first, since the device is built over a
  // reference to it.
  FakeInputBackend backend;
  InputDevice device{backend};
};

// Scan code → SDL key number, as the PC scan-code set lays them out.
TEST(ScanCodeKeyTable, MapsScanCodesToSdlKeys) {
  struct Entry {
    int scanCode, key;
  };
  const Entry mapped[] = {
      {1, 27},    {2, 49},    {10, 57},   {11, 48},   {12, 45},   {13, 61},   {14, 8},    {15, 9},
      {16, 113},  {25, 112},  {26, 91},   {27, 93},   {28, 13},   {29, 306},  {30, 97},   {38, 108},
      {39, 59},   {40, 39},   {41, 96},   {42, 304},  {43, 92},   {44, 122},  {50, 109},  {51, 44},
      {52, 46},   {53, 47},   {54, 303},  {55, 268},  {56, 308},  {57, 32},   {58, 301},  {59, 282},
      {68, 291},  {69, 300},  {70, 302},  {71, 263},  {72, 264},  {73, 265},  {74, 269},  {75, 260},
      {76, 261},  {77, 262},  {78, 270},  {79, 257},  {80, 258},  {81, 259},  {82, 256},  {83, 266},
      {86, 92},   {87, 292},  {88, 293},  {100, 294}, {101, 295}, {102, 296}, {141, 272}, {156, 271},
      {157, 305}, {181, 267}, {183, 317}, {184, 307}, {197, 19},  {199, 278}, {200, 273}, {201, 280},
      {203, 276}, {205, 275}, {207, 279}, {208, 274}, {209, 281}, {210, 277}, {211, 127}, {219, 310},
      {220, 309}, {221, 319},
  };
  const ScanCodeKeyTable table;
  for (const Entry& entry : mapped) EXPECT_EQ(table[entry.scanCode], entry.key) << "scan code " << entry.scanCode;
  // Scan codes the table leaves out read as 255, a key value that KeyDown and AnyScanCodeHeld must
  // never report as held.
  for (int unmapped : {0, 84, 85, 89, 99, 103, 128, 155, 182, 198, 212, 222, 254, 255})
    EXPECT_EQ(table[unmapped], 255) << "scan code " << unmapped;
  // 284 & 255 = 28, so this reads the same entry as 28.
  EXPECT_EQ(table[256 + 28], 13) << "only the low 8 bits count";
}

TEST_F(InputTest, KeyDownReadsTheMappedKeyWithLowEightBits) {
  EXPECT_EQ(KeyDown(28), 0);
  backend.Hold(SDLK_RETURN);
  EXPECT_EQ(KeyDown(28), 1);
  // 284 masks down to 28 and so sees the same held key.
  EXPECT_EQ(KeyDown(284), 1);
  // Return is the one key held here, so a NaN that fell onto 28 would wrongly read 1.
  EXPECT_EQ(KeyDown(std::numeric_limits<double>::quiet_NaN()), 0);
  // An unmapped scan code never reads as held, even when SDL reports key 255.
  backend.Hold(255);
  EXPECT_EQ(KeyDown(0), 0);
  EXPECT_GT(backend.pumps, 0) << "states are read after a pump";
}

TEST_F(InputTest, ScanCodeCharacters) {
  struct Entry {
    int scanCode, ch;
  };
  const Entry entries[] = {
      {14, 8},   {28, 10},  {156, 10}, {30, 'a'}, {2, '1'},  {11, '0'}, {57, ' '}, {12, '-'},
      {53, '/'}, {211, 127}, {43, '\\'}, {86, '\\'},
      // no character: Escape, Tab, modifiers, locks, function keys, keypad, arrows
      {1, 0},    {15, 0},   {29, 0},   {42, 0},   {54, 0},   {56, 0},   {157, 0},  {184, 0},
      {58, 0},   {69, 0},   {70, 0},   {59, 0},   {88, 0},   {102, 0},  {71, 0},   {55, 0},
      {200, 0},  {203, 0},  {0, 0},    {255, 0},
  };
  // Characters come from the scan code alone: 28 and 156 both give 10, 14 gives 8, 211 gives 127,
  // and keys without a character give 0.
  for (const Entry& entry : entries) EXPECT_EQ(device.ScanCodeChar(entry.scanCode), entry.ch) << entry.scanCode;
}

TEST_F(InputTest, AnyKeyMeansAnyMappedKey) {
  const struct {
    int key;
    bool held;
  } cases[] = {
      {0, false}, {SDLK_a, true}, {SDLK_ESCAPE, true}, {SDLK_MENU, true}, {SDLK_LSHIFT, true},
      {255, false}, {SDLK_WORLD_0, false}, {SDLK_F15, true}, {SDLK_COMPOSE, false},
  };
  for (const auto& c : cases) {
    backend.ReleaseAll();
    // Key 0 stands for holding nothing, so that case checks the all-released state.
    if (c.key != 0) backend.Hold(c.key);
    // Only SDL keys that some scan code maps to count: 255, SDLK_WORLD_0 and SDLK_COMPOSE are held
    // in their cases yet read as no key.
    EXPECT_EQ(device.AnyScanCodeHeld(), c.held) << c.key;
  }
}

TEST_F(InputTest, KeyCharTypesOncePerPress) {
  backend.Hold(SDLK_a);
  EXPECT_EQ(InKeyCommand().CStr(), std::string("a"));
  // Later reads while the same key stays held return an empty string, so a held key never repeats.
  EXPECT_EQ(InKeyCommand().CStr(), std::string(""));
  EXPECT_EQ(InKeyCommand().CStr(), std::string(""));
  backend.ReleaseAll();
  // This read sees nothing held, which re-arms the latch for the next press of a.
  EXPECT_EQ(InKeyCommand().CStr(), std::string(""));
  backend.Hold(SDLK_a);
  EXPECT_EQ(InKeyCommand().CStr(), std::string("a"));
  // A different key while the first is still held types at once.
  backend.ReleaseAll();
  backend.Hold(SDLK_b);
  // No read saw the release between a and b, yet b types at once because it differs from the last
  // key typed.
  EXPECT_EQ(device.KeyChar(), 'b');
}

TEST_F(InputTest, ShiftRaisesLettersOnly) {
  struct Case {
    int key, shift, expected;
  };
  const Case cases[] = {
      {SDLK_a, SDLK_LSHIFT, 'A'}, {SDLK_z, SDLK_RSHIFT, 'Z'}, {SDLK_1, SDLK_LSHIFT, '1'},
      {SDLK_MINUS, SDLK_RSHIFT, '-'}, {SDLK_q, SDLK_LCTRL, 'q'},
      // a held key without a character at a lower scan code is passed over
      {SDLK_a, SDLK_LCTRL, 'a'}, {SDLK_SLASH, SDLK_LSHIFT, '/'}, {SDLK_m, SDLK_ESCAPE, 'm'},
  };
  for (const Case& c : cases) {
    backend.ReleaseAll();
    // With nothing held KeyChar returns 0 and forgets the last key, so a case whose key equals the
    // previous case's still types.
    EXPECT_EQ(device.KeyChar(), 0);  // re-arm
    backend.Hold(c.key);
    backend.Hold(c.shift);
    // Only the shift keys raise, and only letters: '1' and '-' stay as they are under shift, and
    // control leaves 'q' lower case.
    EXPECT_EQ(device.KeyChar(), c.expected) << c.key;
  }
}

TEST_F(InputTest, LowestScanCodeWins) {
  backend.Hold(SDLK_l);  // scan code 38
  backend.Hold(SDLK_w);  // scan code 17
  // Both keys are held at one read; w, with the lower scan code, is typed although l was held
  // first.
  EXPECT_EQ(device.KeyChar(), 'w');
}

TEST_F(InputTest, MouseMotionIsLatchedOncePerFrame) {
  backend.pendingDx = 5;
  backend.pendingDy = -3;
  // The first read in a frame takes the backend's pending motion, which the fake then zeroes, and
  // latches dx and dy together.
  EXPECT_EQ(QueryMouse(0), 5);
  backend.pendingDx = 7;
  backend.pendingDy = 7;
  EXPECT_EQ(QueryMouse(0), 5) << "a second read in the frame repeats the first";
  EXPECT_EQ(QueryMouse(1), -3);

  // Starting a frame only clears the latch; motion is taken at the next query, so the 2, 1 set
  // after this call is what reads.
  device.PumpForNewFrame();
  backend.pendingDx = 2;
  backend.pendingDy = 1;
  EXPECT_EQ(QueryMouse(1), 1);
  EXPECT_EQ(QueryMouse(0), 2);
  // Indices outside 0 to 5 read 0.
  EXPECT_EQ(QueryMouse(6), 0);
  EXPECT_EQ(QueryMouse(-1), 0);
}

TEST_F(InputTest, MouseButtonsAndWheel) {
  struct Case {
    uint8_t bits;
    int left, right, middle, wheel;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},   {1, 1, 0, 0, 0},  {4, 0, 1, 0, 0},  {2, 0, 0, 1, 0},
      {8, 0, 0, 0, 1},   {16, 0, 0, 0, -1}, {24, 0, 0, 0, 1}, {7, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // A new frame makes this case's button bits, which come from the same relative read as the
    // motion, be read afresh.
    device.PumpForNewFrame();
    backend.buttons = c.bits;
    // Bit 8 gives wheel 1 and bit 16 gives -1, and with both set (24) the result is 1; bits 1, 4
    // and 2 give left, right and middle, so 7 sets all three.
    EXPECT_EQ(QueryMouse(2), c.wheel) << int(c.bits);
    EXPECT_EQ(QueryMouse(3), c.left) << int(c.bits);
    EXPECT_EQ(QueryMouse(4), c.right) << int(c.bits);
    EXPECT_EQ(QueryMouse(5), c.middle) << int(c.bits);
  }
}

TEST_F(InputTest, HiddenCursorPositionIsTrackedAndKeptOnScreen) {
  Number x, y, left, right;
  backend.buttons = 5;
  backend.pendingDx = 20;
  backend.pendingDy = -30;
  // The hidden cursor starts at 100, 100, so adding 20 and -30 gives 120, 70; button bits 5 are 1
  // and 4, left and right.
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 70);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);

  device.PumpForNewFrame();
  backend.pendingDx = -500;
  backend.pendingDy = 1000;
  // 120 - 500 and 70 + 1000 fall outside the 640 by 480 screen and clamp to 0 and 479.
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
  EXPECT_EQ(device.MouseX(), 0) << "the clamped position is stored back";

  device.PumpForNewFrame();
  backend.pendingDx = 3;
  // From the stored 0, adding 3 gives 3; had the unclamped -380 been kept, the read would give
  // -377.
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 3);

  // 700.9 and 12.7 truncate to 700 and 12, stored unclamped; the next read clamps x to 639.
  SetMousePosition(700.9, 12.7);
  EXPECT_EQ(device.MouseX(), 700);
  EXPECT_EQ(device.MouseY(), 12);
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 12);
}

TEST_F(InputTest, ShownCursorUsesTheSystemPointer) {
  ShowMouseCommand(1);
  backend.absoluteX = 321;
  backend.absoluteY = 123;
  backend.pendingDx = 50;
  Number x, y, left, right;
  // With the cursor shown, the read takes the absolute 321, 123 and ignores the pending relative
  // motion of 50.
  ReadMouseState(x, y, left, right);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);
}

TEST_F(InputTest, CursorCallsOnlyOnChange) {
  // Setup hid it once.
  ASSERT_EQ(backend.cursorCalls, std::vector<int>{0});
  // 0 repeats the hidden state Setup left, so no call; 2 counts as shown and reaches the backend
  // as 1, after which 1 is no change.
  ShowMouseCommand(0);
  ShowMouseCommand(2);
  ShowMouseCommand(1);
  ShowMouseCommand(0);
  EXPECT_EQ(backend.cursorCalls, (std::vector<int>{0, 1, 0}));
  // Close shows a hidden cursor, and the second Close finds it shown and makes no call.
  device.Close();
  EXPECT_EQ(backend.cursorCalls, (std::vector<int>{0, 1, 0, 1})) << "the end shows a hidden cursor";
  device.Close();
  EXPECT_EQ(backend.cursorCalls.size(), 4u);
}

TEST(InputDeviceJoysticks, AtMostTenAreOpenedAndAllClosed) {
  FakeInputBackend backend;
  // Twelve sticks are offered, but the device opens at most ten and closes the ten it opened.
  for (int i = 0; i < 12; ++i) backend.sticks.push_back({"s"});
  InputDevice device(backend);
  device.Setup();
  EXPECT_EQ(device.JoystickCount(), 10);
  EXPECT_EQ(backend.openCount, 10);
  device.Close();
  EXPECT_EQ(backend.closeCount, 10);
  EXPECT_EQ(device.JoystickCount(), 0);
}

class JoystickTest : public InputTest {
 protected:
  void SetUp() override {
    AddSticks(2);
    InputTest::SetUp();
  }
};

TEST_F(JoystickTest, AxesScaleToUnitRange) {
  struct Case {
    int16_t raw;
    double expected;
  };
  // Raw values are divided by 32767, so -32768 is held at -1 instead of falling just below it, and
  // 16384 gives about 0.50002.
  const Case cases[] = {{0, 0}, {32767, 1}, {-32767, -1}, {-32768, -1}, {16384, 16384.0 / 32767}};
  for (const Case& c : cases) {
    for (int16_t& axis : backend.sticks[1].axes) axis = c.raw;
    for (Number (*query)(Number) :
         {JoystickAxisX, JoystickAxisY, JoystickAxisZ, JoystickAxisRX, JoystickAxisRY, JoystickAxisRZ})
      EXPECT_DOUBLE_EQ(query(1), c.expected) << c.raw;
    // Only stick 1 moves, so stick 0 still reading 0 shows that each query picks its own stick.
    EXPECT_EQ(JoystickAxisX(0), 0);
  }
  for (int16_t& axis : backend.sticks[1].axes) axis = 0;
  // JoystickAxisRY reads axis index 4; with only that axis set, RX must stay 0.
  backend.sticks[1].axes[4] = 1000;
  EXPECT_EQ(JoystickAxisRY(1), 1000.0 / 32767);
  EXPECT_EQ(JoystickAxisRX(1), 0) << "each query reads its own axis";
}

TEST_F(JoystickTest, HatsDecodeToDirections) {
  struct Case {
    uint8_t hat;
    int x, y;
  };
  const Case cases[] = {
      {SDL_HAT_CENTERED, 0, 0}, {SDL_HAT_UP, 0, -1},     {SDL_HAT_RIGHT, 1, 0},
      {SDL_HAT_DOWN, 0, 1},     {SDL_HAT_LEFT, -1, 0},   {SDL_HAT_RIGHTUP, 0, 0},
      {SDL_HAT_LEFTDOWN, 0, 0},
  };
  // Only the four pure directions decode, up as y -1 and down as y 1; diagonals such as
  // SDL_HAT_RIGHTUP read as centred.
  for (const Case& c : cases) {
    backend.sticks[0].hat = c.hat;
    EXPECT_EQ(JoystickHatX(0), c.x) << int(c.hat);
    EXPECT_EQ(JoystickHatY(0), c.y) << int(c.hat);
  }
  JoystickState state;
  backend.sticks[0].hat = SDL_HAT_CENTERED;
  device.ReadJoystick(0, state);
  for (int32_t hat : state.hats) EXPECT_EQ(hat, JoystickState::kHatCentred) << "centred is not up";
}

TEST_F(JoystickTest, JoysticksThatAreNotOpenReadAsRest) {
  // Only indices 0 and 1 are open here, so 2, 9 and 10 read rest, as do negative and huge values.
  for (double index : {-1.0, 2.0, 9.0, 10.0, 1e12, -1e12}) {
    EXPECT_EQ(JoystickAxisX(index), 0) << index;
    EXPECT_EQ(JoystickButton(index, 0), 0) << index;
    EXPECT_EQ(JoystickHatX(index), 0) << index;
    EXPECT_EQ(JoystickHatY(index), 0) << index;
    EXPECT_STREQ(JoystickName(index).CStr(), "") << index;
  }
  EXPECT_STREQ(JoystickName(1).CStr(), "stick 1");
  EXPECT_STREQ(JoystickName(std::numeric_limits<double>::quiet_NaN()).CStr(), "stick 0") << "NaN is index 0";
  EXPECT_EQ(JoystickCount(), 2);
}

TEST_F(JoystickTest, ButtonsInRangeOnly) {
  backend.sticks[0].buttons[31] = 1;
  backend.sticks[0].buttons[0] = 1;
  EXPECT_EQ(JoystickButton(0, 31), 1);
  // 0.9 truncates to button 0, which is held.
  EXPECT_EQ(JoystickButton(0, 0.9), 1);
  EXPECT_EQ(JoystickButton(0, 1), 0);
  const int reads = backend.buttonReads;
  // 32 is one past the fake's 32 buttons; out-of-range indices return 0 before any backend call,
  // as the unchanged read count shows.
  EXPECT_EQ(JoystickButton(0, 32), 0);
  EXPECT_EQ(JoystickButton(0, -1), 0);
  EXPECT_EQ(backend.buttonReads, reads) << "an invalid button reads no joystick";
}

TEST_F(JoystickTest, DigitalPadFromJoystickZero) {
  struct Case {
    int16_t x, y;
    int expectedX, expectedY;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {30000, -30000, 1, -1}, {29999, -29999, 0, 0}, {32767, -32768, 1, -1}, {-100, 100, 0, 0},
  };
  // Button 1 of stick 0 stays held, so in every case b1 reads 1 and b0 reads 0.
  backend.sticks[0].buttons[1] = 1;
  // Only stick 0's axes 0 and 1 feed the pad, which crosses at magnitude 30000: 30000 and -30000
  // give 1 and -1, while 29999 gives 0.
  for (const Case& c : cases) {
    backend.sticks[0].axes[0] = c.x;
    backend.sticks[0].axes[1] = c.y;
    Number x, y, b0, b1;
    JoystickDigital(x, y, b0, b1);
    EXPECT_EQ(x, c.expectedX) << c.x;
    EXPECT_EQ(y, c.expectedY) << c.y;
    EXPECT_EQ(b0, 0);
    EXPECT_EQ(b1, 1);
  }
}

TEST_F(JoystickTest, LongNamesAreCut) {
  backend.sticks[0].name = std::string(600, 'n');
  // A 600-character name comes back cut to 511 characters.
  EXPECT_EQ(JoystickName(0).Length(), 511u);
}

}  // namespace
