/*
 * Parses profile lines into a Profile. ApplyProfileLine drops a trailing CR and anything after
 * '#'. It then splits the rest into the keyword and its words, keeps the remainder after the
 * keyword as text, and looks the keyword up in the table. FormProblem checks the words against the
 * keyword's argument form and number range, reading numbers as it goes. Only then does the
 * keyword's apply function run, and it may still set a refusal. Every failure comes back as a
 * message, empty on success, with the line shown through Printable.
 */
#include "compat/wince/Profile.h"

#include <cctype>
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
  // Decimal, or hex after 0x: a leading 0 alone does not make octal.
  const size_t digits = word.find_first_not_of("+-") == 1 ? 1 : 0;
  // E.g. "-0x1f": the sign puts digits at 1, the prefix makes it hex, and strtoll in base 16 reads
  // -31. With "--1", digits stays 0 and the sign at position 0 fails the digit check.
  const bool hex = word.compare(digits, 2, "0x") == 0 || word.compare(digits, 2, "0X") == 0;
  const size_t first = digits + (hex ? 2 : 0);
  // Requiring a digit right after the sign and prefix refuses words such as "0x" or "+" alone.
  if (first >= word.size() || !std::isxdigit(static_cast<unsigned char>(word[first]))) return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(word.c_str(), &end, hex ? 16 : 10);
  // A number beyond 64 bits would be read as the nearest limit.
  return *end == 0 && errno != ERANGE;
}

std::string Printable(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string shown;
  for (unsigned char c : text)
    if (c == '\t' || (c >= 0x20 && c < 0x7F)) shown += static_cast<char>(c);
    else shown += std::string("\\x") + kDigits[c >> 4] + kDigits[c & 15];
  return shown;
}

std::string UnusableLine(const ProfileArguments& arguments) {
  return "cannot use profile line: " + Printable(arguments.line);
}

namespace {

const ProfileKeyword* FindKeyword(const std::string& name) {
  for (const ProfileKeyword& keyword : ProfileKeywords())
    if (name == keyword.name) return &keyword;
  return nullptr;
}

// The alternatives of a choice's usage, "on|off", between its bars.
bool IsChoice(const char* usage, const std::string& word) {
  std::string bars = "|";
  bars += usage;
  bars += '|';
  // The bars at both ends let the first and last alternatives match whole, e.g. "off" is found in
  // "|on|off|" while "of" is not.
  return bars.find("|" + word + "|") != std::string::npos;
}

size_t CountWords(const char* usage) {
  std::istringstream in(usage);
  size_t count = 0;
  for (std::string word; in >> word;) ++count;
  return count;
}

// Why the words do not take the keyword's form, empty when they do; numbers
// are read on the way.
std::string FormProblem(const ProfileKeyword& keyword, ProfileArguments& a) {
  bool fits = false;
  switch (keyword.form) {
    case ArgumentForm::None: fits = a.words.empty(); break;
    case ArgumentForm::Word: fits = a.words.size() == 1; break;
    case ArgumentForm::Choice: fits = a.words.size() == 1 && IsChoice(keyword.usage, a.words[0]); break;
    case ArgumentForm::Text: fits = !a.text.empty(); break;
    case ArgumentForm::Words: fits = true; break;
    case ArgumentForm::Numbers:
      // A Numbers keyword takes as many numbers as its usage has words, e.g. two for "W H"; a
      // wrong count leaves fits false.
      if (a.words.size() != CountWords(keyword.usage)) break;
      for (const std::string& word : a.words) {
        long long number;
        if (!ParseProfileNumber(word, &number)) return UnusableLine(a);
        if (number < keyword.range.lowest || number > keyword.range.highest)
          return UnusableLine(a) + " (" + keyword.name + " takes numbers from " +
                 std::to_string(keyword.range.lowest) + " to " + std::to_string(keyword.range.highest) + ")";
        a.numbers.push_back(number);
      }
      fits = true;
      break;
  }
  return fits ? "" : UnusableLine(a);
}

}  // namespace

std::string ApplyProfileLine(Profile& profile, const std::string& rawLine) {
  ProfileArguments a;
  // A line ending CR LF is shown without its CR.
  a.line = rawLine.substr(0, rawLine.size() - (!rawLine.empty() && rawLine.back() == '\r'));
  const std::string line = a.line.substr(0, a.line.find('#'));
  std::istringstream in(line);
  std::string key;
  // A blank or comment-only line has no keyword and is accepted with an empty answer.
  if (!(in >> key)) return "";
  for (std::string word; in >> word;) a.words.push_back(word);
  // The text starts after the keyword's first occurrence, past any blanks, and keeps inner
  // spacing, e.g. "oem  My  Device" gives "My  Device".
  const size_t first = line.find_first_not_of(" \t", line.find(key) + key.size());
  const size_t last = line.find_last_not_of(" \t\r");
  if (first != std::string::npos && last != std::string::npos && last >= first)
    a.text = line.substr(first, last - first + 1);

  const ProfileKeyword* keyword = FindKeyword(key);
  if (keyword == nullptr) return UnusableLine(a);
  std::string refusal = FormProblem(*keyword, a);
  if (!refusal.empty()) return refusal;
  keyword->apply(profile, a, &refusal);
  return refusal;
}

}  // namespace device
