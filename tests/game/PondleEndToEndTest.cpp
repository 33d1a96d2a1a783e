// The real program on its own X display with the made media, played as a
// player would: the title under water, a jump on Enter that reaches row 1 and
// (timed from the platform rules) misses its platform and falls back, the
// water rising until the game-over screen, the title again, and Escape.
// Screenshots are checked against where the scene rules put the frog, the
// platforms and the texts; the score line tells the frog's row. The game runs
// on real time and a busy machine may slow its frames: the test waits for
// each screen it expects, with deadlines far beyond any such delay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "SceneGeometry.h"
#include "ScreenText.h"
#include "XWindowDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kProgram = PONDLE_PROGRAM;
const std::string kMediaDir = kProgram.substr(0, kProgram.rfind('/'));

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
void SleepUntil(Clock::time_point when) { std::this_thread::sleep_until(when); }
// How long a screen the game must come to may take.
constexpr auto kPatience = std::chrono::seconds(60);

// The program in its own temporary directory, started from "/" so that it
// must find its media through its own folder.
class RunningProgram {
 public:
  RunningProgram() {
    char pattern[] = "/tmp/pondle-e2e-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    dir_ = made;
    pid_ = fork();
    if (pid_ == 0) {
      if (freopen((dir_ + "/out.txt").c_str(), "w", stdout) == nullptr ||
          freopen((dir_ + "/err.txt").c_str(), "w", stderr) == nullptr || chdir("/") != 0)
        _exit(126);
      setenv("TMPDIR", dir_.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("_", kProgram.c_str(), 1);
      execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  bool Alive() { return Wait(0); }
  // Waits up to `ms` for the program to end; true while it still runs.
  bool Wait(int ms) {
    const auto until = Clock::now() + milliseconds(ms);
    do {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
      if (exited_) return false;
      std::this_thread::sleep_for(milliseconds(20));
    } while (Clock::now() < until);
    return true;
  }
  bool Exited() const { return exited_; }
  int WaitStatus() const { return status_; }
  std::string ErrorLog() const {
    std::ifstream in(dir_ + "/ErrorLog.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

// Saved beside the test for a look when something fails.
void Save(const Shot& shot, const std::string& name) {
  std::ofstream out(name, std::ios::binary);
  out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
  for (const Rgb& p : shot.pixels) out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
}

// A blank or cleared window has next to no different colours.
int ColourCount(const Shot& shot) {
  std::vector<bool> seen(1 << 15);
  int count = 0;
  for (const Rgb& p : shot.pixels) {
    const int key = (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3);
    if (!seen[key]) seen[key] = true, ++count;
  }
  return count;
}

// The screen rectangle of a world box seen from the camera.
struct Region {
  int left, top, right, bottom;
};
Region Box(double x0, double x1, double y0, double y1, double z, double camera) {
  const scene::ScreenPoint a = scene::Project(x0, y1, z, camera), b = scene::Project(x1, y0, z, camera);
  return {static_cast<int>(a.x + 0.5), static_cast<int>(a.y + 0.5), static_cast<int>(b.x + 0.5),
          static_cast<int>(b.y + 0.5)};
}

// Share of a region's pixels that pass a test, and its mean colour.
struct RegionStats {
  double share;
  Rgb mean;
};
template <class Test>
RegionStats Stats(const Shot& shot, Region r, Test test) {
  long n = 0, hits = 0, red = 0, green = 0, blue = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      if (!shot.Inside(x, y)) continue;
      const Rgb& p = shot.At(x, y);
      ++n, hits += test(p), red += p.r, green += p.g, blue += p.b;
    }
  }
  if (n == 0) return {0, {0, 0, 0}};
  return {static_cast<double>(hits) / n, {int(red / n), int(green / n), int(blue / n)}};
}

bool FrogGreen(const Rgb& p) { return p.g > p.r + 20 && p.g > p.b + 20; }
bool Wood(const Rgb& p) { return p.r > p.g + 10 && p.g > p.b + 8; }
bool GreenerThanWater(const Rgb& p) { return p.g > p.r + 30; }

// The frog's head and shoulders, sitting on `row` at playfield position x
// (its feet at the row's top, quarter size, head centred 0.4 above them).
Region FrogHead(double x, double row, double camera) {
  const double worldX = x * scene::kScale - scene::kScale * 0.5, top = row * scene::kSpacing;
  return Box(worldX - 0.15, worldX + 0.15, top + 0.3, top + 0.5, 0.16, camera);
}
// The front face of a platform centred at world x on `row`: 0.22 deep below
// the row's top, 0.75 in front of the middle (1.5 deep).
Region PlatformFront(double worldX, double halfWidth, double row, double camera) {
  const double top = row * scene::kSpacing;
  return Box(worldX - halfWidth, worldX + halfWidth, top - 0.17, top - 0.05, 0.75, camera);
}

TEST(PondleEndToEnd, TitlePlayDrownTitleAndEscape) {
  XWindowDriver x;
  ASSERT_TRUE(x.Connected()) << "no X display";
  ScreenText text;
  ASSERT_TRUE(text.LoadFont(kMediaDir + "/smalfont.bmp"));
  const int cell = text.CellWidth();
  auto caption = [&](const char* t) { return (640 - static_cast<int>(strlen(t)) * cell) / 2; };

  RunningProgram game;
  Window window = 0;
  for (const auto deadline = Clock::now() + kPatience; window == 0 && Clock::now() < deadline;) {
    ASSERT_TRUE(game.Alive()) << "the program ended before its window appeared";
    window = x.FindWindow("Pondle");
    if (window == 0) std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_NE(window, 0u) << "no window named Pondle";
  // The game's clock starts right after the window opened and its loading
  // screen showed; the test's idea of it may be a few frames off, and only
  // aims the jump below.
  const Clock::time_point clockStart = Clock::now() + milliseconds(100);

  // Captures until a shot shows what `faults` looks for (it names what is
  // missing, nothing when all is there), or the program ends, or patience
  // runs out; the last shot either way.
  auto captureUntil = [&](const std::function<std::string(const Shot&)>& faults,
                          Clock::duration patience = kPatience) {
    const auto deadline = Clock::now() + patience;
    Shot shot = x.Capture(window);
    while (!faults(shot).empty() && Clock::now() < deadline && game.Alive()) {
      std::this_thread::sleep_for(milliseconds(50));
      shot = x.Capture(window);
    }
    return shot;
  };

  // Title: everything under the water and the veil, the frog in the middle
  // of row 0, the camera settled two rows above it.
  auto titleFaults = [&](const Shot& shot) {
    std::string faults;
    if (shot.width != 640 || shot.height != 480) return std::string("a window not of 640 x 480; ");
    if (ColourCount(shot) <= 100) faults += "the title screen is blank; ";
    if (!text.Shows(shot, "Pondle!", caption("Pondle!"), 240)) faults += "no title text; ";
    // Under the water and the veil the frog is only a greener shade and the
    // platforms a redder one.
    const double camera = scene::SettledCamera(0);
    const double frog = Stats(shot, FrogHead(0.5, 0, camera), GreenerThanWater).share;
    const double beside = Stats(shot, FrogHead(0.25, 0, camera), GreenerThanWater).share;
    if (frog <= beside + 0.4) faults += "no frog in the middle of row 0 under the water; ";
    const struct {
      const char* what;
      Region platform, nothing;  // the platform, and a place at its height or below with nothing
    } platforms[] = {
        {"row 0 left", PlatformFront(-1.5, 0.4, 0, camera), PlatformFront(-1.5, 0.4, -0.6, camera)},
        {"row 0 right", PlatformFront(1.5, 0.4, 0, camera), PlatformFront(1.5, 0.4, -0.6, camera)},
        {"row 2", PlatformFront(0, 0.15, 2, camera), PlatformFront(-1.5, 0.15, 2, camera)},
    };
    for (const auto& p : platforms) {
      const int red = Stats(shot, p.platform, Wood).mean.r, waterRed = Stats(shot, p.nothing, Wood).mean.r;
      if (red <= waterRed + 6) faults += std::string("no ") + p.what + " platform under the water; ";
    }
    return faults;
  };
  const Shot title = captureUntil(titleFaults);
  Save(title, "title.ppm");
  ASSERT_EQ(titleFaults(title), "");

  // Enter ends the title and, still held in the first frame of play, makes
  // the frog jump. It reaches row 1 about five frames (0.45 s) later; press
  // so that it arrives while row 1's platform is far enough to one side.
  double missFrom = 0, missTo = 0;
  bool landsFirst = false;  // a whole gap, not the end of one already open
  for (double ms = MsSince(clockStart) + 1000; ms < 40000 && missTo == 0; ms += 10) {
    const bool miss = scene::MissesRow1(3 * ms);
    landsFirst = landsFirst || !miss;
    if (miss && landsFirst && missFrom == 0) missFrom = ms;
    if (!miss && missFrom != 0) missTo = ms;
  }
  ASSERT_GT(missTo - missFrom, 800) << "row 1 never leaves a gap long enough to aim at";
  const Clock::time_point press = clockStart + milliseconds(static_cast<int>((missFrom + missTo) / 2 - 450));
  SleepUntil(press);
  // Held until a frame of play shows: the first one sees it still held and
  // starts the jump. Let go at once then, before the jump ends, or the frog
  // would jump again.
  auto showsTitle = [&](const Shot& shot) { return text.Shows(shot, "Pondle!", caption("Pondle!"), 240); };
  x.SendKey(window, "Return", true);
  captureUntil([&](const Shot& shot) { return std::string(showsTitle(shot) ? "the title" : ""); });
  x.SendKey(window, "Return", false);

  // Play: the frog is back on row 0 (or, were the test's timing off, on row
  // 1); the best row shows that it got up there. On a busy machine the key
  // may still be held when the jump ends, and the frog jumps once more: then
  // it is on row 2, or back on row 1 with row 2 as its best. Until it has
  // settled the score line and the frog may be between two rows.
  int row = -1;
  auto playFaults = [&](const Shot& shot) {
    if (ColourCount(shot) <= 100) return std::string("the play screen is blank; ");
    // Row numbers of the 3D scene may show through the blanks of " Best: ".
    int best = 0;
    for (int b = 1; b <= 2 && best == 0; ++b)
      if (text.Shows(shot, std::to_string(b), 18 * cell, 0)) best = b;
    row = -1;
    for (int r = 0; r <= best && row < 0 && best > 0; ++r)
      if (text.Shows(shot, "Position: " + std::to_string(r), 0, 0)) row = r;
    if (row < 0) return std::string("the score line shows no row the jump could reach; ");
    const double camera = scene::SettledCamera(row);
    std::string faults;
    if (row == 0) {
      // It rose and fell straight down the middle.
      if (Stats(shot, FrogHead(0.5, 0, camera), FrogGreen).share <= 0.3) faults += "no frog in the middle of row 0; ";
    } else {
      bool seen = false;  // riding along with its row, anywhere on it
      for (double at = 0.05; at < 1 && !seen; at += 0.05)
        seen = Stats(shot, FrogHead(at, row, camera), FrogGreen).share > 0.3;
      if (!seen) faults += "no frog on row " + std::to_string(row) + "; ";
    }
    // Row 0 spans the playfield (below the screen once the frog is on row
    // 2); row 2 is narrow (a tenth) and still in the middle.
    if (row < 2) {
      if (Stats(shot, PlatformFront(-1.5, 0.4, 0, camera), Wood).share <= 0.5) faults += "no row 0 platform on the left; ";
      if (Stats(shot, PlatformFront(1.5, 0.4, 0, camera), Wood).share <= 0.5) faults += "no row 0 platform on the right; ";
    }
    if (Stats(shot, PlatformFront(0, 0.15, 2, camera), Wood).share <= 0.5) faults += "no row 2 platform in the middle; ";
    return faults;
  };
  const Shot play = captureUntil(playFaults);
  Save(play, "play.ppm");
  ASSERT_TRUE(game.Alive()) << "the program ended during play";
  ASSERT_EQ(playFaults(play), "");

  // The water starts a row below row 0 and rises a row every 12 s: it is over
  // row 0 + 0.5 after 18 s of play (row 1 + 0.5 after 30 s). Play began after
  // the press, so the game cannot end sooner than that after it.
  const double drownMs = 12000 * (row + 1.5);
  SleepUntil(press + milliseconds(static_cast<int>(drownMs - 1500)));
  double blubAt = -1;
  while (blubAt < 0 && MsSince(press) < drownMs + 60000) {
    ASSERT_TRUE(game.Alive()) << "the program ended while the water rose";
    const Shot shot = x.Capture(window);
    if (text.Shows(shot, "Blub!", caption("Blub!"), 240)) {
      blubAt = MsSince(press);
      Save(shot, "gameover.ppm");
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_GE(blubAt, 0) << "the water did not end the game";
  EXPECT_GT(blubAt, drownMs - 300) << "the game ended before the water reached the frog";

  // Enter leaves the game-over screen; the title comes back. The game reads
  // the key once a frame, and a frame slower than the press misses it:
  // press again while the title stays away. Once seen, the game waits for
  // the key to go up and shows the title in its next frame.
  Shot again = x.Capture(window);
  for (const auto deadline = Clock::now() + kPatience; !showsTitle(again) && Clock::now() < deadline;) {
    x.SendKey(window, "Return", true);
    std::this_thread::sleep_for(milliseconds(300));
    x.SendKey(window, "Return", false);
    again = captureUntil([&](const Shot& shot) { return std::string(showsTitle(shot) ? "" : "no title"); },
                         std::chrono::seconds(10));
  }
  Save(again, "title-again.ppm");
  EXPECT_TRUE(showsTitle(again)) << "the title did not come back";
  EXPECT_FALSE(text.Shows(again, "Blub!", caption("Blub!"), 240));

  x.SendKey(window, "Escape", true);
  game.Wait(60000);
  ASSERT_TRUE(game.Exited()) << "Escape did not end the program";
  EXPECT_TRUE(WIFEXITED(game.WaitStatus()) && WEXITSTATUS(game.WaitStatus()) == 0) << "wait status " << game.WaitStatus();

  const std::string log = game.ErrorLog();
  EXPECT_EQ(log.rfind("Current Dir\r\n" + kMediaDir + "\r\n", 0), 0u) << log;
  EXPECT_EQ(log.find("# read error"), std::string::npos) << log;
}

}  // namespace
