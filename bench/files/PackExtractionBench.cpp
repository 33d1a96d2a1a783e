// Pack extraction against raw lzo1x_decompress_safe on the same stored
// bytes: the codec alone, and the whole lookup (pack directory, entry read,
// decoding, temporary file) through the media resolver.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "runtime/files/MediaResolver.h"
#include "runtime/files/PackCodec.h"

namespace {

// Text-like data: words from a small vocabulary with random separators.
std::vector<uint8_t> SampleData(size_t size) {
  static const char* const kWords[] = {"frog", "water", "platform", "jump", "row", "score", "lily", "pond"};
  std::mt19937 random(7);
  std::vector<uint8_t> data;
  while (data.size() < size) {
    for (const char* c = kWords[random() % 8]; *c != 0 && data.size() < size; ++c) data.push_back(*c);
    if (data.size() < size) data.push_back(static_cast<uint8_t>(" ,.\n"[random() % 4]));
  }
  return data;
}

std::vector<uint8_t> Stored(const std::vector<uint8_t>& data) {
  PackCodec codec(PackCodec::kModeLzo);
  const int32_t length = codec.Compress(data.data(), static_cast<int32_t>(data.size()));
  return std::vector<uint8_t>(codec.Output(), codec.Output() + length);
}

void PutInt32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

void RawLzoDecompress(benchmark::State& state) {
  const std::vector<uint8_t> data = SampleData(static_cast<size_t>(state.range(0)));
  const std::vector<uint8_t> stored = Stored(data);
  std::vector<uint8_t> out(data.size());
  lzo_init();
  for (auto _ : state) {
    lzo_uint length = out.size();
    lzo1x_decompress_safe(stored.data() + 4, stored.size() - 4, out.data(), &length, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void CodecDecompress(benchmark::State& state) {
  const std::vector<uint8_t> data = SampleData(static_cast<size_t>(state.range(0)));
  const std::vector<uint8_t> stored = Stored(data);
  for (auto _ : state) {
    PackCodec codec(PackCodec::kModeLzo);
    benchmark::DoNotOptimize(codec.Decompress(stored.data(), static_cast<int32_t>(stored.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void ResolverExtract(benchmark::State& state) {
  const std::vector<uint8_t> data = SampleData(static_cast<size_t>(state.range(0)));
  const std::vector<uint8_t> stored = Stored(data);
  char directory[] = "/tmp/corvane-bench-XXXXXX";
  if (mkdtemp(directory) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  setenv("TMPDIR", directory, 1);
  const std::string packPath = std::string(directory) + "/media.pak";
  std::string pack(stored.begin(), stored.end());
  const uint32_t directoryOffset = static_cast<uint32_t>(pack.size());
  pack += static_cast<char>(8);
  pack += "data.txt";
  PutInt32(pack, 0);
  PutInt32(pack, static_cast<uint32_t>(stored.size()));
  pack += '\0';
  PutInt32(pack, directoryOffset);
  FILE* file = fopen(packPath.c_str(), "wb");
  fwrite(pack.data(), 1, pack.size(), file);
  fclose(file);
  {
    MediaResolver resolver;
    resolver.SetPackPath(packPath.c_str());
    char result[MediaResolver::kResultSize];
    for (auto _ : state) benchmark::DoNotOptimize(resolver.Resolve("data.txt", result));
  }
  unlink(packPath.c_str());
  rmdir(directory);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

}  // namespace

BENCHMARK(RawLzoDecompress)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(CodecDecompress)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(ResolverExtract)->Arg(64 << 10)->Arg(1 << 20);
