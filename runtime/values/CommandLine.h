// The command line as the script sees it: every argument, the program name
// included, each followed by one blank.
#pragma once

#include "runtime/core/StaticObject.h"
#include "runtime/values/StringValue.h"

extern StaticObject<StringValue> gCommandLine;

void ConstructCommandLine();
void JoinCommandLine(int argc, const char* const* argv);
// A copy of the command line, for the script.
StringValue CommandLine();
