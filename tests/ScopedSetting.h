// A process-wide setting that a test changes for a while: an environment
// variable, the working directory or the umask. The object puts back what
// was there before when it goes out of scope, so a failed assertion, which
// leaves the test early, leaves nothing changed for the tests after it.
// (GoogleTest itself restores its own flags, the death-test style among
// them, after every test.)
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class ScopedSetting {
 public:
  explicit ScopedSetting(std::function<void()> restore) : restore_(std::move(restore)) {}
  ~ScopedSetting() {
    if (restore_) restore_();
  }
  ScopedSetting(ScopedSetting&& other) noexcept : restore_(std::exchange(other.restore_, nullptr)) {}
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;
  ScopedSetting& operator=(ScopedSetting&&) = delete;

 private:
  std::function<void()> restore_;
};

// Sets the variable (null: removes it) until the scope ends.
inline ScopedSetting SetEnvForScope(const char* name, const char* value) {
  const char* old = std::getenv(name);
  std::optional<std::string> before;
  if (old != nullptr) before = old;
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
  return ScopedSetting([name = std::string(name), before] {
    if (before)
      setenv(name.c_str(), before->c_str(), 1);
    else
      unsetenv(name.c_str());
  });
}

// Enters `folder` until the scope ends; `entered` tells whether it could.
inline ScopedSetting ChangeDirectoryForScope(const std::string& folder, bool* entered) {
  char* old = getcwd(nullptr, 0);
  const std::string before = old != nullptr ? old : "/";
  std::free(old);
  *entered = chdir(folder.c_str()) == 0;
  return ScopedSetting([before] { [[maybe_unused]] const int back = chdir(before.c_str()); });
}
