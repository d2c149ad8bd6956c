/*
 * Asks for the attributes of the single argument and turns the directory bit into the exit code;
 * any other argument count prints the help.
 */
#include "isthere/isthere.h"

#include <cstdio>

#include "platform/dir_search.h"
#include "platform/file_system.h"
#include "runtime/command_line.h"
#include "runtime/console.h"

namespace isthere {

namespace {

void PrintHelp() {
    rt::PrintLines({
        "Invoke with: Isthere  DirName",
        "The program sets the DOS errorlevel = ",
        "   0 : if the directory exists.",
        "   1 : if it does not.",
        "   2 : if these help lines are produced.",
    });
}

}  // namespace

int Run(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        PrintHelp();
        return HelpShown;
    }
    // Any failure of the query (missing, unreachable, invalid name) counts as
    // no attributes at all.
    const unsigned word = plat::GetAttributes(args[0]).value_or(0) & 0xFFFFu;
    // A failed query leaves 0, so the bit is clear and the result is 1. A file with only the
    // archive bit, 32, also gives 1; 16 gives 0.
    return (word & plat::AttrDirectory) != 0 ? DirectoryExists : NoDirectory;
}

}  // namespace isthere

int IsthereMain(int argc, char** argv) {
    const int code = isthere::Run(rt::ProgramArguments(argc, argv));
    std::fflush(stdout);
    return code;
}
