// A rename in letter case only, on side 1, onto a disk that folds case
// (exFAT through FUSE, as Linux mounts a USB disk): each spelling pair is one
// file, so no action copies onto it as new or deletes it as gone.
#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

const char* const kT1 = "2021-03-04 05:06:08";
const char* const kOld = "2020-01-01 12:00:00";
const char* const kNew = "2021-06-01 10:00:00";

struct Case {
    std::vector<std::string> args;  // the action word and markers
    // Lines and trees where the target takes the source's spelling, and
    // where it keeps its own; "" in a line's place is no line.
    std::vector<std::string> spelled, kept;
    std::vector<std::string> tree1, tree2Spelled, tree2Kept;
    std::set<std::string> meant;  // side-2 files it replaces or deletes, as asked
};

std::vector<std::string> Present(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (!l.empty()) out.push_back(l);
    return out;
}

class CaseFolding : public TwinfoldTest {
protected:
    // Side 1 renamed report.txt and dir/x from upper case, and edited
    // notes.txt; side 2 still has the old spellings and an extra file.
    void Build() {
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("usb/m"));
        File("one/report.txt", "report", 2021, 3, 4, 5, 6, 8);
        File("one/notes.txt", "new notes", 2021, 6, 1, 10, 0, 0);
        File("one/dir/x", "x", 2021, 3, 4, 5, 6, 8);
        OnUsb("usb/m/REPORT.TXT", "report", {2021, 3, 4, 5, 6, 8}, kT1);
        OnUsb("usb/m/NOTES.TXT", "old", {2020, 1, 1, 12, 0, 0}, kOld);
        OnUsb("usb/m/DIR/X", "x", {2021, 3, 4, 5, 6, 8}, kT1);
        OnUsb("usb/m/gone.txt", "gone", {2021, 3, 4, 5, 6, 8}, kT1);
    }

    // FUSE may end a write after the time was set (its release is
    // asynchronous; under Wine it often is later): the time is set again
    // until it holds.
    void OnUsb(const std::string& name, const std::string& contents, std::array<int, 6> t, const char* shown) {
        File(name, contents, t[0], t[1], t[2], t[3], t[4], t[5]);
        for (int tries = 0; tries < 50 && ts::TimeOf(P(name)) != shown; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ts::SetTime(P(name), t[0], t[1], t[2], t[3], t[4], t[5]);
        }
        ASSERT_EQ(ts::TimeOf(P(name)), shown) << name;
    }

    // Every file of before, by its name in any case, on at least one side:
    // with its own contents, or (the files the action replaces) the source's.
    void ExpectIntact(const std::set<std::string>& replaced, const std::string& what) {
        const std::map<std::string, std::string> before = {
            {"report.txt", "report"}, {"notes.txt", "new notes"}, {"dir/x", "x"},
            {"usb:report.txt", "report"}, {"usb:notes.txt", "old"}, {"usb:dir/x", "x"}, {"usb:gone.txt", "gone"}};
        for (const auto& [key, contents] : before) {
            const bool onUsb = key.rfind("usb:", 0) == 0;
            const std::string name = onUsb ? key.substr(4) : key;
            if (onUsb && replaced.count(name)) continue;
            bool found = false;
            for (const std::string& side : {std::string("one/"), std::string("usb/m/")})
                for (const std::string& spelling : {name, Upper(name)})
                    found = found || (ts::Exists(P(side + spelling)) && ts::ReadFile(P(side + spelling)) == contents);
            EXPECT_TRUE(found) << what << ": " << key << " is intact on no side";
        }
    }

    static std::string Upper(std::string s) {
        for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        return s;
    }
};

