#include "twinfold/lists/disk_file_compare.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/file_io.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"

namespace {

// Reads until n bytes are in or the file ends; -1 when a read fails.
long long ReadFull(plat::File& file, unsigned char* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const long long r = file.Read(buf + got, n - got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(got);
}

// One pair of buffers for the whole run: comparisons run one at a time. They
// start on page boundaries: the system copies into an unaligned buffer at a
// third less speed.
unsigned char* Buffer(int which) {
    constexpr std::size_t kPage = 4096;
    static const std::unique_ptr<unsigned char[]> block(new unsigned char[2 * CompareBlockSize + kPage]);
    const auto start = reinterpret_cast<std::uintptr_t>(block.get());
    unsigned char* aligned = block.get() + ((kPage - start % kPage) % kPage);
    return aligned + static_cast<std::size_t>(which) * CompareBlockSize;
}

CompareResult Unreadable(const std::string& path) {
    RunWarning2("Could not read file ", path);
    return ContentsUnreadable;
}

struct Side {
    const std::string& path;
    plat::File& file;
    const unsigned char* data;
    std::size_t count;
};

// The shorter file ended within this block. Under "/ctrlz" the files are equal
// when the longer one is the shorter one and exactly one more byte, Ctrl-Z.
CompareResult CompareTail(const Side& shorter, const Side& longer) {
    if (!Options().CtrlZ || longer.count - shorter.count > 1) return ContentsDiffer;
    if (longer.count == CompareBlockSize) {
        unsigned char probe;
        const long long more = ReadFull(longer.file, &probe, 1);
        if (more < 0) return Unreadable(longer.path);
        if (more > 0) return ContentsDiffer;
    }
    // The extra byte is judged before the bytes the two blocks share.
    if (longer.data[shorter.count] != CtrlZChar) {
        std::cout << "Failed to match because extra char not CtrlZ." << EndLine;
        return ContentsDiffer;
    }
    if (std::memcmp(shorter.data, longer.data, shorter.count) != 0) return ContentsDiffer;
    return ContentsEqual;
}

CompareResult CompareOpen(const std::string& first, plat::File& a, const std::string& second,
                          plat::File& b) {
    unsigned char* bufA = Buffer(0);
    unsigned char* bufB = Buffer(1);
    for (;;) {
        const long long ca = ReadFull(a, bufA, CompareBlockSize);
        if (ca < 0) return Unreadable(first);
        const long long cb = ReadFull(b, bufB, CompareBlockSize);
        if (cb < 0) return Unreadable(second);
        const Side sa{first, a, bufA, static_cast<std::size_t>(ca)};
        const Side sb{second, b, bufB, static_cast<std::size_t>(cb)};
        if (ca < cb) return CompareTail(sa, sb);
        if (cb < ca) return CompareTail(sb, sa);
        if (std::memcmp(bufA, bufB, sa.count) != 0) return ContentsDiffer;
        if (sa.count < CompareBlockSize) return ContentsEqual;
    }
}

}  // namespace

CompareResult DiskFileCompare(const std::string& first, const std::string& second) {
    plat::File a, b;
    const bool openA = a.Open(first, plat::File::Mode::Read);
    const bool openB = b.Open(second, plat::File::Mode::Read);
    if (!Options().Quiet)
        std::cout << "Comparing file " << first << " with " << second << EndLine;
    if (!openA) return Unreadable(first);
    if (!openB) return Unreadable(second);
    return CompareOpen(first, a, second, b);
}
