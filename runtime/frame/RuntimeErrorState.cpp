/*
 * Holds the error code and the line trackers. SetRuntimeError copies the current line as the error
 * line, so it records whatever SetLineTrackers last stored.
 */
#include "runtime/frame/RuntimeErrorState.h"

RuntimeErrorState gRuntimeErrorState{};

Number SetRuntimeError(Number code) {
  gRuntimeErrorState.errorCode = code;
  gRuntimeErrorState.errorLine = gRuntimeErrorState.currentLine;
  return code;
}

void SetLineTrackers(Number second, Number current) {
  gRuntimeErrorState.secondLine = second;
  gRuntimeErrorState.currentLine = current;
}

// The second line is kept; only the current line and the error are cleared.
void ClearRuntimeError() {
  gRuntimeErrorState.currentLine = 0;
  gRuntimeErrorState.errorCode = 0;
  gRuntimeErrorState.errorLine = 0;
}
