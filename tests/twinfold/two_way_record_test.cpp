// The two-way sync's record is a hidden file on both sides, whether the run
// writes it first, replaces it, or replaces one that an earlier build left
// without the attribute; the record stays readable across those runs.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

const char* const kRecord = ".twinfold-twoway";

class TwoWayRecord : public TwinfoldTest {};

TEST_F(TwoWayRecord, IsHiddenOnBothSides) {
    File("one/a.txt", "A");
    File("two/b.txt", "B");
    const auto first = Run({Rel("one/"), "two", "TwoWay", "/r"});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    for (const char* side : {"one/", "two/"}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(ts::Exists(P(side + std::string(kRecord))));
        EXPECT_TRUE(ts::IsHidden(P(side + std::string(kRecord))));
    }
    // A record replaced, and one an earlier build wrote without the
    // attribute, come out hidden; the deletion shows the record was read.
    const std::string plain = P("two/" + std::string(kRecord));
    const std::string text = ts::ReadFile(plain);
    ts::RemoveTree(plain);
    ts::WriteFile(plain, text);
    ts::RemoveTree(P("one/a.txt"));
    const auto second = Run({Rel("one/"), "two", "TwoWay", "/r"});
    EXPECT_EQ(second.output, Out({"Deleting " + Rel("two/a.txt")}));
    EXPECT_EQ(second.exitCode, 0);
    for (const char* side : {"one/", "two/"}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(ts::IsHidden(P(side + std::string(kRecord))));
        EXPECT_EQ(ts::ReadFile(P(side + std::string(kRecord))).find("a.txt"), std::string::npos);
    }
    EXPECT_EQ(ts::ReadFile(P("one/b.txt")), "B");
    EXPECT_EQ(ts::ReadFile(P("two/b.txt")), "B");
}

}  // namespace
}  // namespace tf
