// Byte comparison of two files, read in step in large blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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
