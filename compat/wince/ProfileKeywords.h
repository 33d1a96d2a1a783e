// The keywords of the device profile: one table of keyword, the form its
// arguments take and what it does with them. Each entry's usage is the text
// Windows.h documents after the keyword.
#pragma once

#include <climits>
#include <span>
#include <string>
#include <vector>

#include "compat/wince/Profile.h"

namespace device {

// What may follow a keyword. A line whose words do not take the form is
// refused before the keyword's action runs.
enum class ArgumentForm {
  None,     // no words
  Word,     // exactly one word
  Choice,   // one of the usage's words between '|'
  Text,     // the rest of the line, not empty
  Numbers,  // one number (decimal or 0x-hex) for each word of the usage,
            // each within the keyword's range
  Words,    // any words; the action checks them
};

// A profile line split after its keyword.
struct ProfileArguments {
  std::string line;                 // as given, comment included
  std::vector<std::string> words;   // the words after the keyword
  std::string text;                 // everything after the keyword, trimmed
  std::vector<long long> numbers;   // the words as numbers, for the Numbers form
};

// Applies arguments of the keyword's form to the profile, or leaves it and
// says why in `refusal`.
using ProfileAction = void (*)(Profile& profile, const ProfileArguments& arguments, std::string* refusal);

struct NumberRange {
  long long lowest = LLONG_MIN;
  long long highest = LLONG_MAX;
};

struct ProfileKeyword {
  const char* name;
  const char* usage;
  ArgumentForm form;
  ProfileAction apply;
  NumberRange range{};
};

// Every keyword, in the order Windows.h documents them.
std::span<const ProfileKeyword> ProfileKeywords();

// Reads a whole word as a number, decimal or 0x-hex with an optional sign;
// false for anything else, a number beyond 64 bits included.
bool ParseProfileNumber(const std::string& word, long long* value);

// Profile text as a refusal shows it: bytes outside printable ASCII (a
// byte-order mark, a stray control byte) as \xNN.
std::string Printable(const std::string& text);

// The refusal of a line no keyword can use.
std::string UnusableLine(const ProfileArguments& arguments);

}  // namespace device
