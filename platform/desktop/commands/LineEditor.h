// The one-line text editor behind the line-input commands. The screen work
// it needs goes through LineEditorScreen, so that the editing rules can run
// without a window.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

class InputDevice;

class LineEditorScreen {
 public:
  virtual ~LineEditorScreen() = default;
  // Keeps a copy of the screen under the edit and draws it.
  virtual void SaveScreen() = 0;
  // Draws the kept copy again, wiping the previous text.
  virtual void RestoreScreen() = 0;
  virtual void ReleaseScreen() = 0;
  virtual void DrawText(const char* text, Number x, Number y) = 0;
  virtual void Present() = 0;
};

// Edits text in place until Enter: typed characters are appended, Backspace
// removes the last byte, and a blinking "_" marks the end. One key is taken
// per presented frame.
void EditLine(StringValue& text, Number x, Number y, InputDevice& input, LineEditorScreen& screen);
