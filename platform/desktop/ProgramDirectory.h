// The folder the desktop program runs from, found through the variable "_"
// that the shell sets to the program's path.
#pragma once

#include <string>

// Cuts a resolved program path before its last "/" or "\"; a separator at
// index 0 is not looked at, so "/prog" stays as it is.
std::string DirectoryOfPath(const std::string& path);

// The resolved directory of "_", or "" when it is unset or does not resolve.
std::string ProgramDirectory();
