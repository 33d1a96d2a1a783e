// The INI store: one INI file at a time held in memory as sections of
// key/value pairs. Gets and puts work on memory; the file is written back
// when another one is opened or the program ends, only after a change.
// Section and key names compare without regard to case; the first match
// wins.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/values/StringValue.h"

struct IniPair {
  StringValue key;
  StringValue value;
};

class KeyValueList {
 public:
  // Appends a deep copy of the pair.
  IniPair* Push(const IniPair& pair);
  // Removes one pair; with moveLast the last pair takes its slot, otherwise
  // the later pairs move down one.
  void Remove(int32_t index, bool moveLast);
  // Makes room for n + 1 pairs.
  void Reserve(int32_t n);
  void Clear() { pairs_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(pairs_.size()); }
  IniPair& operator[](int32_t i) { return pairs_[i]; }
  const IniPair& operator[](int32_t i) const { return pairs_[i]; }

 private:
  std::vector<IniPair> pairs_;
};

struct IniSection {
  StringValue name;
  KeyValueList pairs;
};

class IniStore {
 public:
  // Empties the store and parses the named file into it. Later writes go to
  // the full path the name reaches now, whatever folder is current then,
  // also when the contents came from a pack entry. A name that reaches no
  // full path is refused (HeldFiles.h): the store stays empty and unnamed.
  void Read(const char* name);
  // Called before the file at fullPath is replaced: when it is the store's
  // file, its changes are written back (a failure is logged and error 3
  // recorded) and its contents dropped, to be read again from the new file.
  void LetGo(const std::string& fullPath);
  // Reads the store's file again after LetGo dropped its contents; the
  // commands call it before every get and change.
  void ReadAgainIfLetGo();
  // Parses INI text into the store (appending sections).
  void Parse(FILE* file);
  // Writes the store to its file name when something changed. False (and
  // an error-log entry) when the file could not be written: it then holds
  // what it held, and the store stays changed.
  bool Write();
  // Sets, adds or (with an empty value) removes one value.
  void Put(const StringValue& section, const StringValue& key, const StringValue& value);
  // The value, or null when the section or the key is missing.
  const StringValue* Find(const StringValue& section, const StringValue& key) const;
  // Removes the first section of that name; the last section takes its slot.
  void RemoveSectionNamed(const StringValue& section);
  void RemoveSection(int32_t index, bool moveLast);
  // Appends a deep copy of a section.
  void AddSection(const IniSection& section);
  void Clear();

  int32_t SectionCount() const { return static_cast<int32_t>(sections_.size()); }
  const IniSection& Section(int32_t i) const { return sections_[i]; }
  const StringValue& FileName() const { return fileName_; }
  bool Dirty() const { return dirty_ != 0; }

 private:
  int32_t FindSection(const char* name) const;
  // Parses the file `source` opens, or the pack entry it names.
  void Load(const char* source);

  std::vector<IniSection> sections_;
  // The name as the game gave it, which the failure log shows, and the full
  // path it reached then.
  StringValue fileName_;
  std::string path_;
  uint8_t dirty_ = 0;
  // The file was replaced since it was read: its contents are read again
  // before they are used.
  bool letGo_ = false;
};

// The INI commands the scripts call. OpenIniFile writes the changed store
// back and reads the named file; when the write-back fails (logged), error 3
// is recorded and the changes are dropped: the named file is read all the
// same. The file is read again after a whole-file replace by the runtime
// (a download or a copy onto it), before the next get or change.
void OpenIniFile(const StringValue& name);
// A copy of the value, or "NO_DATA".
StringValue ReadIniValue(const StringValue& section, const StringValue& key);
// An empty key removes the section; otherwise IniStore::Put.
void WriteIniValueCommand(const StringValue& section, const StringValue& key, const StringValue& value);

// Static construction seam: constructs the store and registers
// SaveIniAtExit with atexit.
void ConstructIniStore();
// Exit handler: writes the store when changed, then frees it.
void SaveIniAtExit();
