#include "runtime/files/MediaResolvers.h"

#include "runtime/BuildSettings.h"
#include "runtime/core/StaticObject.h"

namespace {

MediaResolver* gMediaResolvers[2] = {nullptr, nullptr};
// Never destroyed: it outlives every exit handler that may still resolve.
StaticObject<MediaResolver> gStandInResolver;

constexpr int kLookupIndex = kHandheld ? 0 : 1;

MediaResolver& StandInResolver() {
  if (!gStandInResolver.Constructed()) gStandInResolver.Construct();
  return *gStandInResolver;
}

}  // namespace

void CreateMediaResolvers(const char* programDirectory) {
  ReleaseMediaResolvers();
  gMediaResolvers[0] = new MediaResolver();
  gMediaResolvers[1] = new MediaResolver();
  const StringValue path(programDirectory != nullptr ? programDirectory : "");
  SetMediaPackFiles(path, path);
}

void ReleaseMediaResolvers() {
  for (MediaResolver*& resolver : gMediaResolvers) {
    delete resolver;
    resolver = nullptr;
  }
  if (gStandInResolver.Constructed()) gStandInResolver->Close();
}

MediaResolver& LookupResolver() {
  MediaResolver* lookup = gMediaResolvers[kLookupIndex];
  return lookup != nullptr ? *lookup : StandInResolver();
}

void SetMediaPackFiles(const StringValue& first, const StringValue& second) {
  LookupResolver().SetPackPath(first.CStr());
  if (MediaResolver* other = gMediaResolvers[1 - kLookupIndex]) other->SetPackPath(second.CStr());
}
