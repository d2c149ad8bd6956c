#include "taskmill/markers.h"

#include <string>

#include "runtime/short_text.h"

namespace taskmill {

namespace {

// Replaces every occurrence of marker in line by param. After a replacement
// the line is searched again from its start, so a marker that the inserted
// text forms with its neighbours is replaced too; a parameter that holds its
// own marker would never end that, so there the search goes on after it.
void ReplaceMarker(std::string& line, const std::string& marker, const std::string& param) {
    const bool holdsOwnMarker = param.find(marker) != std::string::npos;
    auto pos = line.find(marker);
    while (pos != std::string::npos) {
        line = rt::Cut(line.substr(0, pos) + param + line.substr(pos + marker.size()));
        pos = line.find(marker, holdsOwnMarker ? pos + param.size() : 0);
    }
}

bool MoreParametersThanUsed(const RunState& state) {
    if (state.paramCount > MaxParams) return true;
    for (int i = 0; i < state.paramCount; ++i)
        if (!state.markerUsed[i]) return true;
    return false;
}

bool MoreMarkersThanParameters(const RunState& state) {
    for (int i = state.paramCount; i < MaxParams; ++i)
        if (state.markerUsed[i]) return true;
    return false;
}

}  // namespace

void SubstituteMarkers(RunState& state) {
    state.markerUsed.fill(false);
    for (int i = 0; i < MaxParams; ++i) {
        const std::string marker{'%', static_cast<char>('A' + i)};
        for (int j = 0; j < state.lineCount; ++j) {
            std::string& line = state.lines[j];
            if (line.find(marker) == std::string::npos) continue;
            state.markerUsed[i] = true;
            if (i < state.paramCount) ReplaceMarker(line, marker, state.params[i]);
        }
    }
    const bool unused = MoreParametersThanUsed(state);
    const bool missing = MoreMarkersThanParameters(state);
    if (!unused && !missing) return;
    LogFile log;
    log.Open(LogFileName);
    StandardOutput out;
    if (unused) {
        WarnUnusedParameters(state, out);
        WarnUnusedParameters(state, log);
    }
    if (missing) {
        WarnMissingParameters(state, out);
        WarnMissingParameters(state, log);
    }
    log.Close();
}

void WarnUnusedParameters(const RunState& state, LineDestination& to) {
    to.WriteLine("** Template parameter error warning for task " + std::to_string(state.taskNumber) +
                 ":  TaskList line");
    to.WriteLine("** specifies more parameters than are used in template file " + state.templateName);
}

void WarnMissingParameters(const RunState& state, LineDestination& to) {
    to.WriteLine("## Template parameter error warning for task " + std::to_string(state.taskNumber) +
                 ":  Template file");
    to.WriteLine("## " + state.templateName + " uses more parameters than are specified in TaskList.txt.");
}

}  // namespace taskmill
