// Names whose full path cannot be formed (the current folder was deleted,
// or the path would be too long): a put into such a line file and the open
// of such an INI file are refused with error 3 and a log line each, and
// nothing of theirs is written once the game has moved to a folder where
// the same names would reach a file. Each platform's game makes such names
// its own way, then plays this part.
#pragma once

#include <string>
#include <vector>

// Puts into lineFile, opens iniFile and changes it, moves to folderAfter and
// names other.txt and other.ini there; it ends the program.
void PlayRefusedNames(const char* lineFile, const char* iniFile, const char* folderAfter);

// The log it leaves, in order.
inline std::vector<std::string> RefusedNamesLog(const std::string& lineFile, const std::string& iniFile) {
  return {"# path refused: " + lineFile, "put error: 3", "# path refused: " + iniFile, "open error: 3",
          "moved: 1", "other.txt: other", "error: 0"};
}
