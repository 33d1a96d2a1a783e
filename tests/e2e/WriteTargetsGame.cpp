// A test game that writes onto the names a person's saves may carry: a
// read-only file, a link to a file in another folder, and names that exist
// on disk only under another case, and a copy larger than its file-size
// limit. Each command's answer goes to the log; the line file and the INI
// store are written back at the end. CORVANE_WRITE_MODE picks another play
// instead: folder-saves (FolderSaves.h), replaced-saves (ReplacedSaves.h),
// deep-saves or gone-folder.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "FolderSaves.h"
#include "GameLog.h"
#include "RefusedNames.h"
#include "ReplacedSaves.h"
#include "runtime/commands/Commands2D.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/WorkingDirectory.h"

void InitGameGlobals() {}

namespace {

// A line file and an INI file saved in the folder the game works in, however
// deep it is; both are written back at the end.
void PlayDeepSaves() {
  LinePutText("slot.txt", 0, "deep");
  LogFirstLine("slot.txt");
  OpenIniFile("deep.ini");
  WriteIniValueCommand("s", "k", "deep");
  LogAnswer("error", gRuntimeErrorState.errorCode);
  EndProgramCommand();
}

// The folder the game saves in is deleted while it runs (as a file manager
// would), then the game goes back to its own folder, which holds files of
// the names it gave in the deleted one (RefusedNames.h).
void PlayGoneFolder(const std::string& gameFolder) {
  LogAnswer("into saves", ChangeDirectory("saves"));
  rmdir((gameFolder + "/saves").c_str());
  PlayRefusedNames("config.txt", "game.ini", gameFolder.c_str());
}

}  // namespace

void GameMain() {
  // Start-up made the program's folder the working one.
  if (const char* folder = getenv("CORVANE_WORK_DIR")) {
    if (chdir(folder) != 0) EndProgramCommand();
  }
  const std::string mode = getenv("CORVANE_WRITE_MODE") != nullptr ? getenv("CORVANE_WRITE_MODE") : "";
  if (mode == "folder-saves") PlayFolderSaves();
  if (mode == "replaced-saves") PlayReplacedSaves(atof(getenv("CORVANE_DOWNLOAD_PORT")));
  if (mode == "deep-saves") PlayDeepSaves();
  if (mode == "gone-folder") PlayGoneFolder(getenv("CORVANE_WORK_DIR"));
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
