// The end of each pair is compared wherever it falls: in a small file, just
// either side of the size whose end is read in a large block, and after
// whole blocks; the extra byte of "/ctrlz" on either side.
#include "tests/twinfold/twinfold_case.h"

#include <algorithm>

namespace tf {
namespace {

class CompareEnds : public TwinfoldTest {};

enum class Change { None, LastByte, CtrlZOnTwo, OtherOnTwo, CtrlZOnOne, FirstByte };

// For each kind of change, the outcome expected at every size: matches puts the name in the final
// listing, and notCtrlZ adds a message line after the pair's own line.
struct Case {
    Change change;
    bool matches;
    bool notCtrlZ;  // "Failed to match because extra char not CtrlZ."
    const char* tag;
};

// Fills the content with letters from 'a' to 'w', so 0x1a occurs only where a case appends it.
// Seed 1 starts "bip": offsets 1, 8 and 15.
std::string Bytes(std::size_t size, std::size_t seed) {
    std::string s(size, '\0');
    for (std::size_t k = 0; k < size; ++k) s[k] = static_cast<char>('a' + (k * 7 + seed) % 23);
    return s;
}

TEST_F(CompareEnds, EveryEndIsComparedAsOnOneThread) {
    constexpr std::size_t kSmall = 16 << 10, kBlock = 1 << 20;
    // The appended byte makes one side longer, so a size just below a limit also yields a pair
    // straddling it: 16383 becomes 16383 against 16384.
    const std::size_t sizes[] = {1, 4096, kSmall - 2, kSmall - 1, kSmall, kSmall + 1, kBlock - 1, kBlock,
                                 kBlock + kSmall - 1, kBlock + kSmall};
    const Case cases[] = {
        {Change::None, true, false, "same"},          {Change::LastByte, false, false, "last"},
        {Change::FirstByte, false, false, "first"},   {Change::CtrlZOnTwo, true, false, "z2"},
        {Change::OtherOnTwo, false, true, "other2"},  {Change::CtrlZOnOne, true, false, "z1"},
    };
    std::vector<std::string> names, marked;
    // Runs parallel to names, and points into cases, which must outlive it.
    std::vector<const Case*> caseOf;
    std::size_t seed = 0;
    for (const std::size_t size : sizes)
        for (const Case& c : cases) {
            const std::string name = std::string(c.tag) + "_" + std::to_string(size) + ".dat";
            std::string a = Bytes(size, ++seed), b = a;
            // Flipping the lowest bit keeps both lengths equal, so only the content can tell the
            // pair apart. At size 1 the first and last byte are the same one.
            if (c.change == Change::LastByte) b.back() ^= 1;
            if (c.change == Change::FirstByte) b.front() ^= 1;
            if (c.change == Change::CtrlZOnTwo) b += '\x1a';
            if (c.change == Change::OtherOnTwo) b += 'q';
            if (c.change == Change::CtrlZOnOne) a += '\x1a';
            File("one/" + name, a);
            File("two/" + name, b);
            names.push_back(name);
            caseOf.push_back(&c);
        }
    std::vector<std::string> expected;
    // Output is expected in search order, not creation order, so each name is looked up to find
    // its case.
    for (const std::string& n : InSearchOrder(P("one"), names)) {
        const Case& c = *caseOf[static_cast<std::size_t>(std::find(names.begin(), names.end(), n) - names.begin())];
        expected.push_back("Comparing file " + Rel("one/" + n) + " with " + Rel("two/" + n));
        if (c.notCtrlZ) expected.push_back("Failed to match because extra char not CtrlZ.");
        if (c.matches) marked.push_back(n);
    }
    expected = expected + Listing(Rel("one/") + "*.*", marked);
    const std::string before = Tree();
    // One expected text serves both worker counts, so eight workers must report in the same order
    // as one.
    for (const char* workers : {"/j1", "/j8"}) {
        const auto r = Run({Rel("one/*.*"), "two", "List1", "ByteMatches", "/ctrlz", workers});
        EXPECT_EQ(r.output, Out(expected)) << workers;
        EXPECT_EQ(r.exitCode, 0) << workers;
        EXPECT_EQ(Tree(), before) << workers;
    }
}

}  // namespace
}  // namespace tf
