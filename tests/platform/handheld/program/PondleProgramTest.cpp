// A whole game of Pondle on the emulated handheld, headless, on the virtual
// clock at the game's 10 frames a second: title, a jump by pen tap and one by
// key, the water rising, game over, the title again and the Back key. Frames
// are read from frame-memory dumps and checked against the game's rules and
// the glyphs of the font file the program loads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "PondleFrames.h"
#include "PondleMedia.h"

namespace {

constexpr uint16_t kBlack = 0;
constexpr int kWidth = 240, kHeight = 320;
// The game's rules: rows 40 pixels apart (an eighth of the screen), water
// rising one row every 12 s, captions centred at half height.
constexpr int kRowSpacing = kHeight / 8;
constexpr double kFramesPerWaterRow = 120;

// The font file as the program reads it: 128 glyphs in 16 x 8 cells, black
// transparent, colours cut to RGB565.
struct FontFile {
  int width = 0, height = 0;
  std::string bytes;
  int dataOffset = 0;

  bool Load(const std::string& path) {
    bytes = ReadFileBytes(path);
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    memcpy(&dataOffset, &bytes[10], 4);
    memcpy(&width, &bytes[18], 4);
    memcpy(&height, &bytes[22], 4);
    return true;
  }
  int CellWidth() const { return width / 16; }
  int CellHeight() const { return height / 8; }
  // RGB565 of pixel (u, v) of glyph `code`; false where it is transparent.
  bool Glyph(int code, int u, int v, uint16_t& colour) const {
    const int x = (code % 16) * CellWidth() + u, y = (code / 16) * CellHeight() + v;
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto* p = reinterpret_cast<const uint8_t*>(&bytes[dataOffset + (height - 1 - y) * stride + x * 3]);
    colour = static_cast<uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3);
    return colour != kBlack;
  }
};

class PondleOnHandheld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new HandheldRun;
    const std::string folder = InstallPondleMedia(*run_);
    ASSERT_TRUE(font_.Load(folder + "/smalfont.bmp"));
    result_ = run_->Run(PONDLE_CE, Timeline(), 120, folder);
  }
  static void TearDownTestSuite() { delete run_; }

  // Flip 1 is the start-up's "Loading..." frame; the title follows. A pen
  // tap leaves the title and jumps at once, a key press later jumps again;
  // then nothing until the water has drowned the frog; a key press leaves
  // the game-over screen, and the Back key ends the game on the title.
  static std::string Timeline() {
    std::ostringstream lines;
    auto dump = [&](int flip) { lines << "flip " << flip << " dump " << Dump(flip) << "\n"; };
    for (int flip = 1; flip <= 80; ++flip) dump(flip);
    for (int flip = 90; flip <= 500; flip += 10) dump(flip);
    dump(530);
    // The game-over screen waits without frames for the key's release, so
    // that comes by the clock: flip 501 is near 50 s of device time.
    lines << "flip 6 pen-down 120 200\nflip 8 pen-up 120 200\n"
          << "flip 40 key-down 13\nflip 42 key-up 13\n"
          << "flip 501 key-down 13\nat 53000 key-up 13\n"
          << "flip 540 key-down 27\n";
    return lines.str();
  }
  static std::string Dump(int flip) { return run_->Program().TempDir() + "/f" + std::to_string(flip) + ".bin"; }

  static bool Frame(int flip) { return run_->LoadFrame("f" + std::to_string(flip) + ".bin"); }

  // Glyph pixels of `text` at (x, y) that differ from the font; -1 when
  // the text does not fit.
  static int TextMismatches(const std::string& text, int x, int y) {
    const int w = font_.CellWidth(), h = font_.CellHeight();
    if (x < 0 || y < 0 || x + w * static_cast<int>(text.size()) > kWidth || y + h > kHeight) return -1;
    int wrong = 0;
    for (size_t i = 0; i < text.size(); ++i)
      for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
          uint16_t colour = 0;
          if (font_.Glyph(static_cast<unsigned char>(text[i]), u, v, colour) &&
              run_->Pixel(x + w * static_cast<int>(i) + u, y + v) != colour)
            ++wrong;
        }
    return wrong;
  }
  static bool ShowsCaption(const std::string& caption) {
    return TextMismatches(caption, (kWidth - static_cast<int>(caption.size()) * font_.CellWidth()) / 2,
                          kHeight / 2) == 0;
  }
  static bool ShowsScore(int position, int best) {
    return TextMismatches("Position: " + std::to_string(position) + " Best: " + std::to_string(best), 0, 0) == 0;
  }
  // The first flip from `from` on (dumped flips only) whose frame passes.
  template <typename Test>
  static int FirstFlip(int from, int to, Test test) {
    for (int flip = from; flip <= to; ++flip)
      if (Frame(flip) && test()) return flip;
    return -1;
  }
  static HandheldRun* run_;
  static ProgramResult result_;
  static FontFile font_;
};

