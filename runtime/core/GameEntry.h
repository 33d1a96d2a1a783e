// What a game program gives the runtime: its whole-run objects, constructed
// last before the entry runs, and its main routine, which never returns.
#pragma once

void InitGameGlobals();
void GameMain();
