// StringValue beside std::string (and snprintf for number text) on the same
// work: building a 64 KiB text from 1-byte pieces, assigning texts, and
// writing numbers as text. Compare each pair's times as a ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "runtime/values/StringValue.h"

namespace {

constexpr int kAppendBytes = 64 * 1024;
// The lengths differ, so the same target is assigned both short and longer text in turn.
const char* const kAssignTexts[] = {"short", "a text of about forty bytes in all......",
                                    "Position: 12 Best: 34"};
// These values make %g use both plain and exponent forms. For example, -2e9 becomes "-2e+09", 1e-5
// becomes "1e-05", and 1.0 / 3 becomes "0.333333".
const double kNumbers[] = {0.5, 1.0 / 3, -2e9, 12345, 1e-5, 640, 3.14159, -0.25};

void AppendStringValue(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh value in each iteration makes growth from empty, and the release, part of every
    // timed pass.
    StringValue text;
    for (int i = 0; i < kAppendBytes; ++i) text += "x";
    benchmark::DoNotOptimize(text.CStr());
  }
  state.SetBytesProcessed(state.iterations() * kAppendBytes);
}
BENCHMARK(AppendStringValue);

void AppendStdString(benchmark::State& state) {
  for (auto _ : state) {
    std::string text;
    for (int i = 0; i < kAppendBytes; ++i) text += "x";
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * kAppendBytes);
}
BENCHMARK(AppendStdString);

// No items are reported; each iteration performs three assignments, so compare time per iteration.
void AssignStringValue(benchmark::State& state) {
  StringValue text;
  for (auto _ : state) {
    for (const char* source : kAssignTexts) {
      text = source;
      benchmark::DoNotOptimize(text.CStr());
    }
  }
}
BENCHMARK(AssignStringValue);

void AssignStdString(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    for (const char* source : kAssignTexts) {
      text = source;
      benchmark::DoNotOptimize(text.data());
    }
  }
}
BENCHMARK(AssignStdString);

void NumberTextStringValue(benchmark::State& state) {
  StringValue text;
  for (auto _ : state) {
    for (double value : kNumbers) {
      // Assigning a double makes StringValue write the number as text.
      text = value;
      benchmark::DoNotOptimize(text.CStr());
    }
  }
}
BENCHMARK(NumberTextStringValue);

void NumberTextSnprintf(benchmark::State& state) {
  char text[64];
  for (auto _ : state) {
    for (double value : kNumbers) {
      // %g keeps six significant digits, and sizeof text bounds the output.
      snprintf(text, sizeof text, "%g", value);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(NumberTextSnprintf);

}  // namespace
