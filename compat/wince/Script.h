// The input script of the device profile and the actions tests and the
// viewer run: pen, keys, window messages, sound completions, frame dumps.
#pragma once

#include <cstdint>
#include <string>

namespace device {

void RunTimedActions(uint64_t nowMs);
void RunFlipActions(uint64_t flip);
// Runs one action now; false with a reason when it is malformed or has no
// window to go to.
bool RunActionNow(const std::string& action, std::string* error);
// Why the device could never run the action (an unknown verb, or words
// outside its form), empty when it can; the profile refuses such a line.
std::string ActionProblem(const std::string& action);
// The host file an action writes (dump, audio-dump), empty for the others.
std::string ActionFile(const std::string& action);
// Whether the script writes audio dumps, which need every byte played kept.
bool ScriptDumpsSound();

}  // namespace device
