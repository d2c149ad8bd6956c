int HOPTOMain(int, char**) { return 0; }
