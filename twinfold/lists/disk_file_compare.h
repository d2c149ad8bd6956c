// Byte comparison of two files, read in step in large blocks; a large pair
// also in stretches on the workers that are idle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"

enum CompareResult : int {
    ContentsEqual = 0,
    ContentsDiffer = 1,
    // A file could not be opened or read: the pair is neither equal nor
    // different, and a warning names the file.
    ContentsUnreadable = -1,
};

constexpr std::size_t CompareBlockSize = 1 << 20;
constexpr unsigned char CtrlZChar = 26;

// Under "/ctrlz" a file equals the same file followed by one Ctrl-Z byte.
// Writes "Comparing file ..." unless "/q". The sizes are those the lists
// hold: the files are read that far and no further, and one that ends sooner
// is not the file listed (unreadable, with the warning).
CompareResult DiskFileCompare(const std::string& first, std::uint64_t firstSize, const std::string& second,
                              std::uint64_t secondSize);

// The two halves of DiskFileCompare, for comparisons run on the workers.
// CompareFileContents prints nothing and may run on any thread (each thread
// has its buffers of its own); ReportCompare, on the run's own thread, prints
// the lines DiskFileCompare would have printed and answers its result.
struct CompareOutcome {
    CompareResult result = ContentsEqual;
    std::string unreadable;      // the file that could not be read
    unsigned error = 0;          // why, where a system call failed
    bool extraNotCtrlZ = false;  // "/ctrlz": the extra byte was another
};
CompareOutcome CompareFileContents(const std::string& first, std::uint64_t firstSize, const std::string& second,
                                   std::uint64_t secondSize, bool ctrlZ);
// The same, each file opened by its name in its directory held open (where
// one is held: see platform/open_directory.h).
CompareOutcome CompareFileContents(const plat::FileAt& first, std::uint64_t firstSize, const plat::FileAt& second,
                                   std::uint64_t secondSize, bool ctrlZ);
CompareResult ReportCompare(const std::string& first, const std::string& second, const CompareOutcome& outcome);
