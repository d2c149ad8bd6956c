/*
 * Selects code page text before HOPTOMain reads the arguments.
 */
#include "hopto/hopto.h"
#include "platform/program_text.h"

int main(int argc, char** argv) {
    plat::SetUpProgramText(plat::ProgramText::CodePage);
    return HOPTOMain(argc, argv);
}
