// Byte comparisons run on the workers, yet each pair's lines come in the
// order of a run on one thread and the same pairs are marked.
#include "tests/twinfold/twinfold_case.h"

#include "tests/support/unusual_trees.h"

namespace tf {
namespace {

class ParallelCompare : public TwinfoldTest {};

// What sets side 2 apart from side 1. The Differ kinds change one bit and keep the size, the Extra
// kinds add one byte at the end, and the Unreadable kinds have equal contents but one file closed
// to the program.
enum class Kind { Equal, Differ, UnreadableFirst, ExtraNotCtrlZ, ExtraCtrlZ, UnreadableSecond, Large, LargeDiffer };

struct Pair {
    // "p" and the pair's index in the vector, as in "p47.dat"; the test reads the index back from
    // it.
    std::string name;
    Kind kind;
};

// A size of 0 means a size derived from i: 5 gives 200 + 265 = 465 bytes, 1 gives 65536 + 53 =
// 65589. The letter repeats, and every 4093 bytes a digit replaces it; for i = 1 these run 1, 4,
// 7, so stretches of one file are not all alike.
std::string Contents(int i, std::size_t size = 0) {
    // Most pairs are large enough to be compared on a worker, some are not.
    const std::size_t own = static_cast<std::size_t>(i % 5 == 0 ? 200 + 53 * i : (64 << 10) + 53 * i);
    std::string s(size ? size : own, static_cast<char>('a' + i % 26));
    for (std::size_t k = 0; k < s.size(); k += 4093) s[k] = static_cast<char>('0' + (i + k) % 10);
    return s;
}

// The lines of one pair, as a run on one thread prints them.
std::vector<std::string> LinesOf(const Pair& p) {
    std::vector<std::string> lines = {"Comparing file " + Rel("one/" + p.name) + " with " + Rel("two/" + p.name)};
    if (p.kind == Kind::UnreadableFirst) lines.push_back("WARNING: Could not read file " + Rel("one/" + p.name));
    if (p.kind == Kind::UnreadableSecond) lines.push_back("WARNING: Could not read file " + Rel("two/" + p.name));
    // The extra CtrlZ has no line here: the run is given "/ctrlz", which lets that one byte pass.
    if (p.kind == Kind::ExtraNotCtrlZ) lines.push_back("Failed to match because extra char not CtrlZ.");
    return lines;
}

// A pair with an unreadable file counts as no match, although its contents are equal.
bool Matches(Kind k) { return k == Kind::Equal || k == Kind::ExtraCtrlZ || k == Kind::Large; }

TEST_F(ParallelCompare, ManyPairsGiveTheLinesAndMarksOfOneThread) {
    const bool unreadable = ts::CanMakeUnreadableFiles();
    const Kind kinds[] = {Kind::Equal, Kind::Differ, Kind::UnreadableFirst, Kind::ExtraNotCtrlZ, Kind::ExtraCtrlZ,
                          Kind::UnreadableSecond};
    std::vector<Pair> pairs;
    for (int i = 0; i < 120; ++i) {
        Kind kind = kinds[i % 6];
        // Where no file can be closed, the pair becomes one that gives no warning, and the number
        // of pairs stays the same.
        if (!unreadable && kind == Kind::UnreadableFirst) kind = Kind::Equal;
        if (!unreadable && kind == Kind::UnreadableSecond) kind = Kind::Differ;
        // Replaces the kind at 7, 47 and 87: 7 and 87 become Large, 47 becomes LargeDiffer.
        if (i % 40 == 7) kind = i % 80 == 7 ? Kind::Large : Kind::LargeDiffer;
        pairs.push_back({"p" + std::to_string(i) + ".dat", kind});
        // 5 << 19 is 2621440 bytes, or 2.5 MiB.
        const std::string a = Contents(i, kind == Kind::Large || kind == Kind::LargeDiffer ? 5 << 19 : 0);
        std::string b = a;
        // The last byte but one, so the difference shows only near the end of the file.
        if (kind == Kind::Differ || kind == Kind::LargeDiffer) b[b.size() - 2] ^= 1;
        if (kind == Kind::ExtraNotCtrlZ) b += "x";
        if (kind == Kind::ExtraCtrlZ) b += "\x1a";
        File("one/" + pairs.back().name, a);
        File("two/" + pairs.back().name, b);
    }
    std::vector<std::string> names;
    for (const Pair& p : pairs) names.push_back(p.name);
    std::vector<std::string> expected, marked;
    for (const std::string& n : InSearchOrder(P("one"), names)) {
        // For "p47.dat" stoi reads "47" and stops at the dot, which gives the index in pairs
        // whatever order the search returns.
        const Pair& p = pairs[static_cast<std::size_t>(std::stoi(n.substr(1)))];
        expected = expected + LinesOf(p);
        if (Matches(p.kind)) marked.push_back(n);
    }
    // The listings follow after all comparisons. Each side is put in its own directory's order, as
    // the two need not agree.
    expected = expected + Listing(Rel("one/") + "*.*", marked) +
               Listing(Rel("two/") + "*.*", InSearchOrder(P("two"), marked));

    // Closed files stop an ordinary user but not root, so in that case the run is made as that
    // user, who is given the files first.
    if (unreadable) ts::GiveToOrdinaryUser(dir_.Path());
    for (const Pair& p : pairs) {
        if (p.kind == Kind::UnreadableFirst) ts::SetUnreadable(P("one/" + p.name), true);
        if (p.kind == Kind::UnreadableSecond) ts::SetUnreadable(P("two/" + p.name), true);
    }
    // Taken with the files already closed, and they stay closed until both runs are over, so the
    // trees compared are in the same state.
    const std::string before = Tree();
    for (const char* workers : {"/j1", "/j8"}) {
        const std::vector<std::string> args = {Rel("one/*.*"), "two", "ListB", "ByteMatches", "/ctrlz", workers};
        const auto r = unreadable ? ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path(), true)
                                  : Run(args);
        EXPECT_EQ(r.output, Out(expected)) << workers;
        // Unreadable files make it 2; pairs that merely differ leave it 0.
        EXPECT_EQ(r.exitCode, unreadable ? 2 : 0) << workers;
        EXPECT_EQ(Tree(), before) << workers;
    }
    for (const Pair& p : pairs) {
        if (p.kind == Kind::UnreadableFirst) ts::SetUnreadable(P("one/" + p.name), false);
        if (p.kind == Kind::UnreadableSecond) ts::SetUnreadable(P("two/" + p.name), false);
    }
}

// A large pair is compared in stretches side by side; a difference in any of
// them, or in the part after the last whole block, makes it differ.
TEST_F(ParallelCompare, LargePairsAreComparedInEveryStretch) {
    constexpr std::size_t kMiB = 1 << 20;
    // Five bytes more than a whole number of MiB, so that a short tail remains. The offsets below
    // reach the first byte, the last byte of the 17th MiB and the last byte of the tail.
    const std::size_t size = 17 * kMiB + 5;
    const std::string a = Contents(3, size);
    const struct {
        const char* name;
        std::size_t at;  // the byte changed on side 2; size for none
        bool matches;
    } cases[] = {
        {"equal.dat", size, true},      {"first.dat", 0, false},           {"second.dat", 8 * kMiB + 1, false},
        {"last.dat", 16 * kMiB, false}, {"block.dat", 17 * kMiB - 1, false}, {"tail.dat", size - 1, false},
    };
    std::vector<std::string> names, marked;
    for (const auto& c : cases) {
        std::string b = a;
        // Flipping a bit is sure to change the byte and keeps the size, so the contents alone can
        // tell the two files apart.
        if (c.at < size) b[c.at] ^= 1;
        File("one/" + std::string(c.name), a);
        File("two/" + std::string(c.name), b);
        names.push_back(c.name);
        if (c.matches) marked.push_back(c.name);
    }
    std::vector<std::string> expected;
    for (const std::string& n : InSearchOrder(P("one"), names))
        expected.push_back("Comparing file " + Rel("one/" + n) + " with " + Rel("two/" + n));
    // One case matches, so marked holds a single name and needs no ordering.
    expected = expected + Listing(Rel("one/") + "*.*", marked);
    const std::string before = Tree();
    for (const char* workers : {"/j1", "/j8"}) {
        const auto r = Run({Rel("one/*.*"), "two", "List1", "ByteMatches", workers});
        EXPECT_EQ(r.output, Out(expected)) << workers;
        EXPECT_EQ(r.exitCode, 0) << workers;
        EXPECT_EQ(Tree(), before) << workers;
    }
}

}  // namespace
}  // namespace tf
