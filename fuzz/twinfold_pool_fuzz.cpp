// The work pool's order: tasks with effects over a few paths, let start in
// the order the input gives, some of them keeping their effects until the
// test finishes them. Whatever the workers' timing, two tasks whose effects
// conflict never overlap, and the earlier one ends before the later starts.
// The input: a byte for the count of tasks, then per task a byte for its
// reads, one for its writes, one for its lists and directories and whether it
// keeps its effects, then bytes that pick the order in which they are let.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "twinfold/base/work_pool.h"

namespace {

const char* const kFiles[] = {"a/f", "a/g", "b/f", "a/s/f"};
const char* const kDirs[] = {"a", "b", "a/s", "c"};

struct Spec {
    Effects effects;
    bool keeps = false;
};

std::vector<std::string> Pick(std::uint8_t bits, const char* const (&from)[4]) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i)
        if (bits & (1u << i)) out.push_back(from[i]);
    return out;
}

bool Under(const std::string& path, const std::string& dir) {
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/');
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The rule, written out pair by pair.
bool Conflict(const Effects& a, const Effects& b) {
    for (const auto& w : a.writes) {
        for (const auto& x : b.writes) if (w == x) return true;
        for (const auto& r : b.reads) if (w == r) return true;
        for (const auto& l : b.lists) if (Parent(w) == l) return true;
    }
    for (const auto& r : a.reads)
        for (const auto& w : b.writes) if (r == w) return true;
    for (const auto& l : a.lists)
        for (const auto& w : b.writes) if (Parent(w) == l) return true;
    for (const auto& d : a.makesOrRemoves) {
        for (const auto* paths : {&b.reads, &b.writes, &b.lists, &b.makesOrRemoves})
            for (const auto& p : *paths) if (Under(p, d) || Under(d, p)) return true;
        for (const auto& l : b.lists) if (Parent(d) == l) return true;
    }
    for (const auto& d : b.makesOrRemoves) {
        for (const auto* paths : {&a.reads, &a.writes, &a.lists})
            for (const auto& p : *paths) if (Under(p, d)) return true;
        for (const auto& l : a.lists) if (Parent(d) == l) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = 1 + data[0] % 12;
    if (size < 1 + 3 * count) return 0;
    std::vector<Spec> specs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* t = data + 1 + 3 * i;
        specs[i].effects.reads = Pick(t[0] & 15, kFiles);
        specs[i].effects.writes = Pick(t[1] & 15, kFiles);
        specs[i].effects.lists = Pick(t[2] & 15, kDirs);
        specs[i].effects.makesOrRemoves = Pick((t[2] >> 4) & 7, kDirs);
        specs[i].keeps = t[1] & 0x80;
    }
    std::mutex m;
    std::vector<int> starts(count, -1), ends(count, -1);
    std::vector<std::atomic<bool>> ran(count);
    int clock = 0;
    WorkPool pool(3, WorkPool::Start::WhenLet);
    std::vector<std::uint64_t> numbers;
    for (std::size_t i = 0; i < count; ++i)
        numbers.push_back(pool.Post([&, i] {
            {
                const std::lock_guard<std::mutex> lock(m);
                starts[i] = clock++;
            }
            if (specs[i].keeps) WorkPool::KeepEffects();
            const std::lock_guard<std::mutex> lock(m);
            if (!specs[i].keeps) ends[i] = clock++;
            ran[i] = true;
        }, 0, specs[i].effects));
    for (std::size_t k = 1 + 3 * count; k < size; ++k) pool.Let(numbers[data[k] % count]);
    pool.LetAll();
    // A kept task ends when it is finished: in the order of the tasks, each
    // once it has run.
    for (std::size_t i = 0; i < count; ++i) {
        if (!specs[i].keeps) continue;
        while (!ran[i]) std::this_thread::yield();
        {
            const std::lock_guard<std::mutex> lock(m);
            ends[i] = clock++;
        }
        pool.Finish(numbers[i]);
    }
    for (const std::uint64_t n : numbers)
        while (!pool.Ended(n)) std::this_thread::yield();
    pool.Stop();
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (Conflict(specs[i].effects, specs[j].effects) && !(ends[i] < starts[j])) std::abort();
    return 0;
}
