#include "TestDisplays.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

std::string Unusable(const std::string& display, const char* why) { return "the X display " + display + why; }

}  // namespace

UnusableDisplays::UnusableDisplays()
    : noCookie_((std::filesystem::temp_directory_path() / ("no-cookie-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(reinterpret_cast<uintptr_t>(this))))
                    .string()) {
  guarded_.WriteAuthority(noCookie_, {});
  cases_ = {
      {silent_.Name(), Unusable(silent_.Name(), " does not answer")},
      {stalling_.Name(), Unusable(stalling_.Name(), " stalled in its answer")},
      {closing_.Name(), Unusable(closing_.Name(), " closed the connection")},
      {guarded_.Name(), Unusable(guarded_.Name(),
                                 " refused the connection: Authorization required, but no authorization protocol "
                                 "specified")},
  };
}

UnusableDisplays::~UnusableDisplays() { std::remove(noCookie_.c_str()); }

bool UnusableDisplays::Ready() const {
  return !silent_.Name().empty() && !stalling_.Name().empty() && !closing_.Name().empty() && guarded_.Number() >= 0;
}

SlowDisplay::SlowDisplay(const std::string& folder)
    : relay_(FakeDisplay::Behaviour::kRelaysLate, std::chrono::seconds(8), server_.SocketPath()),
      cookie_(folder + "/cookie") {
  server_.WriteAuthority(cookie_, {relay_.Number()});
}
