// Resolving a media name for the 2D loaders through the lookup resolver.
#pragma once

#include "runtime/files/MediaResolver.h"
#include "runtime/values/StringValue.h"

struct ResolvedMedia {
  char path[MediaResolver::kResultSize];
};

// True with the path to open, false when the name resolves to nothing.
bool ResolveMedia(const StringValue& name, ResolvedMedia& resolved);
