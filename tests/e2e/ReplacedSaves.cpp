#include "ReplacedSaves.h"

#include <string>

#include "GameLog.h"
#include "netgame/HttpDownload.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"

namespace {

void LogValue(const char* what) {
  WriteErrorLog((std::string(what) + ": " + ReadIniValue("net", "value").CStr()).c_str());
}

Number Download(double port, const char* path, const char* file) {
  return HttpGetCommand("127.0.0.1", path, static_cast<Number>(port), file);
}

}  // namespace

void PlayReplacedSaves(double firstPort) {
  LogAnswer("download 1", Download(firstPort, "/v1.txt", "lvl.txt"));
  LogFirstLine("lvl.txt");
  LogAnswer("download 2", Download(firstPort + 1, "/v2.txt", "lvl.txt"));
  LogFirstLine("lvl.txt");
  LogAnswer("copy", CopyFileCommand("third.txt", "lvl.txt"));
  LogFirstLine("lvl.txt");

  // A put, then a download of that file: the end writes nothing over it.
  LinePutText("kept.txt", 5, "seen");
  LogAnswer("download 3", Download(firstPort + 2, "/kept.txt", "kept.txt"));

  // A change, then a download of the INI file: the store reads the server's
  // values, keeps the changes made after it, and so does the next open.
  OpenIniFile("game.ini");
  WriteIniValueCommand("net", "value", "local");
  LogAnswer("download 4", Download(firstPort + 3, "/game.ini", "game.ini"));
  LogValue("value");
  WriteIniValueCommand("net", "other", "2");
  OpenIniFile("game.ini");
  LogValue("value again");
  LogAnswer("error", gRuntimeErrorState.errorCode);
  EndProgramCommand();
}
