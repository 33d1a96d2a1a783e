// The line-input commands: the line editor on the screen, one key per frame.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Edits text in place at (x, y) in the current font until Enter.
void LineInput(StringValue& text, Number x, Number y);
// Edits an empty text and answers its number value.
Number LineInputNumber(Number x, Number y);
// Edits "File:" at (0, 100); the answer keeps the prompt.
StringValue FileNamePrompt();
