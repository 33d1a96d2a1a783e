/*
 * Keeps the command line in a static string: ConstructCommandLine must run before JoinCommandLine
 * appends to it, and the string is destroyed at exit.
 */
#include "runtime/values/CommandLine.h"

#include <cstdlib>

StaticObject<StringValue> gCommandLine;

void ConstructCommandLine() {
  gCommandLine.Construct();
  atexit([] { gCommandLine.Destroy(); });
}

void JoinCommandLine(int argc, const char* const* argv) {
  for (int i = 0; i < argc; ++i) {
    gCommandLine->Append(argv[i]);
    gCommandLine->Append(" ");
  }
}

StringValue CommandLine() { return *gCommandLine; }
