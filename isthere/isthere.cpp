int IsthereMain(int, char**) { return 0; }
