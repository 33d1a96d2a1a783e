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

// The device path a name opens now, narrowed as the runtime narrows text;
// none for a name too long for a device path.
bool DeviceFullPath(const char* name, std::string& result) {
  WCHAR wide[MAX_PATH];
  if (!DevicePath(name, wide)) return false;
  result.clear();
  for (const WCHAR* unit = wide; *unit != 0; ++unit) result += static_cast<char>(*unit & 0xFF);
  return true;
}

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

// The new file is made after the old one as its template, so it takes the
// old file's attributes (on the emulated device the host file's owner,
// group, permissions and ACL) and is never readable by more than the old one
// was. A file that is there but cannot serve as a template, or whose access
// the new one cannot keep, gets no replacement.
FILE* CreateDeviceReplacement(const char* path, const std::string& target) {
  HANDLE old = OpenFileWide(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (old == INVALID_HANDLE_VALUE && DeviceAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES) return nullptr;
  FILE* file = OpenDeviceStream(path, "wbx", old == INVALID_HANDLE_VALUE ? nullptr : old);
  if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
  return file;
}

// Beside the target when the path fits the device's limit. In a folder so
// deep that no new name fits beside the target, the device's temporary
// folder takes the new file: it is on the same volume, so one move still
// puts the file in place.
std::string DeviceNewFilePath(const std::string& target, const std::string& name) {
  // A drive prefix ends a folder part too: "C:" stays before the name.
  const size_t folderEnd = target.find_last_of("\\/:");
  const std::string beside = (folderEnd == std::string::npos ? std::string() : target.substr(0, folderEnd + 1)) + name;
  WCHAR wide[MAX_PATH];
  if (DevicePath(beside.c_str(), wide)) return beside;
  std::string temporary;
  return DeviceTemporaryFolder(temporary) ? temporary + name : std::string();
}

// A missing target is made by a move, which refuses a name that exists; an
// old one is replaced in one step, which looks its name up once and never
// leaves the old file under another name. A folder that took the target's
// name is never replaced.
bool ReplaceDeviceFile(const char* from, const std::string& target) {
  WCHAR wideFrom[MAX_PATH], wideTarget[MAX_PATH];
  if (!DevicePath(from, wideFrom) || !DevicePath(target.c_str(), wideTarget)) return false;
  const DWORD attributes = GetFileAttributesW(wideTarget);
  if (attributes == INVALID_FILE_ATTRIBUTES) return MoveFileW(wideFrom, wideTarget) != 0;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && DeleteAndRenameFile(wideTarget, wideFrom) != 0;
}

const FileOperations kDeviceFileOperations = {
    .open = OpenDeviceStream,
    .remove = DeleteDeviceFile,
    .namesSource = DeviceNamesSource,
    .prepareExtractFolder = DeviceTemporaryFolder,
    .removeExtractFolder = KeepDeviceFolder,
    .createExtract = CreateDeviceExtract,
    .fullPath = DeviceFullPath,
    .findWriteTarget = FindDeviceWriteTarget,
    .createReplacement = CreateDeviceReplacement,
    .replace = ReplaceDeviceFile,
    .newFilePath = DeviceNewFilePath,
};

}  // namespace

void UseDeviceFiles() { SetFileOperations(kDeviceFileOperations); }
