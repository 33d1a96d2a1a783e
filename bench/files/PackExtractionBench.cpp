// Pack extraction against raw lzo1x_decompress_safe on the same stored
// bytes: the codec alone, the resolver's steps up to the decoded bytes
// (pack directory, entry read, decoding) without the temporary file, and the
// whole lookup through the media resolver, temporary file included.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "runtime/files/MediaResolver.h"
#include "runtime/files/OpenFileNoCase.h"
#include "runtime/files/PackCodec.h"
#include "runtime/files/PackFile.h"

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

// A one-entry pack ("data.txt") holding the stored bytes, in a private
// directory that is also the temporary directory the extracts go to.
class BenchPack {
 public:
  explicit BenchPack(const std::vector<uint8_t>& stored) {
    char pattern[] = "/tmp/corvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    setenv("TMPDIR", directory_.c_str(), 1);
    path_ = directory_ + "/media.pak";
    std::string pack(stored.begin(), stored.end());
    const uint32_t directoryOffset = static_cast<uint32_t>(pack.size());
    pack += static_cast<char>(8);
    pack += "data.txt";
    PutInt32(pack, 0);
    PutInt32(pack, static_cast<uint32_t>(stored.size()));
    pack += '\0';
    PutInt32(pack, directoryOffset);
    FILE* file = fopen(path_.c_str(), "wb");
    if (file == nullptr || fwrite(pack.data(), 1, pack.size(), file) != pack.size()) path_.clear();
    if (file != nullptr) fclose(file);
  }
  ~BenchPack() {
    if (!path_.empty()) unlink(path_.c_str());
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// The whole lookup through the media resolver, temporary file included.
void ResolverExtract(benchmark::State& state) {
  const std::vector<uint8_t> data = SampleData(static_cast<size_t>(state.range(0)));
  const BenchPack pack(Stored(data));
  if (pack.Path().empty()) {
    state.SkipWithError("cannot write the pack");
    return;
  }
  {
    MediaResolver resolver;
    resolver.SetPackPath(pack.Path().c_str());
    char result[MediaResolver::kResultSize];
    for (auto _ : state) benchmark::DoNotOptimize(resolver.Resolve("data.txt", result));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// The resolver's steps up to the decoded bytes, without the temporary file:
// open the pack, find and read the entry, decode it with a fresh codec.
void ResolverDecodeNoWrite(benchmark::State& state) {
  const std::vector<uint8_t> data = SampleData(static_cast<size_t>(state.range(0)));
  const BenchPack pack(Stored(data));
  if (pack.Path().empty()) {
    state.SkipWithError("cannot write the pack");
    return;
  }
  for (auto _ : state) {
    FILE* file = OpenFileNoCase(pack.Path().c_str(), "rb");
    PackEntry entry;
    std::vector<uint8_t> stored;
    const bool read = FindPackEntry(file, "data.txt", &entry) && ReadPackEntry(file, entry, &stored);
    if (file != nullptr) fclose(file);
    PackCodec codec(PackCodec::kModeLzo);
    if (!read || codec.Decompress(stored.data(), static_cast<int32_t>(stored.size())) != state.range(0)) {
      state.SkipWithError("entry did not decode");
      break;
    }
    benchmark::DoNotOptimize(codec.Output());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

}  // namespace

BENCHMARK(RawLzoDecompress)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20);
BENCHMARK(CodecDecompress)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20);
BENCHMARK(ResolverExtract)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20);
BENCHMARK(ResolverDecodeNoWrite)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20);
