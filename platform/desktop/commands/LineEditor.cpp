#include "platform/desktop/commands/LineEditor.h"

#include "platform/desktop/devices/InputDevice.h"
#include "runtime/core/NumberConvert.h"

namespace {
// Idle frames between two flips of the cursor.
constexpr int kBlinkFrames = 20;
}

void EditLine(StringValue& text, Number x, Number y, InputDevice& input, LineEditorScreen& screen) {
  screen.SaveScreen();
  screen.DrawText(text.CStr(), x, y);
  int idleFrames = 0;
  bool cursorOn = false;
  for (;;) {
    screen.Present();
    const int ch = input.KeyChar();
    if (ch == '\n') break;
    if (ch == '\b') {
      if (text.Length() > 0) text.TruncateAt(text.Length() - 1);
    } else if (ch != 0) {
      const char typed[2] = {static_cast<char>(ch), 0};
      text.Append(typed);
    } else if (++idleFrames > kBlinkFrames) {
      cursorOn = !cursorOn;
      idleFrames = 0;
    }
    screen.RestoreScreen();
    // The cursor is drawn as part of the text and cut off again.
    const uint32_t length = text.Length();
    if (cursorOn) text.Append("_");
    screen.DrawText(text.CStr(), static_cast<Number>(ToInt(x)), static_cast<Number>(ToInt(y)));
    text.TruncateAt(length);
  }
  screen.ReleaseScreen();
}
