#include "runtime/files/FileOperations.h"

namespace {

// A pointer, so that it is set before any static constructor may open a file.
const FileOperations* gFileOperations = &kHostFileOperations;

}  // namespace

const FileOperations& Files() { return *gFileOperations; }

void SetFileOperations(const FileOperations& operations) { gFileOperations = &operations; }
