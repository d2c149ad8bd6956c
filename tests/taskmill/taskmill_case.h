// A Taskmill run as a table case: the files of a fresh directory, the
// arguments, and what the run prints, answers and leaves behind.
#pragma once
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tm_test {

using Files = std::map<std::string, std::string>;
// Files the run creates, changes (a content) or removes (nullopt).
using Changes = std::map<std::string, std::optional<std::string>>;

struct Case {
    const char* name;
    Files fixture;
    std::string output;  // standard output; "at 0x........" stands for any code address
    int exitCode = 0;
    Changes changes;
    std::vector<std::string> args = {"out"};
    // Files whose permissions let no one read them; the run is then made as
    // an ordinary user, in a directory that everyone may write.
    std::vector<std::string> unreadable = {};
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Lines, each followed by CR LF.
std::string L(const std::vector<std::string>& lines);
std::string Repeat(const std::string& line, int times);

// Runs the case in a fresh directory and checks output, exit code and the
// whole resulting tree. Where the fixture holds "TaskList.Txt", the lock file
// "TaskList.Lck" (empty) is expected too.
void RunCase(const Case& c);

// For INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const { return info.param.name; }
};

}  // namespace tm_test
