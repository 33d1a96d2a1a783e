// A test game that writes onto the names a person's saves may carry: a
// read-only file, a link to a file in another folder, and names that exist
// on disk only under another case, and a copy larger than its file-size
// limit. Each command's answer goes to the log; the line file and the INI
// store are written back at the end. With CORVANE_WRITE_MODE=folder-saves it
// plays the save-slot screen of FolderSaves.h instead.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "FolderSaves.h"
#include "runtime/commands/Commands2D.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"

void InitGameGlobals() {}

void GameMain() {
  // Start-up made the program's folder the working one.
  if (const char* folder = getenv("CORVANE_WORK_DIR")) {
    if (chdir(folder) != 0) EndProgramCommand();
  }
  const char* mode = getenv("CORVANE_WRITE_MODE");
  if (mode != nullptr && strcmp(mode, "folder-saves") == 0) PlayFolderSaves();
  WriteErrorLogNumber(CopyFileCommand("source.txt", "readonly.txt"));
  WriteErrorLogNumber(CopyFileCommand("source.txt", "link.txt"));
  WriteErrorLogNumber(CopyFileCommand("source.txt", "copy.txt"));
  WriteErrorLogNumber(SaveScreenCommand("shot.bmp"));
  WriteErrorLogNumber(CopyFileCommand("big.bin", "bigcopy.bin"));
  LinePutText("notes.txt", 1, "second");
  OpenIniFile("locked.ini");
  WriteIniValueCommand("s", "k", "new");
  OpenIniFile("Other.ini");
  EndProgramCommand();
}
