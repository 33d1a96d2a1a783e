// The application window: creation, a second instance, full screen with the
// shell windows, the window procedure's stylus and activation, the close
// path through the pump, and vibration.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "platform/handheld/Vibration.h"
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

// Profile lines giving the emulated device three shell windows by class and rectangle; the second
// number is the top, so SipWndClass starts at 214, the top the ending test expects back.
constexpr const char* kShellWindows =
    "shell-window HHTaskBar 0 0 240 26\n"
    "shell-window MS_SIPBUTTON 200 294 240 320\n"
    "shell-window SipWndClass 0 214 240 294\n";

class HandheldAppTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    gPointer = PointerState{};
  }
  void TearDown() override {
    // Destroys the app before the base TearDown releases the display and libraries; tests that
    // delete it themselves set app to null first.
    delete app;
    app = nullptr;
    HandheldTest::TearDown();
  }
  int Create(int32_t width = 240, int32_t height = 320) {
    app = new HandheldApp();
    // The instance handle is any nonzero value. The last argument asks for landscape when the
    // request is wider than tall, so 320 by 240 passes 1 and the default passes 0. Tests read 1 as
    // created and 0 as refused.
    return app->CreateMainWindow(reinterpret_cast<HINSTANCE>(0x1000), width, height, width > height ? 1 : 0);
  }
  static void Post(UINT message, WPARAM wParam, int16_t x, int16_t y) {
    // The WORD casts keep a negative int16_t's 16 bits in LPARAM, with x low and y high; a posted
    // message reaches the window procedure only when a test pumps.
    PostMessageW(device::MainWindow(), message, wParam, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  HandheldApp* app = nullptr;
};

TEST_F(HandheldAppTest, WindowComesUpFullScreenWithKeysTaken) {
  Profile(kShellWindows);
  ASSERT_EQ(Create(), 1);
  EXPECT_NE(app->MainWindow(), nullptr);
  EXPECT_EQ(gDisplay.window, app->MainWindow());
  EXPECT_EQ(gWindowFlags.displayReady, 1);
  // There is one SHFullScreen call, with last argument 42; the close test looks for 21 after the
  // quit.
  EXPECT_EQ(CallsTo("SHFullScreen").size(), 1u);
  EXPECT_NE(CallsTo("SHFullScreen")[0].find(", 42)"), std::string::npos);
  // Each shell window is hidden and also moved down to top 320, the screen's height.
  for (const char* shell : {"HHTaskBar", "MS_SIPBUTTON", "SipWndClass"}) {
    const device::WindowState state = device::StateOfShellWindow(shell);
    EXPECT_FALSE(state.visible) << shell;
    EXPECT_EQ(state.rect.top, 320) << shell << " moved below the screen";
  }
  // 28 matches what KeyPointerTest sees KeyCapture::Start register: fifteen keys from 0xC1 to
  // 0xCF, then thirteen more.
  EXPECT_EQ(device::RegisteredHotKeys().size(), 28u);
  const std::vector<std::string> log = LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "next flip @");
}

TEST_F(HandheldAppTest, EndingGivesTheShellItsWindowsAndKeysBack) {
  Profile(kShellWindows);
  ASSERT_EQ(Create(), 1);
  delete app;
  app = nullptr;
  EXPECT_TRUE(device::RegisteredHotKeys().empty());
  const device::WindowState taskBar = device::StateOfShellWindow("HHTaskBar");
  EXPECT_TRUE(taskBar.visible);
  EXPECT_EQ(taskBar.rect.top, 0);
  EXPECT_FALSE(device::StateOfShellWindow("SipWndClass").visible) << "the input panel returns closed";
  EXPECT_EQ(device::StateOfShellWindow("SipWndClass").rect.top, 214);
  EXPECT_TRUE(device::StateOfShellWindow("MS_SIPBUTTON").visible);
  EXPECT_EQ(gDeviceLibraries.gx, nullptr);
  EXPECT_EQ(gDeviceLibraries.openDisplay, nullptr);
}

TEST_F(HandheldAppTest, SecondInstanceBringsTheFirstForward) {
  Profile("other-instance");
  // The profile makes another instance appear to be running, so creation is refused before any
  // window is made and the other is brought forward once.
  EXPECT_EQ(Create(), 0);
  EXPECT_EQ(app->MainWindow(), nullptr);
  EXPECT_TRUE(CallsTo("CreateWindowExW").empty());
  EXPECT_EQ(CallsTo("SetForegroundWindow").size(), 1u);
}

// The window is made portrait (narrower than tall) before adjustment; the
// landscape flag turns the display.
TEST_F(HandheldAppTest, LandscapeRequestStillMakesATallWindow) {
  ASSERT_EQ(Create(320, 240), 1);
  const std::vector<std::string> created = CallsTo("CreateWindowExW");
  ASSERT_EQ(created.size(), 1u);
  int width = 0;
  int height = 0;
  // The journal prints CreateWindowExW's arguments: the style as printed, then x and y of 0, come
  // before the width and height that sscanf reads.
  const size_t at = created[0].find("0x10000000, 0, 0, ");
  ASSERT_NE(at, std::string::npos) << created[0];
  ASSERT_EQ(sscanf(created[0].c_str() + at, "0x10000000, 0, 0, %d, %d", &width, &height), 2);
  // The window is tall although 320 by 240 was asked for; only the display keeps the requested
  // size and the landscape flag.
  EXPECT_LT(width, height);
  EXPECT_EQ(gDisplay.landscape, 1);
  EXPECT_EQ(gDisplay.width, 320);
  EXPECT_EQ(gDisplay.height, 240);
}

