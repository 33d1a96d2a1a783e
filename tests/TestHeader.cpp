// The unit that compiles the precompiled GoogleTest header every test program
// of one kind reuses; it has no code of its own.
