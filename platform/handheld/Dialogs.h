// The system's open and save dialogs for the language's file-name prompt.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Shows the open dialog (open flag not 0) or the save dialog, out of full
// screen, with a filter of "|"-separated pairs such as "Text|*.txt|All|*.*"
// (only its first 512 characters are used). Answers the chosen file's full
// path with "/" separators, or "NO_FILE". Afterwards the runtime's current
// directory is the dialog's start directory again, wherever the user went.
StringValue FileNamePrompt(Number openFlag, const StringValue& filter);
