#include "taskmill/run_order.h"

int main(int argc, char** argv) { return TaskmillMain(argc, argv); }
