// SplitString and ReplaceAll beside straightforward std::string versions on
// the same 1 MiB text: words of 1 to 12 letters between runs of ", ", with
// "frog" as every eighth word. Ours take the text by value, as the language
// passes it, so their times include that copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/values/StringArray.h"
#include "runtime/values/StringCommands.h"

namespace {

// Each benchmark reports this many bytes per iteration, so the throughput of each pair can be
// compared directly.
constexpr size_t kTextBytes = 1 << 20;
const char* const kSet = ", ";
const char* const kSearch = "frog";
// These are 0, 4 and 12 bytes long against the 4-byte search text; DenseRange(0, 2) below passes
// each index in turn.
const char* const kReplacements[] = {"", "toad", "leaping frog"};

// The function-local static builds the text once, on the first call. Each benchmark makes that
// call before its timed loop, so building the text is never timed.
const std::string& WordText() {
  static const std::string text = [] {
    std::string t;
    uint32_t seed = 12345;
    // The comma operator first steps the fixed-seed state and then yields its upper bits. Every
    // run therefore builds the same text.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    // The last word or separator may pass kTextBytes; the resize below trims it, possibly in the
    // middle of a word.
    for (int word = 0; t.size() < kTextBytes; ++word) {
      // Words 7, 15, 23 and so on are the search text, one word in eight.
      if (word % 8 == 7) {
        t += kSearch;
      } else {
        // 1 + next() % 12 gives lengths from 1 to 12, and each letter is drawn from a to z.
        for (uint32_t n = 1 + next() % 12; n > 0; --n) t += static_cast<char>('a' + next() % 26);
      }
      // One separator in four is ", " and the rest are a single space. Both characters are in
      // kSet, so a split sees either kind as one gap.
      t += next() % 4 == 0 ? ", " : " ";
    }
    t.resize(kTextBytes);
    return t;
  }();
  return text;
}

// Pieces are the maximal runs of characters not in `set`. Text that is empty or holds only
// separators gives zero pieces. Calling clear() keeps the vector's capacity across iterations.
size_t SplitStdString(const std::string& text, std::vector<std::string>& pieces, const std::string& set) {
  pieces.clear();
  for (size_t start = text.find_first_not_of(set); start != std::string::npos;
       start = text.find_first_not_of(set, start)) {
    // When no separator follows, the length is npos, so the last piece runs to the end of the
    // text.
    const size_t end = text.find_first_of(set, start);
    pieces.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
    // If end is npos, the next find_first_not_of also returns npos and the loop stops.
    start = end;
  }
  return pieces.size();
}

// Hits do not overlap, and each search resumes in the original text after the last hit, so a
// replacement containing "frog" is never matched again. For example, "a frog" with "toad": the hit
// is at 2, "a " and "toad" are appended, from becomes 6, and no further hit is found.
std::string ReplaceAllStdString(const std::string& text, const std::string& search, const std::string& replacement) {
  std::string result;
  size_t from = 0;
  for (size_t hit = text.find(search); hit != std::string::npos; hit = text.find(search, from)) {
    result.append(text, from, hit - from);
    result += replacement;
    from = hit + search.size();
  }
  // This appends the tail after the last hit, or the whole text when nothing matched.
  result.append(text, from);
  return result;
}

void SplitStringValue(benchmark::State& state) {
  const StringValue text(WordText().c_str());
  const StringValue set(kSet);
  StringArray pieces;
  // Passing the returned count to DoNotOptimize keeps the split from being optimised away.
  // `pieces` is reused, as in the std::string version.
  for (auto _ : state) benchmark::DoNotOptimize(SplitString(text, pieces, set));
  state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(SplitStringValue)->Unit(benchmark::kMillisecond);

void SplitStdString(benchmark::State& state) {
  const std::string& text = WordText();
  const std::string set(kSet);
  std::vector<std::string> pieces;
  for (auto _ : state) benchmark::DoNotOptimize(SplitStdString(text, pieces, set));
  state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(SplitStdString)->Unit(benchmark::kMillisecond);

// The argument picks the replacement: shorter, as long as, or longer than
// the search text.
void ReplaceAllStringValue(benchmark::State& state) {
  const StringValue text(WordText().c_str());
  const StringValue search(kSearch);
  const StringValue replacement(kReplacements[state.range(0)]);
  for (auto _ : state) {
    // The result is destroyed at the end of each iteration, so its release is timed in both
    // versions.
    const StringValue result = ReplaceAll(text, search, replacement);
    benchmark::DoNotOptimize(result.CStr());
  }
  state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(ReplaceAllStringValue)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void ReplaceAllStdString(benchmark::State& state) {
  const std::string& text = WordText();
  const std::string search(kSearch);
  const std::string replacement(kReplacements[state.range(0)]);
  for (auto _ : state) {
    const std::string result = ReplaceAllStdString(text, search, replacement);
    benchmark::DoNotOptimize(result.data());
  }
  state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(ReplaceAllStdString)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
