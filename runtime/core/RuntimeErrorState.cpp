#include "runtime/core/RuntimeErrorState.h"

#include "runtime/core/ErrorLog.h"
#include "runtime/core/NumberConvert.h"

RuntimeErrorState gRuntimeErrorState{};

Number SetRuntimeError(Number code) {
  gRuntimeErrorState.errorCode = code;
  gRuntimeErrorState.errorLine = gRuntimeErrorState.currentLine;
  return code;
}

void SetLineTrackers(Number second, Number current) {
  if constexpr (kHandheld) {
    // The handheld keeps no second value; it takes the line as a whole
    // number and logs every line it is told.
    WriteErrorLogNumber(current);
    gRuntimeErrorState.currentLine = static_cast<Number>(ToInt(current));
  } else {
    gRuntimeErrorState.secondLine = second;
    gRuntimeErrorState.currentLine = current;
  }
}

void ClearRuntimeError() {
  gRuntimeErrorState.currentLine = 0;
  gRuntimeErrorState.errorCode = 0;
  gRuntimeErrorState.errorLine = 0;
}
