// The handheld program's whole-run objects, constructed before the entry in a
// fixed order; each registers its exit handler as it goes, so they run in the
// reverse order at exit.
#pragma once

void ConstructRuntimeObjects();
