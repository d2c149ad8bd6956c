// Timing driver for the file lists: reading a directory into a list, pairing
// two lists by name, and byte comparison of two files.
//   twinfold_bench scan DIR
//   twinfold_bench pair DIR1 DIR2 N...      (the first N entries of DIR1 and
//                                            their partners in DIR2)
//   twinfold_bench pair-made-up N...        (made-up lists of N names each)
//   twinfold_bench compare FILE1 FILE2      (exit code 0 equal, 1 different)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "twinfold/base/run_options.h"
#include "twinfold/lists/disk_file_compare.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/name_key.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

FileList FirstEntries(const FileList& list, std::size_t n) {
    FileList part(4);
    part.MyPath = list.MyPath;
    for (std::size_t i = 0; i < n && i < list.Files.size(); ++i) part.Files.push_back(list.Files[i]);
    return part;
}

// The entries of list whose names pair with one of mine, in list order.
FileList Partners(const FileList& list, const FileList& mine) {
    std::unordered_set<std::string> names;
    for (const auto& f : mine.Files) names.insert(NameKey(f.Name));
    FileList part(4);
    part.MyPath = list.MyPath;
    for (const auto& f : list.Files)
        if (names.count(NameKey(f.Name))) part.Files.push_back(f);
    return part;
}

int Scan(const std::string& dir) {
    const auto start = Clock::now();
    const Disk_FileList list(dir);
    std::printf("scan %d entries: %.1f ms\n", list.NFiles(), MillisecondsSince(start));
    return 0;
}

int Pair(const std::string& dir1, const std::string& dir2, int argc, char** argv) {
    const Disk_FileList one(dir1), two(dir2);
    for (int k = 0; k < argc; ++k) {
        const std::size_t n = std::strtoul(argv[k], nullptr, 10);
        FileList a(4), b(4);
        double ms = 1e300;
        // The best of five: each round pairs fresh copies, index build included.
        for (int round = 0; round < 5; ++round) {
            a = FirstEntries(one, n);
            b = Partners(two, a);
            const auto start = Clock::now();
            a.Mark(Only, b, PartnerToo::No);
            ms = std::min(ms, MillisecondsSince(start));
        }
        int paired = 0;
        for (const auto& f : a.Files) paired += f.Partner >= 0;
        std::printf("pair %zu x %zu entries (%d paired): %.1f ms, %.0f ns per entry\n", a.Files.size(),
                    b.Files.size(), paired, ms, ms * 1e6 / static_cast<double>(a.Files.size()));
    }
    return 0;
}

// Lists of n made-up names, the second in other letter case and shuffled, so
// sizes beyond a real directory's can be timed.
int PairSynthetic(int argc, char** argv) {
    for (int k = 0; k < argc; ++k) {
        const int n = std::atoi(argv[k]);
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
        std::mt19937 random(42);
        std::shuffle(order.begin(), order.end(), random);
        double ms = 1e300;
        for (int round = 0; round < 5; ++round) {
            FileList a(4), b(4);
            char name[32];
            for (int i = 0; i < n; ++i) {
                std::snprintf(name, sizeof name, "file%07d.txt", i);
                a.Files.push_back(FileInf{0, name});
                std::snprintf(name, sizeof name, "FILE%07d.TXT", order[static_cast<std::size_t>(i)]);
                b.Files.push_back(FileInf{0, name});
            }
            const auto start = Clock::now();
            a.Mark(Only, b, PartnerToo::No);
            ms = std::min(ms, MillisecondsSince(start));
        }
        std::printf("pair %d x %d made-up entries: %.1f ms, %.0f ns per entry\n", n, n, ms,
                    ms * 1e6 / n);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "scan" && argc == 3) return Scan(argv[2]);
    if (what == "pair" && argc >= 5) return Pair(argv[2], argv[3], argc - 4, argv + 4);
    if (what == "pair-made-up" && argc >= 3) return PairSynthetic(argc - 2, argv + 2);
    if (what == "compare" && argc == 4) {
        Options().Quiet = true;
        return DiskFileCompare(argv[2], std::filesystem::file_size(argv[2]), argv[3],
                               std::filesystem::file_size(argv[3])) == ContentsEqual
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "usage: twinfold_bench scan DIR | pair DIR1 DIR2 N... | pair-made-up N... | compare FILE1 FILE2\n");
    return 2;
}
