// Resolving a media name for the loaders through the lookup resolver, and
// the one report every media load gives when it fails.
#pragma once

#include "runtime/files/MediaResolver.h"
#include "runtime/values/StringValue.h"

struct ResolvedMedia {
  char path[MediaResolver::kResultSize];
};

// Why a media load failed.
enum class MediaFailure {
  kNotFound,    // no plain file of that name, and no pack entry that could be read
  kUnreadable,  // found, but not a file the loader could read
};

// A failed media load as the game sees it: error code 3, and one error-log
// entry naming the file as the script gave it, "# not found: NAME" or
// "# load failed: NAME". Control characters in the name are written as '?',
// so that the entry stays one line; a name longer than any resolvable path
// is cut.
void ReportMediaFailure(MediaFailure failure, const StringValue& name);

// True with the path to open. A name that resolves to nothing is reported
// as not found and gives false.
bool ResolveMedia(const StringValue& name, ResolvedMedia& resolved);
// The same lookup without a report, for a file that may well be absent.
bool FindMedia(const StringValue& name, ResolvedMedia& resolved);
