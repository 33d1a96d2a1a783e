// The directory test and the listing over the host's files: the listing
// reads the working directory ".", telling directories by stat.
#include <dirent.h>
#include <sys/stat.h>

#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"

bool IsDirectory(const char* path) {
  struct stat info {};
  return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

Number ListDirectory(const StringValue& pattern, StringArray& names) {
  DirectoryListing listing(pattern);
  if (DIR* dir = opendir(".")) {
    while (const dirent* entry = readdir(dir)) listing.Add(entry->d_name, IsDirectory(entry->d_name));
    closedir(dir);
  }
  return listing.Finish(names);
}
