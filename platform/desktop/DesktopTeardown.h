// What the desktop EndProgram releases before the process exits: music,
// the debug lines, SDL, input, sound, the network session and media lookup.
#pragma once

void DesktopTeardown();
