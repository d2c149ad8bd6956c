// Names in every script and paths of any length, as they are on disk; files
// held open by another program; names that the short form of a Windows path
// takes as devices; control files written by Windows editors.
#include <thread>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// Spelled as UTF-8 bytes. The literal with "berblick" is split because a hex escape takes in all
// hex digits that follow, and b and e are hex digits.
const Names kScriptNames = {
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt",           // CJK
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt",  // Cyrillic
    "\xC3\x9C" "berblick.txt",                              // accented Latin
    "caf\xC3\xA9.txt",
    "emoji\xF0\x9F\x98\x80.txt",                            // outside the BMP
};

// A name as the output shows it: on Windows, written to a pipe, in code page
// 1252 with "?" for each character it cannot hold.
std::string Shown(const std::string& utf8) {
    if (!ts::OutputInAnsiCodePage()) return utf8;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The first byte gives the length of the sequence, so the input must be valid UTF-8 with i
        // at the start of a character.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Lead byte C3 covers U+00C0 to U+00FF, where code page 1252 has the same values: C3 A4
        // gives C0 | 24 = E4. Other characters beyond ASCII become one "?" whatever their length,
        // so the emoji's four bytes give a single "?".
        if (len == 1) out += utf8[i];
        else if (len == 2 && c == 0xC3) out += static_cast<char>(0xC0 | (utf8[i + 1] & 0x3F));
        else out += '?';
        i += len;
    }
    return out;
}

// Works on finished lines, padding included: a character becomes one byte or stays UTF-8, so the
// column widths that Listing counted in characters still hold.
std::vector<std::string> ShownAll(std::vector<std::string> lines) {
    for (auto& l : lines) l = Shown(l);
    return lines;
}

class Unicode : public TwinfoldTest {
protected:
    void SetUp() override {
        // Shown knows the mapping of code page 1252 alone, so under another one the expected text
        // would be wrong.
        if (ts::OutputInAnsiCodePage() && !ts::AnsiCodePageIs1252()) GTEST_SKIP() << "ANSI code page is not 1252";
    }
};

TEST_F(Unicode, NamesInEveryScriptAreCopiedComparedListedMovedAndDeletedByTheirExactNames) {
    // The first two bytes differ between these names, so each file has its own text and a mix-up
    // shows in the tree comparison.
    for (const auto& n : kScriptNames) File("a/" + n, "text of " + n.substr(0, 2));
    ts::MakeDirs(P("b"));
    const Names order = InSearchOrder(P("a"), kScriptNames);
    // InSearchOrder silently drops names it does not find; without this check, a name stored in
    // another form would merely shorten the expected output.
    ASSERT_EQ(order.size(), kScriptNames.size());
    Names copying;
    for (const auto& n : order) copying.push_back("Copying " + Rel("a/" + n) + " to " + Rel("b/" + n));
    auto r = Run({Rel("a/*.*"), "b", "Update2"});
    EXPECT_EQ(r.output, Out(ShownAll(copying)));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("b"), Tree("a"));

    Names comparing;
    for (const auto& n : order) comparing.push_back("Comparing file " + Rel("a/" + n) + " with " + Rel("b/" + n));
    r = Run({Rel("a/*.*"), "b", "List1", "ByteMatches"});
    EXPECT_EQ(r.output, Out(ShownAll(comparing + Listing(Rel("a/") + "*.*", order))));
    EXPECT_EQ(r.exitCode, 0);

    const std::string before = Tree("a");
    Names moving;
    // The order is read from b before the run, because the move leaves b empty.
    for (const auto& n : InSearchOrder(P("b"), kScriptNames))
        moving.push_back("Moving " + Rel("b/" + n) + " to " + Rel("c/" + n));
    ts::MakeDirs(P("c"));
    r = Run({Rel("b/*.*"), "c", "Move1", "All1"});
    EXPECT_EQ(r.output, Out(ShownAll(moving)));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("c"), before);
    EXPECT_EQ(Tree("b"), "");

    Names deleting;
    for (const auto& n : InSearchOrder(P("c"), kScriptNames)) deleting.push_back("Deleting " + Rel("c/" + n));
    // Side 2 is a, which holds files of the same names; the last check shows that Del1 left them
    // alone.
    r = Run({Rel("c/*.*"), "a", "Del1", "All1"});
    EXPECT_EQ(r.output, Out(ShownAll(deleting)));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("c"), "");
    EXPECT_EQ(Tree("a"), before);
}

