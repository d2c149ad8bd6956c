/*
 * Plays a table case against the real program in a fresh temporary directory. The fixture map is
 * written out as files, and the expected tree is that map plus the lock file and the listed
 * changes. After the run the directory is read back into the same kind of map, so a file too many,
 * too few or altered fails the case. Output and trees are compared with control characters made
 * visible, which keeps a wrong line end readable in a failure message.
 */
#include "tests/taskmill/taskmill_case.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/support/unusual_trees.h"

namespace fs = std::filesystem;

namespace tm_test {

std::string L(const std::vector<std::string>& lines) { return ts::Lines(lines, "\r\n"); }

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

namespace {

// Line ends and control characters made visible, one text line per file line.
std::string Visible(const std::string& text) {
    std::string v;
    for (char c : text) {
        // Plain char may be signed; UTF-8 bytes would then be negative and pass for control
        // characters below 32.
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r') {
            v += "<CR>";
        } else if (c == '\n') {
            v += "<LF>\n";
        } else if (code < 32 && c != '\t') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", code);
            v += hex;
        } else {
            v += c;
        }
    }
    return v;
}

std::string Dump(const Files& files) {
    std::string text;
    for (const auto& [name, contents] : files) text += "== " + name + "\n" + Visible(contents) + "\n";
    return text;
}

Files ReadTree(const std::string& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        // Fixtures mark a directory with the same word, so both sides compare equal.
        files[name] = entry.is_directory() ? "<directory>" : ts::ReadFile(entry.path().string());
    }
    return files;
}

void MakeFixture(const ts::TempDir& dir, const Files& files) {
    // The map is sorted, so "sub" is made before "sub/t.bat" is written into it.
    for (const auto& [name, contents] : files) {
        if (contents == "<directory>")
            ts::MakeDirs(dir / name);
        else
            ts::WriteFile(dir / name, contents);
    }
}

std::string MaskAddress(const std::string& output) {
    // Asks for eight capital hex digits and a line end, so an address in another form stays
    // unmasked and fails the case.
    static const std::regex address(" at 0x[0-9A-F]{8}\r\n");
    return std::regex_replace(output, address, " at 0x........\r\n");
}

}  // namespace

void RunCase(const Case& c) {
    ts::TempDir dir;
    MakeFixture(dir, c.fixture);
    Files expected = c.fixture;
    // Every run that finds a task list takes its lock, whose file stays.
    if (c.fixture.count("TaskList.Txt") && !c.fixture.count("TaskList.Lck")) expected["TaskList.Lck"] = "";
    for (const auto& [name, contents] : c.changes) {
        if (contents)
            expected[name] = *contents;
        else
            expected.erase(name);
    }
    const std::string program = ts::ProgramPath("TASKMILL_EXE");
    ts::RunResult result;
    if (c.unreadable.empty()) {
        result = ts::Run(program, c.args, dir.Path());
    } else {
        fs::permissions(dir.Path(), fs::perms::all);
        for (const auto& name : c.unreadable) fs::permissions(dir / name, fs::perms::none);
        result = ts::RunSpecial(program, c.args, dir.Path(), true);
        // Reading must be allowed again before ReadTree opens these files below.
        for (const auto& name : c.unreadable)
            fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(Visible(MaskAddress(result.output)), Visible(c.output));
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(Dump(ReadTree(dir.Path())), Dump(expected));
}

}  // namespace tm_test
