/*
 * Selects UTF-8 program text, then returns the driver's result as exit code.
 */
#include "twinfold/command/driver.h"
#include "platform/program_text.h"

int main(int argc, char** argv) {
    plat::SetUpProgramText(plat::ProgramText::Utf8);
    return TwinfoldMain(argc, argv);
}
