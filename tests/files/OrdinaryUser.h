// Runs a whole test program as an ordinary user. The superuser opens any
// file for writing and creates files in any folder, so tests of what a
// program may not write mean nothing as root: a test program that includes
// this header and calls RunAsOrdinaryUser() first in main() drops to the
// user "nobody" when it was started as root. Its temporary directory
// becomes a fresh folder of that user's under /tmp, since the one it was
// given may not be that user's to write, and the X server's key is copied
// there for the programs it starts. The programs it names are copied there
// too, since the build folder may lie where that user cannot reach.
// The superuser's ids stay the process's saved ones, so that a test can take
// them back for a while (SuperuserForScope) to arrange what an ordinary user
// cannot: another user's files, a folder of another group. The programs it
// starts keep none of them.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ScopedSetting.h"

// Why read-only files cannot be tested here, or empty when they can.
inline std::string& OrdinaryUserMissing() {
  static std::string reason;
  return reason;
}

// Where a program named to RunAsOrdinaryUser is run from.
inline std::string& CarriedProgramFolder() {
  static std::string folder;
  return folder;
}
inline std::string CarriedProgram(const std::string& program) {
  if (CarriedProgramFolder().empty()) return program;
  return CarriedProgramFolder() + "/" + std::filesystem::path(program).filename().string();
}

// Whether the superuser's ids were kept, to be taken back by SuperuserForScope.
inline bool& SuperuserKept() {
  static bool kept = false;
  return kept;
}

inline void RunAsOrdinaryUser(const std::vector<std::string>& programs = {}) {
  if (geteuid() != 0) return;
  const passwd* user = getpwnam("nobody");
  if (user == nullptr || user->pw_uid == 0) {
    OrdinaryUserMissing() = "run as root and no user \"nobody\" to drop to: the superuser writes read-only files";
    return;
  }
  char folder[] = "/tmp/corvane-user-XXXXXX";
  if (mkdtemp(folder) == nullptr || chown(folder, user->pw_uid, user->pw_gid) != 0) {
    OrdinaryUserMissing() = "could not make a folder for the user \"nobody\"";
    return;
  }
  for (const std::string& program : programs) {
    const std::string copy = std::string(folder) + "/" + std::filesystem::path(program).filename().string();
    std::error_code failed;
    if (!std::filesystem::copy_file(program, copy, failed) || chown(copy.c_str(), user->pw_uid, user->pw_gid) != 0) {
      OrdinaryUserMissing() = "could not copy " + program + " for the user \"nobody\"";
      return;
    }
  }
  if (const char* key = getenv("XAUTHORITY")) {
    const std::string copy = std::string(folder) + "/Xauthority";
    std::error_code failed;
    if (std::filesystem::copy_file(key, copy, failed) && chown(copy.c_str(), user->pw_uid, user->pw_gid) == 0)
      setenv("XAUTHORITY", copy.c_str(), 1);
  }
  if (setgroups(0, nullptr) != 0 || setresgid(user->pw_gid, user->pw_gid, 0) != 0 ||
      setresuid(user->pw_uid, user->pw_uid, 0) != 0) {
    OrdinaryUserMissing() = "could not become the user \"nobody\"";
    return;
  }
  SuperuserKept() = true;
  // Changing user makes the process undumpable, which would stop the leak
  // checker of sanitizer builds from inspecting it.
  prctl(PR_SET_DUMPABLE, 1);
  setenv("TMPDIR", folder, 1);
  if (!programs.empty()) CarriedProgramFolder() = folder;
  // The folder is the user's own now; what is left in it is removed at exit.
  // Then the saved ids go too: the leak checker of sanitizer builds inspects
  // the process from a task of its own, which the system lets in only when
  // none of the process's ids is the superuser's (and a taken-back scope made
  // the process undumpable again).
  static std::string made = folder;
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
    if (SuperuserKept() && setresgid(getgid(), getgid(), getgid()) == 0 &&
        setresuid(getuid(), getuid(), getuid()) == 0)
      prctl(PR_SET_DUMPABLE, 1);
  });
}

// The superuser's ids until the scope ends, when RunAsOrdinaryUser kept
// them; `taken` tells whether they were. The files made meanwhile are the
// superuser's.
inline ScopedSetting SuperuserForScope(bool* taken) {
  const uid_t user = geteuid();
  const gid_t group = getegid();
  *taken = SuperuserKept() && seteuid(0) == 0;
  if (*taken && setegid(0) != 0) *taken = false;
  return ScopedSetting([user, group] {
    [[maybe_unused]] const int groupBack = setegid(group);
    [[maybe_unused]] const int userBack = seteuid(user);
  });
}
