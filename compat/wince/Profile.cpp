#include "compat/wince/Profile.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "compat/wince/ProfileKeywords.h"

namespace device {

Profile& TheProfile() {
  static Profile& profile = *new Profile;  // outlives every static destructor
  return profile;
}

bool ParseProfileNumber(const std::string& word, long long* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(word.c_str(), &end, 0);
  // A number beyond 64 bits would be read as the nearest limit.
  return *end == 0 && errno != ERANGE;
}

std::string UnusableLine(const ProfileArguments& arguments) { return "cannot use profile line: " + arguments.line; }

namespace {

const ProfileKeyword* FindKeyword(const std::string& name) {
  for (const ProfileKeyword& keyword : ProfileKeywords())
    if (name == keyword.name) return &keyword;
  return nullptr;
}

// The alternatives of a choice's usage, "on|off", between its bars.
bool IsChoice(const char* usage, const std::string& word) {
  const std::string bars = "|" + std::string(usage) + "|";
  return bars.find("|" + word + "|") != std::string::npos;
}

size_t CountWords(const char* usage) {
  std::istringstream in(usage);
  size_t count = 0;
  for (std::string word; in >> word;) ++count;
  return count;
}

// Whether the words take the keyword's form; numbers are read on the way.
bool TakesForm(const ProfileKeyword& keyword, ProfileArguments& a) {
  switch (keyword.form) {
    case ArgumentForm::None: return a.words.empty();
    case ArgumentForm::Word: return a.words.size() == 1;
    case ArgumentForm::Choice: return a.words.size() == 1 && IsChoice(keyword.usage, a.words[0]);
    case ArgumentForm::Text: return !a.text.empty();
    case ArgumentForm::Words: return true;
    case ArgumentForm::Numbers:
      if (a.words.size() != CountWords(keyword.usage)) return false;
      for (const std::string& word : a.words) {
        long long number;
        if (!ParseProfileNumber(word, &number) || number < keyword.range.lowest || number > keyword.range.highest)
          return false;
        a.numbers.push_back(number);
      }
      return true;
  }
  return false;
}

}  // namespace

std::string ApplyProfileLine(Profile& profile, const std::string& rawLine) {
  ProfileArguments a;
  a.line = rawLine;
  const std::string line = rawLine.substr(0, rawLine.find('#'));
  std::istringstream in(line);
  std::string key;
  if (!(in >> key)) return "";
  for (std::string word; in >> word;) a.words.push_back(word);
  const size_t first = line.find_first_not_of(" \t", line.find(key) + key.size());
  const size_t last = line.find_last_not_of(" \t\r");
  if (first != std::string::npos && last != std::string::npos && last >= first)
    a.text = line.substr(first, last - first + 1);

  const ProfileKeyword* keyword = FindKeyword(key);
  if (keyword == nullptr || !TakesForm(*keyword, a)) return UnusableLine(a);
  std::string refusal;
  keyword->apply(profile, a, &refusal);
  return refusal;
}

}  // namespace device
