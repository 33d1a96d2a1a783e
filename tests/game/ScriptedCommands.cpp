/*
 * Every recording override goes through Record into `calls`, which Named and Sequence later
 * filter. Query answers come from the script fields. The clock in elapsedMs only moves in
 * PresentFrame and IdleUntilInput.
 */
#include "ScriptedCommands.h"

#include <algorithm>

void ScriptedCommands::Record(const char* name, std::initializer_list<Number> args, const StringValue& text) {
  Call call;
  call.name = name;
  // Arguments are stored as double so that tests can compare them with EXPECT_NEAR.
  for (Number a : args) call.args.push_back(static_cast<double>(a));
  call.text = text.CStr();
  calls.push_back(std::move(call));
}

std::vector<Call> ScriptedCommands::Named(const std::string& name) const {
  std::vector<Call> found;
  for (const Call& c : calls)
    if (c.name == name) found.push_back(c);
  return found;
}

std::vector<std::string> ScriptedCommands::Sequence(const std::vector<std::string>& names) const {
  std::vector<std::string> found;
  for (const Call& c : calls)
    if (std::find(names.begin(), names.end(), c.name) != names.end()) found.push_back(c.name);
  return found;
}

void ScriptedCommands::PresentFrame() {
  Record("PresentFrame", {});
  elapsedMs += frameMs;
  // The count goes up before the check, so with frameLimit 3 the third present is still recorded
  // and still moves the clock, and then it throws.
  if (++frames >= frameLimit) throw StopRun{};
}

void ScriptedCommands::IdleUntilInput() {
  Record("IdleUntilInput", {});
  elapsedMs += idleMs;
}

Number ScriptedCommands::KeyDown(Number scanCode) {
  Record("KeyDown", {scanCode});
  // An unset action counts as not held.
  return action && action() ? 1 : 0;
}

Number ScriptedCommands::QueryMouse(Number index) {
  Record("QueryMouse", {index});
  // Only index 3 reports the left button; other indexes always answer 0.
  return index == 3 && leftButton && leftButton() ? 1 : 0;
}

StringValue ScriptedCommands::QueryPlatform(const StringValue& question) {
  Record("QueryPlatform", {}, question);
  return StringValue(platformAnswer.c_str());
}

// Not recorded: only the scripted size is handed back.
void ScriptedCommands::QueryScreenSize(Number& width, Number& height) {
  width = screenWidth;
  height = screenHeight;
}

Number ScriptedCommands::PlaySoundSlot(Number slot, Number pan, Number volume) {
  Record("PlaySoundSlot", {slot, pan, volume});
  // The handle is derived from the slot, so slot 2 gives 512.
  return slot * 256;
}

void ScriptedCommands::FontCharSize(Number& width, Number& height) {
  width = fontWidth;
  height = fontHeight;
}
