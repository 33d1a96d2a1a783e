// mkpack [--append] [--from-end] PACK FILE...
//
// Writes PACK holding each FILE as an LZO entry named after the file's last
// path component. --append adds the pack to the end of an existing PACK (a
// program file, for example) and implies --from-end, whose offsets count
// back from the end of the file. Entry names longer than the runtime can
// extract are refused.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mkpack/PackWriter.h"

namespace {

int Usage() {
  fprintf(stderr, "usage: mkpack [--append] [--from-end] PACK FILE...\n");
  return 2;
}

// False for anything that is not a readable regular file: a directory
// opens like a file but cannot be read.
bool ReadWholeFile(const std::string& path, std::string* contents) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  FILE* in = fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  contents->clear();
  char block[65536];
  size_t got;
  while ((got = fread(block, 1, sizeof block, in)) > 0) contents->append(block, got);
  const bool read = ferror(in) == 0;
  fclose(in);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  bool append = false;
  bool fromEnd = false;
  int arg = 1;
  for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
    if (strcmp(argv[arg], "--append") == 0) {
      append = fromEnd = true;
    } else if (strcmp(argv[arg], "--from-end") == 0) {
      fromEnd = true;
    } else {
      return Usage();
    }
  }
  if (argc - arg < 2) return Usage();
  const std::string packPath = argv[arg++];

  std::vector<PackSource> sources;
  for (; arg < argc; ++arg) {
    PackSource source;
    const std::string path = argv[arg];
    const size_t slash = path.find_last_of('/');
    source.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!ReadWholeFile(path, &source.contents)) {
      fprintf(stderr, "mkpack: cannot read %s\n", path.c_str());
      return 1;
    }
    sources.push_back(std::move(source));
  }

  std::string prefix;
  if (append && !ReadWholeFile(packPath, &prefix)) {
    fprintf(stderr, "mkpack: cannot read %s\n", packPath.c_str());
    return 1;
  }
  std::string pack;
  std::string error;
  if (!BuildPackBytes(sources, prefix.size(), fromEnd, &pack, &error)) {
    fprintf(stderr, "mkpack: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(packPath, append ? std::ios::binary | std::ios::app : std::ios::binary | std::ios::trunc);
  out << pack;
  out.close();
  if (!out) {
    fprintf(stderr, "mkpack: cannot write %s\n", packPath.c_str());
    return 1;
  }
  return 0;
}
