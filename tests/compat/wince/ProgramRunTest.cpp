// Whole runs of the test program on the emulated device, one process per
// scenario, read after the process has ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/SanitizerBuild.h"
#include "tests/compat/wince/TestPattern.h"

namespace {

std::string Tmp() { return std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program on the profile file at `path`; `addressSpace` bytes,
// when given, bound the program's memory.
pid_t StartOn(const std::string& path, const char* argument = nullptr, rlim_t addressSpace = 0) {
  pid_t child = fork();
  if (child == 0) {
    std::freopen((Tmp() + "/program-stderr.txt").c_str(), "w", stderr);
    setenv("CORVANE_DEVICE", path.c_str(), 1);
    if (addressSpace) {
      const rlimit limit{addressSpace, addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
    execl(WINCE_TEST_PROGRAM, WINCE_TEST_PROGRAM, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

pid_t Start(const std::string& profile, const char* argument = nullptr) {
  std::string path = Tmp() + "/device.profile";
  std::ofstream(path) << profile;
  return StartOn(path, argument);
}

int ExitStatus(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The status of a program that may never end: -1 once it has run for a
// minute, and it is killed.
int ExitStatusWithinAMinute(pid_t child) {
  for (int i = 0; i < 600; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// Headless: the script dumps frame memory after the first flip and closes
// the window at a virtual time; the program ends with status 0.
TEST(ProgramRun, HeadlessRunDumpsThePatternAndEndsOnClose) {
  std::string dump = Tmp() + "/flip1.bin", journal = Tmp() + "/journal.txt";
  std::remove(dump.c_str());
  pid_t child = Start("clock virtual\njournal " + journal + "\nflip 1 dump " + dump + "\nat 500 close\n");
  ASSERT_EQ(ExitStatus(child), 0);
  std::string bytes = ReadAll(dump);
  ASSERT_EQ(bytes.size(), 240u * 320 * 2);
  for (uint32_t y = 0; y < 320; y += 7)
    for (uint32_t x = 0; x < 240; x += 5) {
      uint16_t pixel = static_cast<uint8_t>(bytes[y * 480 + x * 2]) | static_cast<uint8_t>(bytes[y * 480 + x * 2 + 1]) << 8;
      ASSERT_EQ(pixel, TestPatternPixel(x, y)) << x << "," << y;
    }
  std::string log = ReadAll(journal);
  EXPECT_NE(log.find("GXEndDraw"), std::string::npos);
  EXPECT_NE(log.find("PostQuitMessage(0)"), std::string::npos);
}

// A pattern drawn one row too tall writes past frame memory: the guard zone
// reports it and the process ends with a failing status.
TEST(ProgramRun, GuardViolationFailsTheExit) {
  std::string journal = Tmp() + "/journal-guard.txt";
  pid_t child = Start("clock virtual\njournal " + journal + "\nat 500 close\n", "tall");
  EXPECT_EQ(ExitStatus(child), 3);
  EXPECT_NE(ReadAll(journal).find("guard zone after frame memory"), std::string::npos);
}

// A profile whose frame memory the device cannot give ends the program at
// once with status 2 and the reason, before anything of the program runs.
TEST(ProgramRun, FrameMemoryTheDeviceCannotGiveIsRefused) {
  for (const char* profile : {"frame-bytes 153000\n", "frame 4 1 160\nframe-bytes 1000\n", "frame 16 2 60000000\n"}) {
    std::string journal = Tmp() + "/journal-refused.txt";
    std::remove(journal.c_str());
    // Were the profile taken, the program would end at the close.
    pid_t child = Start(profile + ("clock virtual\nat 500 close\njournal " + journal + "\n"));
    EXPECT_EQ(ExitStatus(child), 2) << profile;
    EXPECT_NE(ReadAll(Tmp() + "/program-stderr.txt").find("span"), std::string::npos) << profile;
    EXPECT_EQ(ReadAll(journal).find("GXOpenDisplay"), std::string::npos) << profile;
  }
}

// Profile lines the device can never honour end the program at once with
// status 2 and the reason, however the number is written and whatever line
// the fault shows in. Taken, each would harm the program as it starts as a
// game: a raw frame written past the frame memory, a frame wait that never
// ends, a save refused for want of room, a field that keeps only part of its
// number.
TEST(ProgramRun, ProfileLinesTheDeviceCannotHonourAreRefused) {
  const std::string file = Tmp() + "/not-a-folder.txt", fifo = Tmp() + "/unread.fifo";
  std::ofstream(file) << "text";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string lines;
    std::string reason;
  } cases[] = {
      {"frame 16 -9223372036854775808 480", "frame pitches of -9223372036854775808 and 480 bytes span more"},
      {"frame 16 2 -0x8000000000000000", "frame pitches of 2 and -0x8000000000000000 bytes span more"},
      {"frame 16 -99999999999999999999 480", "cannot use profile line: frame 16 -99999999999999999999 480"},
      {"frame 16 60000000 480\nscreen 100 100", "a screen 100 pixels wide at 60000000 bytes a pixel spans more"},
      {"screen 120 160\nraw on\nraw-size 240 320",
       "a raw frame of 240 x 320 does not fit the frame memory of 120 x 160 (38400 bytes)"},
      {"raw on\nraw-size 241 320", "a raw frame of 241 x 320 does not fit the frame memory of 240 x 320"},
      {"raw on\nframe 16 -2 480\nraw-size 320 240", "a raw frame of 320 x 240 does not fit"},
      {"raw on\nraw-size 4294967536 320", "raw-size 4294967536 320 (raw-size takes numbers from 0 to 2147483647)"},
      {"clock-step-us 0", "a virtual clock with clock-step-us 0 never moves while the program polls it"},
      {"clock-step-us 9223372036854775807", "(clock-step-us takes numbers from 0 to 1000000)"},
      {"perf-frequency 0x7fffffffffffffff", "(perf-frequency takes numbers from 0 to 1000000000)"},
      {"write-limit 9223372036854775807", "(write-limit takes numbers from 0 to 1125899906842624)"},
      {"vibrate-caps 4294967298 2", "(vibrate-caps takes numbers from -2147483648 to 2147483647)"},
      {"adapters-error 0x100000001", "(adapters-error takes numbers from 1 to 4294967295)"},
      {"local-time 2024 13 1 0 0 0 0", "local-time needs a year 1601-30827, month 1-12"},
      {"device-id-sizes 16 4294967312", "bad device-id size 4294967312"},
      {"shell-window HHTaskBar 0 0 240 4294967322", "bad shell-window rectangle"},
      {"shell-window HHTaskBar 0 -2147483648 240 26", "bad shell-window rectangle (edges from -32768 to 32767)"},
      {"screen 4096 4096\nscale 8\ndisplay window",
       "a screen 4096 pixels wide at scale 8 needs a window 32768 pixels wide, more than the viewer's 16383"},
      {"scale 010", "scale 010 (scale takes numbers from 1 to 8)"},
      {"gapi on\n\xEF\xBB\xBFraw on\x01", "cannot use profile line: \\xef\\xbb\\xbfraw on\\x01"},
      {"at 0 explode now", "unknown action: explode now"},
      {"flip 1 explode now", "unknown action: explode now"},
      {"flip 1 close 5", "close needs nothing more: close 5"},
      {"at 0 pen-down 40000 10", "pen-down needs X Y from -32768 to 32767: pen-down 40000 10"},
      {"at 0 key-up 256", "key-up needs a virtual key 0-255: key-up 256"},
      {"at 0 audio-complete 4294967296", "audio-complete needs a count 0-65536: audio-complete 4294967296"},
      {"at 0 dump", "dump needs a host file: dump"},
      {"at 0 post 0x100000000 0 0", "post needs MSG WPARAM LPARAM of 32 bits: post 0x100000000 0 0"},
      {"at 0 activate 2", "activate needs 1 or 0: activate 2"},
      {"flip 1 dump " + fifo, "the action dump " + fifo + " cannot create " + fifo},
      {"journal " + fifo, "the journal cannot create " + fifo},
      {"module-host /dev/zero", "the module host /dev/zero is not a regular file"},
      {"module-host " + Tmp(), "the module host " + Tmp() + " is not a regular file"},
      {"journal /nonexistent-folder/journal.txt", "the journal cannot create /nonexistent-folder/journal.txt"},
      {"exit-dump " + Tmp(), "the exit dump cannot create " + Tmp()},
      {"root /nonexistent-folder", "the device root /nonexistent-folder is not a folder"},
      {"root " + file, "the device root " + file + " is not a folder"},
  };
  std::filesystem::create_directories(Tmp() + "/Temp");
  for (const auto& c : cases) {
    // A save there before the run: emptying it gives its bytes back.
    std::ofstream(Tmp() + "/Temp/save.txt") << "an older save";
    // Were the profile taken, the program would end at the close with 0.
    pid_t child = Start(c.lines + "\nclock virtual\nat 500 close\nroot " + Tmp() + "\n", "game");
    EXPECT_EQ(ExitStatusWithinAMinute(child), 2) << c.lines;
    EXPECT_NE(ReadAll(Tmp() + "/program-stderr.txt").find(c.reason), std::string::npos)
        << c.lines << "\n" << ReadAll(Tmp() + "/program-stderr.txt");
  }
}

// The profiles nearest those refused are taken, and the game runs on them:
// its pattern in the raw frame, its frame wait over, its save whole.
TEST(ProgramRun, AGameRunsOnProfilesAtTheEdges) {
  const std::string dump = Tmp() + "/edge.bin";
  for (const std::string lines :
       {"raw on", "raw on\nraw-size 0x140 0240", "clock-step-us 1000000\nperf-frequency 1000000000",
        "clock-step-us 1", "write-limit 1125899906842624", "\xEF\xBB\xBF# an editor's byte-order mark\nraw on",
        // The largest screen at the largest scale, headless.
        "screen 4096 4096\nscale 8"}) {
    std::filesystem::create_directories(Tmp() + "/Temp");
    std::ofstream(Tmp() + "/Temp/save.txt") << "an older save";
    std::remove(dump.c_str());
    pid_t child =
        Start(lines + "\nclock virtual\nflip 1 dump " + dump + "\nat 500 close\nroot " + Tmp() + "\n", "game");
    EXPECT_EQ(ExitStatusWithinAMinute(child), 0) << lines << "\n" << ReadAll(Tmp() + "/program-stderr.txt");
    EXPECT_EQ(ReadAll(Tmp() + "/Temp/save.txt"), "saved") << lines;
    if (lines.find("raw on") == std::string::npos) continue;
    const std::string bytes = ReadAll(dump);
    ASSERT_EQ(bytes.size(), 240u * 320 * 2) << lines;
    // Pixel (1, 2), where the pattern lies 240 or 320 pixels wide: a size
    // read otherwise (octal 0240 is 160) leaves the raw frame unused.
    const size_t at = 2 * 480 + 1 * 2;
    EXPECT_EQ(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8, TestPatternPixel(1, 2))
        << lines;
  }
}

// Only a regular file of a page's size is read as a profile: the program
// ends at once with status 2 and the reason, without waiting for a writer
// or reading an endless file.
TEST(ProgramRun, ProfilesThatAreNoFileAreRefused) {
  const std::string fifo = Tmp() + "/profile.fifo", link = Tmp() + "/profile-zero", large = Tmp() + "/large.profile";
  std::remove(fifo.c_str());
  std::remove(link.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
  std::ofstream(large) << "clock virtual\n" << std::string((1 << 20) + 1, '#') << "\n";
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {Tmp(), "not a regular file"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {link, "not a regular file"},
      {large, "larger than 1048576 bytes"},
      {Tmp() + "/no-such.profile", "No such file or directory"},
  };
  // Were an endless file read whole, a bound on the program's memory would
  // end it early; not under the sanitizer, which reserves terabytes.
#ifdef CORVANE_ADDRESS_SANITIZER
  constexpr rlim_t kAddressSpace = 0;
#else
  constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
#endif
  for (const auto& c : cases) {
    pid_t child = StartOn(c.path, nullptr, kAddressSpace);
    EXPECT_EQ(ExitStatusWithinAMinute(child), 2) << c.path;
    EXPECT_NE(ReadAll(Tmp() + "/program-stderr.txt").find("cannot read the device profile " + c.path + ": " + c.reason),
              std::string::npos)
        << c.path << "\n" << ReadAll(Tmp() + "/program-stderr.txt");
  }
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// Reads a binary PPM (P6) as 0xRRGGBB values.
std::vector<uint32_t> ReadPpm(const std::string& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> *width >> *height >> maxValue;
  in.get();
  std::vector<uint32_t> pixels;
  if (magic != "P6" || maxValue != 255) return pixels;
  for (int i = 0; i < *width * *height; ++i) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    pixels.push_back(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
  }
  return pixels;
}

// In a real window at scale 2, a screenshot shows the pattern pixel for
// pixel, and a click becomes a pen tap at the device pixel under it.
TEST(ProgramRun, ViewerShowsFrameMemoryAndTurnsClicksIntoPen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/with-display)";
  std::string journal = Tmp() + "/journal-window.txt", shot = Tmp() + "/shot.ppm", pen = Tmp() + "/Temp/pen.txt";
  std::remove(pen.c_str());
  pid_t child = Start("root " + Tmp() + "\ndisplay window\nscale 2\njournal " + journal + "\n");
  std::string window;
  for (int i = 0; i < 600 && window.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (ReadAll(journal).find("GXEndDraw") != std::string::npos)
      window = Shell("xdotool search --name 'Corvane handheld' 2>/dev/null | head -1");
  }
  ASSERT_FALSE(window.empty());
  window.erase(window.find_last_not_of("\n") + 1);
  // The window shows the frame memory once it has redrawn after mapping.
  const auto shows = [&](const std::vector<uint32_t>& pixels, int width, int height) {
    if (width != 480 || height != 640 || pixels.size() != 480u * 640) return false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixels[y * width + x] != ShownRgb(TestPatternPixel(x / 2, y / 2))) return false;
    return true;
  };
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 600; ++i) {
    Shell("import -window " + window + " -depth 8 " + shot);
    pixels = ReadPpm(shot, &width, &height);
    if (shows(pixels, width, height)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Shell("xdotool mousemove --window " + window + " 21 41 click 1");
  EXPECT_EQ(ExitStatus(child), 0);

  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 640);
  ASSERT_EQ(pixels.size(), 480u * 640);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(pixels[y * width + x], ShownRgb(TestPatternPixel(x / 2, y / 2))) << x << "," << y;
  EXPECT_EQ(ReadAll(pen), "10 20");
}

// A window asked for that cannot open ends the program at once with the
// reason, instead of leaving it running unseen and out of reach.
TEST(ProgramRun, AWindowThatCannotOpenEndsTheRunWithTheReason) {
  struct Case {
    const char* display;
    const char* reason;
  };
  const Case cases[] = {{"", "no X display is named"}, {":4093", "the X display :4093 does not answer"}};
  for (const Case& c : cases) {
    const std::string err = Tmp() + "/no-window.txt";
    std::string path = Tmp() + "/device-window.profile";
    std::ofstream(path) << "display window\n";
    pid_t child = fork();
    if (child == 0) {
      setenv("CORVANE_DEVICE", path.c_str(), 1);
      setenv("DISPLAY", c.display, 1);
      freopen(err.c_str(), "w", stderr);
      execl(WINCE_TEST_PROGRAM, WINCE_TEST_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    EXPECT_EQ(ExitStatusWithinAMinute(child), 1) << c.display;
    EXPECT_NE(ReadAll(err).find(std::string("the device's screen cannot be shown: ") + c.reason), std::string::npos)
        << ReadAll(err);
  }
}

}  // namespace
