/*
 * Plays the refused-names scenario and logs each step. Each error code is cleared right after it
 * is logged, so every later log line reports only its own step. The last "error" line shows that
 * writing back the held files raised nothing.
 */
#include "RefusedNames.h"

#include "GameLog.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/WorkingDirectory.h"

void PlayRefusedNames(const char* lineFile, const char* iniFile, const char* folderAfter) {
  LinePutText(lineFile, 0, "slot=3");
  LogAnswer("put error", gRuntimeErrorState.errorCode);
  ClearRuntimeError();
  OpenIniFile(iniFile);
  LogAnswer("open error", gRuntimeErrorState.errorCode);
  ClearRuntimeError();
  WriteIniValueCommand("slot", "last", "3");
  LogAnswer("moved", ChangeDirectory(folderAfter));
  // Naming other files writes back whatever is held.
  LogFirstLine("other.txt");
  OpenIniFile("other.ini");
  LogAnswer("error", gRuntimeErrorState.errorCode);
  EndProgramCommand();
}
