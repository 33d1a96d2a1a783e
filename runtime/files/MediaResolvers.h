// The program's two media resolvers and the one every loader uses.
//
// Start-up calls CreateMediaResolvers, the end calls ReleaseMediaResolvers.
// The lookup resolver is the one that receives the first pack path of
// SetMediaPackFiles: on the desktop it is the resolver created second, on the
// handheld the one created first. Loaders reach it through LookupResolver().
// Before start-up (or after the end) LookupResolver() gives a stand-in
// resolver without a pack, which maps names to plain files only, unless
// SetMediaPackFiles gives it one.
#pragma once

#include "runtime/files/MediaResolver.h"
#include "runtime/values/StringValue.h"

// Creates both resolvers and gives both the program directory (on the
// handheld: the program file) as pack path.
void CreateMediaResolvers(const char* programDirectory);
// Deletes the resolvers, the first created first, with their extracts.
void ReleaseMediaResolvers();
MediaResolver& LookupResolver();
// Resets each resolver: the lookup resolver takes the first pack path, the
// other one the second.
void SetMediaPackFiles(const StringValue& first, const StringValue& second);
