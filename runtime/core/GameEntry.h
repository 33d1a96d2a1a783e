// What a game program gives the runtime: its whole-run objects, constructed
// last before the entry runs, its main routine, which never returns, and
// the caption of its window.
#pragma once

void InitGameGlobals();
void GameMain();

// The desktop window's caption, read once at start-up. A game names its own
// by defining this function beside GameMain, returning text that lives for
// the whole run (a literal); a game that defines none is shown as "Corvane".
const char* GameCaption();
