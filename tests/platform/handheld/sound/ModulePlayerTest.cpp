/*
 * Checks the module player at three levels: the period and step tables, one note mixed by the
 * WaveMixer into captured device bytes, and a ModChannel driven sample by sample through
 * MixSample. Each module is built in memory with ModuleBytes, written as a device file and read
 * back through ModuleSound::ReadFile. The channel tests then read state through Track, Row,
 * OrderPosition, Speed and SamplesPerTick after a counted number of samples. AtTick gives those
 * counts for 22050 Hz at speed 6.
 */
#include <algorithm>
#include <optional>

#include "platform/handheld/sound/ModChannel.h"
#include "platform/handheld/sound/ModuleSound.h"
#include "platform/handheld/sound/ModuleTables.h"
#include "platform/handheld/sound/WaveMixer.h"
#include "tests/platform/handheld/sound/ModuleBytes.h"
#include "tests/platform/handheld/sound/SoundFixture.h"

namespace {

// The 8.8 step of a period: int(3546894.6 x 256 / (p x rate)) & 0xFFFF.
uint32_t StepFor(int period, uint32_t rate) {
  // Worked: period 428 at 22050 Hz gives 908005017.6 / 9437400 = 96.2, so 96. Period 1 at 11025 Hz
  // gives 82358, which masks to 16822.
  return static_cast<uint32_t>(3546894.6 * 256.0 / (double(period) * rate)) & 0xFFFF;
}

// Output samples until tick `tick` of row `row` has run, at 22050 Hz and
// speed 6: a tick is 441 + 1 samples, a row 6 ticks + 1 sample.
uint32_t AtTick(uint32_t row, uint32_t tick) { return 1 + 2653 * row + 442 * tick; }

// i * 37 wraps modulo 256 before it becomes signed, so the ramp covers both signs. For example, i
// = 4 gives 148, which is -108.
std::vector<int8_t> SignedRamp(size_t count) {
  std::vector<int8_t> data(count);
  for (size_t i = 0; i < count; ++i) data[i] = static_cast<int8_t>(i * 37);
  return data;
}

class ModulePlayerTest : public SoundTest {
 protected:
  // Reads the module through the file calls, as the program does.
  bool Load(ModuleSound& module, const ModuleBytes& bytes) {
    // ReadFile answers 1 on success.
    return module.ReadFile(WriteDeviceFile("song.mod", bytes.File()).c_str()) == 1;
  }
  // Stops early once the channel stops playing, so counts that run past the song's end mix nothing
  // more. The mixed sums are thrown away; only the channel's state is checked.
  static void Run(ModChannel& channel, uint32_t samples) {
    int32_t left = 0, right = 0;
    for (uint32_t i = 0; i < samples && channel.IsPlaying(); ++i) channel.MixSample(left, right, true);
  }
};

TEST_F(ModulePlayerTest, TablesHoldTheGivenPeriodsAndSteps) {
  // The 60 finetune-0 periods, five octaves from 1712 down to 57, which PeriodAt lists at indices
  // 0..59.
  const int32_t row0[60] = {1712, 1616, 1525, 1440, 1357, 1281, 1209, 1141, 1077, 1017, 961, 907, 856, 808, 762,
                            720,  678,  640,  604,  570,  538,  508,  480,  453,  428,  404, 381, 360, 339, 320,
                            302,  285,  269,  254,  240,  226,  214,  202,  190,  180,  170, 160, 151, 143, 135,
                            127,  120,  113,  107,  101,  95,   90,   85,   80,   76,   71,  67,  64,  60,  57};
  // The first entry of each of the 16 finetune rows. Rows 8..15 start above 1712.
  const int32_t first[16] = {1712, 1699, 1687, 1675, 1663, 1651, 1639, 1627,
                             1813, 1800, 1787, 1774, 1762, 1749, 1736, 1724};
  const int32_t last[16] = {57, 56, 56, 55, 55, 54, 54, 54, 60, 59, 59, 59, 58, 58, 57, 57};
  for (int n = 0; n < 60; ++n) {
    EXPECT_EQ(PeriodAt(n), row0[n]);
    EXPECT_EQ(PeriodIndexOf(row0[n]), n) << "row-0 periods map into 0..59";
  }
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(PeriodAt(60 * r), first[r]) << r;
    EXPECT_EQ(PeriodAt(60 * r + 59), last[r]) << r;
  }
  EXPECT_EQ(FinetunedPeriod(428, 0), 428);
  EXPECT_EQ(StepTableFor(22050).steps[428], 96);
  EXPECT_EQ(StepTableFor(11025).steps[1], 16822) << "82358 & 0xFFFF";
  for (uint32_t rate : {11025u, 22050u, 44100u})
    for (int p : {1, 57, 113, 428, 1000, 1712}) EXPECT_EQ(StepTableFor(rate).steps[p], StepFor(p, rate));
  // Lookups outside the tables take their nearest end.
  const StepTable& steps = StepTableFor(22050);
  // StepOf clamps: 4095 takes the step of 1712, and a negative period gets step 0.
  EXPECT_EQ(StepOf(steps, 4095), steps.steps[1712]);
  EXPECT_EQ(StepOf(steps, -20), 0);
  // Index 998 lies past the 960-entry table and reads its last entry, 959.
  EXPECT_EQ(PeriodAt(960 + 38), PeriodAt(959));
  // 1699 is index 60; moving it 15 rows on would be index 960, past the table, so the result is
  // its last entry.
  EXPECT_EQ(FinetunedPeriod(1699, 15), PeriodAt(959)) << "row 1's first note, moved 15 rows on";
}

