/*
 * Keeps one INI file in memory for the script commands: OpenIniFile writes back the previous file
 * and reads the named one, ReadIniValue and WriteIniValueCommand get and change values in memory,
 * and SaveIniAtExit writes the store at program end. Reading goes through Load, which resolves
 * pack entries, and IniParser, which collects each section's pairs before handing them to
 * AddSection. The single store is created lazily by Store(), which also registers it as a file
 * holder. A whole-file replace of its file calls LetGo, which writes back the changes and drops
 * the contents; CurrentStore reads them again before the next get or change.
 */
#include "runtime/files/IniStore.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StaticObject.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/HeldFiles.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/files/ReadLine.h"
#include "runtime/files/WholeFileWrite.h"

namespace {

StaticObject<IniStore> gIniStore;

void LetGoOfStoredFile(const std::string& fullPath) {
  // Holders are also called from exit handlers, so the store may never have been made.
  if (gIniStore.Constructed()) gIniStore->LetGo(fullPath);
}

IniStore& Store() {
  if (!gIniStore.Constructed()) {
    gIniStore.Construct();
    // Registered only on first construction, so the holder table gets one entry for the store.
    AddFileHolder(LetGoOfStoredFile);
  }
  return *gIniStore;
}

// The store as the game's gets and changes use it: read again when a
// replace let go of its file.
IniStore& CurrentStore() {
  IniStore& store = Store();
  store.ReadAgainIfLetGo();
  return store;
}

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

char* SkipBlanks(char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// Gathers the pairs of the current section until a header line or the end
// of the text turns them into a section.
class IniParser {
 public:
  explicit IniParser(IniStore& store) : store_(store) {}

  void Line(char* line) {
    char* p = SkipBlanks(line);
    if (*p == 0 || *p == ';') return;
    if (*p == '[') {
      // "[Main]" gives "Main": the name stops at a blank or '=', then one trailing ']' is dropped.
      Header(p + 1);
    } else {
      Pair(p);
    }
  }

  void Finish() {
    // A section with no pairs is never added, so empty sections vanish on the next write-back.
    if (pending_.pairs.Count() > 0) store_.AddSection(pending_);
    pending_.pairs.Clear();
  }

 private:
  void Header(char* p) {
    Finish();
    p = SkipBlanks(p);
    char* end = p;
    while (*end != 0 && !IsBlank(*end) && *end != '=') ++end;
    if (end > p && end[-1] == ']') --end;
    // Finish has already flushed and cleared the pairs, so later pairs form a new section under
    // the previous name.
    if (end == p) return;  // an empty name keeps the current one
    *end = 0;
    pending_.name = p;
  }

  void Pair(char* p) {
    char* key = p;
    while (*p != 0 && !IsBlank(*p) && *p != '=') ++p;
    // A line that has no blank or '=' after its key yields no pair.
    if (*p == 0) return;
    *p = 0;
    char* value = SkipBlanks(p + 1);
    // A pair with an empty value is skipped, just as Put treats an empty value as a removal.
    if (*value == 0) return;
    IniPair* pair = pending_.pairs.Push(IniPair{StringValue(key), StringValue(value)});
    pair->value.TrimControlTail();
  }

  IniStore& store_;
  IniSection pending_;
};

}  // namespace

IniPair* KeyValueList::Push(const IniPair& pair) {
  pairs_.push_back(pair);
  return &pairs_.back();
}

void KeyValueList::Remove(int32_t index, bool moveLast) {
  if (index < 0 || index >= Count()) return;
  if (moveLast) {
    // Order is not kept: removing index 1 of four pairs moves the fourth into slot 1.
    if (index != Count() - 1) pairs_[index] = pairs_.back();
    pairs_.pop_back();
  } else {
    pairs_.erase(pairs_.begin() + index);
  }
}

void KeyValueList::Reserve(int32_t n) { pairs_.reserve(static_cast<size_t>(n) + 1); }

void IniStore::Clear() {
  sections_.clear();
  dirty_ = 0;
  letGo_ = false;
  fileName_ = "";
  path_.clear();
}

void IniStore::Read(const char* name) {
  Clear();
  if (name == nullptr) return;
  // When the path is refused, HeldFilePath clears path_, so the store stays unnamed and Write
  // never writes it.
  if (name[0] != 0 && !HeldFilePath(name, path_)) return;
  fileName_ = name;
  Load(name);
}

void IniStore::Load(const char* source) {
  // Room for the name itself, or for the path of an extracted pack entry.
  std::string path(std::max(strlen(source) + 1, MediaResolver::kPathField), '\0');
  // When Resolve finds the name it has written the path to open into the buffer; otherwise the
  // name is opened as it is.
  FILE* file = Files().open(LookupResolver().Resolve(source, path.data(), path.size()) ? path.c_str() : source, "rb");
  if (file == nullptr) return;
  Parse(file);
  fclose(file);
}

void IniStore::LetGo(const std::string& fullPath) {
  if (path_.empty() || fullPath != path_) return;
  // The contents are dropped even when the write-back fails; only error 3 records the loss.
  if (!Write()) SetRuntimeError(kErrorLoadFailed);
  sections_.clear();
  dirty_ = 0;
  letGo_ = true;
}

void IniStore::ReadAgainIfLetGo() {
  if (!letGo_) return;
  letGo_ = false;
  // Reads from the full path saved at Read, not the game's name, so a change of current folder has
  // no effect here.
  Load(path_.c_str());
}

void IniStore::Parse(FILE* file) {
  IniParser parser(*this);
  char line[1024];
  while (ReadLine(file, line, sizeof line)) parser.Line(line);
  parser.Finish();
}

bool IniStore::Write() {
  if (dirty_ == 0 || fileName_.Length() == 0) return true;
  // Marks this write-back as the store's own, so that LetGoOfReplacedFile does not pass it to the
  // holders again.
  const HolderWriteBack own;
  WholeFileWrite write(path_.c_str(), fileName_.CStr());
  if (FILE* file = write.File()) {
    for (const IniSection& section : sections_) {
      fprintf(file, "[%s]\r\n", section.name.CStr());
      for (int32_t i = 0; i < section.pairs.Count(); ++i)
        fprintf(file, "%s=%s\r\n", section.pairs[i].key.CStr(), section.pairs[i].value.CStr());
    }
  }
  // Called even when no file was made, so that FinishSave reports that failure.
  return write.FinishSave(true);
}

int32_t IniStore::FindSection(const char* name) const {
  for (int32_t i = 0; i < SectionCount(); ++i)
    if (strcasecmp(sections_[i].name.CStr(), name) == 0) return i;
  return -1;
}

const StringValue* IniStore::Find(const StringValue& section, const StringValue& key) const {
  const int32_t s = FindSection(section.CStr());
  if (s < 0) return nullptr;
  const KeyValueList& pairs = sections_[s].pairs;
  for (int32_t i = 0; i < pairs.Count(); ++i)
    if (strcasecmp(pairs[i].key.CStr(), key.CStr()) == 0) return &pairs[i].value;
  return nullptr;
}

void IniStore::Put(const StringValue& section, const StringValue& key, const StringValue& value) {
  int32_t s = FindSection(section.CStr());
  if (s < 0) {
    AddSection(IniSection{section, {}});
    s = SectionCount() - 1;
  }
  KeyValueList& pairs = sections_[s].pairs;
  int32_t found = -1;
  for (int32_t i = 0; i < pairs.Count() && found < 0; ++i)
    if (strcasecmp(pairs[i].key.CStr(), key.CStr()) == 0) found = i;
  if (found < 0) {
    // A key that is missing is appended even when the value is empty.
    pairs.Push(IniPair{key, value});
  } else if (value.Length() > 0) {
    pairs[found].value = value;
  } else {
    pairs.Remove(found, true);
  }
  dirty_ = 1;
}

void IniStore::RemoveSectionNamed(const StringValue& section) {
  const int32_t s = FindSection(section.CStr());
  if (s >= 0) RemoveSection(s, true);
  // The store counts as changed even when no section matched, so the next write-back rewrites the
  // file.
  dirty_ = 1;
}

void IniStore::RemoveSection(int32_t index, bool moveLast) {
  if (index < 0 || index >= SectionCount()) return;
  if (moveLast) {
    if (index != SectionCount() - 1) sections_[index] = sections_.back();
    sections_.pop_back();
  } else {
    sections_.erase(sections_.begin() + index);
  }
}

void IniStore::AddSection(const IniSection& section) {
  IniSection& copy = sections_.emplace_back();
  copy.name = section.name;
  // Reserves room first, so that each Push copies its pair into storage made once.
  copy.pairs.Reserve(section.pairs.Count());
  for (int32_t i = 0; i < section.pairs.Count(); ++i) copy.pairs.Push(section.pairs[i]);
}

// The store holds one file only: changes that cannot be written back are
// given up rather than served under the next file's name, and the game reads
// the failure in the error code, as after a line file's failed write-back.
void OpenIniFile(const StringValue& name) {
  IniStore& store = Store();
  // Read clears the store next, so changes that fail to write are lost here.
  if (!store.Write()) SetRuntimeError(kErrorLoadFailed);
  store.Read(name.CStr());
}

StringValue ReadIniValue(const StringValue& section, const StringValue& key) {
  const StringValue* value = CurrentStore().Find(section, key);
  return value != nullptr ? *value : StringValue("NO_DATA");
}

void WriteIniValueCommand(const StringValue& section, const StringValue& key, const StringValue& value) {
  IniStore& store = CurrentStore();
  if (key.Length() == 0) {
    store.RemoveSectionNamed(section);
  } else {
    store.Put(section, key, value);
  }
}

void ConstructIniStore() {
  Store().Clear();
  // The result of Write is ignored at exit, but a failure still leaves its error-log entry.
  atexit(SaveIniAtExit);
}

void SaveIniAtExit() {
  if (!gIniStore.Constructed()) return;
  gIniStore->Write();
  gIniStore->Clear();
}
