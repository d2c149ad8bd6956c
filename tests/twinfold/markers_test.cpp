// Every file marker, seen through the listing of what it marks.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// The paired files differ in one respect at a time, so that a marker is known by the names it
// picks: newer.txt differs in time, longer.txt in length, diff.txt in its bytes alone, and
// same.txt in nothing.
class Markers : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/same.txt", "S");
        File("two/same.txt", "S");
        File("one/newer.txt", "N", 2021);
        File("two/newer.txt", "N");
        File("one/longer.txt", "LLLL");
        File("two/longer.txt", "LL");
        File("one/diff.txt", "D1");
        File("two/diff.txt", "D2");
        File("one/only1.txt", "O");
        File("one/zero.txt", "");
        // A base name of 12 characters and an extension of 4 exceed the 8 and 3 that EightDot3
        // allows; the other names fit.
        File("one/LongFileName.text", "X");
        File("two/only2.txt", "P");
    }
    // Both sides listed, side 1 first, each in the order its directory is read.
    std::string Listed(const Names& side1, const Names& side2) {
        // A side with nothing marked adds no heading either, so two empty lists mean no output.
        // The order of a directory depends on the file system, so names are put in that order here
        // and the tables below may give them in any.
        return Out(Listing(Rel("one/") + "*.*", InSearchOrder(P("one"), side1)) +
                   Listing(Rel("two/") + "*.*", InSearchOrder(P("two"), side2)));
    }
};

const Names kAll1 = {"same.txt", "newer.txt", "longer.txt", "diff.txt", "only1.txt", "zero.txt", "LongFileName.text"};
const Names kAll2 = {"same.txt", "newer.txt", "longer.txt", "diff.txt", "only2.txt"};

// The markers go to one run together; the two sides are the names that run must list.
struct MarkerCase {
    Names markers;
    Names side1, side2;
};

// The expected sets show what the words mean. Matches goes by time and length and so takes
// diff.txt, whose bytes differ, while ExactMatches leaves it out. Nonmatches is Mismatches plus
// the files without a partner. The byte markers pass over longer.txt: with unequal lengths it is
// neither a ByteMatch nor a ByteMismatch.
TEST_F(Markers, EachMarkerSelectsItsFilesOnItsSides) {
    const Names only1 = {"only1.txt", "zero.txt", "LongFileName.text"};
    const std::vector<MarkerCase> cases = {
        {{}, {}, {}},
        {{"Matches"}, {"same.txt", "diff.txt"}, {"same.txt", "diff.txt"}},
        {{"match"}, {"same.txt", "diff.txt"}, {"same.txt", "diff.txt"}},
        {{"Mismatches"}, {"newer.txt", "longer.txt"}, {"newer.txt", "longer.txt"}},
        {{"MISMATCH"}, {"newer.txt", "longer.txt"}, {"newer.txt", "longer.txt"}},
        {{"Nonmatches"}, {"newer.txt", "longer.txt", "only1.txt", "zero.txt", "LongFileName.text"},
         {"newer.txt", "longer.txt", "only2.txt"}},
        {{"Nonmatch"}, {"newer.txt", "longer.txt", "only1.txt", "zero.txt", "LongFileName.text"},
         {"newer.txt", "longer.txt", "only2.txt"}},
        {{"SameLength"}, {"same.txt", "newer.txt", "diff.txt"}, {"same.txt", "newer.txt", "diff.txt"}},
        {{"SameLen"}, {"same.txt", "newer.txt", "diff.txt"}, {"same.txt", "newer.txt", "diff.txt"}},
        {{"DifferentLength"}, {"longer.txt"}, {"longer.txt"}},
        {{"DifLen"}, {"longer.txt"}, {"longer.txt"}},
        {{"ByteMatches"}, {"same.txt", "newer.txt"}, {"same.txt", "newer.txt"}},
        {{"ByteMatch"}, {"same.txt", "newer.txt"}, {"same.txt", "newer.txt"}},
        {{"ByteMismatches"}, {"diff.txt"}, {"diff.txt"}},
        {{"ByteMismatch"}, {"diff.txt"}, {"diff.txt"}},
        {{"ExactMatches"}, {"same.txt"}, {"same.txt"}},
        {{"ExactMatch"}, {"same.txt"}, {"same.txt"}},
        {{"ExactMismatches"}, {"newer.txt", "longer.txt", "diff.txt"}, {"newer.txt", "longer.txt", "diff.txt"}},
        {{"ExactMismatch"}, {"newer.txt", "longer.txt", "diff.txt"}, {"newer.txt", "longer.txt", "diff.txt"}},
        {{"DateMismatches"}, {"newer.txt"}, {"newer.txt"}},
        {{"DateMismatch"}, {"newer.txt"}, {"newer.txt"}},
        {{"All1"}, kAll1, {}},
        {{"All2"}, {}, kAll2},
        {{"AllB"}, kAll1, kAll2},
        {{"allb"}, kAll1, kAll2},
        {{"Size01"}, {"zero.txt"}, {}},
        {{"Size0B"}, {"zero.txt"}, {}},
        {{"NotSize01"}, {"same.txt", "newer.txt", "longer.txt", "diff.txt", "only1.txt", "LongFileName.text"}, {}},
        {{"NotSize02"}, {}, kAll2},
        {{"EightDot31"}, {"same.txt", "newer.txt", "longer.txt", "diff.txt", "only1.txt", "zero.txt"}, {}},
        {{"NotEightDot31"}, {"LongFileName.text"}, {}},
        {{"NotEightDot32"}, {}, {}},
        {{"EightDot3b"}, {"same.txt", "newer.txt", "longer.txt", "diff.txt", "only1.txt", "zero.txt"}, kAll2},
        {{"Only1"}, only1, {}},
        {{"only1"}, only1, {}},
        {{"ONLY1"}, only1, {}},
        {{"Only2"}, {}, {"only2.txt"}},
        {{"OnlyB"}, only1, {"only2.txt"}},
        {{"Onlyb"}, only1, {"only2.txt"}},
        {{"Newer1"}, {"newer.txt"}, {}},
        {{"Older2"}, {}, {"newer.txt"}},
        {{"Older1"}, {}, {}},
        {{"Newer2"}, {}, {}},
        {{"NewerB"}, {"newer.txt"}, {}},
        {{"Longer1"}, {"longer.txt"}, {}},
        {{"Larger1"}, {"longer.txt"}, {}},
        {{"Shorter2"}, {}, {"longer.txt"}},
        {{"Smaller2"}, {}, {"longer.txt"}},
        {{"Shorter1"}, {}, {}},
        // Markers add up.
        {{"Only1", "Newer1"}, {"only1.txt", "zero.txt", "LongFileName.text", "newer.txt"}, {}},
        {{"Matches", "Only2"}, {"same.txt", "diff.txt"}, {"same.txt", "diff.txt", "only2.txt"}},
        {{"Size01", "All1"}, kAll1, {}},
        // Any number of markers.
        {{"Size01", "Size01", "Size01", "Size01", "Size01", "Size01", "Size01", "Size01", "Size01", "Size01",
          "Size01", "Newer1"},
         {"zero.txt", "newer.txt"}, {}},
    };
    for (const auto& c : cases) {
        // "/q" keeps the Comparing lines of the byte markers out of the output, which must be the
        // listing alone.
        Names args = {Rel("one/*.*"), "two", "ListB", "/q"};
        args.insert(args.end(), c.markers.begin(), c.markers.end());
        const auto r = Run(args);
        // The first case has no markers, so markers[0] would be out of range there.
        const std::string what = c.markers.empty() ? "(none)" : c.markers[0];
        EXPECT_EQ(r.output, Listed(c.side1, c.side2)) << what;
        EXPECT_EQ(r.exitCode, 0) << what;
    }
}