// One note of one sample at period 428 through the mixer: step 96 at
// 22050 Hz, track 0 panned 64 of 256 to the right.
TEST_F(ModulePlayerTest, FirstStereoFramesOfOneNote) {
  // 200 bytes at step 96: frame n reads index n * 96 >> 8. Frame 533 reads 199, and frame 534
  // reaches 200, past the end, where the expected value is 0.
  const std::vector<int8_t> data = SignedRamp(200);
  ModuleBytes bytes(1, {0}, 1);
  bytes.Sample(1, data, 64);
  bytes.Cell(0, 0, 0, 1, 428, 0, 0);
  ModuleSound module;
  ASSERT_TRUE(Load(module, bytes));
  WaveMixer mixer;
  ASSERT_EQ(mixer.Open(22050, 1), 1);
  ASSERT_EQ(mixer.PlayModule(module), 0u);
  const size_t frames = 700;  // past the sample's end at frame 534
  // The first 40 bytes are the five short silent buffers; after them come 2 bytes per stereo
  // frame.
  const Bytes audio = Capture(40 + 2 * frames);
  auto out = [](int32_t sum) { return static_cast<uint8_t>(std::clamp(sum >> 7, -128, 127) + 128); };
  for (size_t n = 0; n < frames; ++n) {
    const size_t index = n * 96 >> 8;
    const int32_t b = index < data.size() ? data[index] : 0;
    // Volume 64 is split 48 left and 16 right by the pan. For example, frame 3 reads index 1, byte
    // 37. The left is 37 * 48 >> 7 = 13, giving 141; the right is 37 * 16 >> 7 = 4, giving 132.
    ASSERT_EQ(audio[40 + 2 * n], out(b * (64 - 16))) << "left of frame " << n;
    ASSERT_EQ(audio[40 + 2 * n + 1], out(b * 16)) << "right of frame " << n;
  }
  EXPECT_EQ(mixer.PlayingModuleCount(), 1u);
  // Module channels are numbered from 0. A second PlayModule takes channel 1, and with both taken
  // a third gets kNoChannel.
  EXPECT_EQ(mixer.PlayModule(module), 1u);
  EXPECT_EQ(mixer.PlayModule(module), kNoChannel) << "a third module finds no channel";
  mixer.StopModule(0);
  EXPECT_EQ(mixer.PlayingModuleCount(), 1u);
}

// Each field left empty is not checked for its case.
struct Expect {
  std::optional<int32_t> period{}, step{}, volume{}, effective{}, row{}, order{}, speed{}, samplesPerTick{};
  std::optional<uint32_t> position{};
};

struct CellAt {
  int pattern, row, sample, period, effect, parameter;
};

struct EffectCase {
  const char* name;
  std::vector<CellAt> cells;  // on track 0
  uint32_t samples;
  Expect expect;
};

