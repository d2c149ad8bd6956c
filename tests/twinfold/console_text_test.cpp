// What a script that sends Twinfold's output to a file reads: UTF-8 under the
// UTF-8 console code page, else the ANSI code page with "?" for what it lacks.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class ConsoleText : public TwinfoldTest {};

TEST_F(ConsoleText, OutputToAFileFollowsTheConsoleCodePage) {
    if (!ts::CanRedirectInBatchFiles()) GTEST_SKIP() << "no command interpreter";
    if (!ts::AnsiCodePageIs1252()) GTEST_SKIP() << "ANSI code page is not 1252";
    const std::string inside = "caf\xC3\xA9.txt", outside = "\xE6\x97\xA5\xE6\x9C\xAC.txt";
    File("one/" + inside, "x");
    File("one/" + outside, "y");
    ts::MakeDirs(P("two"));
    const std::vector<std::string> order = InSearchOrder(P("one"), {inside, outside});
    const struct {
        const char* codePage;
        std::string inside, outside;
    } cases[] = {{"65001", inside, outside}, {"1252", "caf\xE9.txt", "??.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        if (std::string(c.codePage) == "65001" && !ts::CanSetUtf8ConsoleCodePage()) continue;
        const std::string batch = "@chcp " + std::string(c.codePage) + " >nul\r\n@\"" +
                                  ts::ProgramPath("TWINFOLD_EXE") + "\" one\\*.* two List1 All1 > out.txt\r\n";
        ts::WriteFile(P("run.bat"), batch);
        const auto r = ts::RunBatch(P("run.bat"), dir_.Path());
        std::vector<std::string> shown;
        for (const auto& n : order) shown.push_back(n == inside ? c.inside : c.outside);
        EXPECT_EQ(ts::ReadFile(P("out.txt")), Out(Listing("one\\*.*", shown)));
    }
}

}  // namespace
}  // namespace tf