TEST_F(Markers, ByteCriteriaAnnounceEachComparisonUnlessQuiet) {
    const auto r = Run({Rel("one/*.*"), "two", "List1", "ByteMismatches"});
    std::vector<std::string> lines;
    // Just the pairs of equal length are read: longer.txt is settled by its lengths, and
    // only1.txt, zero.txt and LongFileName.text have no partner. newer.txt is compared too, since
    // time plays no part.
    for (const auto& n : InSearchOrder(P("one"), {"same.txt", "newer.txt", "diff.txt"}))
        lines.push_back("Comparing file " + Rel("one/") + n + " with " + Rel("two/") + n);
    // Marking comes before the action, so the comparisons are printed ahead of the heading.
    // same.txt and newer.txt proved equal and are not listed.
    lines = lines + Listing(Rel("one/") + "*.*", {"diff.txt"});
    EXPECT_EQ(r.output, Out(lines));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Markers, InvalidMarkersHaltBeforeAnyFileIsTouched) {
    const std::string before = Tree();
    // Apart from words that stand alone, the ending is tested first, so All gets that message
    // although All1 is known. Then the last character is cut off and the rest looked up: Matches1
    // is reported as Matches, a word accepted just without a side. "/Rx" is not taken for "/r" and
    // goes the same way.
    const std::vector<std::pair<Names, std::string>> cases = {
        {{"All"}, "FileMarker All does not end in 1, 2, or B."},
        {{"Only"}, "FileMarker Only does not end in 1, 2, or B."},
        {{"Size0"}, "FileMarker Size0 does not end in 1, 2, or B."},
        {{""}, "FileMarker  does not end in 1, 2, or B."},
        {{"/Rx"}, "FileMarker /Rx does not end in 1, 2, or B."},
        {{"/P5"}, "FileMarker /P5 does not end in 1, 2, or B."},
        {{"Matches1"}, "Unrecognized FileMarker: Matches"},
        {{"/P1"}, "Unrecognized FileMarker: /P"},
        {{"Newest1"}, "Unrecognized FileMarker: Newest"},
        {{std::string(300, 'x') + "2"}, "Unrecognized FileMarker: " + std::string(300, 'x')},
        {{"All1", "Bogus2"}, "Unrecognized FileMarker: Bogus"},
        // Markers are applied before the action word is looked at.
        {{"Bogus2", "/r"}, "Unrecognized FileMarker: Bogus"},
    };
    for (const auto& [markers, message] : cases) {
        // Cases with two arguments get the unknown action Frob1; that the message is about the
        // marker shows which of the two is looked at first.
        Names args = {Rel("one/*.*"), "two", markers.size() > 1 ? "Frob1" : "CopyB"};
        args.insert(args.end(), markers.begin(), markers.end());
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Halt(message))) << message;
        EXPECT_EQ(r.exitCode, 1) << message;
    }
    // Even All1 followed by Bogus2, where the first marker is valid, leaves the disk as it was.
    EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace tf
