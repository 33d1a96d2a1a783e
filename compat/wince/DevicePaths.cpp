/*
 * Maps a device path to a host path. The path is split into components and refused when too long
 * or climbing with "..". Each remaining component is then matched, without regard to case, against
 * the entries of the host folder it lies in, starting from the profile's root or else the working
 * folder. The profile's module path is answered with the module's host file instead.
 */
#include "compat/wince/DevicePaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <vector>

#include "compat/wince/Profile.h"
#include "compat/wince/TextUnits.h"

namespace device {

namespace {

constexpr size_t kMaxPathUnits = 260;

// Empty components are dropped, so "\Temp//a\" gives {"Temp", "a"}: leading, doubled or trailing
// separators change nothing.
std::vector<std::u16string> Components(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\' || c == u'/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The entry of `folder` whose name matches `name` without regard to case.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  // An exact name that exists spares the folder scan; with no match the name stays as given.
  if (access((folder + "/" + name).c_str(), F_OK) == 0) return name;
  std::string found = name;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (EqualIgnoringCase(std::string_view(entry->d_name), name)) {
        found = entry->d_name;
        break;
      }
    }
    closedir(dir);
  }
  return found;
}

std::string RootFolder() {
  const std::string& root = TheProfile().root;
  if (!root.empty()) return root;
  char here[PATH_MAX];
  return getcwd(here, sizeof here) ? here : ".";
}

bool SamePath(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!EqualIgnoringCase(a[i], b[i])) return false;
  return true;
}

}  // namespace

std::string MakeTempFolder() {
  // The dereference holds because "\Temp" is short and has no ".."; mkdir fails harmlessly when
  // the folder already exists.
  const std::string folder = *HostPath(u"\\Temp");
  mkdir(folder.c_str(), 0755);
  return folder;
}

std::string ModuleHostPath() {
  const std::string& host = TheProfile().moduleHost;
  if (!host.empty()) return host;
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the answer is built from its length.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? std::string(self, length) : std::string();
}

std::optional<std::string> HostPath(std::u16string_view devicePath) {
  if (devicePath.empty() || devicePath.size() >= kMaxPathUnits) return std::nullopt;
  std::vector<std::u16string> parts = Components(devicePath);
  for (const std::u16string& part : parts)
    if (part == u"..") return std::nullopt;
  if (SamePath(parts, Components(TheProfile().modulePath))) return ModuleHostPath();
  std::string host = RootFolder();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == u".") continue;
    const std::string entry = MatchEntry(host, Narrow(parts[i]));
    host += '/';
    host += entry;
  }
  return host;
}

}  // namespace device
