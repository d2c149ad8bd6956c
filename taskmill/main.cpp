/*
 * Selects code page text before handing the arguments to TaskmillMain.
 */
#include "taskmill/run_order.h"
#include "platform/program_text.h"

int main(int argc, char** argv) {
    plat::SetUpProgramText(plat::ProgramText::CodePage);
    return TaskmillMain(argc, argv);
}
