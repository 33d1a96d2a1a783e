// The handheld's answers to the platform query: "" answers "WINCE", "DEVICE"
// "SMARTPHONE", "POCKETPC" or "WINCE", "ID" the device identity in
// hexadecimal ("FA17ED" when it cannot be had). The handheld runs no shell:
// RunShellCommand does nothing and answers 0.
#pragma once

#include "runtime/commands/SystemCommands.h"
