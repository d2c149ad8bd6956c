/*
 * Turns a template task's head line into finished batch lines, all inside the shared RunState. The
 * first word names the file that ReadTemplate loads into state.lines; the rest of the head line
 * becomes the parameters that replace the markers. currentLine is eaten from the front, so the
 * name must be taken before the parameters are split. A missing template is no failure: it returns
 * true with lineCount 0, and the later steps are skipped.
 */
#include "taskmill/markers.h"
#include "taskmill/template_task.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "runtime/short_text.h"
#include "runtime/text_file.h"
#include "taskmill/input.h"
#include "taskmill/text_rules.h"

namespace taskmill {

bool ExpandTemplateTask(RunState& state) {
    // The first character is dropped unchecked, so the caller must pass a line that starts with
    // "@": "@t xyz abc" gives "t.bat" and leaves "xyz abc" for SplitParameters.
    state.currentLine.erase(0, 1);
    state.templateName = rt::Cut(TakeFirstWord(state.currentLine) + ".bat");
    if (!ReadTemplate(state)) return false;
    if (state.lineCount > 0) {
        SplitParameters(state);
        SubstituteMarkers(state);
    }
    return true;
}

bool ReadTemplate(RunState& state) {
    // Zeroed first, because the not-found branch returns true and the caller tells "nothing to
    // expand" by this count alone.
    state.lineCount = 0;
    rt::TextReader file;
    switch (OpenInput(file, state.templateName)) {
    case Opened::NotFound:
        PrintLine("Error: The requested template file (" + state.templateName + ") was not found,");
        PrintLine(" so the tasklist.txt line has been skipped.");
        return true;
    case Opened::Utf16: return false;
    case Opened::Yes: break;
    }
    // Writing the output would destroy the template it comes from.
    if (plat::SameFile(state.outputName, state.templateName)) {
        PrintLine("ERROR: Output file " + state.outputName + " is the template file.");
        return false;
    }
    // Lines beyond the store are read into one spare text: only the count and
    // whether the last one is empty matter for them.
    int count = 0;
    std::string spare;
    // The body runs before AtEnd is asked, so count is at least 1 and lines[count - 1] below is
    // valid. With a store of 5000 the loop stops at 5002 at the latest: 5001 may still fit if the
    // last line is empty, 5002 can't.
    do {
        std::string& line = count < LineStoreSize ? state.lines[count] : spare;
        if (!file.ReadLine(line)) FailRun();
        ++count;
    } while (!file.AtEnd() && count <= LineStoreSize + 1);
    if (!file.Close()) FailRun();
    const std::string& last = count <= LineStoreSize ? state.lines[count - 1] : spare;
    // Just one empty last line is dropped; empty lines before it stay in the count.
    if (last.empty()) --count;
    if (count > LineStoreSize) {
        PrintLine("ERROR: Template file (" + state.templateName + ") has more than " +
                  std::to_string(LineStoreSize) + " lines.");
        return false;
    }
    state.lineCount = static_cast<std::int16_t>(count);
    return true;
}

namespace {

// Exactly three characters with a small "s": "-s_" matches, while "-s" and "-S_" remain ordinary
// parameters.
bool IsSpaceOption(const std::string& word) {
    return word.size() == 3 && word[0] == '-' && word[1] == 's';
}

}  // namespace

// Tabs are not trimmed, so a tab after a space ends an empty word: "x_y \t2  3 -s_" gives "x y",
// "", "2" and "3". The loop ends because TakeFirstWord removes at least one character from a text
// that isn't empty.
void SplitParameters(RunState& state) {
    TrimLeadingSpaces(state.currentLine);
    std::vector<std::string> words;
    while (!state.currentLine.empty()) {
        words.push_back(TakeFirstWord(state.currentLine));
        TrimLeadingSpaces(state.currentLine);
    }
    if (!words.empty() && IsSpaceOption(words.back())) {
        state.spaceStandIn = words.back()[2];
        words.pop_back();
        // Done after the split, so the spaces put in here stay inside their parameter.
        for (auto& word : words) std::replace(word.begin(), word.end(), state.spaceStandIn, ' ');
    }
    // Words beyond the last marker's parameter are counted but not kept.
    state.paramCount = static_cast<std::int16_t>(words.size());
    // paramCount can exceed MaxParams, so it must not be used alone as a bound for params. Entries
    // past the last word keep what they held.
    for (std::size_t i = 0; i < words.size() && i < MaxParams; ++i) state.params[i] = words[i];
}

}  // namespace taskmill
