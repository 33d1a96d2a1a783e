// The runtime's error record: the script line being run, the code of the
// last runtime error and the line it happened on.
#pragma once

#include "runtime/BuildSettings.h"

// Runtime error codes.
enum RuntimeErrorCode : int {
  kErrorPlainEnd = 0,
  kErrorLoadFailed = 3,
  kErrorOutOfRange = 7,
  kErrorNotDimensioned = 8,
  kErrorIndexOutOfBounds = 9,
};

struct RuntimeErrorState {
  Number currentLine;
  Number secondLine;  // not kept by the handheld build
  Number errorCode;
  Number errorLine;
};

extern RuntimeErrorState gRuntimeErrorState;

// Records the code and the current line as the error line; returns the code.
Number SetRuntimeError(Number code);
void SetLineTrackers(Number second, Number current);
// The entry's reset before the game runs: current line, code and error line.
void ClearRuntimeError();
