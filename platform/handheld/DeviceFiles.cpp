// The portable code's file operations over the device's file calls. The
// device has no case-blind search to make (its names are case-blind) and no
// links to guard against, and its temporary folder belongs to the program,
// so extracts go straight into it and are replaced when they exist.
#include "platform/handheld/DeviceFiles.h"

#include <string>

#include "platform/handheld/DeviceFileStream.h"
#include "platform/handheld/FileAccess.h"
#include "runtime/files/FileOperations.h"

bool DeleteDeviceFile(const char* path) {
  WCHAR wide[MAX_PATH];
  return path != nullptr && DevicePath(path, wide) && DeleteFileW(wide) != 0;
}

bool DeviceTemporaryFolder(std::string& folder) {
  WCHAR wide[MAX_PATH] = {};
  const DWORD units = GetTempPathW(MAX_PATH, wide);
  if (units == 0 || units >= MAX_PATH) return false;
  folder.clear();
  for (DWORD i = 0; i < units; ++i) folder += static_cast<char>(wide[i] & 0xFF);
  return true;
}

namespace {

// A device path's folders and name, with the separators and "." steps
// that name nothing dropped and the case folded, as the device compares
// names.
std::u16string ComparablePath(const WCHAR* path) {
  std::u16string comparable;
  std::u16string part;
  auto endPart = [&] {
    if (!part.empty() && part != u".") comparable += u'\\' + part;
    part.clear();
  };
  for (const WCHAR* c = path; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/') {
      endPart();
    } else {
      part += *c >= u'A' && *c <= u'Z' ? static_cast<WCHAR>(*c - u'A' + u'a') : *c;
    }
  }
  endPart();
  return comparable;
}

bool SameDeviceFile(const char* a, const char* b) {
  WCHAR wideA[MAX_PATH], wideB[MAX_PATH];
  return DevicePath(a, wideA) && DevicePath(b, wideB) && ComparablePath(wideA) == ComparablePath(wideB);
}

bool DeviceNamesSource(const char* sourcePath, FILE* /*source*/, const char* targetPath) {
  return SameDeviceFile(sourcePath, targetPath);
}

// The device's temporary folder is not the resolver's to remove.
void KeepDeviceFolder(const std::string& /*folder*/) {}

FILE* CreateDeviceExtract(const char* path) { return OpenDeviceStream(path, "wb"); }

DWORD DeviceAttributes(const char* path) {
  WCHAR wide[MAX_PATH];
  return DevicePath(path, wide) ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
}

// The device has no links, and its names are case-blind by themselves, so
// the file a write replaces is the one of that name. What is there must be
// a file the program could open for writing: a folder, or a file the device
// keeps from being written, is not replaced.
bool FindDeviceWriteTarget(const char* name, std::string& target) {
  target = name;
  if (DeviceAttributes(name) == INVALID_FILE_ATTRIBUTES) return true;
  WCHAR wide[MAX_PATH];
  if (!DevicePath(name, wide)) return false;
  HANDLE file = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// The device's files have no permissions to carry over.
FILE* CreateDeviceReplacement(const char* path, const std::string& /*target*/) {
  return OpenDeviceStream(path, "wbx");
}

bool MoveDeviceFile(const char* from, const char* to) {
  WCHAR wideFrom[MAX_PATH], wideTo[MAX_PATH];
  return DevicePath(from, wideFrom) && DevicePath(to, wideTo) && MoveFileW(wideFrom, wideTo) != 0;
}

// The device's move refuses a name that exists, so an old target is first
// moved aside under a name of the new file's own, then deleted once the new
// file has its place. Renames store no bytes, so a full device does not stop
// them, and at every step the old or the new file is whole under some name;
// a failed move puts the old one back. The device moves folders too: a
// folder that took the target's name is never moved aside.
bool ReplaceDeviceFile(const char* from, const std::string& target) {
  const DWORD attributes = DeviceAttributes(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  const std::string aside = std::string(from) + ".old";
  const bool movedAside = MoveDeviceFile(target.c_str(), aside.c_str());
  if (MoveDeviceFile(from, target.c_str())) {
    if (movedAside) DeleteDeviceFile(aside.c_str());
    return true;
  }
  if (movedAside) MoveDeviceFile(aside.c_str(), target.c_str());
  return false;
}

const FileOperations kDeviceFileOperations = {
    .open = OpenDeviceStream,
    .remove = DeleteDeviceFile,
    .namesSource = DeviceNamesSource,
    .prepareExtractFolder = DeviceTemporaryFolder,
    .removeExtractFolder = KeepDeviceFolder,
    .createExtract = CreateDeviceExtract,
    .findWriteTarget = FindDeviceWriteTarget,
    .createReplacement = CreateDeviceReplacement,
    .replace = ReplaceDeviceFile,
    // A drive prefix ends a folder part too: "C:" stays before the name.
    .folderSeparators = "\\/:",
};

}  // namespace

void UseDeviceFiles() { SetFileOperations(kDeviceFileOperations); }
