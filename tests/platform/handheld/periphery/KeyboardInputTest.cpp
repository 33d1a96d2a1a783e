// Line and number input typed with pen taps on the emulated device: the pen
// messages go through the window procedure, the keyboard reads them once a
// frame, and the result reaches the script's variable.
#include <optional>

#include "platform/handheld/SpriteImage.h"
#include "platform/handheld/commands/Background.h"
#include "platform/handheld/keyboard/KeyboardDrawing.h"
#include "platform/handheld/keyboard/TextInputCommands.h"
#include "tests/platform/handheld/periphery/PeripheryFixture.h"

namespace {

// Keys on 240 x 320: top 200, rows 30 high, keys 19.2 wide, each row half a
// key further right.
constexpr Point kOne{10, 205};
constexpr Point kTwo{28, 205};
constexpr Point kSeven{125, 205};
constexpr Point kKeyA{25, 275};
constexpr Point kKeyB{115, 305};
constexpr Point kBackspace{220, 205};
constexpr Point kSpace{5, 265};
constexpr Point kShift{5, 305};
constexpr Point kOk{230, 235};
constexpr Point kBracketUnderOk{205, 235};
constexpr Point kTextArea{100, 150};
constexpr Point kBelowScreen{100, 330};

class KeyboardInputTest : public PeripheryTest {
 protected:
  void SetUp() override {
    PeripheryTest::SetUp();
    BackgroundSprite.Release();
    OpenWindow();
  }
  void TearDown() override {
    BackgroundSprite.Release();
    PeripheryTest::TearDown();
  }

  // The text after LineInput, or nothing when the keyboard never returned.
  static std::optional<std::string> Typed(const char* initial) {
    StringValue text(initial);
    try {
      LineInput(text, 50, 60);
    } catch (const standin::ScriptUsedUp&) {
      return std::nullopt;
    }
    LiftPen();
    return std::string(text.CStr());
  }

  // OK returns while the pen is still on it: the rest of the script lifts it.
  static void LiftPen() {
    for (; !standin::Loop().script.empty(); standin::Loop().script.pop_front())
      ASSERT_TRUE(device::RunAction(standin::Loop().script.front()));
  }

  static uint16_t FramePixel(size_t frame, int x, int y) {
    return standin::Loop().frames.at(frame)[static_cast<size_t>(y) * 240 + x];
  }

  // Whether any pixel of the cell at (x, y) is lit in a frame.
  static bool CellLit(size_t frame, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (FramePixel(frame, i, j) != 0) return true;
    return false;
  }
};

TEST_F(KeyboardInputTest, TappedLettersShiftDeleteAndOkReachTheText) {
  Taps({kShift, kKeyA, kKeyB, kOne, kBackspace, kSpace, kTwo, kOk});
  // Shift is one-shot: "A" then "b".
  EXPECT_EQ(Typed("x"), std::string("xAb 2"));
}

TEST_F(KeyboardInputTest, TapsThatTypeNothing) {
  const struct {
    const char* name;
    const char* initial;
    std::vector<Point> taps;
    const char* expected;
  } cases[] = {
      {"backspace on the empty text", "", {kBackspace, kOk}, ""},
      {"the text area", "ab", {kTextArea, kOk}, "ab"},
      {"the bracket key lies under OK", "ab", {kBracketUnderOk}, "ab"},
      {"shift twice is off again", "", {kShift, kShift, kKeyA, kOk}, "a"},
      {"space and backspace keep shift", "a", {kShift, kSpace, kBackspace, kKeyA, kOk}, "aA"},
  };
  for (const auto& c : cases) {
    Taps(c.taps);
    EXPECT_EQ(Typed(c.initial), std::string(c.expected)) << c.name;
  }
}

// Run in a child: a lookup past the key table's last row would end the
// program, and the end of the program exits with status 0.
TEST_F(KeyboardInputTest, TapBelowTheKeyboardSelectsNothing) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  Taps({kBelowScreen, kOk});
  EXPECT_EXIT(std::exit(Typed("ab") == std::string("ab") ? 3 : 4), ::testing::ExitedWithCode(3), "");
}

TEST_F(KeyboardInputTest, PenDownAtOpeningAndSlidingTypeNothing) {
  ASSERT_TRUE(device::RunAction("pen-down 10 205"));  // on "1" before the keyboard opens
  standin::Loop().script = {"pen-move 28 205", "pen-up 28 205",
                            // "7" tapped, then held and slid onto "2"
                            "pen-down 125 205", "pen-move 28 205", "pen-move 28 205", "pen-up 28 205"};
  Tap(kOk);
  EXPECT_EQ(Typed("t"), std::string("t7"));
}

