// INI text is parsed into a store, which is then queried and changed.
#include <cstdint>
#include <cstdio>

#include "runtime/files/IniStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  IniStore store;
  store.Parse(file);
  fclose(file);
  for (int32_t s = 0; s < store.SectionCount(); ++s) {
    const IniSection& section = store.Section(s);
    if (section.pairs.Count() > 0) store.Find(section.name, section.pairs[0].key);
  }
  store.Put("s", "k", "");
  if (store.SectionCount() > 0) store.RemoveSection(0, true);
  return 0;
}
