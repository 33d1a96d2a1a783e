// The file-name dialogs answer from the profile's queue of answers: a path,
// or cancel (also when the queue is empty or the path does not fit).
#include "compat/wince/DeviceCore.h"
#include "compat/wince/Dialogs.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/TextUnits.h"

namespace device {

namespace {

// The filter is pairs of texts each ended by a zero, the list by a second zero.
// The journal joins the texts with "|"; a "|" inside a text shows as "\|", so
// that a list of pairs and one text holding bars read differently.
std::string FilterText(LPCWSTR filter) {
  if (!filter) return "NULL";
  std::string text = "\"";
  for (const char16_t* part = filter; *part; part += std::char_traits<char16_t>::length(part) + 1) {
    if (part != filter) text += "|";
    for (const char c : Narrow(part)) {
      if (c == '|') text += '\\';
      text += c;
    }
  }
  return text + "\"";
}

BOOL AnswerDialog(const char* call, OPENFILENAMEW* dialog) {
  if (!dialog) return FALSE;
  std::optional<std::u16string> answer;
  {
    DeviceLock lock(DeviceMutex());
    auto& answers = TheProfile().dialogAnswers;
    if (!answers.empty()) {
      answer = answers.front();
      answers.erase(answers.begin());
    }
  }
  bool chosen = answer && CopyTerminated(*answer, dialog->lpstrFile, dialog->nMaxFile) == answer->size() &&
                !answer->empty();
  JournalCall(call,
              "size " + Dec(dialog->lStructSize) + ", owner " + HexPointer(dialog->hwndOwner) + ", filter " +
                  FilterText(dialog->lpstrFilter) + ", max " + Dec(dialog->nMaxFile) + ", dir " +
                  Quote(dialog->lpstrInitialDir) + ", flags " + Hex(dialog->Flags),
              chosen ? Quote(dialog->lpstrFile) : "0");
  return chosen;
}

}  // namespace

}  // namespace device

BOOL GetOpenFileNameW(OPENFILENAMEW* dialog) { return device::AnswerDialog("GetOpenFileNameW", dialog); }
BOOL GetSaveFileNameW(OPENFILENAMEW* dialog) { return device::AnswerDialog("GetSaveFileNameW", dialog); }
