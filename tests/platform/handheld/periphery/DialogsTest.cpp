// The file-name prompt over the device's scripted open and save dialogs:
// what the dialog is given (from the journal), what comes back, and the
// runtime's current directory afterwards.
#include <cstring>

#include "platform/handheld/Dialogs.h"
#include "platform/handheld/FileAccess.h"
#include "tests/platform/handheld/periphery/PeripheryFixture.h"

namespace {

class DialogsTest : public PeripheryTest {
 protected:
  void SetUp() override {
    PeripheryTest::SetUp();
    RuntimeCurrentDirectory[0] = '\0';
  }
  void TearDown() override {
    RuntimeCurrentDirectory[0] = '\0';
    PeripheryTest::TearDown();
  }

  static std::string Prompt(Number openFlag, const char* filter) {
    return FileNamePrompt(openFlag, StringValue(filter)).CStr();
  }
};

TEST_F(DialogsTest, OpenDialogAnswerComesBackWithSlashes) {
  OpenWindow();
  Profile("dialog \\My Documents\\a.bmp\n");
  RuntimeCurrentDirectory[0] = '\0';
  device::ClearJournal();
  EXPECT_EQ(Prompt(1, "Images|*.bmp"), "/My Documents/a.bmp");

  const std::vector<std::string> dialogs = CallsTo("GetOpenFileNameW");
  ASSERT_EQ(dialogs.size(), 1u);
  char owner[32];
  std::snprintf(owner, sizeof owner, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(gDisplay.window)));
  const std::string expected = "GetOpenFileNameW(size " + std::to_string(sizeof(OPENFILENAMEW)) + ", owner " +
                               owner + ", filter \"Images|*.bmp\", max 260, dir \"\\Program Files\\Pondle\", flags 0x4)";
  EXPECT_NE(dialogs[0].find(expected), std::string::npos) << dialogs[0];
  EXPECT_EQ(CallsTo("GetSaveFileNameW").size(), 0u);

  // Out of full screen for the dialog, back into it afterwards.
  std::vector<std::string> order;
  for (const std::string& line : device::Journal()) {
    if (line.find(" SHFullScreen(") != std::string::npos) order.push_back(line.substr(line.find(", ") + 2, 2));
    if (line.find(" GetOpenFileNameW(") != std::string::npos) order.push_back("dialog");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"21", "dialog", "42"}));
}

TEST_F(DialogsTest, CancelledSaveDialogAnswersNoFile) {
  OpenWindow();
  Profile("dialog-cancel\n");
  EXPECT_EQ(Prompt(0, "All|*.*"), "NO_FILE");
  ASSERT_EQ(CallsTo("GetSaveFileNameW").size(), 1u);
  EXPECT_NE(CallsTo("GetSaveFileNameW")[0].find("filter \"All|*.*\""), std::string::npos);
}

TEST_F(DialogsTest, CurrentDirectoryIsTheStartDirectoryAfterwards) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"\\Storage\\Games\\", "\\Storage\\Games"},
      {"\\Storage/", "\\Storage"},
      {"\\Storage", "\\Storage"},
      {"", "\\Program Files\\Pondle"},  // the program's folder
  };
  for (const auto& c : cases) {
    Profile("dialog \\Elsewhere\\b.txt\n");
    std::strcpy(RuntimeCurrentDirectory, c.before);
    EXPECT_EQ(Prompt(1, "Text|*.txt"), "/Elsewhere/b.txt") << c.before;
    EXPECT_STREQ(RuntimeCurrentDirectory, c.after) << c.before;
  }
}

TEST_F(DialogsTest, ChosenPathKeepsTheLowByteOfEachUnit) {
  const struct {
    const char* answer;  // UTF-8 in the profile, UTF-16 in the dialog
    const char* expected;
  } cases[] = {
      {"\\Docs\\caf\xC3\xA9.txt", "/Docs/caf\xE9.txt"},  // U+00E9
      {"\\Docs\\\xC5\x81x.txt", "/Docs/Ax.txt"},         // U+0141: low byte "A"
      {"\\Docs\\\xC4\x80x.txt", "/Docs/"},               // U+0100: low byte 0 ends it
  };
  for (const auto& c : cases) {
    Profile(std::string("dialog ") + c.answer + "\n");
    EXPECT_EQ(Prompt(1, "All|*.*"), c.expected) << c.expected;
  }
}

TEST_F(DialogsTest, FilterIsCutAt512Characters) {
  // The first pair ends at unit 512 with its pattern cut; the second pair
  // does not fit at all.
  const std::string longPattern(600, 'p');
  const std::string filter = "Long|" + longPattern + "|All|*.*";
  Profile("dialog-cancel\n");
  EXPECT_EQ(Prompt(1, filter.c_str()), "NO_FILE");
  ASSERT_EQ(CallsTo("GetOpenFileNameW").size(), 1u);
  const std::string kept = "filter \"Long|" + std::string(512 - 5, 'p') + "\", ";
  EXPECT_NE(CallsTo("GetOpenFileNameW")[0].find(kept), std::string::npos);
}

}  // namespace
