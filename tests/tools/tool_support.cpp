/*
 * Prepares program copies, turns line lists into CR LF text and back, and finds out by trial
 * whether read-only marks are enforced. Each probe makes an entry of its own, marks it, tries to
 * open a file for writing, then clears the mark and removes the entry. Its answer therefore
 * reflects the account and system running the tests, not the platform's name.
 */
#include "tests/tools/tool_support.h"

#include <filesystem>
#include <fstream>

#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace fs = std::filesystem;

namespace tools_test {

std::string CopyProgram(const char* envName, const std::string& dir) {
    const fs::path program = ts::ProgramPath(envName);
    ts::MakeDirs(dir);
    const fs::path copy = fs::path(dir) / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

std::string CrLf(const std::vector<std::string>& lines) {
    return ts::Lines(lines, "\r\n");
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text ending in CR LF leaves start at the end, so no extra empty line is added: "a\r\n\r\n"
    // gives "a" and "", and empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool ReadOnlyFileRefusesWrites(const std::string& scratchDir) {
    const std::string probe = ts::Join(scratchDir, "probe.txt");
    ts::WriteFile(probe, "x");
    ts::SetReadOnly(probe, true);
    // The stream is a temporary that closes at the end of this statement, before the file is
    // removed.
    const bool refused = !std::ofstream(probe, std::ios::app);
    ts::SetReadOnly(probe, false);
    fs::remove(probe);
    return refused;
}

bool ReadOnlyDirectoryRefusesNewFiles(const std::string& scratchDir) {
    const std::string probeDir = ts::Join(scratchDir, "probe");
    ts::MakeDirs(probeDir);
    ts::SetReadOnly(probeDir, true);
    const bool refused = !std::ofstream(ts::Join(probeDir, "new.txt"));
    // The mark has to go first, or on POSIX a file created inside could not be deleted.
    ts::SetReadOnly(probeDir, false);
    fs::remove_all(probeDir);
    return refused;
}

}  // namespace tools_test
