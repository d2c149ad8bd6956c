// Random trees (some with links to files) and random action, marker and
// switch words, each run with "/j1" on one copy of the tree and with "/j8"
// on another: the two runs print the same lines, end with the same exit code
// and leave the same trees. The seeds are fixed, so a failure names its
// words and repeats.
#include <algorithm>
#include <filesystem>
#include <random>
#include <regex>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class Words {
public:
    explicit Words(unsigned seed) : rng_(seed) {}
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <std::size_t N>
    const char* OneOf(const char* const (&words)[N]) {
        return words[Pick(static_cast<int>(N))];
    }

private:
    std::mt19937 rng_;
};

const char* const kActions[] = {"Copy1",     "Copy2",  "CopyB",   "CopyFrom1", "CopyFrom2", "CopyFromb",
                                "Move1",     "Move2",  "MoveB",   "Del1",      "Del2",      "DelB",
                                "List1",     "List2",  "ListB",   "Update1",   "Update2",   "Sync",
                                "Mirror1",   "Mirror2", "TwoWay"};
const char* const kSided[] = {"All", "Only", "Older", "Newer", "Shorter", "Longer", "Size0", "NotSize0", "EightDot3"};
const char* const kSides[] = {"1", "2", "B"};
const char* const kPaired[] = {"Matches",      "Mismatches",     "SameLength",    "DifferentLength",
                               "ByteMatches",  "ByteMismatches", "ExactMatches",  "ExactMismatches",
                               "DateMismatches", "Nonmatches"};
const char* const kDirs[] = {"", "s0/", "s1/", "s0/t0/", "s0/t1/", "s1/t0/"};
const char* const kNames[] = {"a.txt", "b.dat", "long name c.text", "d", "E.TXT", "f.data"};

constexpr std::size_t kLarge = 20u << 20;

class Differential : public TwinfoldTest, public ::testing::WithParamInterface<int> {
protected:
    void Both(const std::string& path, const std::string& contents, int day) {
        for (const char* copy : {"a/", "b/"}) File(copy + path, contents, 2020, 1 + day / 28, 1 + day % 28, 12);
    }

    std::string Contents(Words& w, std::size_t size, char fill) {
        std::string s(size, fill);
        for (std::size_t i = 0; i < size; i += 4096) s[i] = static_cast<char>('a' + w.Pick(26));
        return s;
    }

    // Each name of each directory on one side, the other or both, equal or
    // differing in contents, date or size; now and then an empty file, and
    // in some trees one file of 20 MiB.
    void MakeTrees(Words& w, bool large) {
        for (const char* dir : kDirs) {
            const bool onlyOneSide = w.Chance(15);
            const int side = 1 + w.Pick(2);
            for (const char* name : kNames) {
                if (w.Chance(30)) continue;
                std::size_t size = w.Chance(10) ? 0 : 1 + static_cast<std::size_t>(w.Pick(9000));
                if (large) {
                    size = kLarge;
                    large = false;
                }
                const std::string a = Contents(w, size, 'x');
                std::string b = a;
                int dayA = w.Pick(300), dayB = dayA;
                const int kind = onlyOneSide ? side - 1 : 2 + w.Pick(5);
                const std::string path = std::string(dir) + name;
                switch (kind) {
                    case 0: Both("d1/" + path, a, dayA); continue;
                    case 1: Both("d2/" + path, a, dayA); continue;
                    case 2: break;  // equal
                    case 3:
                        if (!b.empty()) b[b.size() / 2] ^= 1;  // other contents, same size and date
                        break;
                    case 4: dayB = w.Pick(300); break;  // other date
                    case 5: b += Contents(w, 1 + static_cast<std::size_t>(w.Pick(100)), 'y'); break;
                    default:
                        b = Contents(w, b.size(), 'z');
                        dayB = w.Pick(300);
                        break;
                }
                Both("d1/" + path, a, dayA);
                Both("d2/" + path, b, dayB);
            }
        }
        ts::MakeDirs(P("a/d2"));
        ts::MakeDirs(P("b/d2"));
    }

