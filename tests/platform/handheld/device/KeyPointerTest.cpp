// Key capture, the key poll's scan codes and the pen's turn with the screen.
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

// gPointer and gKeyCapture are globals, so each test starts with a cleared pointer and ends with
// capture stopped and its window cleared.
class KeyPointerTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    gPointer = PointerState{};
  }
  void TearDown() override {
    gKeyCapture.Stop();
    gKeyCapture.window = nullptr;
    HandheldTest::TearDown();
  }
  // The scan codes that read as down.
  static std::vector<int> Down() {
    // Scans codes 0 to 255 in order, so every expected list is ascending.
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
      if (IsKeyDown(gKeyCapture, code)) codes.push_back(code);
    return codes;
  }
};

TEST_F(KeyPointerTest, HeldKeysReadAsTheirScanCodes) {
  // Landscape changes what the arrows give (VK_DOWN is 203 turned and 208 upright); some keys set
  // two codes, and 'A' sets none.
  const struct {
    uint8_t landscape;
    std::vector<int> held;
    std::vector<int> expected;
  } cases[] = {
      {1, {VK_DOWN}, {203}},
      {0, {VK_DOWN}, {208}},
      {1, {VK_LEFT, VK_RIGHT}, {200, 208}},
      {0, {'5'}, {6, 76}},
      {0, {'0'}, {11, 82}},
      {0, {0xC5}, {29, 157}},
      {0, {VK_ESCAPE}, {1, 14}},
      {0, {VK_F8, VK_F9}, {27, 43, 55, 83}},
      // Two keys feed 199: one held is enough, whichever comes later.
      {0, {VK_LWIN}, {199}},
      {0, {0xC1}, {199}},
      {0, {VK_F3}, {211}},
      {0, {0xC3, VK_RETURN}, {28, 210}},
      {0, {'A'}, {}},
  };
  for (const auto& c : cases) {
    device::Reset();
    gDisplay.landscape = c.landscape;
    for (int key : c.held) device::SetKey(key, true);
    // A code set before the poll must not survive it: 100 appears in no expected list.
    gKeyCapture.keys[100] = 1;  // the poll starts from nothing
    PollKeys(gKeyCapture);
    EXPECT_EQ(Down(), c.expected) << "first held key " << c.held.front();
  }
}

TEST_F(KeyPointerTest, ScanCodeIsTakenModulo256) {
  gKeyCapture.keys[200] = 1;
  // 456 is 200 + 256, and 200 - 256 is -56; both land on code 200.
  EXPECT_EQ(IsKeyDown(gKeyCapture, 456), 1);
  EXPECT_EQ(IsKeyDown(gKeyCapture, 200 - 256), 1);
  EXPECT_EQ(IsKeyDown(gKeyCapture, 201), 0);
}

TEST_F(KeyPointerTest, CaptureTakesButtonsThenShellKeysAndGivesThemBack) {
  BindDeviceLibraries();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.lpszClassName = u"Corvane";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, u"Corvane", u"t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  device::ClearJournal();
  gKeyCapture.Start(window);
  std::vector<int> order;
  for (const std::string& line : device::Journal()) {
    if (line.find(" GXOpenInput(") != std::string::npos) order.push_back(-1);
    int id = 0;
    const size_t at = line.find(" RegisterHotKey(");
    // The id is RegisterHotKey's second argument; %i also reads a 0x prefix.
    if (at != std::string::npos && sscanf(line.c_str() + line.find(", ", at) + 2, "%i", &id) == 1) order.push_back(id);
  }
  std::vector<int> expected;
  for (int key = 0xC1; key <= 0xCF; ++key) expected.push_back(key);
  expected.push_back(-1);
  for (int key : {0x81, 0x75, 0x79, 0x70, 0x5B, 0x1B, 0x71, 0xB6, 0xB1, 0xB3, 0xB0, 0x72, 0x73}) expected.push_back(key);
  // Fifteen keys 0xC1 to 0xCF come first, then GX input is opened (the -1 mark), then thirteen
  // more keys follow.
  EXPECT_EQ(order, expected);
  const std::vector<std::string> overrides = CallsTo("SendMessageW");
  ASSERT_FALSE(overrides.empty());
  EXPECT_NE(overrides[0].find("0x10003"), std::string::npos) << overrides[0];

  // Stopping unregisters every key and closes GX input once.
  gKeyCapture.Stop();
  EXPECT_TRUE(device::RegisteredHotKeys().empty());
  EXPECT_EQ(CallsTo("GXCloseInput").size(), 1u);
  DestroyWindow(window);
}

TEST_F(KeyPointerTest, WithoutUnregisterFunc1OnlyGapiInputIsOpened) {
  // The core library is rebound so the missing export takes effect; the end restores a normal
  // binding for later tests.
  KeyCapture::ReleaseCoreLibrary();
  Profile("export-missing UnregisterFunc1");
  KeyCapture::BindCoreLibrary();
  BindDeviceLibraries();
  gKeyCapture.window = reinterpret_cast<HWND>(0x100);
  // Without that export no hot key is registered, yet GX input still opens and later closes.
  gKeyCapture.CaptureAll(1);
  EXPECT_TRUE(CallsTo("RegisterHotKey").empty());
  EXPECT_EQ(CallsTo("GXOpenInput").size(), 1u);
  gKeyCapture.CaptureAll(0);
  EXPECT_TRUE(CallsTo("UnregisterHotKey").empty());
  EXPECT_EQ(CallsTo("GXCloseInput").size(), 1u);
  gKeyCapture.window = nullptr;
  KeyCapture::ReleaseCoreLibrary();
  device::Reset();
  KeyCapture::BindCoreLibrary();
}

TEST_F(KeyPointerTest, PenTurnsWithTheScreen) {
  gDisplay.landscape = 1;
  gDisplay.width = 320;
  gPointer.rawX = 10;
  gPointer.rawY = 300;
  UpdatePointerState(0);
  // Turned, screen x is width - raw y (320 - 300 = 20) and screen y is raw x (10).
  EXPECT_EQ(gPointer.screenX, 20);
  EXPECT_EQ(gPointer.screenY, 10);

  gPointer.dx = 3;
  gPointer.dy = 4;
  // Takes screen coordinates and stores the raw ones that read back as the same point; with no
  // button down the movement is left as it was.
  SetPointerPosition(20, 10);
  UpdatePointerState(0);
  EXPECT_EQ(gPointer.screenX, 20);
  EXPECT_EQ(gPointer.screenY, 10);
  EXPECT_EQ(gPointer.dx, 3);
  EXPECT_EQ(gPointer.dy, 4);

  // A drag accumulates in screen coordinates.
  gPointer.rawX = 15;  // screen y + 5
  gPointer.rawY = 290; // screen x + 10
  // The new raw point reads as screen (30, 15), so with the button down dx grows by 10 to 13 and
  // dy by 5 to 9.
  UpdatePointerState(1);
  EXPECT_EQ(gPointer.dx, 13);
  EXPECT_EQ(gPointer.dy, 9);

  gDisplay.landscape = 0;
  // Upright, the position is stored raw as given, in range or not.
  SetPointerPosition(-7, 400);
  EXPECT_EQ(gPointer.rawX, -7);
  EXPECT_EQ(gPointer.rawY, 400);
  gPointer.left = 1;
  ClearPointerState();
  EXPECT_EQ(gPointer.screenX, 0);
  EXPECT_EQ(gPointer.left, 0);
  EXPECT_EQ(gPointer.rawY, 400) << "the raw position stays";
}

}  // namespace
