// The profile's keywords: the table against the documentation at the top of
// Windows.h, and the lines each argument form refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "compat/wince/ProfileKeywords.h"

namespace {

// "keyword usage" of every entry of the profile's documentation: a line of
// the section that starts with a keyword, up to the gap before its meaning.
std::vector<std::string> DocumentedKeywords() {
  std::ifstream in(WINCE_WINDOWS_HEADER);
  const std::regex entry(R"(^//   ([a-z][a-z0-9-]*( [^ ]+)*)( {2,}.*)?$)");
  std::vector<std::string> found;
  bool inProfile = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "// Device profile") inProfile = true;
    if (line.rfind("// Actions:", 0) == 0) break;
    std::smatch match;
    if (inProfile && std::regex_match(line, match, entry)) found.push_back(match[1]);
  }
  return found;
}

TEST(ProfileKeywordsTest, EveryDocumentedKeywordIsInTheTableAndNoOther) {
  std::vector<std::string> table;
  for (const device::ProfileKeyword& keyword : device::ProfileKeywords())
    table.push_back(std::string(keyword.name) + (*keyword.usage ? " " : "") + keyword.usage);
  const std::vector<std::string> documented = DocumentedKeywords();
  ASSERT_GT(documented.size(), 40u) << "the documentation was not found";
  EXPECT_EQ(documented, table);
}

// Each form's misfits, and an action's range check, refuse the line whole.
TEST(ProfileKeywordsTest, LinesOutsideTheirFormAreRefusedWhole) {
  for (const char* line : {"nonsense 1", "other-instance yes", "library-missing a b", "gapi maybe", "raw on off",
                           "root", "root   # a comment only", "screen 240", "screen 240 320 1", "screen 240 x",
                           "screen 0 320", "scale 9", "tick-start 0x100000000", "frame 5 2 480",
                           "screen 0x 320", "screen 1e2 320", "screen 240 --320", "screen 0x-5 320", "scale +-1",
                           "shell-window A 1 2 3", "at 5", "device-id-sizes", "device-id xyz"}) {
    device::Profile profile;
    EXPECT_EQ(device::ApplyProfileLine(profile, line).rfind(std::string("cannot use profile line: ") + line, 0), 0u)
        << line;
  }
}

// Shell window edges hold 16 bits, so that the program's sizes and moves of
// the window cannot overflow.
TEST(ProfileKeywordsTest, ShellWindowEdgesAreSixteenBits) {
  const struct {
    const char* line;
    bool taken;
  } cases[] = {
      {"shell-window HHTaskBar -32768 -32768 32767 32767", true},
      {"shell-window HHTaskBar 0 -2147483648 240 26", false},
      {"shell-window HHTaskBar 0 0 2147483647 26", false},
      {"shell-window HHTaskBar -32769 0 240 26", false},
      {"shell-window HHTaskBar 0 0 240 0x8000", false},
  };
  for (const auto& c : cases) {
    device::Profile profile;
    const std::string refusal = device::ApplyProfileLine(profile, c.line);
    EXPECT_EQ(refusal.empty(), c.taken) << c.line << ": " << refusal;
    EXPECT_EQ(profile.shellWindows.size(), c.taken ? 1u : 0u) << c.line;
  }
}

TEST(ProfileKeywordsTest, LinesTakeCommentsHexNumbersAndSpaces) {
  const std::string folder = std::filesystem::temp_directory_path() / "a b";
  std::filesystem::create_directories(folder);
  device::Profile profile;
  for (const std::string& line : {std::string("  gapi null-draw  # no drawing\r"), std::string("scale\t0x8"),
                                  "root  " + folder + " \t\r", std::string("# only a comment"), std::string(),
                                  std::string("at 0x10  key-down  13 # enter"), std::string("raw-size 0240 0X140"),
                                  std::string("vibrate-caps -010 +010")})
    EXPECT_EQ(device::ApplyProfileLine(profile, line), "") << line;
  EXPECT_EQ(profile.gapi, device::GapiMode::NullDraw);
  EXPECT_EQ(profile.scale, 8);
  EXPECT_EQ(profile.root, folder);
  ASSERT_EQ(profile.script.size(), 1u);
  EXPECT_EQ(profile.script[0].when, 16u);
  EXPECT_EQ(profile.script[0].action, "key-down  13");
  // A leading 0 is decimal, not octal.
  EXPECT_EQ(profile.rawWidth, 240);
  EXPECT_EQ(profile.rawHeight, 320);
  EXPECT_EQ(profile.vibrateAmplitude, -10);
  EXPECT_EQ(profile.vibrateFrequency, 10);
}

}  // namespace
