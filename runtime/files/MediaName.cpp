#include "runtime/files/MediaName.h"

#include "runtime/files/MediaResolvers.h"

bool ResolveMedia(const StringValue& name, ResolvedMedia& resolved) {
  return LookupResolver().Resolve(name.CStr(), resolved.path, sizeof resolved.path);
}
