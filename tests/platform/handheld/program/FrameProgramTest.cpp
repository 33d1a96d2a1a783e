// The handheld program's start-up, end and present call, each scenario one
// run of a test game on the emulated handheld with a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "runtime/screen2d/FontGlyphs.h"

namespace {

using Lines = std::vector<std::string>;

constexpr uint16_t kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kCloseBlue = 0x001F;

// The display's lines for the default 240 x 320 GAPI screen with 16 bits and
// pitches 2 and 480, then the window's first frame time.
const Lines kStartLines = {"GlobalInit",  "Using GAPI", "Screen W,H,BPP", "24000/100", "32000/100",
                           "1600/100",    "Pitch X,Y",  "200/100",        "48000/100", "next flip @"};
const Lines kPlainEnd = {"__EndProgram", "Errorline", "0/100", "Last line", "0/100", "Code", "0/100"};
const Lines kQuitEnd = {"PostQuitting in WimMSG", "0/100", "100/100"};

// Shell windows where the device starts them, and where every end must leave
// them: task bar and input button shown, the input panel in place but closed.
const char* const kShellProfile =
    "shell-window HHTaskBar 0 294 240 320\n"
    "shell-window MS_SIPBUTTON 200 294 240 320\n"
    "shell-window SipWndClass 0 214 240 294";
const Lines kShellRestored = {"HHTaskBar 1 0 294 240 320", "MS_SIPBUTTON 1 200 294 240 320",
                              "SipWndClass 0 0 214 240 294"};

bool EndsWith(const Lines& lines, const Lines& tail) {
  return lines.size() >= tail.size() && std::equal(tail.begin(), tail.end(), lines.end() - tail.size());
}

long Count(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

bool IsNumberLine(const std::string& line) { return std::regex_match(line, std::regex("-?[0-9]+/100")); }

bool GlyphPixel(int code, int gx, int gy) {
  return (kDefaultFontGlyphs[code - kDefaultFontFirstCode] >> (gx + kDefaultFontGlyphWidth * gy)) & 1;
}

// Built-in glyphs sit one pixel in from their 7 x 8 cell's top left; set
// pixels are white. Counts the set pixels that are not white.
int WrongGlyphPixels(const HandheldRun& run, const std::string& text, int x, int y) {
  int wrong = 0;
  for (size_t i = 0; i < text.size(); ++i)
    for (int gy = 0; gy < kDefaultFontGlyphHeight; ++gy)
      for (int gx = 0; gx < kDefaultFontGlyphWidth; ++gx)
        if (GlyphPixel(text[i], gx, gy) && run.Pixel(x + 7 * static_cast<int>(i) + gx + 1, y + gy + 1) != kWhite)
          ++wrong;
  return wrong;
}

// The close button's picture at (x, y): blue, with white strokes.
void ExpectCloseButtonAt(const HandheldRun& run, int x, int y) {
  struct Point {
    int dx, dy;
    uint16_t colour;
  };
  for (const Point& p : {Point{0, 0, kCloseBlue}, Point{13, 13, kCloseBlue}, Point{0, 13, kCloseBlue},
                         Point{10, 3, kWhite}, Point{3, 10, kWhite}, Point{4, 3, kWhite}, Point{5, 3, kWhite},
                         Point{11, 10, kWhite}, Point{11, 9, kWhite}, Point{-1, 0, kBlack}})
    EXPECT_EQ(run.Pixel(x + p.dx, y + p.dy), p.colour) << p.dx << ", " << p.dy;
}

struct Scenario {
  HandheldRun run;
  ProgramResult result;
  Lines log;

  Scenario(const std::string& mode, const std::string& profile, const std::string& program = FRAME_GAME,
           const std::vector<std::pair<std::string, std::string>>& env = {}) {
    run.Program().SetEnv("CORVANE_FRAME_MODE", mode);
    for (const auto& [name, value] : env) run.Program().SetEnv(name, value);
    result = run.Run(program, profile);
    log = run.LogLines();
  }
  bool EndedWithZero() const { return result.exited && result.status == 0; }
};

TEST(HandheldProgram, StartUpThenTheEndCommandLogsInOrderAndShowsLoading) {
  Scenario s("end", kShellProfile);
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  ASSERT_EQ(s.log.size(), kStartLines.size() + 1 + kPlainEnd.size());
  EXPECT_EQ(Lines(s.log.begin(), s.log.begin() + kStartLines.size()), kStartLines);
  EXPECT_TRUE(IsNumberLine(s.log[kStartLines.size()])) << s.log[kStartLines.size()];
  EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
  EXPECT_TRUE(s.run.LogLinesEndInCrLf());
  EXPECT_EQ(s.run.ShellLines(), kShellRestored);

  // The one frame shown: "Loading..." centred in the built-in font on a
  // black screen, and the close button in the top-right corner.
  ASSERT_TRUE(s.run.LoadFrame());
  EXPECT_EQ(WrongGlyphPixels(s.run, "Loading...", (240 - 70) / 2, (320 - 8) / 2), 0);
  ExpectCloseButtonAt(s.run, 225, 1);
  for (int x = 0; x < 240; ++x) EXPECT_EQ(s.run.Pixel(x, 100), kBlack) << x;
}

// The log is a file of the device, in its temporary folder, which start-up
// makes in a fresh device root before the first line: the desktop
// program's log in the host's temporary directory is left alone, and the
// device's write limit cuts the log like any other file (after the first
// line here).
TEST(HandheldProgram, TheErrorLogIsAFileOfTheDevicesOwnTemporaryFolder) {
  HandheldRun run;
  ASSERT_FALSE(std::filesystem::exists(run.Root() + "/Temp"));
  const std::string desktopLog = run.Program().TempDir() + "/ErrorLog.txt";
  std::ofstream(desktopLog) << "desktop\r\n";
  run.Program().SetEnv("CORVANE_FRAME_MODE", "end");
  const ProgramResult result = run.Run(FRAME_GAME, "write-limit " + std::to_string(strlen("GlobalInit\r\n")));
  ASSERT_TRUE(result.exited && result.status == 0) << result.err;
  EXPECT_EQ(run.ErrorLog(), "GlobalInit\r\n");
  EXPECT_EQ(ReadFileBytes(desktopLog), "desktop\r\n");
}

// The close button is drawn where the pen finds it, whatever the script's
// viewport, and the viewport is still in force after the present call.
TEST(HandheldProgram, CloseButtonIgnoresTheViewportAndKeepsIt) {
  Scenario s("viewport", kShellProfile);
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  ASSERT_TRUE(s.run.LoadFrame());
  ExpectCloseButtonAt(s.run, 225, 1);
  ExpectCloseButtonAt(s.run, 20, 50);
}

TEST(HandheldProgram, ArrayErrorOnLineSevenEndsTheLogWithLineAndCode) {
  Scenario s("array-error", kShellProfile);
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  EXPECT_TRUE(EndsWith(s.log, {"700/100", "__EndProgram", "Errorline", "700/100", "Last line", "700/100",
                               "Code", "900/100"}));
  EXPECT_EQ(s.run.ShellLines(), kShellRestored);
}

// Memory running out in the elements of a string array ends the program
// through its end, which logs and lets the shell back without allocating.
TEST(HandheldProgram, StringArrayPastTheMemoryEndsWithCodeSeven) {
  Scenario s("out-of-memory", kShellProfile);
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  EXPECT_TRUE(EndsWith(s.log, {"300/100", "__EndProgram", "Errorline", "300/100", "Last line", "300/100",
                               "Code", "700/100"}));
  EXPECT_EQ(s.run.ShellLines(), kShellRestored);
}

// Every way out of a running game. Flip 1 is the start-up's "Loading..."
// frame, so an input after flip 3 arrives during the game's second frame and
// is seen by its third present call.
TEST(HandheldProgram, EachWayOutEndsWithItsLogLinesAndTheShellBack) {
  struct Way {
    const char* name;
    const char* actions;
    long framesShown;
    Lines tail;
  };
  const Way ways[] = {
      {"Back key", "flip 3 key-down 27", 2, kPlainEnd},
      {"tap on the close button", "flip 3 pen-down 232 7", 2, kPlainEnd},
      {"tap on the exit corner's last pixel", "flip 3 pen-down 227 14", 2, kPlainEnd},
      {"tap left of the corner, then Back", "flip 3 pen-down 226 14\nflip 6 key-down 27", 5, kPlainEnd},
      {"tap below the corner, then Back", "flip 3 pen-down 227 15\nflip 6 key-down 27", 5, kPlainEnd},
      {"window closed", "flip 3 close", 1, kQuitEnd},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Scenario s("present", std::string(kShellProfile) + "\n" + way.actions);
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_TRUE(EndsWith(s.log, way.tail));
    EXPECT_EQ(Count(s.log, "frame"), way.framesShown);
    EXPECT_EQ(Count(s.log, "__EndProgram"), way.tail == kPlainEnd ? 1 : 0);
    EXPECT_EQ(s.run.ShellLines(), kShellRestored);
  }
}

TEST(HandheldProgram, OnASmartphoneOnlyTheBackKeyEnds) {
  // The corner tap does nothing and no button is drawn; Back still ends.
  Scenario s("present", "platform Smartphone\nflip 3 pen-down 232 7\nflip 6 key-down 27");
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  EXPECT_EQ(Count(s.log, "frame"), 5);
  EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
  ASSERT_TRUE(s.run.LoadFrame());
  EXPECT_EQ(s.run.Pixel(225, 1), kBlack);
}

TEST(HandheldProgram, BackHeldDuringStartUpEndsBeforeSoundAndNetworkExist) {
  Scenario s("present", std::string(kShellProfile) + "\nat 0 key-down 27");
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
  EXPECT_EQ(Count(s.log, "frame"), 0);
  bool waveOpened = false;
  for (const std::string& line : s.run.JournalLines()) waveOpened |= line.find(" waveOutOpen(") != std::string::npos;
  EXPECT_FALSE(waveOpened);
}

// The profile is read before the program's static objects bind coredll.dll:
// without the library or its UnregisterFunc1 no key is taken from the shell.
TEST(HandheldProgram, KeysAreTakenOnlyWithCoreLibraryAndItsExport) {
  const struct {
    const char* profile;
    bool keysTaken;
  } cases[] = {{"", true}, {"library-missing coredll.dll", false}, {"export-missing UnregisterFunc1", false}};
  for (const auto& c : cases) {
    Scenario s("end", c.profile);
    ASSERT_TRUE(s.EndedWithZero()) << c.profile << s.result.err;
    long hotKeys = 0;
    for (const std::string& line : s.run.JournalLines()) hotKeys += line.find(" RegisterHotKey(") != std::string::npos;
    EXPECT_EQ(hotKeys > 0, c.keysTaken) << c.profile;
  }
}

TEST(HandheldProgram, WithExitNotAllowedBackAndCornerDoNothingAndTheButtonGoes) {
  Scenario s("present", "flip 3 key-down 27\nflip 4 pen-down 232 7\nflip 8 close", FRAME_GAME,
             {{"CORVANE_EXIT_ALLOWED", "0"}});
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  EXPECT_TRUE(EndsWith(s.log, kQuitEnd));
  ASSERT_TRUE(s.run.LoadFrame());
  EXPECT_EQ(s.run.Pixel(225, 1), kBlack);
}

TEST(HandheldProgram, FramesArePacedByTheLimitOnTheVirtualClock) {
  // 20 frames a second: one frame every 50 ms of device time, once the frame
  // already scheduled at the start rate of 60 has passed.
  Scenario s("paced", "", FRAME_GAME, {{"CORVANE_FRAME_LIMIT", "20"}});
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  Lines times;
  const auto end = std::find(s.log.begin(), s.log.end(), "__EndProgram");
  for (auto line = end - 6; line != end; ++line) times.push_back(*line);
  for (size_t i = 2; i < times.size(); ++i) {
    const long step = (std::stol(times[i]) - std::stol(times[i - 1])) / 100;
    EXPECT_GE(step, 49) << times[i - 1] << " -> " << times[i];
    EXPECT_LE(step, 51) << times[i - 1] << " -> " << times[i];
  }
}

// At the smallest clock step the frame wait polls a million times a device
// second: on frames of 8 and 4 bits, through GAPI or the raw frame buffer
// (where each empty poll is a flip), the run still comes to its close.
TEST(HandheldProgram, TheSmallestClockStepEndsAtTheCloseAtEveryDepth) {
  for (const char* frame : {"frame 8 1 240", "frame 8 1 240\nraw on", "frame 4 0 160\nraw on"}) {
    SCOPED_TRACE(frame);
    Scenario s("present", std::string(frame) + "\nclock-step-us 1\nat 500 close");
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_TRUE(EndsWith(s.log, kQuitEnd));
    EXPECT_GT(Count(s.log, "frame"), 0);
  }
}

TEST(HandheldProgram, GapiIsUsedWhenThereIsNoRawFrameBufferAndNotWhenThereIs) {
  struct Device {
    const char* profile;
    bool gapi;
  };
  for (const Device& device : {Device{"raw off", true}, Device{"raw on", false}}) {
    SCOPED_TRACE(device.profile);
    Scenario s("end", device.profile);
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_EQ(Count(s.log, "Using GAPI"), device.gapi ? 1 : 0);
    long drawn = 0;
    for (const std::string& line : s.run.JournalLines()) drawn += line.find(" GXBeginDraw(") != std::string::npos;
    EXPECT_EQ(drawn > 0, device.gapi);
    ASSERT_TRUE(s.run.LoadFrame());
    EXPECT_EQ(WrongGlyphPixels(s.run, "Loading...", 85, 156), 0);
  }
}

// After a 3D command every present call flushes the software GL and clears
// only its depth buffer; before one, and without a display (hence without a
// GL context), it makes no GL call. Without a display every draw and flip
// does nothing and the program still ends in order.
TEST(HandheldProgram, GlFrameIsClosedOnlyAfter3DAndOnlyWithADisplay) {
  struct Run {
    const char* mode;
    const char* profile;
    Lines glCalls;
  };
  const Run runs[] = {
      {"end", "gapi on", {}},
      {"draw", "gapi on", {"glFlush", "glClear 0x100"}},
      {"draw", "gapi failing", {}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.mode) + ", " + r.profile);
    HandheldRun probe;
    const std::string journal = probe.Program().TempDir() + "/softgl.txt";
    Scenario s(r.mode, std::string(kShellProfile) + "\n" + r.profile, FRAME_GAME,
               {{"CORVANE_SOFTGL_JOURNAL", journal}});
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_EQ(SplitLines(ReadFileBytes(journal)), r.glCalls);
    EXPECT_EQ(Count(s.log, "Cannot open Display!?"), std::string(r.profile) == "gapi failing" ? 1 : 0);
    EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
    EXPECT_EQ(s.run.ShellLines(), kShellRestored);
  }
}

// A program that never sets an alpha mode draws through the GL in full
// colour: white vertices show white untextured and the texture's colours
// textured, on polygons and meshes alike; 3D text shows its font's glyphs.
TEST(HandheldProgram, GlDrawingShowsFullColoursWithoutAnAlphaMode) {
  Scenario s("colours", kShellProfile);
  ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
  ASSERT_TRUE(s.run.LoadFrame());
  struct Spot {
    const char* what;
    int x, y;
    uint16_t colour;
  };
  const Spot spots[] = {{"untextured polygon", 40, 40, kWhite}, {"textured polygon", 100, 40, kRed},
                        {"white mesh with the red texture", 120, 160, kRed}, {"between the polygons", 70, 40, kBlack},
                        {"the grabbed corner, cleared", 5, 5, kBlack}};
  for (const Spot& spot : spots) EXPECT_EQ(s.run.Pixel(spot.x, spot.y), spot.colour) << spot.what;
  // The glyphs of the two lines of 3D text, white in the start-up font.
  struct Band {
    const char* what;
    int top, bottom;
  };
  for (const Band& band : {Band{"projected 3D text", 210, 235}, Band{"3D text as a strip", 255, 310}}) {
    int white = 0;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = 0; x < 240; ++x) white += s.run.Pixel(x, y) == kWhite;
    EXPECT_GT(white, 20) << band.what;
  }
}

