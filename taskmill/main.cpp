int TaskmillMain(int argc, char** argv);
int main(int argc, char** argv) { return TaskmillMain(argc, argv); }
