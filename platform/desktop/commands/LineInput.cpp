/*
 * ProgramScreen carries out the line editor's screen steps on gScreen, keeping the screen under
 * the edit in background slot 3 and drawing with PrintText. Each LineInput call builds one and
 * runs EditLine over gInputDevice. LineInputNumber and FileNamePrompt both go through LineInput.
 */
#include "platform/desktop/commands/LineInput.h"

#include "platform/desktop/PresentFrame.h"
#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/commands/LineEditor.h"
#include "platform/desktop/devices/InputDevice.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// The screen under the edit is kept in this background slot.
constexpr int32_t kEditBackground = 3;

class ProgramScreen final : public LineEditorScreen {
 public:
  void SaveScreen() override {
    // Grabbed, then drawn at once, so that the first frame already shows the kept screen.
    gScreen->GrabBackground(kEditBackground);
    gScreen->DrawBackground(kEditBackground);
  }
  void RestoreScreen() override { gScreen->DrawBackground(kEditBackground); }
  void ReleaseScreen() override { gScreen->FreeBackground(kEditBackground); }
  void DrawText(const char* text, Number x, Number y) override { PrintText(text, x, y); }
  void Present() override { PresentFrame(); }
};

}  // namespace

void LineInput(StringValue& text, Number x, Number y) {
  ProgramScreen screen;
  EditLine(text, x, y, *gInputDevice, screen);
}

Number LineInputNumber(Number x, Number y) {
  StringValue text;
  LineInput(text, x, y);
  // The typed text, converted by StringToNumber once Enter ends the edit.
  return StringToNumber(text);
}

StringValue FileNamePrompt() {
  StringValue text("File:");
  // The edit starts after the prompt, so the answer begins with "File:".
  LineInput(text, 0, 100);
  return text;
}
