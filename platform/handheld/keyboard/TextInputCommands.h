// The language's line input commands on the handheld: the text is edited on
// the on-screen keyboard over a frozen picture of the screen. The position
// arguments are ignored; the text line always sits at the top left.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// The edited text replaces the text.
void LineInput(StringValue& text, Number x, Number y);
// The keyboard starts with the number's text; the value of the confirmed
// text (0 when it is not a number) is stored in the number.
void LineInputNumber(Number& number, Number x, Number y);
