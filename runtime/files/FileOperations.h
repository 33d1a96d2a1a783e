// How the runtime reaches files. Portable code opens, creates and deletes
// files only through Files(): by default the host's files with the
// case-blind open; a platform with file calls of its own installs its set
// at start-up, before any file is opened.
#pragma once

#include <cstdio>
#include <string>

struct FileOperations {
  // Opens a file with an fopen mode ("r", "w" or "a", each with "b" and "+"
  // allowed). The caller closes the stream with fclose.
  FILE* (*open)(const char* path, const char* mode);
  // Deletes a file; false when nothing was deleted.
  bool (*remove)(const char* path);
  // Whether targetPath names the file `source` (opened from sourcePath)
  // under any spelling of its name: a copy onto its own source is refused.
  bool (*namesSource)(const char* sourcePath, FILE* source, const char* targetPath);
  // Readies the folder the media resolver writes extracted pack entries
  // into: keeps `folder` while it is still usable, else sets it to a usable
  // one. The folder ends in its separator. False when there is none.
  bool (*prepareExtractFolder)(std::string& folder);
  // Removes a folder prepareExtractFolder made, once its extracts are gone.
  void (*removeExtractFolder)(const std::string& folder);
  // Creates a new extract file for writing; null when it cannot.
  FILE* (*createExtract)(const char* path);
  // Creates a file that does not exist yet, for writing; null when it
  // exists or cannot be made.
  FILE* (*createNew)(const char* path);
  // Puts the closed file `from` in the place of `to`, which need not exist;
  // false when it could not be done, and `to` then holds what it held.
  bool (*replace)(const char* from, const char* to);
  // The characters that end a path's folder part: a file made beside
  // another keeps everything up to the last of them.
  const char* folderSeparators;
};

const FileOperations& Files();
// Installs a set that lives to the end of the program.
void SetFileOperations(const FileOperations& operations);
// The host's files, the default set.
extern const FileOperations kHostFileOperations;
