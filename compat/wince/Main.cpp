// The device's start: load the profile named by CORVANE_DEVICE, start the
// viewer, and call the program's entry with its command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/DevicePaths.h"
#include "compat/wince/Journal.h"
#include "compat/wince/ProcessEnd.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Script.h"
#include "compat/wince/TextUnits.h"
#include "compat/wince/WaveDevice.h"
#include "compat/wince/Viewer.h"

// Runs before any static object of the program is built: the device's end
// checks are registered first, so they run after all their destructors, and
// the profile is read before any of them binds a library or asks the device.
__attribute__((constructor(101))) static void StartDevice() {
  std::atexit(device::AtProcessEnd);
  // Nobody reads a running program's journal or played sound in memory: it
  // keeps what its profile writes out (a journal file, audio dumps), and a
  // long play holds steady memory.
  device::KeepJournalInMemory(false);
  if (const char* profile = std::getenv("CORVANE_DEVICE"); profile && *profile) {
    std::string error;
    if (!device::ConfigureFromFile(profile, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(2);
    }
  }
  device::KeepPlayedSound(device::ScriptDumpsSound());
  // The device's temporary folder is there before the program's first log
  // entry.
  device::MakeTempFolder();
}

int main(int argc, char** argv) {
  // A program asked to show its screen that cannot do so ends here, rather
  // than run on unseen with no way to reach it.
  if (std::string why; !device::StartViewer(!device::TheProfile().window, &why)) {
    device::SayScreenUnshown(why);
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::u16string wide = device::Widen(commandLine);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});
  std::exit(HandheldEntry(instance, nullptr, wide.data(), SW_SHOW));
}