// The back buffer the "placement" game wrote at its end.
struct BackBuffer {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;

  explicit BackBuffer(const std::string& bytes) {
    if (bytes.size() < 2 * sizeof(int32_t)) return;
    memcpy(&width, bytes.data(), sizeof width);
    memcpy(&height, bytes.data() + sizeof width, sizeof height);
    pixels.resize((bytes.size() - 2 * sizeof(int32_t)) / 2);
    memcpy(pixels.data(), bytes.data() + 2 * sizeof(int32_t), pixels.size() * 2);
  }
  uint16_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
  // Whether a white pixel lies within two pixels of (x, y) along the row,
  // or along the column: a one-pixel line may fall either side of an edge.
  bool WhiteNearInRow(int x, int y) const {
    for (int dx = -2; dx <= 2; ++dx)
      if (At(std::clamp(x + dx, 0, width - 1), y) == kWhite) return true;
    return false;
  }
  bool WhiteNearInColumn(int x, int y) const {
    for (int dy = -2; dy <= 2; ++dy)
      if (At(x, std::clamp(y + dy, 0, height - 1)) == kWhite) return true;
    return false;
  }
};

// The screen the program gets, portrait or landscape, whichever way round
// the device's panel lies, is the one 3D and 2D polygons are placed on: a
// cross through the world origin is centred on it with its arms reaching
// every edge, the projection answers the centre, and a polygon covers the
// pixels its corners name.
TEST(HandheldProgram, ThreeDAndPolygonsArePlacedOnTheScreenTheProgramGot) {
  struct Device {
    const char* program;
    const char* profile;
    int width, height;
  };
  const Device devices[] = {
      {FRAME_GAME, "", 240, 320},
      {FRAME_GAME, "screen 320 240", 320, 240},
      {LANDSCAPE_GAME, "", 320, 240},
      {LANDSCAPE_GAME, "screen 320 240", 240, 320},
  };
  for (const Device& device : devices) {
    SCOPED_TRACE(std::string(std::string(device.program) == FRAME_GAME ? "portrait" : "landscape") + " program, profile '" +
                 device.profile + "'");
    Scenario s("placement", device.profile, device.program);
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    const auto end = std::find(s.log.begin(), s.log.end(), "__EndProgram");
    ASSERT_GE(end - s.log.begin(), 3);
    const int w = device.width, h = device.height;
    EXPECT_EQ(Lines(end - 3, end), Lines({"100/100", std::to_string(w / 2 * 100) + "/100",
                                          std::to_string(h / 2 * 100) + "/100"}));

    const BackBuffer back(ReadFileBytes(s.run.Program().TempDir() + "/backbuffer.bin"));
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    ASSERT_EQ(back.pixels.size(), static_cast<size_t>(w) * h);
    for (const int y : {1, h / 4, 3 * h / 4, h - 2}) EXPECT_TRUE(back.WhiteNearInRow(w / 2, y)) << "column at row " << y;
    for (const int x : {1, w / 4, 3 * w / 4, w - 2})
      EXPECT_TRUE(back.WhiteNearInColumn(x, h / 2)) << "row at column " << x;

    struct Spot {
      int x, y;
      uint16_t colour;
    };
    for (const Spot& spot : {Spot{55, 195, kWhite}, Spot{52, 160, kWhite}, Spot{75, 190, kWhite},
                             Spot{55, 145, kBlack}, Spot{55, 205, kBlack}, Spot{95, 155, kBlack},
                             Spot{55, 100, kBlack}})
      EXPECT_EQ(back.At(spot.x, spot.y), spot.colour) << "polygon at " << spot.x << ", " << spot.y;
  }
}

// Landscape 320 x 240: the exit corner is the logical bottom right, which is
// the device's top right. The window reports the pen in device coordinates:
// logical (x, y) is device (y, 320 - x).
TEST(HandheldProgram, LandscapeRequestMovesTheExitCornerToTheLogicalBottomRight) {
  {
    Scenario s("present", "flip 3 pen-down 227 13", LANDSCAPE_GAME);  // logical (307, 227)
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_EQ(Count(s.log, "frame"), 2);
    EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
  }
  {
    // Logical (307, 14): not the corner for the present call...
    Scenario s("present", "flip 3 pen-down 14 13\nflip 6 key-down 27", LANDSCAPE_GAME);
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_EQ(Count(s.log, "frame"), 5);
  }
  {
    // ...but the wait for input tests the portrait corner in every orientation.
    Scenario s("idle", "flip 1 pen-down 14 13", LANDSCAPE_GAME);
    ASSERT_TRUE(s.EndedWithZero()) << s.result.err;
    EXPECT_EQ(Count(s.log, "idle returned"), 0);
    EXPECT_TRUE(EndsWith(s.log, kPlainEnd));
  }
}

}  // namespace
