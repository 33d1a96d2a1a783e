// The handheld's way of reading a line of text: the text at the top of the
// screen with a blinking "|", a keyboard over the bottom of the screen, and
// the pen tapping keys until "OK". Every pass draws a whole frame into the
// back buffer and presents it.
#pragma once

#include "runtime/values/StringValue.h"

// Edits a copy of the text and returns it once "OK" is tapped. The program
// can still end inside, through the present call's end checks.
StringValue OnScreenKeyboardInput(const StringValue& text);
