#include "runtime/files/HeldFiles.h"

#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileOperations.h"

namespace {

// The runtime has two holders. A plain table: holders register during static
// construction and are called from exit handlers, so it is never destroyed.
constexpr int kMostHolders = 4;
LetGoOfFile gHolders[kMostHolders] = {};
int gHolderCount = 0;

}  // namespace

bool HeldFilePath(const char* name, std::string& fullPath) {
  if (Files().fullPath(name, fullPath)) return true;
  fullPath.clear();
  WriteErrorLog((std::string("# path refused: ") + name).c_str());
  SetRuntimeError(kErrorLoadFailed);
  return false;
}

void AddFileHolder(LetGoOfFile letGo) {
  if (gHolderCount < kMostHolders) gHolders[gHolderCount++] = letGo;
}

void LetGoOfReplacedFile(const char* name) {
  if (gHolderCount == 0 || HolderWriteBack::Running()) return;
  std::string fullPath;
  if (name == nullptr || name[0] == 0 || !Files().fullPath(name, fullPath)) return;
  for (int i = 0; i < gHolderCount; ++i) gHolders[i](fullPath);
}
