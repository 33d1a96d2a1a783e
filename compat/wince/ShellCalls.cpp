// aygshell.dll: full screen and vibration.
#include "compat/wince/Exports.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Shell.h"

namespace device {

namespace {

BOOL ShFullScreen(HWND window, DWORD state) {
  JournalCall("SHFullScreen", HexPointer(window) + ", " + Dec(state), "1");
  return TRUE;
}

HRESULT VibrateNotes(DWORD noteCount, const VIBRATENOTE* notes, BOOL repeat, DWORD timeout) {
  std::string arguments = Dec(noteCount) + ", ";
  if (notes && noteCount) {
    arguments += "{";
    for (DWORD i = 0; i < noteCount; ++i)
      arguments += (i ? ", " : "") + Dec(notes[i].wDuration) + " " + Dec(notes[i].bAmplitude) + " " +
                   Dec(notes[i].bFrequency);
    arguments += "}";
  } else {
    arguments += "NULL";
  }
  arguments += ", " + Dec(repeat) + ", " + Hex(timeout);
  // A device without its own note player answers E_NOTIMPL to notes and
  // plays only its built-in pattern.
  bool ownPattern = noteCount == 0 && !notes;
  HRESULT result = TheProfile().vibrateNotImplemented && !ownPattern ? E_NOTIMPL : S_OK;
  JournalCall("Vibrate", arguments, Hex(static_cast<uint32_t>(result)));
  return result;
}

HRESULT VibrateStopNow() {
  JournalCall("VibrateStop", "", "0x0");
  return S_OK;
}

int VibrateCaps(int capability) {
  int answer = capability == VDC_AMPLITUDE ? TheProfile().vibrateAmplitude
               : capability == VDC_FREQUENCY ? TheProfile().vibrateFrequency
                                             : 0;
  JournalCall("VibrateGetDeviceCaps", Dec(capability), Dec(answer));
  return answer;
}

static_assert(std::is_same_v<decltype(&ShFullScreen), SHFullScreenProc>);
static_assert(std::is_same_v<decltype(&VibrateNotes), VibrateProc>);
static_assert(std::is_same_v<decltype(&VibrateStopNow), VibrateStopProc>);
static_assert(std::is_same_v<decltype(&VibrateCaps), VibrateGetDeviceCapsProc>);

}  // namespace

std::span<const Export> ShellExports() {
  // Built on first use: the program binds entry points from its own static
  // constructors, which may run before this file's.
  static const Export table[] = {
      {u"SHFullScreen", AsFarProc(ShFullScreen)},
      {u"Vibrate", AsFarProc(VibrateNotes)},
      {u"VibrateStop", AsFarProc(VibrateStopNow)},
      {u"VibrateGetDeviceCaps", AsFarProc(VibrateCaps)},
  };
  return table;
}

}  // namespace device
