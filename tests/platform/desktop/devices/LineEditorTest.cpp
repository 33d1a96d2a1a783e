/*
 * Runs EditLine over FakeInputBackend and a scripted screen, then checks the text it returns, the
 * order of its screen calls and what it draws each frame. Each Present call from the editor
 * advances the script by one frame and sets the keys held for the editor's next reads, so the
 * frames list, ending in Enter, is the whole input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/commands/LineEditor.h"
#include "platform/desktop/devices/InputDevice.h"
#include "tests/platform/desktop/devices/FakeInputBackend.h"

namespace {

// Plays one key state per presented frame (0: nothing held) and records what
// the editor draws.
class ScriptedScreen final : public LineEditorScreen {
 public:
  ScriptedScreen(FakeInputBackend& backend, std::vector<int> frames) : backend_(backend), frames_(std::move(frames)) {}

  struct Draw {
    std::string text;
    Number x, y;
  };
  std::vector<std::string> calls;
  std::vector<Draw> draws;

  void SaveScreen() override { calls.push_back("save"); }
  void RestoreScreen() override { calls.push_back("restore"); }
  void ReleaseScreen() override { calls.push_back("release"); }
  void DrawText(const char* text, Number x, Number y) override {
    calls.push_back("draw");
    draws.push_back({text, x, y});
  }
  void Present() override {
    calls.push_back("present");
    ASSERT_LT(next_, frames_.size()) << "the editor ran past the script";
    // Releasing first means a 0 entry leaves nothing held, while the same key in two frames in a
    // row stays held with no read in between and so is not a new press.
    backend_.ReleaseAll();
    if (frames_[next_] != 0) backend_.Hold(frames_[next_]);
    ++next_;
  }

 private:
  FakeInputBackend& backend_;
  std::vector<int> frames_;
  size_t next_ = 0;
};

struct EditResult {
  std::string text;
  std::vector<std::string> calls;
  std::vector<ScriptedScreen::Draw> draws;
};

// Each call builds a fresh backend and device, so no key latch carries over between cases.
EditResult Edit(const char* start, std::vector<int> frames) {
  FakeInputBackend backend;
  InputDevice device(backend);
  device.Setup();
  ScriptedScreen screen(backend, std::move(frames));
  StringValue text(start);
  EditLine(text, 10.7, 20.2, device, screen);
  return {text.CStr(), screen.calls, screen.draws};
}

TEST(LineEditor, EditsUntilEnter) {
  struct Case {
    const char* start;
    std::vector<int> frames;
    const char* expected;
  };
  // Backspace on empty text does nothing, keypad Enter ends editing as Return does, and keys
  // without a character such as Tab, Escape and F1 add nothing.
  const Case cases[] = {
      {"", {SDLK_RETURN}, ""},
      {"keep", {SDLK_RETURN}, "keep"},
      {"", {SDLK_BACKSPACE, 0, SDLK_BACKSPACE, SDLK_RETURN}, ""},
      {"ab", {SDLK_BACKSPACE, 0, SDLK_BACKSPACE, 0, SDLK_BACKSPACE, SDLK_c, SDLK_RETURN}, "c"},
      // a held key types once; the same key again needs a release
      {"", {SDLK_x, SDLK_x, SDLK_x, 0, SDLK_x, SDLK_KP_ENTER}, "xx"},
      {"File:", {SDLK_a, SDLK_PERIOD, SDLK_t, SDLK_x, SDLK_t, SDLK_RETURN}, "File:a.txt"},
      {"", {SDLK_TAB, SDLK_ESCAPE, SDLK_F1, SDLK_SPACE, SDLK_RETURN}, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(Edit(c.start, c.frames).text, c.expected) << c.start;
}

TEST(LineEditor, DrawsOverTheKeptScreenAndReleasesIt) {
  const EditResult screen = Edit("hi", {SDLK_a, SDLK_RETURN});
  // The first frame is drawn at the given coordinates over the saved screen; each later frame
  // restores it first, and release follows the frame in which Enter is read.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"save", "draw", "present", "restore", "draw", "present",
                                                     "release"}));
  ASSERT_EQ(screen.draws.size(), 2u);
  EXPECT_EQ(screen.draws[0].text, "hi");
  EXPECT_EQ(screen.draws[0].x, 10.7);
  EXPECT_EQ(screen.draws[1].text, "hia");
  EXPECT_EQ(screen.draws[1].x, 10) << "the edited text is drawn at whole pixels";
  EXPECT_EQ(screen.draws[1].y, 20);
}

TEST(LineEditor, CursorBlinksAfterTwentyIdleFrames) {
  std::vector<int> frames(44, 0);
  frames.push_back(SDLK_RETURN);
  const EditResult screen = Edit("go", frames);
  EXPECT_EQ(screen.text, "go");
  // draws[0] is the first draw; draws[i] follows frame i.
  ASSERT_EQ(screen.draws.size(), 45u);
  // Twenty idle frames show no cursor, the next twenty-one show it, and then it hides again.
  for (int frame = 1; frame <= 20; ++frame) EXPECT_EQ(screen.draws[frame].text, "go") << frame;
  for (int frame = 21; frame <= 41; ++frame) EXPECT_EQ(screen.draws[frame].text, "go_") << frame;
  for (int frame = 42; frame <= 44; ++frame) EXPECT_EQ(screen.draws[frame].text, "go") << frame;
}

}  // namespace