TEST_F(KeyboardInputTest, NumberInputStartsWithTheNumbersText) {
  const struct {
    Number start;
    std::vector<Point> taps;
    Number expected;
  } cases[] = {
      {2.5f, {kBackspace, kSeven, kOk}, 2.7f},
      {12, {kBackspace, kBackspace, kOk}, 0},  // the empty text is 0
      {12, {kOk}, 12},
  };
  for (const auto& c : cases) {
    Taps(c.taps);
    Number number = c.start;
    try {
      LineInputNumber(number, 0, 0);
    } catch (const standin::ScriptUsedUp&) {
      ADD_FAILURE() << "the keyboard never returned for " << c.start;
    }
    LiftPen();
    EXPECT_FLOAT_EQ(number, c.expected) << c.start;
  }
}

TEST_F(KeyboardInputTest, CursorBlinksEvery300MillisecondsOfFrameTime) {
  standin::Loop().frameTimer = 300;
  standin::Loop().script = {"pen-move 0 0", "pen-move 0 0"};
  Tap(kOk);
  Number number = 12;
  LineInputNumber(number, 0, 0);
  ASSERT_GE(standin::Loop().frames.size(), 3u);
  Number glyphWidth = 0;
  Number glyphHeight = 0;
  FontCharSize(glyphWidth, glyphHeight);
  const int w = static_cast<int>(glyphWidth);
  const int h = static_cast<int>(glyphHeight);
  // "12" then the cursor's cell; the screen was black when input began.
  EXPECT_TRUE(CellLit(0, w, 0, w, h)) << "the number's text is shown";
  EXPECT_TRUE(CellLit(0, 2 * w, 0, w, h)) << "after 300 ms the cursor shows";
  EXPECT_FALSE(CellLit(1, 2 * w, 0, w, h)) << "after 600 ms it is hidden";
  EXPECT_TRUE(CellLit(2, 2 * w, 0, w, h)) << "after 900 ms it shows again";
}

TEST_F(KeyboardInputTest, KeysAreDrawnOverTheBottomOfTheScreen) {
  gDisplay.backBuffer[190 * 240 + 120] = 0x1234;  // the picture when input begins
  Tap(kTextArea);
  Tap(kOk);
  ASSERT_TRUE(Typed("").has_value());
  // Frame 1 has the pen down in the text area.
  const struct {
    int x, y;
    uint16_t colour;
    const char* what;
  } cases[] = {
      {120, 190, 0x1234, "the next frame starts from the frozen screen"},
      {0, 200, kKeyBorder, "border of key 1"},
      {1, 201, kKeyFace, "face of key 1"},
      {18, 210, kKeyboardBackground, "gap between 1 and 2"},
      {239, 319, kKeyboardBackground, "bottom right corner"},
      {231, 230, kKeyBorder, "top border of OK in row 1"},
      {203, 232, kKeyFace, "OK's face over the bracket key"},
      {230, 262, kKeyFace, "OK's part in row 2 beside the quote key"},
      {211, 210, kKeyBorder, "backspace left border"},
      {210, 210, kKeyboardBackground, "gap between - and backspace"},
      {96, 146, kPenMarker, "pen marker corner"},
      {104, 154, kPenMarker, "pen marker opposite corner"},
      {105, 150, 0x0000, "beside the pen marker"},
  };
  for (const auto& c : cases) EXPECT_EQ(FramePixel(1, c.x, c.y), c.colour) << c.what;
}

TEST_F(KeyboardInputTest, ShiftRelabelsTheKeysButNotItself) {
  Taps({kShift, kOk});
  ASSERT_TRUE(Typed("").has_value());
  // Frames 0 and 1 are drawn before the shift tap counts, frame 2 after it.
  ASSERT_GE(standin::Loop().frames.size(), 3u);
  const auto sameArea = [](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (FramePixel(0, x, y) != FramePixel(2, x, y)) return false;
    return true;
  };
  for (int column = 0; column < 11; ++column) {
    const int x0 = static_cast<int>(column * 19.2f);
    EXPECT_FALSE(sameArea(x0, 200, x0 + 17, 228)) << "row 0, column " << column;
  }
  EXPECT_FALSE(sameArea(29, 290, 46, 318)) << "z becomes Z";
  // Right of where the pen marker sat on the shift key.
  EXPECT_TRUE(sameArea(10, 290, 26, 318)) << "the shift key keeps its ^";
}

TEST_F(KeyboardInputTest, ScriptsBackgroundComesBackAfterInput) {
  SpriteImage& background = BackgroundSprite;
  background.Release();
  background.width = 2;
  background.height = 1;
  background.pixels.reset(new uint16_t[2]{0x1234, 0x4321});
  background.rowFlags.reset(new uint8_t[1]{0});
  Tap(kOk);
  ASSERT_TRUE(Typed("").has_value());
  ASSERT_TRUE(BackgroundSprite.HasPixels());
  EXPECT_EQ(BackgroundSprite.width, 2);
  EXPECT_EQ(BackgroundSprite.pixels[1], 0x4321);
}

}  // namespace
