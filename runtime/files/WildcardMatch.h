// Matching of file names against "*" and "?" patterns.
#pragma once

// "*" matches any run of bytes (none included); "?" any one byte except ".";
// other bytes match themselves, letters without regard to case.
bool WildcardMatch(const char* pattern, const char* name);
