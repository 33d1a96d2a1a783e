/*
 * Matches a name against a "*"/"?" pattern, ignoring case, with a single backtracking point.
 */
#include "runtime/files/WildcardMatch.h"

#include <cctype>

namespace {

bool SameLetter(char a, char b) {
  return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool WildcardMatch(const char* pattern, const char* name) {
  if (pattern == nullptr || name == nullptr) return false;
  // One backtracking point: the pattern after the last "*" and the name byte
  // that "*" would cover next.
  const char* afterStar = nullptr;
  const char* retry = nullptr;
  while (*name != 0) {
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      if (*pattern == 0) return true;
      afterStar = pattern;
      retry = name;
      continue;
    }
    // "?" never matches "."; reaching the end of the pattern matches nothing while name bytes
    // remain.
    const bool matches = *pattern == '?' ? *name != '.' : *pattern != 0 && SameLetter(*pattern, *name);
    if (matches) {
      ++pattern;
      ++name;
    } else if (afterStar != nullptr) {
      // Example: for "a*c" against "abc", "c" fails on "b", so the star covers one more byte and
      // "c" is retried on "c", which then matches.
      pattern = afterStar;
      name = ++retry;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}
