// Mesa's off-screen renderer keeps a few small blocks of every context it
// has made after the context is destroyed; the leak checker of sanitised
// builds is told they are Mesa's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