TEST_F(HandheldAppTest, FullScreenTogglesOnlyOnChange) {
  Profile(kShellWindows);
  ASSERT_EQ(Create(), 1);
  // Asking for the current state returns 1 and calls nothing.
  EXPECT_EQ(app->SetFullScreen(1), 1);
  EXPECT_EQ(CallsTo("SHFullScreen").size(), 1u) << "already full screen";
  EXPECT_EQ(app->SetFullScreen(0), 1);
  EXPECT_EQ(app->SetFullScreen(0), 1);
  // Of the two requests to leave, only the first calls SHFullScreen, making two calls in all with
  // the creation's.
  EXPECT_EQ(CallsTo("SHFullScreen").size(), 2u);
  EXPECT_EQ(CallsTo("ReleaseCapture").size(), 1u);
}

TEST_F(HandheldAppTest, StylusFeedsThePointer) {
  ASSERT_EQ(Create(), 1);
  Post(WM_MOUSEMOVE, 0, 50, 60);
  app->PumpMessages();
  EXPECT_EQ(gPointer.screenX, 0) << "moving without a button changes nothing";
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 15, 18);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 17, 30);
  app->PumpMessages();
  EXPECT_EQ(gPointer.left, 1);
  EXPECT_EQ(gPointer.screenX, 17);
  EXPECT_EQ(gPointer.screenY, 30);
  // dx and dy run from the press point: 17 - 10 = 7 and 30 - 20 = 10, the sums of the moves 5 + 2
  // and -2 + 12.
  EXPECT_EQ(gPointer.dx, 7);
  EXPECT_EQ(gPointer.dy, 10);
  Post(WM_LBUTTONUP, 0, 17, 30);
  Post(WM_RBUTTONDOWN, MK_RBUTTON, 1, 2);
  app->PumpMessages();
  EXPECT_EQ(gPointer.left, 0);
  EXPECT_EQ(gPointer.right, 1);
  app->PresentBackBuffer();
  EXPECT_EQ(gPointer.dx, 0) << "an active present clears the movement";
  EXPECT_EQ(gPointer.dy, 0);
}

TEST_F(HandheldAppTest, InactiveWindowIgnoresTheStylusAndSleepsEachFrame) {
  ASSERT_EQ(Create(), 1);
  // The scripted action deactivates the window, and pumping it sets the inactive flag.
  ASSERT_TRUE(device::RunAction("activate 0"));
  app->PumpMessages();
  ASSERT_EQ(gWindowFlags.inactive, 1);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
  // The log and journal are emptied so the checks below count only the present's own effects.
  DeleteErrorLog();
  device::ClearJournal();
  // An inactive present returns 100.0 and sleeps 100 ms once instead of drawing.
  EXPECT_EQ(app->PresentBackBuffer(), 100.0f);
  EXPECT_EQ(gPointer.left, 0);
  const std::vector<std::string> sleeps = CallsTo("Sleep");
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_NE(sleeps[0].find("Sleep(100)"), std::string::npos);
  EXPECT_TRUE(CallsTo("GXBeginDraw").empty()) << "nothing is drawn";
  EXPECT_EQ(LogLines(), std::vector<std::string>{">100WinMSG"});
  ASSERT_TRUE(device::RunAction("menu-exit"));
  app->PumpMessages();
  EXPECT_EQ(gWindowFlags.inactive, 0);
}

// A repaint shows the back buffer only while the window is inactive: an
// active window shows it at every present call anyway.
TEST_F(HandheldAppTest, PaintFlipsOnlyWhileInactive) {
  ASSERT_EQ(Create(), 1);
  const uint64_t flips = device::FlipCount();
  InvalidateRect(app->MainWindow(), nullptr, TRUE);
  UpdateWindow(app->MainWindow());
  EXPECT_EQ(device::FlipCount(), flips);
  ASSERT_TRUE(device::RunAction("activate 0"));
  app->PumpMessages();
  InvalidateRect(app->MainWindow(), nullptr, TRUE);
  UpdateWindow(app->MainWindow());
  EXPECT_EQ(device::FlipCount(), flips + 1);
}

