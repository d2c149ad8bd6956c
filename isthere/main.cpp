int IsthereMain(int argc, char** argv);
int main(int argc, char** argv) { return IsthereMain(argc, argv); }
