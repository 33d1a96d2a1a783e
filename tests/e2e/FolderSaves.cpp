#include "FolderSaves.h"

#include <string>

#include "GameLog.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/WorkingDirectory.h"
#include "runtime/values/StringArray.h"

void PlayFolderSaves() {
  LinePutText("probe.txt", 0, "changed");
  OpenIniFile("probe.ini");
  WriteIniValueCommand("s", "k", "new");
  LogAnswer("into data", ChangeDirectory("data"));
  // Naming b.txt writes probe.txt back, opening b.ini writes probe.ini back.
  LogFirstLine("b.txt");
  StringArray names;
  LogAnswer("slots", static_cast<long long>(ListDirectory("*.sav", names)) % 65536);
  OpenIniFile("b.ini");
  LogAnswer("into missing", ChangeDirectory("missing"));
  LogAnswer("back", ChangeDirectory(".."));

  LogAnswer("copy from gone.txt", CopyFileCommand("gone.txt", "x.txt"));
  LogAnswer("copy onto itself", CopyFileCommand("t.txt", "T.TXT"));

  // Past the file-size limit: the changes are dropped at the next switch,
  // and other line files go on as usual.
  const std::string line(1000, 'b');
  for (int i = 0; i < 256; ++i) LinePutText("big.txt", i, line.c_str());
  LogFirstLine("other.txt");
  LinePutText("new.txt", 0, "new");
  OpenIniFile("saved.ini");
  WriteIniValueCommand("g", "slot", "1");
  // The program's end writes both back where they were named.
  LogAnswer("into data again", ChangeDirectory("data"));
  EndProgramCommand();
}
