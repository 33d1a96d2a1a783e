// The leak checker of sanitised builds reads its default suppressions from
// here. Each line names a library outside the project that keeps a few
// blocks until the process ends, which no call of the project can free:
// OSMesa keeps blocks of every context and buffer it was given in lists it
// never frees, and Xlib keeps the visual list and the names it looks up
// while SDL opens a window. Only allocations made inside these libraries
// are suppressed; the project's own are never listed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libX11.so\n";
}
