#include "twinfold/command/driver.h"

int main(int argc, char** argv) { return TwinfoldMain(argc, argv); }
