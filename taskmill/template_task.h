// Template tasks: a head line "@word params... [-sX]" names the template file
// "word.bat", whose markers "%A" to "%Z" are replaced by the parameters.
#pragma once
#include "taskmill/run_state.h"

namespace taskmill {

// Leaves the expanded template in the first lineCount lines (0 when there is
// nothing to write). False when the run must end with exit code 1 (the
// template does not fit the line store, is UTF-16 text or is the output file
// itself; a message has been printed).
bool ExpandTemplateTask(RunState& state);

bool ReadTemplate(RunState& state);
void SplitParameters(RunState& state);

}  // namespace taskmill
