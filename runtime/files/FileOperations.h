// How the runtime reaches files. Portable code opens, creates and deletes
// files only through Files(): by default the host's files with the
// case-blind open; a platform with file calls of its own installs its set
// at start-up, before any file is opened.
#pragma once

#include <cstdio>
#include <string>

struct FileOperations {
  // Opens a file with an fopen mode ("r", "w" or "a", each with "b" and "+"
  // allowed). Only a plain file opens: a folder, pipe or device (also one a
  // link leads to) gives null at once, without waiting for a writer. The
  // caller closes the stream with fclose.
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
  // The path that reaches the file `name` reaches now, whatever folder is
  // current later: a relative name is taken from the current folder. False
  // when there is no such path: it would be longer than the platform's
  // paths may be, or the current folder cannot be read (it was deleted).
  bool (*fullPath)(const char* name, std::string& result);

  // A whole-file write of `name` takes three steps. First the file it will
  // replace: the one of that name, the one a link of that name leads to
  // (the link stays), or the one whose name differs only in case where the
  // files' names are case-blind. That file goes into `target`, also when it
  // does not exist yet. False when what is there may not be replaced: a
  // folder, pipe or device, a file this program could not open for
  // writing, or another user's file whose owner it cannot keep.
  bool (*findWriteTarget)(const char* name, std::string& target);
  // Then a new file, which must not exist yet, at the path newFilePath
  // gives, with the access the target will end with: the old file's (never
  // letting anyone read it who could not read the old one), or what a plain
  // create would give. Null when it exists, cannot be made or cannot be
  // given that access.
  FILE* (*createReplacement)(const char* path, const std::string& target);
  // Last the closed new file takes the target's place. False when it could
  // not, or when the target has become something that may not be replaced;
  // the target then holds what it held.
  bool (*replace)(const char* from, const std::string& target);

  // Where the new file called `name` that is to replace `target` is made:
  // beside the target, or elsewhere on its volume when no name fits there,
  // so that one move puts it in the target's place. Empty when there is no
  // such place.
  std::string (*newFilePath)(const std::string& target, const std::string& name);
};

const FileOperations& Files();
// Installs a set that lives to the end of the program.
void SetFileOperations(const FileOperations& operations);
// The host's files, the default set.
extern const FileOperations kHostFileOperations;
