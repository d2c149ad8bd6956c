/*
 * Runs the marking criteria over small pairs of lists and checks which entries get marked, which
 * partners are stored and how many byte comparisons are reported. Some lists are read from
 * temporary directories that Make fills with files of chosen contents and times; others are built
 * in memory, where names or sizes alone matter. One test checks the pairing against a plain linear
 * search, and the last part tests CompareDates on its own. Marks and partners stay in a list
 * between calls, so several tests call Mark repeatedly on the same lists and depend on the order
 * of the calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "twinfold/lists/compare_dates.h"
#include "twinfold/lists/file_list.h"
#include "tests/support/lists_test_support.h"

namespace {

// The defaults are the base time T0, noon on 10 March 2023, so a case names another time only when
// dates matter.
struct When {
    int year = 2023, month = 3, day = 10, hour = 12, minute = 0, second = 0;
};

struct FileSpec {
    std::string name;  // empty: no file on this side
    std::string contents;
    When when;
};

const When T0{};
// Dates up to 2 seconds apart count as equal: T0 and T2 match, T0 and T4 do not.
const When T2{2023, 3, 10, 12, 0, 2};
const When T4{2023, 3, 10, 12, 0, 4};
// The two times before midnight are 2 and 4 seconds from AfterMidnight, so they lie on either side
// of the tolerance although the calendar day changes for both.
const When BeforeMidnight{2023, 3, 10, 23, 59, 58};
const When FourBeforeMidnight{2023, 3, 10, 23, 59, 56};
const When AfterMidnight{2023, 3, 11, 0, 0, 0};

const std::string Ten = "0123456789";
// As long as Ten but with another last byte, so that with equal times only a byte comparison can
// tell them apart.
const std::string TenOther = "0123456780";
const std::string Twelve = "0123456789ab";
// TenZ and TenX are both 11 bytes, one more than Ten, which passes the size test under CtrlZ; only
// the final 0x1A may then be ignored.
const std::string TenZ = Ten + '\x1a';
const std::string TenX = Ten + 'x';

FileSpec F(const std::string& contents, When when = T0) { return {"f.txt", contents, when}; }
FileSpec None() { return {}; }

void Make(const std::string& dir, const FileSpec& spec) {
    // Made even for an empty spec, so that the list opens an existing directory without files.
    ts::MakeDirs(dir);
    if (spec.name.empty()) return;
    const std::string path = ts::Join(dir, spec.name);
    ts::WriteFile(path, spec.contents);
    const When& w = spec.when;
    // Set after the contents, because writing the file would replace its time.
    ts::SetTime(path, w.year, w.month, w.day, w.hour, w.minute, w.second);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// markRight is what the right entry gets under PartnerToo::Yes; under No it stays unmarked.
// comparisons counts the pairs whose bytes are compared, which is 0 wherever size or date decides
// first.
struct MarkCase {
    const char* what;
    MatchType type;
    FileSpec left, right;
    bool markLeft, markRight;
    int comparisons;
    bool ctrlZ = false;
};

class MarkTest : public lt::ListsTest {};

TEST_F(MarkTest, EachMatchTypeMarksTheEntriesItsTestSelects) {
    // Each row is seen from the left list. Older, Newer, Longer and Shorter mark that side alone,
    // which is why markRight is false there even when the partner is asked for. For the byte types
    // the count shows where the decision falls: under CtrlZ, Ten and TenZ (10 and 11 bytes) differ
    // by 1 and are compared, Ten and Twelve differ by 2 and are not. ExactMatches wants equal
    // sizes even under CtrlZ, so 10 against 11 ends without a comparison, while ExactMismatches
    // lets that pair through to the bytes.
    const MarkCase cases[] = {
        {"Only marks a file without partner", Only, F(Ten), None(), true, false, 0},
        {"Only leaves a pair", Only, F(Ten), F(Ten), false, false, 0},
        {"Older ignores 2 seconds", Older, F(Ten, T0), F(Ten, T2), false, false, 0},
        {"Newer ignores 2 seconds", Newer, F(Ten, T2), F(Ten, T0), false, false, 0},
        {"Older takes 4 seconds, this side only", Older, F(Ten, T0), F(Ten, T4), true, false, 0},
        {"Newer takes 4 seconds, this side only", Newer, F(Ten, T4), F(Ten, T0), true, false, 0},
        {"Newer leaves the older file", Newer, F(Ten, T0), F(Ten, T4), false, false, 0},
        {"2 seconds across midnight are within the tolerance", Older, F(Ten, BeforeMidnight), F(Ten, AfterMidnight), false, false, 0},
        {"4 seconds across midnight are not", Older, F(Ten, FourBeforeMidnight), F(Ten, AfterMidnight), true, false, 0},
        {"Longer, this side only", Longer, F(Twelve), F(Ten), true, false, 0},
        {"Shorter, this side only", Shorter, F(Ten), F(Twelve), true, false, 0},
        {"Shorter leaves the longer file", Shorter, F(Twelve), F(Ten), false, false, 0},
        {"SameLength marks both", SameLength, F(Ten, T0), F(TenOther, T4), true, true, 0},
        {"DifferentLength marks both", DifferentLength, F(Ten), F(Twelve), true, true, 0},
        {"Matches: equal date and size", Matches, F(Ten, T0), F(TenOther, T2), true, true, 0},
        {"Matches leaves 4 seconds", Matches, F(Ten, T0), F(Ten, T4), false, false, 0},
        {"Nonmatches marks a file without partner", Nonmatches, F(Ten), None(), true, false, 0},
        {"Nonmatches marks a pair of other dates", Nonmatches, F(Ten, T0), F(Ten, T4), true, true, 0},
        {"Nonmatches leaves a matching pair", Nonmatches, F(Ten), F(Ten), false, false, 0},
        {"Mismatches leaves a file without partner", Mismatches, F(Ten), None(), false, false, 0},
        {"Mismatches marks a pair of other sizes", Mismatches, F(Ten), F(Twelve), true, true, 0},
        {"ByteMatches: identical", ByteMatches, F(Ten, T0), F(Ten, T4), true, true, 1},
        {"ByteMatches: same size, other bytes", ByteMatches, F(Ten), F(TenOther), false, false, 1},
        {"ByteMatches: sizes differ, no comparison", ByteMatches, F(Ten), F(TenZ), false, false, 0},
        {"ByteMatches: an extra Ctrl-Z under /ctrlz", ByteMatches, F(Ten), F(TenZ), true, true, 1, true},
        {"ByteMatches: an extra Ctrl-Z first, under /ctrlz", ByteMatches, F(TenZ), F(Ten), true, true, 1, true},
        {"ByteMatches: sizes two apart under /ctrlz", ByteMatches, F(Ten), F(Twelve), false, false, 0, true},
        {"ByteMismatches: same size, other bytes", ByteMismatches, F(Ten), F(TenOther), true, true, 1},
        {"ByteMismatches: sizes 10 and 12", ByteMismatches, F(Ten), F(Twelve), false, false, 0},
        {"ByteMismatches: identical", ByteMismatches, F(Ten), F(Ten), false, false, 1},
        {"ByteMismatches: extra byte other than Ctrl-Z", ByteMismatches, F(Ten), F(TenX), true, true, 1, true},
        {"ExactMatches: identical, same date", ExactMatches, F(Ten, T0), F(Ten, T2), true, true, 1},
        {"ExactMatches: dates differ, no comparison", ExactMatches, F(Ten, T0), F(Ten, T4), false, false, 0},
        {"ExactMatches: sizes differ under /ctrlz", ExactMatches, F(Ten), F(TenZ), false, false, 0, true},
        {"ExactMismatches: dates differ, no comparison", ExactMismatches, F(Ten, T0), F(Ten, T4), true, true, 0},
        {"ExactMismatches: sizes differ, no comparison", ExactMismatches, F(Ten), F(Twelve), true, true, 0},
        {"ExactMismatches: other bytes", ExactMismatches, F(Ten), F(TenOther), true, true, 1},
        {"ExactMismatches: identical", ExactMismatches, F(Ten), F(Ten), false, false, 1},
        {"ExactMismatches: extra Ctrl-Z under /ctrlz", ExactMismatches, F(Ten), F(TenZ), false, false, 1, true},
        {"DateMismatches: identical, dates differ", DateMismatches, F(Ten, T0), F(Ten, T4), true, true, 1},
        {"DateMismatches: identical, same date", DateMismatches, F(Ten, T0), F(Ten, T0), false, false, 0},
        {"DateMismatches: sizes differ", DateMismatches, F(Ten, T0), F(Twelve, T4), false, false, 0},
        {"DateMismatches: other bytes", DateMismatches, F(Ten, T0), F(TenOther, T4), false, false, 1},
    };
    for (const auto& c : cases) {
        for (PartnerToo partnerToo : {PartnerToo::No, PartnerToo::Yes}) {
            ts::TempDir dir;
            Make(dir / "L", c.left);
            Make(dir / "R", c.right);
            // Set for each case, so that a row with CtrlZ does not leak into the next, and before
            // Mark, which reads it for the size test.
            Options().CtrlZ = c.ctrlZ;
            Disk_FileList left(dir / "L"), right(dir / "R");
            // Starts after the lists are read, so that only what Mark prints is counted.
            lt::CoutCapture out;
            left.Mark(c.type, right, partnerToo);
            const bool withPartner = partnerToo == PartnerToo::Yes;
            SCOPED_TRACE(std::string(c.what) + (withPartner ? ", partner too" : ""));
            ASSERT_EQ(left.NFiles(), 1);
            EXPECT_EQ(left.Files[0].Marked, c.markLeft ? 1 : 0);
            // Rows with None() have no right entry to look at.
            if (right.NFiles() == 1) {
                EXPECT_EQ(right.Files[0].Marked, c.markRight && withPartner ? 1 : 0);
            }
            // The expected count does not depend on partnerToo, which decides where marks go and
            // not whether bytes are read.
            EXPECT_EQ(Count(out.Text(), "Comparing file "), c.comparisons) << out.Text();
        }
    }
}

TEST_F(MarkTest, NamesPairIgnoringCaseOnlyUnderTheWindowsRuleAndPartnersAreStoredOnBothSides) {
    ts::TempDir dir;
    Make(dir / "L", {"Readme.TXT", Ten, T0});
    Make(dir / "L", {"left.only", Ten, T0});
    Make(dir / "R", {"README.txt", Ten, T0});
    Make(dir / "R", {"right.only", Ten, T0});
    for (NameRule rule : {NameRule::IgnoreCase, NameRule::Exact}) {
        Disk_FileList left(dir / "L"), right(dir / "R");
        // Both sides get the rule, since each list applies its own when it gathers the spellings
        // of one name.
        left.Names = right.Names = rule;
        // The four files share date and size, so the names alone decide whether Matches finds a
        // pair.
        left.Mark(Matches, right, PartnerToo::Yes);
        const bool pairs = rule == NameRule::IgnoreCase;
        for (const auto* list : {&left, &right}) {
            for (const FileInf& f : list->Files) {
                const bool paired = pairs && (f.Name == "Readme.TXT" || f.Name == "README.txt");
                EXPECT_EQ(f.Marked, paired ? 1 : 0) << f.Name;
                if (!paired) {
                    EXPECT_EQ(f.Partner, -1) << f.Name;
                }
            }
        }
        if (!pairs) continue;
        // The order in which a directory lists its files is not fixed, so the indexes are looked
        // up by name before the partners are compared.
        const int l = left.Files[0].Name == "Readme.TXT" ? 0 : 1;
        const int r = right.Files[0].Name == "README.txt" ? 0 : 1;
        EXPECT_EQ(left.Files[l].Partner, r);
        EXPECT_EQ(right.Files[r].Partner, l);
    }
}

// Two spellings in one list that would take one partner: all three are left
// alone, from whichever side the pairing starts, with one warning.
TEST_F(MarkTest, NamesThatDifferOnlyInCaseAndShareAPartnerAreLeftAlone) {
    // Starting from both, "a.txt" meets its sibling in its own list; starting from one, the
    // siblings are found in the other list. The warning reads the same, since the spellings are
    // gathered in list order either way.
    for (bool fromSiblings : {true, false}) {
        FileList both(4), one(4);
        both.MyPath = "L/";
        one.MyPath = "R/";
        both.Names = one.Names = NameRule::IgnoreCase;
        for (const char* n : {"a.txt", "other", "A.TXT"}) both.Files.push_back(FileInf{0, n});
        one.Files.push_back(FileInf{0, "A.txt"});
        lt::CoutCapture out;
        if (fromSiblings) both.Mark(Only, one, PartnerToo::No);
        else one.Mark(Only, both, PartnerToo::No);
        // Nonmatches would mark an entry without a partner, so these calls show that LeftAlone
        // keeps the three out. They must not print a second warning either: an entry left alone is
        // skipped before pairing is tried.
        both.Mark(Nonmatches, one, PartnerToo::No);
        one.Mark(Nonmatches, both, PartnerToo::No);
        EXPECT_EQ(out.Text(), "WARNING: L/a.txt and L/A.TXT differ only in letter case; left alone\n") << fromSiblings;
        for (int i : {0, 2}) {
            EXPECT_TRUE(both.Files[i].LeftAlone) << i;
            EXPECT_EQ(both.Files[i].Marked, 0) << i;
        }
        EXPECT_TRUE(one.Files[0].LeftAlone);
        EXPECT_EQ(one.Files[0].Marked, 0);
        EXPECT_FALSE(both.Files[1].LeftAlone);
        EXPECT_EQ(both.Files[1].Marked, 1);  // "other" has no partner
    }
    // Under the exact rule they are three names: A.TXT and A.txt do not pair.
    FileList both(4), one(4);
    for (const char* n : {"a.txt", "A.TXT"}) both.Files.push_back(FileInf{0, n});
    one.Files.push_back(FileInf{0, "A.TXT"});
    both.Names = one.Names = NameRule::Exact;
    lt::CoutCapture out;
    both.Mark(Only, one, PartnerToo::No);
    EXPECT_EQ(out.Text(), "");
    // "a.txt" has no exact namesake and is marked by Only; "A.TXT" at index 1 pairs with entry 0
    // of the other list.
    EXPECT_EQ(both.Files[0].Marked, 1);
    EXPECT_EQ(both.Files[1].Partner, 0);
}

TEST_F(MarkTest, ComparisonLineNamesBothFullPathsUnlessQuiet) {
    ts::TempDir dir;
    Make(dir / "L", F(Ten));
    Make(dir / "R", F(Ten));
    Disk_FileList left(dir / "L"), right(dir / "R");
    {
        lt::CoutCapture out;
        // Equal sizes do not decide ByteMatches, so the pair reaches the byte comparison, which
        // prints the line.
        left.Mark(ByteMatches, right, PartnerToo::Yes);
        EXPECT_EQ(out.Text(), "Comparing file " + (dir / "L/f.txt") + " with " + (dir / "R/f.txt") + "\n");
    }
    Options().Quiet = true;
    lt::CoutCapture out;
    // Marks from the other side, reusing the partners stored by the first call; the comparison is
    // made again but prints nothing.
    right.Mark(ByteMatches, left, PartnerToo::Yes);
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(right.Files[0].Marked, 1);
}

TEST_F(MarkTest, UnreadablePartnerIsNeitherEqualNorDifferent) {
    ts::TempDir dir;
    Make(dir / "L", F(Ten));
    Make(dir / "R", F(Ten));
    Disk_FileList left(dir / "L"), right(dir / "R");
    // The file vanishes between listing and comparing.
    std::filesystem::remove(dir / "R/f.txt");
    // Equal dates and sizes, as listed before the removal, let each of these types get as far as
    // the bytes. The unreadable result equals neither ContentsEqual nor ContentsDiffer, so
    // AfterBytes marks nothing. DateMismatches would stop earlier here, because the dates agree.
    for (MatchType type : {ByteMatches, ByteMismatches, ExactMatches, ExactMismatches}) {
        lt::CoutCapture out;
        left.Mark(type, right, PartnerToo::Yes);
        EXPECT_EQ(out.Text(), "Comparing file " + (dir / "L/f.txt") + " with " + (dir / "R/f.txt") +
                                  "\nWARNING: Could not read file " + (dir / "R/f.txt") + "\n")
            << type;
    }
    // Mark sets marks and does not clear them, so one look after the loop covers the four types.
    EXPECT_EQ(left.Files[0].Marked, 0);
    EXPECT_EQ(right.Files[0].Marked, 0);
}

TEST_F(MarkTest, SameNameTwiceTakesOnePartnerWhichNamesTheLaterEntry) {
    ts::TempDir dir;
    Make(dir / "L", {"a.txt", Ten, T0});
    Make(dir / "L", {"b.txt", Ten, T0});
    Make(dir / "R", {"a.txt", Ten, T0});
    // The name and the mask both select a.txt, so the left list holds it twice: at index 0 and
    // again among the two files found by the mask.
    Disk_FileList left(dir / "L" + ts::Sep() + "a.txt;*.txt"), right(dir / "R");
    ASSERT_EQ(left.NFiles(), 3);
    // Whether the mask yields a.txt or b.txt first depends on the directory's order.
    const int later = left.Files[1].Name == "a.txt" ? 1 : 2;
    left.Mark(Only, right, PartnerToo::No);
    EXPECT_EQ(left.Files[0].Partner, 0);
    EXPECT_EQ(left.Files[later].Partner, 0);
    // Both left entries take right entry 0, but that entry has a single Partner: it names left
    // entry 0 at first and is overwritten when the later one is paired.
    EXPECT_EQ(right.Files[0].Partner, later);
    // The other direction reuses the stored partner.
    right.Mark(Matches, left, PartnerToo::Yes);
    // The right entry already had a partner, so no name search ran and the mark went to that one
    // entry, not to its double at index 0.
    EXPECT_EQ(left.Files[later].Marked, 1);
    EXPECT_EQ(left.Files[0].Marked, 0);
}

// Folds ASCII letters only, by the distance of 32 between 'a' (97) and 'A' (65), which is enough
// for the random names made of a and b. It does not use the lists' own name comparison, so the
// model stays independent of the code it checks.
bool SameUnder(NameRule rule, const std::string& a, const std::string& b) {
    auto up = [rule](char c) {
        return rule == NameRule::IgnoreCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    };
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (up(a[k]) != up(b[k])) return false;
    return true;
}

// The pairing rule spelled out as a search from the start of the other list.
void LinearPairing(NameRule rule, std::vector<FileInf>& mine, std::vector<FileInf>& other) {
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // An entry that has a partner from an earlier pass keeps it, as in FindPartner.
        if (mine[i].Partner >= 0) continue;
        for (std::size_t j = 0; j < other.size(); ++j) {
            if (SameUnder(rule, mine[i].Name, other[j].Name)) {
                mine[i].Partner = static_cast<int>(j);
                // Overwrites an earlier claim: if entries 2 and 5 have the same name, both point
                // to j and other[j] ends up naming 5.
                other[j].Partner = static_cast<int>(i);
                break;
            }
        }
    }
}

std::vector<int> Partners(const std::vector<FileInf>& files) {
    std::vector<int> p;
    for (const auto& f : files) p.push_back(f.Partner);
    return p;
}

TEST_F(MarkTest, IndexedPairingGivesTheFirstMatchOfALinearSearch) {
    // The fixed seed gives the same names in each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    auto name = [&](const std::string& letters) {
        std::string n;
        for (int k = 0; k < 3; ++k) n += letters[random() % letters.size()];
        return n;
    };
    // Under the Windows rule one list's names stay apart in case, so that no
    // two spellings in one list meet.
    for (int round = 0; round < 100; ++round) {
        const NameRule rule = round % 2 ? NameRule::IgnoreCase : NameRule::Exact;
        FileList a(4), b(4);
        a.Names = b.Names = rule;
        // Exact names use 4 letters, which makes 64 possible names, some differing only in case.
        // The other rule leaves 2 letters and so 8 names, which means that 12 entries are sure to
        // hold duplicates.
        for (int k = 0; k < 12; ++k) a.Files.push_back(FileInf{0, name(rule == NameRule::Exact ? "aAbB" : "ab")});
        for (int k = 0; k < 12; ++k) b.Files.push_back(FileInf{0, name(rule == NameRule::Exact ? "aAbB" : "AB")});
        // Copied before any marking, so that the model starts from the same unpaired entries.
        std::vector<FileInf> ra = a.Files, rb = b.Files;
        // Alternate directions as the markers do.
        a.Mark(Only, b, PartnerToo::No);
        LinearPairing(rule, ra, rb);
        // Entries of b that were not the first match of a name are still free in this pass. Each
        // takes its first match in a and replaces the partner stored there, so the model has to go
        // through the same passes in the same order.
        b.Mark(Only, a, PartnerToo::No);
        LinearPairing(rule, rb, ra);
        a.Mark(Only, b, PartnerToo::No);
        LinearPairing(rule, ra, rb);
        ASSERT_EQ(Partners(a.Files), Partners(ra)) << round;
        ASSERT_EQ(Partners(b.Files), Partners(rb)) << round;
    }
}

TEST_F(MarkTest, UnknownMatchTypeHaltsAtTheFirstPairedEntry) {
    FileList a(4), b(4);
    a.Files.push_back(FileInf{0, "x"});
    b.Files.push_back(FileInf{0, "y"});
    a.Mark(static_cast<MatchType>(14), b, PartnerToo::No);  // nothing paired, nothing to decide
    EXPECT_EQ(a.Files[0].Marked, 0);
    // Now "x" has a partner, so Mark gets as far as Decide, whose default case halts.
    b.Files.push_back(FileInf{0, "x"});
    EXPECT_HALT_OUTPUT(a.Mark(static_cast<MatchType>(14), b, PartnerToo::No),
                       lt::HaltLines("Unimplemented match type."));
    // This value has no case in Decide either and halts in the same way.
    EXPECT_HALT_OUTPUT(a.Mark(static_cast<MatchType>(2), b, PartnerToo::No),
                       lt::HaltLines("Unimplemented match type."));
    FileList empty(4);
    // The type is examined once for each entry, so an empty list takes even a type that MarkUnary
    // does not handle.
    empty.MarkUnary(Only);
    EXPECT_HALT_OUTPUT(a.MarkUnary(Only), lt::HaltLines("Unimplemented match type."));
}

TEST_F(MarkTest, UnaryCriteriaLookAtOneEntry) {
    struct UnaryCase {
        const char* name;
        std::int64_t size;
        bool size0, eightDot3;
    };
    // The names probe the limit of 8 characters before the dot and 3 after it: "ABCDEFGH.TXT" just
    // fits, while "abcdefghi.txt" has 9 before the dot and "name.html" has 4 after it. A space and
    // a trailing dot are accepted; a second dot, or nothing before the dot, is not. The size of -1
    // shows that NotSize0 takes any value other than 0, negative ones included.
    const UnaryCase cases[] = {
        {"empty.txt", 0, true, true},
        {"ABCDEFGH.TXT", 5, false, true},
        {"abcdefghi.txt", 5, false, false},
        {"name.html", 5, false, false},
        {"a.b.c", 5, false, false},
        {"has sp.c", 5, false, true},
        {"noext", 5, false, true},
        {"bare.", 5, false, true},
        {".profile", 5, false, false},
        {"huge", -1, false, true},
    };
    FileList list(4);
    for (const auto& c : cases) list.Files.push_back(FileInf{0, c.name, c.size});
    for (MatchType type : {Size0, NotSize0, EightDot3, NotEightDot3}) {
        // MarkUnary only adds marks, so those of the previous type have to be cleared first.
        list.SetAllMarks(0);
        list.MarkUnary(type);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const bool expected = type == Size0        ? cases[i].size0
                                  : type == NotSize0   ? !cases[i].size0
                                  : type == EightDot3  ? cases[i].eightDot3
                                                       : !cases[i].eightDot3;
            EXPECT_EQ(list.Files[i].Marked, expected ? 1 : 0) << cases[i].name << " type " << type;
        }
    }
}

// Builds an entry that has only a time. The last argument is added to the ticks directly, for
// times finer than a second.
FileInf At(int year, int month, int day, int hour, int minute, int second, int tenthsOfMicroseconds = 0) {
    FileInf f;
    f.LastWrite = plat::FileTimeFromUtc({year, month, day, hour, minute, second});
    f.LastWrite.ticks += tenthsOfMicroseconds;
    return f;
}

// One time line: the tolerance holds across midnight and the ends of years,
// and years outside the range of packed DOS dates keep their order.
TEST(CompareDates, OlderIsPlusOneWithTwoSecondsToleranceOnOneTimeLine) {
    struct DateCase {
        FileInf a, b;
        // The sign is seen from a: 1 when a is older, -1 when it is newer, 0 within the tolerance.
        int expected;
    };
    // Half seconds show that the time is not rounded to whole or even seconds first: 0 against 2.5
    // seconds gives 1, while 2.5 against 1 is 1.5 apart and gives 0.
    const int half = static_cast<int>(plat::TicksPerSecond / 2);
    const DateCase cases[] = {
        {At(2023, 3, 10, 12, 0, 0), At(2023, 3, 10, 12, 0, 0), 0},
        {At(2023, 3, 10, 12, 0, 0), At(2023, 3, 10, 12, 0, 2), 0},
        {At(2023, 3, 10, 12, 0, 2), At(2023, 3, 10, 12, 0, 0), 0},
        {At(2023, 3, 10, 12, 0, 0), At(2023, 3, 10, 12, 0, 4), 1},
        {At(2023, 3, 10, 12, 0, 4), At(2023, 3, 10, 12, 0, 0), -1},
        {At(2023, 3, 10, 12, 0, 0), At(2023, 3, 10, 12, 0, 2, half), 1},
        {At(2023, 3, 10, 12, 0, 2, half), At(2023, 3, 10, 12, 0, 1), 0},
        {At(2023, 3, 10, 12, 59, 58), At(2023, 3, 10, 13, 0, 0), 0},
        {At(2023, 3, 10, 23, 59, 58), At(2023, 3, 11, 0, 0, 0), 0},
        {At(2023, 3, 10, 23, 59, 56), At(2023, 3, 11, 0, 0, 0), 1},
        {At(2023, 3, 11, 0, 0, 0), At(2023, 3, 10, 23, 59, 56), -1},
        {At(2022, 12, 31, 23, 0, 0), At(2023, 1, 1, 1, 0, 0), 1},
        {At(2023, 2, 1, 0, 0, 0), At(2023, 1, 31, 0, 0, 0), -1},
        {At(2024, 1, 1, 0, 0, 0), At(2023, 12, 31, 0, 0, 0), -1},
        {At(1965, 6, 1, 0, 0, 0), At(1975, 6, 1, 0, 0, 0), 1},
        {At(1975, 6, 1, 0, 0, 0), At(1965, 6, 1, 0, 0, 0), -1},
        {At(2300, 6, 1, 0, 0, 0), At(2200, 6, 1, 0, 0, 0), -1},
        {At(2200, 6, 1, 0, 0, 0), At(2300, 6, 1, 0, 0, 0), 1},
        {At(1601, 1, 1, 0, 0, 0), At(30000, 1, 1, 0, 0, 0), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareDates(c.a, c.b), c.expected) << c.a.LastWrite.ticks << " vs " << c.b.LastWrite.ticks;
    // The distance between these two does not fit in a signed 64-bit number, so a plain
    // subtraction of the ticks would overflow and could turn the order round.
    FileInf first, last;
    first.LastWrite.ticks = INT64_MIN;
    last.LastWrite.ticks = INT64_MAX;
    EXPECT_EQ(CompareDates(first, last), 1);
    EXPECT_EQ(CompareDates(last, first), -1);
    EXPECT_EQ(CompareDates(last, last), 0);
}

}  // namespace