TEST_F(Unicode, ListingColumnsCountCharactersNotBytes) {
    File("a/\xC3\xA4\xC3\xB6\xC3\xBC.txt", "x");
    File("a/b.txt", "x");
    ts::MakeDirs(P("b"));
    const auto r = Run({Rel("a/\xC3\xA4\xC3\xB6\xC3\xBC.txt;b.txt"), "b", "List1", "All1"});
    // The name has 10 bytes but 7 characters, so 13 spaces fill the column of 20; counting bytes
    // would give 10. It comes first because its pattern does, although "b" is the lower byte.
    const std::string first = Shown("\xC3\xA4\xC3\xB6\xC3\xBC.txt") + std::string(13, ' ');
    EXPECT_EQ(r.output, Out({Shown("**************** In directory " + Rel("a/") + "\xC3\xA4\xC3\xB6\xC3\xBC.txt & b.txt:"),
                             first + "b.txt" + std::string(15, ' ')}));
}

TEST_F(Unicode, NamesThatDifferOnlyInTheCaseOfAnyLetterPairOnWindows) {
    File("one/\xC3\x84x.txt", "1", 2021);
    File("two/\xC3\xA4x.txt", "2", 2020);
    const std::string before = Tree();
    // Where case is ignored the two names form a pair, so side 2 has no file of its own to list.
    // Elsewhere they are two unrelated files.
    const auto r = Run({Rel("one/*.*"), "two", "List2", "Only2"});
    if (ts::NamesIgnoreCase()) {
        EXPECT_EQ(r.output, "");
    } else {
        EXPECT_EQ(r.output, Out(Listing(Rel("two/") + "*.*", {"\xC3\xA4x.txt"})));
    }
    EXPECT_EQ(r.exitCode, 0);
    // The opposite check: Older2 needs a pair to compare, so the 2020 file is listed just where
    // the names match.
    const auto older = Run({Rel("one/*.*"), "two", "List2", "Older2"});
    EXPECT_EQ(older.output, ts::NamesIgnoreCase() ? Out(ShownAll(Listing(Rel("two/") + "*.*", {"\xC3\xA4x.txt"}))) : "");
    EXPECT_EQ(Tree(), before);
}

// Side texts of a deep tree: one file on each level, 17 levels of 61-character
// names, so the paths pass 260 characters and then 1,000.
std::string Level(int depth) {
    std::string path;
    // A slash, 59 equal letters and two digits: level 1 ends in b01, level 17 in r17. Each level
    // adds 62 characters, so 17 of them give 1,054 before the scratch directory and file name are
    // counted. Depth 0 gives an empty string.
    for (int i = 1; i <= depth; ++i) path += "/" + std::string(59, static_cast<char>('a' + i)) + (i < 10 ? "0" : "") + std::to_string(i);
    return path;
}

TEST_F(Unicode, TreesDeeperThanTheShortPathLimitAreMirroredAndRemoved) {
    constexpr int kDepth = 17;
    File("la/f.txt", "0");
    for (int d = 1; d <= kDepth; ++d) File("la" + Level(d) + "/f.txt", std::to_string(d));
    ASSERT_GT(P("la" + Level(kDepth)).size(), 1000u);
    ts::MakeDirs(P("lb"));
    Names expected = {"Copying " + Rel("la/f.txt") + " to " + Rel("lb/f.txt")};
    for (int d = 1; d <= kDepth; ++d) {
        // The copy line comes before the two directory lines, as the missing target is met during
        // the copy. Levels follow from the top down.
        expected.push_back("Copying " + Rel("la" + Level(d) + "/f.txt") + " to " + Rel("lb" + Level(d) + "/f.txt"));
        expected = expected + Created("lb" + Level(d));
    }
    auto r = Run({Rel("la/"), "lb", "Update2", "/r"});
    EXPECT_EQ(r.output, Out(expected));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("lb"), Tree("la"));

    const std::string source = Tree("la");
    r = Run({Rel("lb/"), "la", "Del1", "All1", "/r", "/q"});
    Names removed;
    // Deepest first, since a directory must be empty before it can be removed; lb itself goes
    // last. With /q the deleted files are not named, but the directories are.
    for (int d = kDepth; d >= 1; --d) removed.push_back("Deleting directory " + Rel("lb" + Level(d)));
    removed.push_back("Deleting directory " + Rel("lb"));
    EXPECT_EQ(r.output, Out(removed));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("lb")));
    EXPECT_EQ(Tree("la"), source);
}