HandheldRun* PondleOnHandheld::run_ = nullptr;
ProgramResult PondleOnHandheld::result_;
FontFile PondleOnHandheld::font_;

TEST_F(PondleOnHandheld, AWholeGameFromLoadingToTheBackKey) {
  ASSERT_TRUE(result_.exited && result_.status == 0) << result_.err;

  // "Loading..." in the font file's glyphs, centred.
  ASSERT_TRUE(Frame(1));
  EXPECT_EQ(TextMismatches("Loading...", (kWidth - 10 * font_.CellWidth()) / 2, (kHeight - font_.CellHeight()) / 2), 0);

  // The title (its score line lies under the water veil).
  ASSERT_TRUE(Frame(5));
  EXPECT_TRUE(ShowsCaption("Pondle!"));

  // The pen tap, seen during flip 6, leaves the title and starts the jump on
  // the first frame of play (flip 7). The frog rises by the frame timer /
  // 500 a frame, and the frame timer spans two frames (200 ms), so it
  // reaches row 1 on the third frame: flip 9, no title caption any more.
  EXPECT_EQ(FirstFlip(7, 20, [] { return ShowsScore(1, 1); }), 9);
  EXPECT_FALSE(ShowsCaption("Pondle!"));

  // The key: from wherever the frog stands now, one row up.
  int before = -1;
  ASSERT_TRUE(Frame(39));
  for (int row = 0; row <= 1; ++row)
    if (ShowsScore(row, 1)) before = row;
  ASSERT_NE(before, -1) << "no score line before the key press";
  const int best = std::max(before + 1, 1);
  EXPECT_NE(FirstFlip(44, 50, [&] { return ShowsScore(before + 1, best); }), -1);

  // The water: a hundred frames raise it by 100 / 120 of a row spacing, with
  // the frog (and so the camera) standing still.
  ASSERT_TRUE(Frame(120));
  const int early = WaterTop(*run_);
  EXPECT_TRUE(ShowsScore(before + 1, best));
  ASSERT_TRUE(Frame(220));
  const int late = WaterTop(*run_);
  EXPECT_TRUE(ShowsScore(before + 1, best));
  EXPECT_NEAR(early - late, kRowSpacing * 100 / kFramesPerWaterRow, 3);

  // Game over once the water is half a row above the frog; it waits for a
  // key press, after which the title shows again.
  const int over = FirstFlip(230, 500, [] { return ShowsCaption("Blub!"); });
  EXPECT_NE(over, -1);
  ASSERT_TRUE(Frame(530));
  EXPECT_TRUE(ShowsCaption("Pondle!"));

  // The Back key on the title: the orderly end.
  const std::vector<std::string> log = run_->LogLines();
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 7, log.end()),
            (std::vector<std::string>{"__EndProgram", "Errorline", "0/100", "Last line", "0/100", "Code", "0/100"}));
}

}  // namespace
