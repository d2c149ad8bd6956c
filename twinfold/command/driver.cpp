int TwinfoldMain(int, char**) { return 0; }
