// POSIX only: names and output are bytes; there is nothing to set up.
#include "platform/program_text.h"

namespace plat {

void SetUpProgramText(ProgramText) {}

}  // namespace plat
