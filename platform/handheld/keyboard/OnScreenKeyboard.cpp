/*
 * Runs the on-screen keyboard as its own frame loop until OK is tapped. Tables, geometry and
 * special labels are made once, then each pass draws the text line, the keys of the current table
 * and the pen marker, reads the pen and acts on at most one key. A key acts only on a press that
 * follows a lift, and each pass ends by presenting the frame and waiting briefly for input.
 */
#include "platform/handheld/keyboard/OnScreenKeyboard.h"

#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/keyboard/KeyboardDrawing.h"
#include "platform/handheld/keyboard/KeyboardLayout.h"
#include "runtime/values/MathCommands.h"
#include "runtime/values/StringCommands.h"

namespace {

// The cursor shows for 300 ms of frame time, then hides for as long.
constexpr Number kBlinkMilliseconds = 300;

// The cursor shows on odd counts; withCursor is a reused buffer, so the edited text never holds
// the "|".
void DrawTextLine(const StringValue& text, Number blinkCounter, StringValue& withCursor) {
  if (IntMod(blinkCounter, 2) != 0) {
    withCursor.Assign(text);
    withCursor.Append("|");
    PrintText(withCursor, 0, 0);
  } else {
    PrintText(text, 0, 0);
  }
}

}  // namespace

StringValue OnScreenKeyboardInput(const StringValue& initial) {
  StringArray normal;
  StringArray shifted;
  BuildKeyTables(normal, shifted);
  Number width = 0;
  Number height = 0;
  Number charWidth = 0;
  Number charHeight = 0;
  QueryScreenSize(width, height);
  FontCharSize(charWidth, charHeight);
  // The label offsets come from the font current when the keyboard opens.
  const KeyboardGeometry geometry = MakeKeyboardGeometry(width, height, charWidth, charHeight);
  const SpecialKeyLabels specialLabels;

  StringValue text(initial);
  StringValue withCursor;
  // Picks the table both drawn and read, and is cleared after one character.
  uint8_t shift = 0;
  // A pen already down when the keyboard opens must be lifted first.
  uint8_t armed = 0;
  Number blinkCounter = 0;
  for (;;) {
    // The counter grows by the frame time in units of 300 ms, so its parity flips every blink
    // period.
    blinkCounter += FrameTimer() / kBlinkMilliseconds;
    DrawTextLine(text, blinkCounter, withCursor);
    DrawKeys(geometry, shift != 0 ? shifted : normal, specialLabels);

    Number x = 0;
    Number y = 0;
    Number left = 0;
    Number right = 0;
    ReadMouseState(x, y, left, right);
    DrawPenMarker(x, y);

    // Both must hold: a fresh press after a lift.
    if (armed != 0 && left != 0) {
      // One tap, one key: holding or sliding the pen types nothing more.
      armed = 0;
      const KeyHit hit = HitTestKeyboard(geometry, x, y);
      switch (hit.action) {
        case KeyAction::kNone:
          break;
        case KeyAction::kCharacter:
          text.Append((shift != 0 ? shifted : normal)
                          .At(static_cast<Number>(hit.column), static_cast<Number>(hit.row)));
          shift = 0;
          break;
        case KeyAction::kBackspace:
          // Keeps all but the last character.
          text = MidString(text, 0, StringLength(text) - 1);
          break;
        case KeyAction::kSpace:
          text.Append(" ");
          break;
        case KeyAction::kShift:
          // Flips between 0 and 1.
          shift = static_cast<uint8_t>(1 - shift);
          break;
        case KeyAction::kOk:
          // Returns without presenting this last frame.
          return text;
      }
    }
    // Set after the key is handled, so a pen still down keeps the keyboard disarmed until it
    // lifts.
    if (left == 0) armed = 1;
    PresentFrame();
    IdleUntilInput();
  }
}
