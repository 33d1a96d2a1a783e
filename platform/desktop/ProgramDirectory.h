// The folder the desktop program runs from: where its executable lies.
#pragma once

#include <string>

// A resolved program path cut where its folder ends (ProgramFolderLength).
std::string DirectoryOfPath(const std::string& path);

// The folder of `named` (the shell's "_", the command it ran) resolved,
// when it is the very file `executable` is; otherwise the resolved folder
// of `executable` itself, or "" when neither resolves. A wrapper such as
// env or xvfb-run leaves its own path in "_", and a desktop launcher none.
std::string ProgramDirectoryOf(const char* named, const char* executable);

// ProgramDirectoryOf for "_" and this process's executable.
std::string ProgramDirectory();
