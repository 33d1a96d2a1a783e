// What the desktop EndProgram releases before the process exits: music,
// the debug lines, SDL, input, sound, the network session and media lookup.
#pragma once

void DesktopTeardown();
// The five debug lines: "-End On Line", the error code, the error line
// minus 1, the current line and the second line value.
void WriteEndLines();
