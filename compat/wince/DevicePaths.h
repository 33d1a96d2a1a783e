// Device paths to host paths. "\" and "/" both separate; names match the
// host's entries without regard to case (a name not found is kept as given,
// for files about to be created). A path without a leading separator is
// taken from the device root, since the device has no current folder.
// The module path maps to the profile's module file. Paths of 260 units or
// more, and paths that climb with "..", name nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

std::optional<std::string> HostPath(std::u16string_view devicePath);
// The device's temporary folder, \Temp under the device root, made when it
// is missing; the host path either way.
std::string MakeTempFolder();
std::string ModuleHostPath();

}  // namespace device