TEST_F(ModulePlayerTest, EachEffectOnItsRowAndTicks) {
  const CellAt note{0, 0, 1, 428, 0, 0};
  // A single cell on pattern 0, row 0, track 0: sample 1 at period 428 with the given effect.
  auto with = [&](int effect, int parameter) { return std::vector<CellAt>{{0, 0, 1, 428, effect, parameter}}; };
  auto S = [](int period) { return static_cast<int32_t>(StepFor(period, 22050)); };
  // Worked values: 428 is row0 index 24, so arpeggio 0x37 steps to index 27 (360) and index 31
  // (285). Portamento by 16 over two ticks gives 428 - 32 = 396. Tone portamento by 32 from 428 is
  // 364 after two ticks and would pass 360 after four, so it stops there. A volume slide of +2
  // over three ticks turns 40 into 46, and -3 turns it into 31.
  const std::vector<EffectCase> cases = {
      {"arpeggio 37, tick 1: 3 notes up", with(0, 0x37), AtTick(0, 1), {.step = S(360)}},
      {"arpeggio 37, tick 2: 7 notes up", with(0, 0x37), AtTick(0, 2), {.step = S(285)}},
      {"arpeggio 37, tick 3: the note", with(0, 0x37), AtTick(0, 3), {.period = 428, .step = S(428)}},
      {"portamento up by 16, two ticks", with(1, 0x10), AtTick(0, 2), {.period = 396, .step = S(396)}},
      {"portamento down by 16, two ticks", with(2, 0x10), AtTick(0, 2), {.period = 460, .step = S(460)}},
      {"tone portamento: the row keeps the note", {note, {0, 1, 0, 360, 3, 0x20}}, AtTick(1, 0), {.period = 428}},
      {"tone portamento by 32, two ticks", {note, {0, 1, 0, 360, 3, 0x20}}, AtTick(1, 2),
       {.period = 364, .step = S(364)}},
      {"tone portamento stops at its target", {note, {0, 1, 0, 360, 3, 0x20}}, AtTick(1, 4),
       {.period = 360, .step = S(360)}},
      {"vibrato 48: tick 2 reads sine entry 4", with(4, 0x48), AtTick(0, 2),
       {.period = 428, .step = S((428 * 256 + 8 * 97) >> 8)}},
      {"vibrato 48: second half subtracts", with(4, 0x48), AtTick(0, 5),
       {.step = S((428 * 256 + 8 * 251) >> 8)}},
      {"sample offset 2: 512 bytes in", with(9, 2), 1, {.position = (2u << 16) + 96}},
      {"volume slide up 2, three ticks", with(0xA, 0x20), AtTick(0, 3), {.volume = 46, .effective = 46}},
      {"volume slide down 3, three ticks", with(0xA, 0x03), AtTick(0, 3), {.volume = 31}},
      {"volume slide clamps at 64", with(0xA, 0xF0), AtTick(0, 2), {.volume = 64}},
      {"tone portamento with volume slide", {note, {0, 1, 0, 360, 3, 0x08}, {0, 2, 0, 0, 5, 0x02}}, AtTick(2, 1),
       {.period = 380, .volume = 38}},
      {"vibrato with volume slide", with(6, 0x30), AtTick(0, 2), {.period = 428, .volume = 46}},
      {"set volume 128 is not clamped", with(0xC, 0x80), 1, {.volume = 128, .effective = 128}},
      {"position jump past the song goes to its last order", with(0xB, 5), 1, {.row = 0, .order = 2}},
      {"pattern break 12", with(0xD, 0x12), 1, {.row = 12, .order = 1}},
      {"pattern break 99 is row 63", with(0xD, 0x99), 1, {.row = 63, .order = 1}},
      {"pattern break at the last order without loop is ignored", {{0, 0, 1, 428, 0xB, 2}, {1, 0, 0, 0, 0xD, 0x12}},
       AtTick(1, 0), {.row = 1, .order = 2}},
      {"fine volume up 5", with(0xE, 0xA5), 1, {.volume = 45}},
      {"fine volume down 5", with(0xE, 0xB5), 1, {.volume = 35}},
      {"note cut after 2 ticks: tick 1", with(0xE, 0xC2), AtTick(0, 1), {.volume = 40, .effective = 40}},
      {"note cut after 2 ticks: tick 2", with(0xE, 0xC2), AtTick(0, 2), {.volume = 40, .effective = 0}},
      {"note delay 1: not yet on tick 1", {note, {0, 1, 0, 360, 0xE, 0xD1}}, AtTick(1, 1), {.period = 428}},
      {"note delay 1: starts on tick 2", {note, {0, 1, 0, 360, 0xE, 0xD1}}, AtTick(1, 2),
       {.period = 360, .step = S(360)}},
      {"pattern delay 2 holds the next row twice", with(0xE, 0xE2), AtTick(3, 0), {.row = 2}},
      {"speed 3", with(0xF, 3), 1 + 3 * 442 + 1, {.row = 2, .speed = 3}},
      {"tempo 125 is 441 samples per tick", with(0xF, 125), 1, {.samplesPerTick = 441}},
      {"tempo 255", with(0xF, 255), 1, {.samplesPerTick = 22050 / 102}},
      {"speed 0 reads a row every sample", with(0xF, 0), 6, {.row = 6, .speed = 0}},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Song length 3 with orders 0, 0, 1 over two patterns. So a position jump to 5 lands on the
    // last order, 2, and a pattern break moves to order 1.
    ModuleBytes bytes(3, {0, 0, 1}, 2);
    // Sample 1 is a 2000-byte ramp at volume 40, the starting volume the volume cases count from.
    bytes.Sample(1, SignedRamp(2000), 40);
    for (const CellAt& cell : c.cells)
      bytes.Cell(cell.pattern, cell.row, 0, cell.sample, cell.period, cell.effect, cell.parameter);
    ModuleSound module;
    ASSERT_TRUE(Load(module, bytes));
    ModChannel channel;
    // Starts at 22050 Hz, the rate the AtTick counts and the S steps assume.
    channel.StartSong(module, 64, 22050);
    Run(channel, c.samples);
    const ModTrack& track = channel.Track(0);
    const Expect& e = c.expect;
    // Only the fields the case sets are compared, each against track 0 or the channel.
    if (e.period) {
      EXPECT_EQ(track.period, *e.period);
    }
    if (e.step) {
      EXPECT_EQ(static_cast<int32_t>(track.step), *e.step);
    }
    if (e.volume) {
      EXPECT_EQ(static_cast<int32_t>(track.volume), *e.volume);
    }
    if (e.effective) {
      EXPECT_EQ(static_cast<int32_t>(track.effective), *e.effective);
    }
    if (e.row) {
      EXPECT_EQ(static_cast<int32_t>(channel.Row()), *e.row);
    }
    if (e.order) {
      EXPECT_EQ(static_cast<int32_t>(channel.OrderPosition()), *e.order);
    }
    if (e.speed) {
      EXPECT_EQ(static_cast<int32_t>(channel.Speed()), *e.speed);
    }
    if (e.samplesPerTick) {
      EXPECT_EQ(static_cast<int32_t>(channel.SamplesPerTick()), *e.samplesPerTick);
    }
    if (e.position) {
      EXPECT_EQ(track.position, *e.position);
    }
  }
}

