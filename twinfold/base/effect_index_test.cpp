// The index of who uses which path, against the conflict rule written out
// the long way over every unfinished task: over thousands of paths, with
// tasks ending out of order (each after those it waits for) and an old task
// that stays unfinished, the index names only unfinished tasks that
// conflict, every one that conflicts is named or waited for by one named,
// and what ended tasks used is forgotten.
#include "twinfold/base/effect_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

bool Under(const std::string& path, const std::string& dir) {
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/');
}

std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool Meets(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& x : a)
        if (std::find(b.begin(), b.end(), x) != b.end()) return true;
    return false;
}

bool AnyUnder(const std::vector<std::string>& paths, const std::string& dir) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return Under(p, dir); });
}

std::vector<std::string> Parents(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) out.push_back(Parent(p));
    return out;
}

// Whether the later task b must wait for the earlier task a.
bool MustWait(const Effects& a, const Effects& b) {
    if (Meets(a.writes, b.reads) || Meets(a.writes, b.writes) || Meets(a.reads, b.writes)) return true;
    if (Meets(Parents(a.writes), b.lists) || Meets(a.lists, Parents(b.writes)) || Meets(a.writes, b.lists)) return true;
    for (const std::string& d : b.makesOrRemoves)
        if (AnyUnder(a.reads, d) || AnyUnder(a.writes, d) || AnyUnder(a.lists, d) ||
            std::find(a.lists.begin(), a.lists.end(), Parent(d)) != a.lists.end())
            return true;
    for (const std::string& d : a.makesOrRemoves) {
        if (AnyUnder(b.reads, d) || AnyUnder(b.writes, d) || AnyUnder(b.lists, d) || AnyUnder(b.makesOrRemoves, d)) return true;
        for (const std::string& p : b.makesOrRemoves)
            if (Under(d, p)) return true;
        if (std::find(b.lists.begin(), b.lists.end(), Parent(d)) != b.lists.end()) return true;
    }
    return false;
}

class Tasks {
public:
    explicit Tasks(unsigned seed) : random_(seed) {}
    Effects Next() {
        Effects e;
        const int kind = Pick(20);
        if (kind < 12) {
            e.reads.push_back(File());
            e.writes.push_back(File());
        } else if (kind < 16) {
            e.reads.push_back(File());
            e.reads.push_back(File());
        } else if (kind < 18) {
            e.lists.push_back(Dir());
        } else if (kind < 19) {
            e.writes.push_back(File());
        } else {
            e.makesOrRemoves.push_back(Dir());
        }
        return e;
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    // A few paths that many tasks share, among many that few do.
    std::string Dir() {
        if (Pick(3) == 0) return "/t/h" + std::to_string(Pick(3)) + (Pick(2) ? "/s" : "");
        return "/t/d" + std::to_string(Pick(400)) + (Pick(2) ? "/s" + std::to_string(Pick(5)) : "");
    }
    std::string File() {
        const std::string dir = Dir();
        return dir + "/f" + std::to_string(Pick(dir.compare(0, 4, "/t/h") == 0 ? 6 : 60));
    }
    std::mt19937 random_;
};

TEST(EffectIndex, NamesWhatConflictsAndForgetsTheEnded) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        Tasks make(seed);
        EffectIndex index;
        std::map<std::uint64_t, Effects> unfinished;
        std::map<std::uint64_t, std::set<std::uint64_t>> waitsFor;
        std::size_t most = 0;
        std::set<std::string> used;  // with their directories
        for (std::uint64_t n = 1; n <= 12000; ++n) {
            const Effects e = n % 2000 != 1 ? make.Next()
                              : n % 4000 == 1 ? Effects{.reads = {"/t/h0/f0"}}
                                              : Effects{.writes = {"/t/h1/f1"}};
            for (const auto* paths : {&e.reads, &e.writes, &e.lists, &e.makesOrRemoves})
                for (const std::string& p : *paths) {
                    used.insert(p);
                    used.insert(Parent(p));
                }
            EffectIndex::Numbers found;
            index.Conflicts(e, found);
            std::set<std::uint64_t> named;
            for (const std::uint64_t f : found)
                if (unfinished.count(f)) named.insert(f);
            std::set<std::uint64_t> expected;
            for (const auto& [m, earlier] : unfinished)
                if (MustWait(earlier, e)) expected.insert(m);
            // A task waited for need not be named when a task named waits
            // for it; nothing named need not be waited for.
            ASSERT_TRUE(std::includes(expected.begin(), expected.end(), named.begin(), named.end()))
                << "seed " << seed << ", task " << n;
            std::set<std::uint64_t> reached = named;
            for (std::vector<std::uint64_t> next(named.begin(), named.end()); !next.empty();) {
                const std::uint64_t m = next.back();
                next.pop_back();
                for (const std::uint64_t w : waitsFor[m])
                    if (unfinished.count(w) && reached.insert(w).second) next.push_back(w);
            }
            ASSERT_TRUE(std::includes(reached.begin(), reached.end(), expected.begin(), expected.end()))
                << "seed " << seed << ", task " << n;
            unfinished.emplace(n, e);
            waitsFor.emplace(n, named);
            // Tasks end out of order, each after those it waits for, at most
            // 200 unfinished; one in 2,000 (a large file, say, that many use)
            // stays unfinished while 1,000 more are posted.
            const auto mayEnd = [&](std::uint64_t m) {
                return std::none_of(waitsFor[m].begin(), waitsFor[m].end(),
                                    [&](std::uint64_t w) { return unfinished.count(w) > 0; });
            };
            for (auto it = unfinished.begin(); it != unfinished.end();) {
                const bool large = it->first % 2000 == 1;
                const bool ends = large ? n - it->first >= 1000 : unfinished.size() > 200 || make.Pick(4) == 0;
                it = ends && mayEnd(it->first) ? unfinished.erase(it) : std::next(it);
            }
            index.Add(n, e, unfinished.begin()->first);
            most = std::max(most, index.Entries());
        }
        // Then every task ends as soon as it is posted: the index keeps no
        // more than a table's first size of the many paths used.
        for (std::uint64_t n = 12001; n <= 15000; ++n) index.Add(n, make.Next(), n);
        EXPECT_LT(index.Entries(), 1024u) << "seed " << seed << ": " << used.size() << " paths used, at most "
                                          << most << " held";
    }
}

}  // namespace
