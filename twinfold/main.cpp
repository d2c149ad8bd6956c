int TwinfoldMain(int argc, char** argv);
int main(int argc, char** argv) { return TwinfoldMain(argc, argv); }