TEST_F(ModulePlayerTest, SongEndsWithoutLoopAndRestartsWithIt) {
  // One order of one pattern, with every cell empty.
  ModuleBytes bytes(1, {0}, 1);
  bytes.Sample(1, SignedRamp(100), 64);
  for (uint8_t loop : {0, 1}) {
    SCOPED_TRACE(int(loop));
    ModuleSound module;
    ASSERT_TRUE(Load(module, bytes));
    module.SetLoop(loop);
    ModChannel channel;
    channel.StartSong(module, 64, 22050);
    // AtTick(63, 6) = 1 + 2653 * 63 + 442 * 6 = 169792 samples. That covers every tick of row 63
    // without the next row being read.
    Run(channel, AtTick(63, 6));
    EXPECT_TRUE(channel.IsPlaying());
    Run(channel, 1);
    EXPECT_EQ(channel.IsPlaying(), loop == 1) << "the last row is heard whole, then the song ends or restarts";
    if (loop) {
      EXPECT_EQ(channel.OrderPosition(), 0u);
    }
  }
}

// Sizes, sample numbers, song lengths and jumps from the file never lead a
// read outside the module (the sanitizer build checks the reads).
TEST_F(ModulePlayerTest, HostileModulesPlayOrAreRefused) {
  // Orders 0 and 2 make the highest pattern 2, so three patterns are stored. The sample data is 10
  // + 6 bytes.
  ModuleBytes threePatterns(2, {0, 2}, 3);
  threePatterns.Sample(1, SignedRamp(10), 64);
  threePatterns.Sample(5, SignedRamp(6), 64);
  Bytes file = threePatterns.File();
  ASSERT_EQ(file.size(), 1148u + 3 * 1024 + 16);
  ModuleSound module;
  // The sizes are: empty, inside the header, one byte short of it, a pattern missing, and the last
  // sample byte missing. Each is refused with 0.
  for (size_t size : {size_t{0}, size_t{600}, size_t{1147}, file.size() - 1024, file.size() - 1}) {
    EXPECT_EQ(module.ReadFile(WriteDeviceFile("cut.mod", Bytes(file.begin(), file.begin() + size)).c_str()), 0)
        << size;
  }
  // The refused reads leave no data behind.
  EXPECT_EQ(module.Data(), nullptr);
  EXPECT_EQ(module.ReadFile(WriteDeviceFile("whole.mod", file).c_str()), 1);
  EXPECT_EQ(module.Size(), file.size());

  // Sample numbers above 31 are none; song length 0 plays one order.
  ModuleBytes oddCells(0, {0}, 1);
  oddCells.Sample(1, SignedRamp(10), 64);
  // Sample 0x20 (32) and sample 0xF1 (241) are both above 31, so their tracks get no sample.
  oddCells.Cell(0, 0, 0, 0x20, 428, 0, 0);
  oddCells.Cell(0, 0, 1, 0xF1, 428, 0, 0);
  // Row 1, track 2: period 4095 is above the table and clamps to 1712.
  oddCells.Cell(0, 1, 2, 1, 4095, 0, 0);
  ModuleSound odd;
  ASSERT_TRUE(Load(odd, oddCells));
  ModChannel channel;
  channel.StartSong(odd, 64, 22050);
  Run(channel, AtTick(1, 0));
  EXPECT_EQ(channel.Track(0).sample, 0);
  EXPECT_EQ(channel.Track(1).sample, 0);
  EXPECT_EQ(channel.Track(2).period, 1712) << "period 4095 looks up the table's end";
  // Song length 0 still plays its one order, whose 64 rows end by AtTick(64, 0).
  Run(channel, AtTick(64, 0));
  EXPECT_FALSE(channel.IsPlaying());

  // Song length 200 is 128 orders: a jump to 255 reaches order 127 at most,
  // and the song ends after it.
  ModuleBytes longSong(200, {}, 2);
  // Puts pattern 1 at order 127, the last order a length of 200 allows, so the file holds two
  // patterns.
  longSong.header[1014 + 127] = 1;
  // A position jump to 255 at the first row is clamped to order 127.
  longSong.Cell(0, 0, 0, 0, 0, 0xB, 0xFF);
  ModuleSound jumpy;
  ASSERT_TRUE(Load(jumpy, longSong));
  // The channel from the previous module is restarted on the new one.
  channel.StartSong(jumpy, 64, 22050);
  Run(channel, 1);
  EXPECT_EQ(channel.OrderPosition(), 127u);
  // Pattern 1's 64 rows finish within this count, and the song ends rather than wrapping.
  Run(channel, AtTick(65, 0));
  EXPECT_FALSE(channel.IsPlaying());
}

