// The desktop program's whole-run objects, constructed before the entry in a
// fixed order; each unit registers its exit handlers as it goes, so they run
// in the reverse order at exit.
#pragma once

#include "runtime/core/StaticObject.h"
#include "runtime/values/StringValue.h"

extern StaticObject<StringValue> gCaption;

void ConstructRuntimeObjects();
