// Markers of a template task: "%A" to "%Z" replaced by the parameters, and
// the "**" / "##" warnings when parameters and markers do not match.
#pragma once
#include "taskmill/report.h"
#include "taskmill/run_state.h"

namespace taskmill {

// The warning log, appended to beside the output.
inline constexpr const char* LogFileName = "MasterRecord.Txt";

void SubstituteMarkers(RunState& state);

void WarnUnusedParameters(const RunState& state, LineDestination& to);
void WarnMissingParameters(const RunState& state, LineDestination& to);

}  // namespace taskmill