// A 6-byte sample at step 96 reaches its end, 1536 in 24.8, after exactly
// 16 samples. A loop wraps there (not one byte later), loops are cut to the
// sample, and a track without a loop stays at its end.
TEST_F(ModulePlayerTest, SampleEndsAndLoopsStayInsideTheSample) {
  // At step 96, after 16 samples the position is 16 * 96 = 1536, which is 6 * 256: just past byte
  // 5.
  const std::vector<int8_t> data = {10, 20, 30, 40, 50, 60};
  struct Case {
    const char* name;
    uint16_t loopStart, loopLength;
    int32_t seventeenth;  // the byte mixed by the 17th sample
  };
  // Loops are given in words. For (0, 3), the loop covers bytes 0..5 and wraps to byte 0 (10). For
  // (1, 50), the loop starts at byte 2 (30) and is cut to the sample's end. A start at word 9
  // (byte 18) and a length of 1 word give no loop, so the output is 0.
  for (const Case& c : {Case{"loop over the whole sample", 0, 3, 10}, Case{"loop past the end is cut", 1, 50, 30},
                        Case{"loop start past the end: no loop", 9, 4, 0}, Case{"loop length 1: no loop", 0, 1, 0}}) {
    SCOPED_TRACE(c.name);
    ModuleBytes bytes(1, {0}, 1);
    bytes.Sample(1, data, 64, 0, c.loopStart, c.loopLength);
    bytes.Cell(0, 0, 0, 1, 428, 0, 0);
    // Appended after sample 1's data, so the sample's record still says 3 words and this byte lies
    // just past it.
    bytes.sampleData.push_back(0x7F);  // a byte after the sample that must never be heard
    ModuleSound module;
    ASSERT_TRUE(Load(module, bytes));
    ModChannel channel;
    channel.StartSong(module, 64, 22050);
    Run(channel, 16);
    int32_t left = 0, right = 0;
    channel.MixSample(left, right, true);
    // The pan gives the right side 16 of volume 64, so the right sum is the byte times 16.
    EXPECT_EQ(right, c.seventeenth * 16);
    if (c.seventeenth == 0) {
      Run(channel, 5000);
      // A track without a loop stays at 1536 however long the channel keeps mixing.
      EXPECT_EQ(channel.Track(0).position, 6u * 256) << "an ended track stops advancing";
    }
  }
}

}  // namespace
