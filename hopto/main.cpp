#include "hopto/hopto.h"

int main(int argc, char** argv) { return HOPTOMain(argc, argv); }