    // Now and then a name of either side becomes a link to a file of the
    // tree: in its own directory or another, on its side or the other, one
    // that the run may replace before it comes to the link or not.
    void AddLinks(Words& w) {
        namespace fs = std::filesystem;
        if (!ts::HasFileLinks() || !w.Chance(70)) return;
        std::vector<std::string> files;
        std::error_code ec;
        const fs::path top = ts::FsPath(P("a"));
        for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path().lexically_relative(top).generic_string());
        std::sort(files.begin(), files.end());
        if (files.empty()) return;
        for (int k = 1 + w.Pick(4); k > 0; --k) {
            const std::string link = std::string(w.Chance(50) ? "d1/" : "d2/") + w.OneOf(kDirs) + w.OneOf(kNames);
            const std::string target = files[static_cast<std::size_t>(w.Pick(static_cast<int>(files.size())))];
            if (target == link) continue;
            const fs::path text = fs::path(target).lexically_relative(fs::path(link).parent_path());
            for (const char* copy : {"a/", "b/"}) {
                const fs::path at = ts::FsPath(P(copy + link));
                if (fs::is_symlink(at, ec)) continue;
                fs::remove(at, ec);
                fs::create_directories(at.parent_path(), ec);
                fs::create_symlink(text, at);
            }
        }
    }

    // The links of a tree, each with its text: a copy over a link leaves a
    // file, which the dump of contents alone does not tell apart.
    std::string Links(const std::string& root) {
        namespace fs = std::filesystem;
        std::vector<std::string> lines;
        std::error_code ec;
        const fs::path top = ts::FsPath(P(root));
        for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_symlink(ec))
                lines.push_back(it->path().lexically_relative(top).generic_string() + " -> " +
                                fs::read_symlink(it->path(), ec).generic_string());
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> RandomWords(Words& w) {
        std::vector<std::string> args = {Rel("d1/"), "d2", w.OneOf(kActions)};
        for (int m = w.Pick(3); m > 0; --m) {
            if (w.Chance(50)) args.push_back(std::string(w.OneOf(kSided)) + w.OneOf(kSides));
            else args.push_back(w.OneOf(kPaired));
        }
        if (w.Chance(60)) args.push_back("/r");
        if (w.Chance(25)) args.push_back("/nt");
        if (w.Chance(25)) args.push_back("/q");
        if (w.Chance(15)) args.push_back("/t");
        if (w.Chance(10)) args.push_back("/ctrlz");
        if (w.Chance(20)) args.push_back("/v:v");
        if (w.Chance(20)) args.push_back("/force");
        if (w.Chance(20)) args.push_back("/moves");
        return args;
    }
};

// The runs' date and time (in the names of kept and conflicting files) as
// "<T>", and the two-way records (which name their run) left out.
std::string Timeless(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(".twinfold-twoway") == std::string::npos) out += line + "\n";
    }
    return std::regex_replace(out, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}"), "<T>");
}

// Natively 200 combinations over the ten cases; under Wine, where each run
// takes longer, 40.
TEST_P(Differential, OneThreadAndEightGiveTheSameLinesCodesAndTrees) {
    const int perCase = ts::IsWindowsBuild() ? 4 : 20;
    for (int k = 0; k < perCase; ++k) {
        const int combination = GetParam() * perCase + k;
        Words w(static_cast<unsigned>(7919 * combination + 17));
        ts::RemoveTree(P("a"));
        ts::RemoveTree(P("b"));
        MakeTrees(w, combination % 25 == 3);
        Words linkWords(static_cast<unsigned>(104729 * combination + 3));
        AddLinks(linkWords);
        const std::vector<std::string> args = RandomWords(w);
        std::string words;
        for (const std::string& a : args) words += a + " ";
        SCOPED_TRACE("combination " + std::to_string(combination) + ": " + words);
        const std::string before = Tree("a");
        ASSERT_EQ(Tree("b"), before);
        auto with = [&](const char* jobs) {
            std::vector<std::string> a = args;
            a.push_back(jobs);
            return a;
        };
        const auto one = Run(with("/j1"), {}, "a");
        const auto many = Run(with("/j8"), {}, "b");
        ASSERT_EQ(Timeless(many.output), Timeless(one.output));
        ASSERT_EQ(many.exitCode, one.exitCode);
        ASSERT_EQ(Timeless(Tree("b")), Timeless(Tree("a")));
        ASSERT_EQ(Timeless(Links("b")), Timeless(Links("a")));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(0, 10));

}  // namespace
}  // namespace tf
