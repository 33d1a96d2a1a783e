// A test game for line input in the whole handheld program: it reads one
// line on the on-screen keyboard, starting from "x", writes it to the error
// log after the line "typed" and ends.
#include "platform/handheld/keyboard/TextInputCommands.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"

void InitGameGlobals() {}

void GameMain() {
  StringValue text("x");
  LineInput(text, 0, 0);
  WriteErrorLog("typed");
  WriteErrorLog(text.CStr());
  EndProgramCommand();
}
