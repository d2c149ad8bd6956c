int HOPTOMain(int argc, char** argv);
int main(int argc, char** argv) { return HOPTOMain(argc, argv); }
