// NumberArray element access beside a std::vector<double> whose subscripts
// get the same tests by hand: a language number per subscript, refused when
// negative or not below its size, truncated only after the test. Each pair
// reads or writes every element of a large 1-D or 2-D array in storage order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "runtime/values/NumberArray.h"

namespace {

constexpr int kCount = 1 << 20;
constexpr int kColumns = 1024;
constexpr int kRows = kCount / kColumns;

// The peer's failed check: the runtime would end the program here too.
[[noreturn]] __attribute__((noinline)) void RefuseSubscript() { abort(); }

// A bare vector with the array's subscript rules for one or two dimensions.
class CheckedGrid {
 public:
  CheckedGrid(int columns, int rows) : columns_(columns), rows_(rows), data_(static_cast<size_t>(columns) * rows) {}

  double& At(double a) {
    if (!(a >= 0) || a >= columns_ * rows_) RefuseSubscript();
    return data_[static_cast<size_t>(a)];
  }
  double& At(double a, double b) {
    if (!(a >= 0) || a >= columns_ || !(b >= 0) || b >= rows_) RefuseSubscript();
    return data_[static_cast<size_t>(a) + static_cast<size_t>(b) * columns_];
  }

 private:
  int columns_;
  int rows_;
  std::vector<double> data_;
};

void ReadLineNumberArray(benchmark::State& state) {
  NumberArray array;
  array.Dimension(kCount);
  for (auto _ : state) {
    Number sum = 0;
    for (int i = 0; i < kCount; ++i) sum += array.At(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ReadLineNumberArray);

void ReadLineCheckedVector(benchmark::State& state) {
  CheckedGrid grid(kCount, 1);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kCount; ++i) sum += grid.At(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ReadLineCheckedVector);

void WriteLineNumberArray(benchmark::State& state) {
  NumberArray array;
  array.Dimension(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) array.At(i) = i;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(WriteLineNumberArray);

void WriteLineCheckedVector(benchmark::State& state) {
  CheckedGrid grid(kCount, 1);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) grid.At(i) = i;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(WriteLineCheckedVector);

void ReadGridNumberArray(benchmark::State& state) {
  NumberArray array;
  array.Dimension(kColumns, kRows);
  for (auto _ : state) {
    Number sum = 0;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) sum += array.At(i, j);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ReadGridNumberArray);

void ReadGridCheckedVector(benchmark::State& state) {
  CheckedGrid grid(kColumns, kRows);
  for (auto _ : state) {
    double sum = 0;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) sum += grid.At(i, j);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ReadGridCheckedVector);

void WriteGridNumberArray(benchmark::State& state) {
  NumberArray array;
  array.Dimension(kColumns, kRows);
  for (auto _ : state) {
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) array.At(i, j) = i + j;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(WriteGridNumberArray);

void WriteGridCheckedVector(benchmark::State& state) {
  CheckedGrid grid(kColumns, kRows);
  for (auto _ : state) {
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) grid.At(i, j) = i + j;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(WriteGridCheckedVector);

}  // namespace
