/*
 * Passes the arguments on and returns IsthereMain's result as exit code.
 */
#include "isthere/isthere.h"

int main(int argc, char** argv) { return IsthereMain(argc, argv); }