// Closing the window ends the process from inside the pump, with its three
// log lines, after giving the shell back its windows and keys and releasing
// the services the start-up named.
TEST_F(HandheldAppTest, CloseEndsTheProgramThroughThePump) {
  // The threadsafe style runs the statement in a new run of the test binary, so Profile and Create
  // inside the block happen in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's calls go to a file on disk so this process can read them after the child ends; an
  // old file is removed first.
  const std::string journal = TemporaryDirectory() + "/close-journal.txt";
  std::remove(journal.c_str());
  // Passing needs exit code 0 and "services released" on stderr; if the pump returned instead, the
  // second pump and exit(3) fail the check.
  EXPECT_EXIT(
      {
        Profile(std::string(kShellWindows) + "journal " + journal);
        Create();
        app->SetQuitRelease([] { fprintf(stderr, "services released\n"); });
        device::RunAction("close");
        app->PumpMessages();
        app->PumpMessages();
        fprintf(stderr, "still running\n");
        exit(3);
      },
      ::testing::ExitedWithCode(0), "services released");
  const std::vector<std::string> log = LogLines();
  ASSERT_GE(log.size(), 3u);
  const std::vector<std::string> tail(log.end() - 3, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"PostQuitting in WimMSG", "0/100", "100/100"}));
  std::ifstream in(journal);
  std::stringstream text;
  text << in.rdbuf();
  const std::string calls = text.str();
  // The later searches start at PostQuitMessage, so SHFullScreen with 21, UnregisterHotKey and
  // DestroyWindow must each come after the quit is posted.
  const size_t quit = calls.find("PostQuitMessage");
  ASSERT_NE(quit, std::string::npos);
  EXPECT_NE(calls.find(", 21)", quit), std::string::npos) << "full screen left after the quit";
  EXPECT_NE(calls.find("UnregisterHotKey", quit), std::string::npos) << "keys released";
  EXPECT_NE(calls.find("DestroyWindow", quit), std::string::npos);
}

// One case: a device profile, the requested duration and strength, and substrings expected in the
// last Vibrate call and in the only Sleep call.
struct VibrationCase {
  const char* profile;
  int32_t milliseconds;
  float strength;
  const char* expectedNote;  // the Vibrate call's arguments, "" for none
  const char* expectedSleep;  // "" for none
};

TEST_F(HandheldAppTest, VibrationClampsDurationAndStrength) {
  // With caps 200 and 100, strength 0.5 gives 100 and 50, 2.0 acts as 1.0, and -1.0 acts as 0. The
  // duration is clamped to 0..65535 and repeated in hex, so 300 appears as 0x12c. A notimpl result
  // falls back to a Vibrate without levels, a Sleep and one VibrateStop. A first cap of 0 or a
  // missing export makes no call.
  const VibrationCase cases[] = {
      {"vibrate-caps 200 100", 300, 0.5f, "Vibrate(1, {300 100 50}, 0, 0x12c)", ""},
      {"vibrate-caps 200 100", -5, 0.5f, "Vibrate(1, {0 100 50}, 0, 0x0)", ""},
      {"vibrate-caps 200 100", 100000, 0.5f, "Vibrate(1, {65535 100 50}, 0, 0xffff)", ""},
      {"vibrate-caps 200 100", 300, 2.0f, "Vibrate(1, {300 200 100}, 0, 0x12c)", ""},
      {"vibrate-caps 200 100", 300, -1.0f, "Vibrate(1, {300 0 0}, 0, 0x12c)", ""},
      {"vibrate-caps 1 1", 300, 0.5f, "Vibrate(1, {300 1 1}, 0, 0x12c)", ""},
      // More than 255 levels: the level is capped, not the count.
      {"vibrate-caps 300 1000", 300, 0.5f, "Vibrate(1, {300 150 255}, 0, 0x12c)", ""},
      {"vibrate-caps 2 2\nvibrate-result notimpl", 100, 1.0f, "Vibrate(0, NULL, 1, 0xffffffff)", "Sleep(51)"},
      {"vibrate-caps 2 2\nvibrate-result notimpl", -5, 1.0f, "Vibrate(0, NULL, 1, 0xffffffff)", "Sleep(1)"},
      {"vibrate-caps 0 2", 300, 1.0f, "", ""},
      {"export-missing Vibrate", 300, 1.0f, "", ""},
  };
  for (const VibrationCase& c : cases) {
    Fresh();
    device::Reset();
    Profile(c.profile);
    // Constructed only for its binding, and destroyed at the end of each pass.
    HandheldApp bound;  // binds the shell library
    VibrateDevice(c.milliseconds, c.strength);
    const std::vector<std::string> notes = CallsTo("Vibrate");
    if (c.expectedNote[0] == 0) {
      EXPECT_TRUE(notes.empty()) << c.profile;
    } else {
      ASSERT_FALSE(notes.empty()) << c.profile;
      EXPECT_NE(notes.back().find(c.expectedNote), std::string::npos) << notes.back();
    }
    const std::vector<std::string> sleeps = CallsTo("Sleep");
    if (c.expectedSleep[0] == 0) {
      EXPECT_TRUE(sleeps.empty()) << c.profile;
    } else {
      ASSERT_EQ(sleeps.size(), 1u) << c.profile;
      EXPECT_NE(sleeps[0].find(c.expectedSleep), std::string::npos) << sleeps[0];
      EXPECT_EQ(CallsTo("VibrateStop").size(), 1u);
    }
  }
}

}  // namespace
