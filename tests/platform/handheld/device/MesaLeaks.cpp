// Mesa keeps state of its own for every context it has made current and
// never frees it; the leak checker is told to look away from Mesa only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