TEST_F(CaseFolding, ARenameInLetterCaseOnlyIsOnePairForEveryActionThatCopiesOrDeletes) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::MakeDirs(P("usb"));
    const ts::ExfatFileSystem usb(P("usb"), P("usb.img"), 32ull << 20);
    const std::string one = Rel("one/"), m = Rel("usb/m");
    const auto in1 = [&](const std::string& n) { return Rel("one/" + n); };
    const auto in2 = [&](const std::string& n) { return Rel("usb/m/" + n); };
    const auto renaming = [&](const std::string& from, const std::string& to) {
        return "Renaming " + in2(from) + " to " + in2(to);
    };
    const std::vector<std::string> side1 = {F("report.txt", "report", kT1), F("notes.txt", "new notes", kNew),
                                            D("dir"), F("dir/x", "x", kT1)};
    const std::vector<std::string> spelled2 = {F("report.txt", "report", kT1), F("notes.txt", "new notes", kNew),
                                               D("dir"), F("dir/x", "x", kT1)};
    const std::vector<std::string> kept2 = {F("REPORT.TXT", "report", kT1), F("NOTES.TXT", "new notes", kNew),
                                            D("DIR"), F("DIR/X", "x", kT1)};
    const std::vector<std::string> untouched2 = {F("REPORT.TXT", "report", kT1), F("NOTES.TXT", "old", kOld),
                                                 D("DIR"), F("DIR/X", "x", kT1), F("gone.txt", "gone", kT1)};
    const std::string gone = F("gone.txt", "gone", kT1);
    const std::vector<std::string> renames = {renaming("NOTES.TXT", "notes.txt"), renaming("REPORT.TXT", "report.txt")};
    const std::vector<std::string> dirRenames = {renaming("DIR", "dir"), renaming("dir/X", "dir/x")};
    const std::vector<Case> cases = {
        {{"Mirror2"},
         renames + std::vector<std::string>{"Copying " + in1("notes.txt") + " to " + in2("notes.txt"),
                                            "Deleting " + in2("gone.txt")} + dirRenames,
         {"Copying " + in1("notes.txt") + " to " + in2("NOTES.TXT"), "Deleting " + in2("gone.txt")},
         side1, spelled2, kept2, {"notes.txt", "gone.txt"}},
        // A dry run foretells the same lines and leaves every name as it is.
        {{"Mirror2", "/n"},
         renames + std::vector<std::string>{"Copying " + in1("notes.txt") + " to " + in2("notes.txt"),
                                            "Deleting " + in2("gone.txt")} + dirRenames,
         {"Copying " + in1("notes.txt") + " to " + in2("NOTES.TXT"), "Deleting " + in2("gone.txt")},
         side1, untouched2, untouched2, {}},
        {{"Update2"},
         renames + std::vector<std::string>{"Copying " + in1("notes.txt") + " to " + in2("notes.txt")} + dirRenames,
         {"Copying " + in1("notes.txt") + " to " + in2("NOTES.TXT")},
         side1, spelled2 + std::vector<std::string>{gone}, kept2 + std::vector<std::string>{gone}, {"notes.txt"}},
        {{"Sync"},
         {"Copying " + in1("notes.txt") + " to " + in2("NOTES.TXT"), "Copying " + in2("gone.txt") + " to " + in1("gone.txt")},
         {"Copying " + in1("notes.txt") + " to " + in2("NOTES.TXT"), "Copying " + in2("gone.txt") + " to " + in1("gone.txt")},
         side1 + std::vector<std::string>{gone}, kept2 + std::vector<std::string>{gone}, kept2 + std::vector<std::string>{gone},
         {"notes.txt"}},
        {{"Copy1", "Only1"}, {}, {}, side1, untouched2, untouched2, {}},
        {{"Del1", "Only1"}, {}, {}, side1, untouched2, untouched2, {}},
        {{"Copy2", "Only2"}, {"Copying " + in2("gone.txt") + " to " + in1("gone.txt")},
         {"Copying " + in2("gone.txt") + " to " + in1("gone.txt")},
         side1 + std::vector<std::string>{gone}, untouched2, untouched2, {}},
        {{"Del2", "Only2"}, {"Deleting " + in2("gone.txt")}, {"Deleting " + in2("gone.txt")},
         side1, {F("REPORT.TXT", "report", kT1), F("NOTES.TXT", "old", kOld), D("DIR"), F("DIR/X", "x", kT1)},
         {F("REPORT.TXT", "report", kT1), F("NOTES.TXT", "old", kOld), D("DIR"), F("DIR/X", "x", kT1)}, {"gone.txt"}},
    };
    const bool spells = ts::TakesTheSourcesSpelling();
    for (const Case& c : cases) {
        // Races between the workers show only now and then.
        for (int round = 0; round < 3; ++round) {
            Build();
            std::vector<std::string> args = {one, m};
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.insert(args.end(), {"/r", "/nt"});
            const auto r = Run(args);
            const std::string what = c.args[0] + c.args.back() + " round " + std::to_string(round);
            EXPECT_EQ(r.output, Out(Present(spells ? c.spelled : c.kept))) << what;
            EXPECT_EQ(r.exitCode, 0) << what;
            EXPECT_EQ(Tree("one"), TreeOf(c.tree1)) << what;
            EXPECT_EQ(Tree("usb/m"), TreeOf(spells ? c.tree2Spelled : c.tree2Kept)) << what;
            ExpectIntact(c.meant, what);
        }
    }
}

