// The folder the desktop program runs from, found through the variable "_"
// that the shell sets to the program's path.
#pragma once

#include <string>

// A resolved program path cut where its folder ends (ProgramFolderLength).
std::string DirectoryOfPath(const std::string& path);

// The resolved directory of "_", or "" when it is unset or does not resolve.
std::string ProgramDirectory();
