// The emulated Windows CE handheld: the one header handheld code includes.
//
// The device offers the Win32 and CE calls the handheld program makes, under
// their own names and types, and behaves as a handheld does: a frame buffer
// reached through GX.dll or the raw frame buffer escape, windows with a
// synchronous window procedure and per-thread message queues, files under a
// device root, a clock, threads and events, waveOut, and the shell, network
// adapter and identity calls. Text units are char16_t.
//
// The program provides HandheldEntry; the device's own main loads the device
// profile, maps the device root and calls it. It never returns: the program
// ends with exit().
//
// Device profile
// --------------
// CORVANE_DEVICE names a text file of settings, one per line, a regular file
// of at most 1 MiB (a UTF-8 byte-order mark at its start is skipped); "#"
// starts a comment. Numbers are decimal (a leading 0 does not make octal) or
// 0x-hex, with an optional sign; one outside the range its field holds is
// refused. Unset keys keep the defaults in brackets. DeviceControl.h's
// Configure() takes the same lines in-process. A line the device cannot
// honour refuses the whole profile, and so does a file that is not a
// regular file, is larger or cannot be read: the program ends at once with
// the reason and status 2. A refusal shows bytes outside printable ASCII as
// \xNN.
//
//   screen W H                 screen size in device orientation [240 320];
//                              the y pitch becomes W times the x pitch
//   frame BPP XPITCH YPITCH    frame memory depth (16, 8 or 4) and pitches in
//                              bytes, negative allowed [16 2 480]; a pitch,
//                              given or made by screen, of 64 MiB or more
//                              either way is refused
//   frame-bytes N              frame memory size [spanned by the pitches]
//   gapi on|off|failing|null-draw
//                              GX.dll present and working; missing; present
//                              but GXOpenDisplay fails; GXBeginDraw answers
//                              null [on]
//   raw on|off                 raw frame buffer escape [off]
//   raw-size W H               size the escape reports [the screen]; with
//                              raw on, that size at the frame's pitches
//                              must lie within the frame memory
//   library-missing NAME       e.g. GX.dll, aygshell.dll, coredll.dll,
//                              iphlpapi.dll (repeatable)
//   export-missing NAME        e.g. UnregisterFunc1, Vibrate (repeatable)
//   shell-window CLASS L T R B
//                              a fake shell window: HHTaskBar, MS_SIPBUTTON,
//                              SipWndClass [none]; edges from -32768 to
//                              32767, so that no size or move of it
//                              overflows
//   other-instance             a "Corvane Game" window already exists
//   window-create ok|fail      CreateWindowExW fails [ok]
//   oem TEXT                   OEM text [Corvane Handheld]; an OEM text with
//                              "H38" at units 12-14 is refused
//   oem-fail                   the OEM text request fails
//   platform TEXT              platform text [PocketPC]
//   platform-fail              the platform text request fails
//   root HOSTDIR               the folder "\" maps to, which must exist
//                              [working directory]
//   module DEVICEPATH          the program's path [\Program Files\Pondle\pondle.exe]
//   module-host HOSTPATH       the file behind the module path, a regular
//                              file [the running binary]
//   journal HOSTFILE           journal of calls, written through; refused
//                              when the file cannot be created [none]
//   clock real|virtual         [real]
//   clock-step-us N            virtual time added by every clock read, at
//                              most 1000000 [1000]; 0, a clock only Sleep
//                              and the control API move, only through
//                              Configure(): a program's frame wait polls the
//                              clock and would never end
//   tick-start N               GetTickCount at start [0 virtual, host ticks real]
//   perf-frequency N           counter frequency, 0 = no counter, at most
//                              1000000000 [1000000]
//   local-time Y M D h m s ms  fixed local time, a year 1601-30827 and a
//                              real month, day and time [the host's]
//   vibrate-caps A F           [2 2]
//   vibrate-result ok|notimpl  [ok]
//   wave-devices N             [1]
//   wave-open ok|fail          [ok]
//   audio manual|play          headers complete on request, or play through
//                              SDL audio in real time [manual]
//   dialog DEVICEPATH          a queued file dialog answer [cancel]
//   dialog-cancel              a queued cancel of the file dialog
//   adapters MAC...            network adapter addresses, e.g. 00-0a-95-9d-68-16
//   adapters-error CODE        the adapter request fails with CODE
//   device-id HEX              identity bytes [none: the request fails]
//   device-id-sizes N...       output sizes for which it succeeds [any]
//   read-fail on|off           every ReadFile fails [off]
//   write-limit N              room on the storage for writes, in bytes, at
//                              most 2^50 (see below) [unlimited]
//   display headless|window    [headless]; headless shows and draws nothing
//   scale N                    window pixels per device pixel, 1-8 [2]; a
//                              window wider than 16383 pixels (the screen's
//                              width times the scale) is refused
//   at MS ACTION               run ACTION once virtual (or real) time >= MS
//   flip N ACTION              run ACTION after the N-th frame flip
//   exit-dump HOSTFILE         frame memory written to a file at exit;
//                              refused when the file cannot be created
//
// Actions: pen-down X Y, pen-up X Y, pen-move X Y, right-down X Y,
// right-up X Y, key-down VK, key-up VK, close, activate 1|0, menu-enter,
// menu-exit, post MSG WPARAM LPARAM (32-bit words), audio-complete N, dump
// HOSTFILE, audio-dump HOSTFILE. audio-complete plays the N oldest queued
// wave headers whole (N at most 65536, so that no action holds the device
// for long); audio-dump writes every wave byte played so far to a host file.
// Pen coordinates are client coordinates of the program's window (any int16),
// and VK is 0-255. An at or flip line whose action is unknown or outside
// these forms, or whose host file cannot be created, is refused.
//
// The write limit is the room left on the device's storage card. A write
// that makes a file longer takes room for the bytes it adds (bytes written
// over a file's own take none); once none is left it stores what still fits
// and fails. Deleting a file, or emptying it by creating it anew, gives its
// bytes back, also for files that were there before the limit was set.
// Moves store nothing. A reset of the device starts the count again.
//
// A frame flip is a GXEndDraw, or on the raw frame buffer path a
// PeekMessageW on the main window. Timed actions run at clock reads, Sleep
// and PeekMessageW; window messages wait until the program's window exists.
#pragma once

#include <cstdlib>

#include "compat/wince/Dialogs.h"
#include "compat/wince/Gapi.h"
#include "compat/wince/IpHelper.h"
#include "compat/wince/Shell.h"
#include "compat/wince/WaveOut.h"
#include "compat/wince/WinFiles.h"
#include "compat/wince/WinGdi.h"
#include "compat/wince/WinKernel.h"
#include "compat/wince/WinMessages.h"
#include "compat/wince/WinTypes.h"

// The program's entry, defined by the program.
int HandheldEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
