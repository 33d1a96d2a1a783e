#include "platform/handheld/keyboard/TextInputCommands.h"

#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Background.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/keyboard/OnScreenKeyboard.h"

namespace {

// Every keyboard frame starts from the picture on the screen when input
// began; the script's own background comes back afterwards.
StringValue EditOverFrozenScreen(const StringValue& text) {
  SpriteImage savedBackground;
  CopySpriteImage(savedBackground, BackgroundSprite);
  GrabBackgroundCommand();
  StringValue edited = OnScreenKeyboardInput(text);
  CopySpriteImage(BackgroundSprite, savedBackground);
  return edited;
}

}  // namespace

void LineInput(StringValue& text, Number, Number) { text = EditOverFrozenScreen(text); }

void LineInputNumber(Number& number, Number, Number) {
  number = StringToNumber(EditOverFrozenScreen(StringValue(number)));
}