// Two spellings in a side that keeps case apart have one name on the disk
// that folds it: the second copy fails and says so, and once both meet a
// partner, all three are left alone.
TEST_F(CaseFolding, TwoSpellingsOnTheSideThatKeepsCaseMeetOneNameOnTheOther) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    if (ts::NamesIgnoreCase()) GTEST_SKIP() << "names here are one name in any case";
    ts::MakeDirs(P("usb"));
    const ts::ExfatFileSystem usb(P("usb"), P("usb.img"), 32ull << 20);
    File("two/A.TXT", "upper");
    File("two/a.txt", "lower");
    ts::MakeDirs(P("usb/e"));
    auto r = Run({Rel("two/"), Rel("usb/e"), "Mirror2", "/r", "/nt"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("two/A.TXT") + " to " + Rel("usb/e/A.TXT"),
                             "Copying " + Rel("two/a.txt") + " to " + Rel("usb/e/a.txt"),
                             "ERROR: Unable to copy file " + Rel("two/a.txt")}) +
                            "\a");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Tree("usb/e"), TreeOf({F("A.TXT", "upper")}));
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"Mirror2"}, {"Update2"}, {"Sync"}, {"Del2", "Only2"}, {"Copy1", "Only1"}}) {
        std::vector<std::string> args = {Rel("two/"), Rel("usb/e")};
        args.insert(args.end(), words.begin(), words.end());
        args.insert(args.end(), {"/r", "/nt"});
        r = Run(args);
        const std::string& action = words[0];
        EXPECT_EQ(r.output, Out({"WARNING: " + Rel("two/A.TXT") + " and " + Rel("two/a.txt") +
                                 " differ only in letter case; left alone"})) << action;
        EXPECT_EQ(r.exitCode, 2) << action;
        EXPECT_EQ(Tree("usb/e"), TreeOf({F("A.TXT", "upper")})) << action;
        EXPECT_EQ(Tree("two"), TreeOf({F("A.TXT", "upper"), F("a.txt", "lower")})) << action;
    }
}

// One directory of the disk that folds case, written in two spellings, is
// not two sides.
TEST_F(CaseFolding, OneDirectoryInTwoSpellingsIsNoPair) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::MakeDirs(P("usb"));
    const ts::ExfatFileSystem usb(P("usb"), P("usb.img"), 32ull << 20);
    OnUsb("usb/dd/a.txt", "a", {2021, 3, 4, 5, 6, 8}, kT1);
    for (const char* action : {"Mirror2", "Del2"}) {
        const auto r = Run({Rel("usb/dd/"), Rel("usb/DD/"), action, "All2"});
        EXPECT_EQ(r.output, Out(Halt("Twinfold must operate on two different directories."))) << action;
        EXPECT_EQ(r.exitCode, 1) << action;
        EXPECT_EQ(Tree("usb/dd"), TreeOf({F("a.txt", "a", kT1)})) << action;
    }
}

}  // namespace
}  // namespace tf
