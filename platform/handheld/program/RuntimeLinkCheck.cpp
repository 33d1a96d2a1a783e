// The handheld's link check: a game over the handheld runtime library that
// holds the address of every command a script may call on the handheld. It
// is built with the runtime and never run; a command that is not in the
// library fails its link.
#include "platform/SharedCommandAddresses.h"
#include "platform/handheld/DeviceIdentity.h"
#include "platform/handheld/Dialogs.h"
#include "platform/handheld/FileAccess.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/LibraryBinding.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/keyboard/TextInputCommands.h"
#include "runtime/core/GameEntry.h"

[[gnu::used]] static const void* const kHandheldCommandAddresses[] = {
    CommandAddress<bool(HANDLE, char*, int32_t)>(&ReadLine),
    CommandAddress(&SetExitAllowed),
    CommandAddress(&BeginPolygonCommand),
    CommandAddress(&AddPolygonVertexCommand),
    CommandAddress(&EndPolygonCommand),
    CommandAddress(&DeviceIdNumber),
    CommandAddress(&ForceFeedbackCommand),
    CommandAddress(&LineInput),
    CommandAddress(&LineInputNumber),
    CommandAddress(&FileNamePrompt),
    CommandAddress(&BindLibraryFunction),
};

// A game with no whole-run objects and nothing to do.
void InitGameGlobals() {}
void GameMain() {}
