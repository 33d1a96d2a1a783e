// The handheld's answers to the platform query, and its shell command.
#pragma once

#include "runtime/values/StringValue.h"

// The question is upper-cased in place first: "" answers "WINCE", "DEVICE"
// "SMARTPHONE", "POCKETPC" or "WINCE", "TIME" the local time, "ID" the
// device identity in hexadecimal ("FA17ED" when it cannot be had), anything
// else "NO_DATA".
StringValue QueryPlatform(StringValue& question);

// The handheld runs no shell: nothing happens and the answer is 0.
Number RunShellCommand(const StringValue& command);