TEST_F(Unicode, ControlFilesWithByteOrderMarksAreReadOnBothBuilds) {
    File("one/a.txt", "A");
    ts::MakeDirs(P("two"));
    const std::string line = Rel("one/*.*") + "\t" + Rel("two") + "\r\n";
    std::string utf16 = "\xFF\xFE";
    // The braces make a string of two characters, so the zero byte is kept. Low byte first fits
    // the mark FF FE, and a zero high byte is right because the line is pure ASCII.
    for (const char c : line) utf16 += std::string{c, '\0'};
    for (const auto& [name, contents] : std::vector<std::pair<std::string, std::string>>{
             {"utf8.txt", "\xEF\xBB\xBF" + line}, {"utf16.txt", utf16}}) {
        SCOPED_TRACE(name);
        ts::WriteFile(P(name), contents);
        // One expected listing serves both encodings: a mark left in the text would become part of
        // the first path.
        const auto r = Run({"@" + name, "List1", "All1"});
        EXPECT_EQ(r.output, Out(Listing(Rel("one/") + "*.*", {"a.txt"})));
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST_F(Unicode, AControlFileInUtf16NamesSidesOutsideTheCodePage) {
    const std::string dir = "\xE6\x97\xA5\xE6\x9C\xAC";
    File(dir + "/a.txt", "A");
    ts::MakeDirs(P("two"));
    const std::string line = Rel(dir + "/*.*") + "\t" + Rel("two") + "\n";
    std::u16string units;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) units += static_cast<char16_t>(c);
        else units += static_cast<char16_t>(((c & 0x0F) << 12) | ((line[i + 1] & 0x3F) << 6) | (line[i + 2] & 0x3F)), i += 2;
    }
    std::string bytes = "\xFF\xFE";
    // Low byte first, as the mark FF FE announces: 65E5 is written as E5 65.
    for (char16_t u : units) bytes += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    ts::WriteFile(P("pairs.txt"), bytes);
    const auto r = Run({"@pairs.txt", "Update2"});
    EXPECT_EQ(r.output, Out({Shown("Copying " + Rel(dir + "/a.txt") + " to " + Rel("two/a.txt"))}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), TreeOf({F("a.txt", "A")}));
}

TEST_F(Unicode, AFileHeldOpenForWritingIsCopiedAndCompared) {
    File("one/log.txt", "");
    ts::MakeDirs(P("two"));
    // The helper keeps running while the test goes on, so it gets its own thread; the files ready
    // and release pass the signals. Checks before the join must be EXPECT: a failing ASSERT would
    // return with the thread still joinable, which ends the whole test program.
    std::thread holder([&] {
        ts::Run(ts::ProgramPath("HOLD_OPEN_EXE"), {P("one/log.txt"), P("ready"), P("release")}, dir_.Path());
    });
    while (!ts::Exists(P("ready"))) std::this_thread::yield();
    auto r = Run({Rel("one/*.*"), "two", "Update2"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/log.txt") + " to " + Rel("two/log.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    // The file was created empty, so this text was written by the holder and copied while the file
    // was still open.
    EXPECT_EQ(ts::ReadFile(P("two/log.txt")), "held\n");
    r = Run({Rel("one/*.*"), "two", "List1", "ByteMatches", "/q"});
    EXPECT_EQ(r.output, Out(Listing(Rel("one/") + "*.*", {"log.txt"})));
    EXPECT_EQ(r.exitCode, 0);
    // Must come before the join, which waits for the helper to end.
    ts::WriteFile(P("release"), "");
    holder.join();
    EXPECT_EQ(ts::ReadFile(P("one/log.txt")), "held\n");
}

TEST_F(Unicode, DeviceNamesOfTheShortFormAreOrdinaryFiles) {
    for (const char* name : {"aux.txt", "nul", "con", "com1.log"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        File("one/" + n, "data 1 of " + n);
        // Both texts have the same length, so the mismatch can be found in the contents alone. The
        // 2019 date makes this side the older one, which Update2 then replaces.
        File("two/" + n, "data 2 of " + n, 2019);
        auto r = Run({Rel("one/*.*"), "two", "List1", "ByteMismatches"});
        EXPECT_EQ(r.output, Out(Names{"Comparing file " + Rel("one/" + n) + " with " + Rel("two/" + n)} +
                                Listing(Rel("one/") + "*.*", {n})));
        r = Run({Rel("one/*.*"), "two", "Update2"});
        EXPECT_EQ(r.output, Out({"Copying " + Rel("one/" + n) + " to " + Rel("two/" + n)}));
        EXPECT_EQ(ts::ReadFile(P("two/" + n)), "data 1 of " + n);
        r = Run({Rel("one/*.*"), "two", "Del2", "All2"});
        EXPECT_EQ(r.output, Out({"Deleting " + Rel("two/" + n)}));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("two"), "");
        EXPECT_EQ(ts::ReadFile(P("one/" + n)), "data 1 of " + n);
        // Clears both sides for the next name; a file left in one would match *.* and add lines to
        // the output.
        std::filesystem::remove_all(ts::FsPath(P("one")));
        std::filesystem::remove_all(ts::FsPath(P("two")));
    }
}

}  // namespace
}  // namespace tf
