// The desktop's three steps of a whole-file write (see FileOperations): the
// file a name reaches, a new file beside it that nobody may read who could
// not read the old one, and the rename that puts it in the old one's place.
#pragma once

#include <cstdio>
#include <string>

bool FindHostWriteTarget(const char* name, std::string& target);
FILE* CreateHostReplacement(const char* path, const std::string& target);
bool ReplaceHostFile(const char* from, const std::string& target);
