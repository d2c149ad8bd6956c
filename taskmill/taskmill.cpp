// Returns 0 at once, whatever arguments it is given.
int TaskmillMain(int, char**) { return 0; }
