// Frame time of Pondle's play loop over the real runtime with the frame
// limit lifted (run under scripts/with-display): the game's own loop runs,
// and every present call ends one benchmark iteration, so an iteration is a
// whole frame (clock, input, frog, scene through the 3D engine, score line,
// buffer swap). Beside it, the bare present call of an empty frame on the
// same window; the "ratio" counter of the play frame is its time over that.
// The game's media are made beside the benchmark, the folder it works in.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "bench/platform/desktop/FrameDrivingCommands.h"
#include "game/GameGlobals.h"
#include "game/PondleGame.h"
#include "platform/desktop/PresentFrame.h"
#include "platform/desktop/StaticConstruction.h"
#include "platform/desktop/program/InitRuntime.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"

namespace {

struct StopPlay {};

using Clock = std::chrono::steady_clock;
double gBareFrameSeconds = 0;  // the bare present's time per frame, once measured

FrameDrivingCommands& Commands() {
  static FrameDrivingCommands commands;
  return commands;
}

// The program's start-up, once.
PondleGame& Game() {
  static PondleGame* game = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static char temporary[] = "/tmp/pondle-bench-XXXXXX";
    if (mkdtemp(temporary) != nullptr) setenv("TMPDIR", temporary, 1);
    ConstructRuntimeObjects();
    gStartSettings = {640, 480, 0, 0, 60, 0};
    InitRuntime("Pondle");
    ClearRuntimeError();
    auto* g = new PondleGame(Commands(), GlobalGameArrays());
    g->StartUp();
    return g;
  }();
  return *game;
}

void BareFrame(benchmark::State& state) {
  Game();
  SetFrameLimit(1000000);
  const auto start = Clock::now();
  for (auto _ : state) PresentFrame();
  gBareFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void PlayFrame(benchmark::State& state) {
  PondleGame& game = Game();
  // Every present ends an iteration; the first starts the clock.
  Clock::time_point start{};
  bool started = false;
  Commands().afterPresent = [&] {
    if (!started) start = Clock::now(), started = true;
    if (!state.KeepRunning()) throw StopPlay{};
  };
  try {
    for (;;) game.PlayOneGame();
  } catch (const StopPlay&) {
  }
  Commands().afterPresent = nullptr;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  if (gBareFrameSeconds > 0) state.counters["ratio"] = seconds / gBareFrameSeconds;
  state.counters["best_row"] = game.State().bestRow;
}

}  // namespace

BENCHMARK(BareFrame)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFrame)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
