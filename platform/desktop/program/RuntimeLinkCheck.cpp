// The desktop's link check: a game over the desktop runtime library that
// holds the address of every command a script may call on the desktop. It
// is built with the runtime and never run; a command that is not in the
// library fails its link.
#include "platform/SharedCommandAddresses.h"
#include "platform/desktop/EscapeKey.h"
#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/commands/InputCommands.h"
#include "platform/desktop/commands/LineInput.h"
#include "platform/desktop/system/LibraryBinding.h"
#include "runtime/core/GameEntry.h"

[[gnu::used]] static const void* const kDesktopCommandAddresses[] = {
    CommandAddress(&SetEscapeEnds),
    CommandAddress(&GetPixelCommand),
    CommandAddress(&BeginPolygonCommand),
    CommandAddress(&AddPolygonVertexCommand),
    CommandAddress(&EndPolygonCommand),
    CommandAddress(&JoystickAxisRX),
    CommandAddress(&JoystickAxisRY),
    CommandAddress(&JoystickAxisRZ),
    CommandAddress(&ForceFeedbackCommand),
    CommandAddress(&LineInput),
    CommandAddress(&LineInputNumber),
    CommandAddress(&FileNamePrompt),
    CommandAddress(&BindLibraryFunction),
};

// A game with no whole-run objects and nothing to do.
void InitGameGlobals() {}
void GameMain() {}
