// mkpack [--append] [--from-end] PACK FILE...
//
// Writes PACK holding each FILE as an LZO entry named after the file's last
// path component. --append adds the pack to the end of an existing PACK (a
// program file, for example) and implies --from-end, whose offsets count
// back from the end of the file. Entry names longer than the runtime can
// extract are refused. PACK is written whole or not at all: on any failure
// it keeps what it held (an appended-to program stays whole and keeps its
// permissions), and the exit status is 1 with the reason on the error
// output.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mkpack/PackWriter.h"
#include "tools/output/WholeOutput.h"

namespace {

int Usage() {
  fprintf(stderr, "usage: mkpack [--append] [--from-end] PACK FILE...\n");
  return 2;
}

// False, naming the reason, for anything that is not a readable regular
// file: a directory opens like a file but cannot be read.
bool ReadWholeFile(const std::string& path, std::string* contents) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    fprintf(stderr, "mkpack: cannot read %s: %s\n", path.c_str(), strerror(errno));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    fprintf(stderr, "mkpack: cannot read %s: not a regular file\n", path.c_str());
    return false;
  }
  FILE* in = fopen(path.c_str(), "rb");
  if (in == nullptr) {
    fprintf(stderr, "mkpack: cannot read %s: %s\n", path.c_str(), strerror(errno));
    return false;
  }
  contents->clear();
  char block[65536];
  size_t got;
  while ((got = fread(block, 1, sizeof block, in)) > 0) contents->append(block, got);
  const int error = ferror(in) != 0 ? errno : 0;
  fclose(in);
  if (error == 0) return true;
  fprintf(stderr, "mkpack: cannot read %s: %s\n", path.c_str(), strerror(error));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  FailWritesPastFileSizeLimit();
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
    if (!ReadWholeFile(path, &source.contents)) return 1;
    sources.push_back(std::move(source));
  }

  // An appended pack goes after a copy of the program, which replaces the
  // program only once the copy is whole.
  std::string bytes;
  if (append && !ReadWholeFile(packPath, &bytes)) return 1;
  std::string pack;
  std::string error;
  if (!BuildPackBytes(sources, bytes.size(), fromEnd, &pack, &error)) {
    fprintf(stderr, "mkpack: %s\n", error.c_str());
    return 1;
  }
  bytes += pack;
  if (!WriteWholeOutput(packPath, bytes, &error)) {
    fprintf(stderr, "mkpack: cannot write %s: %s\n", packPath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
