// Dates compare as the instants the files were written: the hour that the
// end of summer time repeats keeps its order, and so do years that packed
// DOS dates cannot hold (before 1980, after 2107).
#include <string>
#include <vector>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

std::string CopyLine(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}

// Two instants, first older than second, and the zone the run is in.
struct TimePair {
    const char* what;
    const char* zone;
    std::int64_t older, newer;
};

// 2023-11-05 in New York: 01:50 EDT, then 01:10 EST twenty minutes later.
// 2023-10-29 in Berlin: 02:50 CEST, then 02:10 CET twenty minutes later.
const TimePair kPairs[] = {
    {"the hour repeated in New York", "America/New_York", 1699163400, 1699164600},
    {"the hour repeated in Berlin", "Europe/Berlin", 1698540600, 1698541800},
    {"1965 and 1975", "UTC", -142084800, 157766400},
    {"2200 and 2300", "UTC", 7258118400, 10413792000},
};

struct ActionCase {
    Names words;
    bool side1Newer;
    Names lines;
    bool side1Gets, side2Gets;  // the side whose file became the newer one
};

class TrueTimes : public TwinfoldTest {
protected:
    void Pair(const TimePair& p, bool side1Newer) {
        File("one/a.txt", side1Newer ? "newer" : "older");
        File("two/a.txt", side1Newer ? "older" : "newer");
        ts::SetUnixTime(P("one/a.txt"), side1Newer ? p.newer : p.older);
        ts::SetUnixTime(P("two/a.txt"), side1Newer ? p.older : p.newer);
    }
};

TEST_F(TrueTimes, UpdateAndSyncCopyOnlyTheFileWrittenLater) {
    const std::string copy12 = CopyLine("one/a.txt", "two/a.txt"), copy21 = CopyLine("two/a.txt", "one/a.txt");
    const std::vector<ActionCase> cases = {
        {{"Update2"}, true, {copy12}, false, true},
        {{"Update2"}, false, {}, false, false},
        {{"Update1"}, false, {copy21}, true, false},
        {{"Update1"}, true, {}, false, false},
        {{"Sync"}, true, {copy12}, false, true},
        {{"Sync"}, false, {copy21}, true, false},
    };
    for (const TimePair& p : kPairs) {
        const ts::TimeZone zone(p.zone);
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(std::string(p.what) + ", " + c.words[0] + (c.side1Newer ? ", side 1 newer" : ", side 2 newer"));
            Pair(p, c.side1Newer);
            Names args = {Rel("one/"), "two"};
            args.insert(args.end(), c.words.begin(), c.words.end());
            const auto r = Run(args);
            EXPECT_EQ(r.output, Out(c.lines));
            EXPECT_EQ(r.exitCode, 0);
            // The newer file is kept on its own side and is what a copy gave the other.
            EXPECT_EQ(ts::ReadFile(P("one/a.txt")), c.side1Newer || c.side1Gets ? "newer" : "older");
            EXPECT_EQ(ts::ReadFile(P("two/a.txt")), !c.side1Newer || c.side2Gets ? "newer" : "older");
        }
    }
}

TEST_F(TrueTimes, NewerAndOlderMarkTheFileWrittenLaterOrSooner) {
    const struct {
        Names markers;
        Names side1, side2;  // the names listed
    } cases[] = {
        {{"Newer1"}, {"a.txt"}, {}},
        {{"Older2"}, {}, {"a.txt"}},
        {{"Newer2"}, {}, {}},
        {{"Older1"}, {}, {}},
        {{"Matches"}, {}, {}},
        {{"Mismatches"}, {"a.txt"}, {"a.txt"}},
    };
    for (const TimePair& p : kPairs) {
        const ts::TimeZone zone(p.zone);
        Pair(p, true);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.what) + ", " + c.markers[0]);
            Names args = {Rel("one/"), "two", "ListB"};
            args.insert(args.end(), c.markers.begin(), c.markers.end());
            const auto r = Run(args);
            EXPECT_EQ(r.output, Out(Listing(Rel("one/") + "*.*", c.side1) + Listing(Rel("two/") + "*.*", c.side2)));
            EXPECT_EQ(r.exitCode, 0);
        }
    }
}

}  // namespace
}  // namespace tf
