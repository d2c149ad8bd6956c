// Taskmill's template tasks. The input's first line is the rest of the head
// line after "@t " (the parameter words, the space option among them); the
// rest of the input is the template file "t.bat".
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "runtime/short_text.h"
#include "taskmill/markers.h"
#include "taskmill/template_task.h"

namespace {

// Markers that the template itself holds are replaced; new ones can only
// come from parameters that hold "%", a capital letter, or nothing.
bool PlainParameters(const taskmill::RunState& s) {
    for (int i = 0; i < s.paramCount && i < taskmill::MaxParams; ++i) {
        const std::string& p = s.params[static_cast<std::size_t>(i)];
        if (p.empty() || p.find('%') != std::string::npos) return false;
        for (char c : p)
            if (c >= 'A' && c <= 'Z') return false;
    }
    return true;
}

bool HoldsMarkerUpTo(const std::string& line, int count) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        if (line[k] == '%' && line[k + 1] >= 'A' && line[k + 1] < 'A' + count) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    auto [head, templateText] = fuzz::SplitFirstLine(input);
    head = head.substr(0, head.find('\r'));
    fuzz::WriteBytes("t.bat", templateText);
    static auto state = std::make_unique<taskmill::RunState>();
    *state = taskmill::RunState{};
    taskmill::RunState& s = *state;
    s.taskNumber = 7;
    s.currentLine = rt::Cut("@t " + std::string(head));
    if (!taskmill::ExpandTemplateTask(s)) {
        fuzz::Check(s.lineCount == 0 || s.lineCount > taskmill::LineStoreSize,
                    "only a template too long for the line store is refused", input);
        return 0;
    }
    std::filesystem::remove("MasterRecord.Txt");
    fuzz::Check(s.lineCount >= 0 && s.lineCount <= taskmill::LineStoreSize,
                "the template fits the line store", input);
    fuzz::Check(s.templateName == "t.bat", "the template word names the file", input);
    const int replaced = std::min<int>(s.paramCount, taskmill::MaxParams);
    const bool plain = PlainParameters(s);
    for (int j = 0; j < s.lineCount; ++j) {
        const std::string& line = s.lines[static_cast<std::size_t>(j)];
        fuzz::Check(line.size() <= rt::MaxText, "no expanded line is longer than 255 characters", input);
        if (plain)
            fuzz::Check(!HoldsMarkerUpTo(line, replaced), "every marker with a parameter is replaced", input);
    }
    return 0;
}
