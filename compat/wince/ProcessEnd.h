// What the device does when the process ends: after the program's static
// destructors have run, it checks the frame memory's guard zones, writes the
// exit dump, and turns a damaged guard zone into a failing exit status.
#pragma once

namespace device {

void AtProcessEnd();

}  // namespace device
