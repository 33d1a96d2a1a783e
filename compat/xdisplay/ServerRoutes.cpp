#include "compat/xdisplay/ServerRoutes.h"

#include <cctype>
#include <climits>

namespace {

constexpr unsigned kFirstTcpPort = 6000;
constexpr const char* kSocketFolder = "/tmp/.X11-unix/X";

// Decimal digits filling the whole text, within an int; Xlib reads the
// display and screen numbers the same way.
std::optional<int> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

bool IsTcpProtocol(const std::string& protocol) {
  return protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6";
}

}  // namespace

std::optional<DisplayRoutes> RoutesToServer(const std::string& displayName) {
  // A name that starts with "/" is a socket path of macOS's launcher,
  // which this machine has none of.
  if (displayName.empty() || displayName[0] == '/') return std::nullopt;
  std::string rest = displayName;
  std::string protocol;
  if (const size_t slash = rest.rfind('/'); slash != std::string::npos) {
    protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = rest.substr(0, colon);
  std::string numbers = rest.substr(colon + 1);
  if (const size_t dot = numbers.find('.'); dot != std::string::npos) {
    if (!WholeNumber(numbers.substr(dot + 1))) return std::nullopt;
    numbers.resize(dot);
  }
  const std::optional<int> display = WholeNumber(numbers);
  if (!display) return std::nullopt;
  // Xlib adds the number to the first port in 16 bits.
  const auto port = static_cast<uint16_t>(kFirstTcpPort + static_cast<unsigned>(*display));

  std::vector<ServerRoute> routes;
  const bool local = protocol == "unix" || host.empty() || host == "unix";
  if (!local) {
    if (IsTcpProtocol(protocol)) {
      // An IPv6 address may stand in brackets.
      if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
      routes.push_back({ServerRoute::Kind::kTcp, host, port});
    }
    return DisplayRoutes{*display, routes};
  }
  if (!protocol.empty() && protocol != "unix") return DisplayRoutes{*display, routes};
  const std::string path = kSocketFolder + std::to_string(*display);
  routes.push_back({ServerRoute::Kind::kAbstractSocket, path});
  routes.push_back({ServerRoute::Kind::kSocketFile, path});
  if (protocol.empty() && host.empty()) routes.push_back({ServerRoute::Kind::kTcp, "localhost", port});
  return DisplayRoutes{*display, routes};
}
