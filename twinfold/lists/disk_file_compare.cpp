#include "twinfold/lists/disk_file_compare.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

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

// One pair of buffers for each thread that compares: the workers compare
// side by side. They start on page boundaries: the system copies into an
// unaligned buffer at a third less speed. Each has a page to spare past the
// block, for the bytes that tell a file grown since it was listed.
unsigned char* Buffer(int which) {
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kStride = CompareBlockSize + kPage;
    static thread_local const std::unique_ptr<unsigned char[]> block(new unsigned char[2 * kStride + kPage]);
    const auto start = reinterpret_cast<std::uintptr_t>(block.get());
    unsigned char* aligned = block.get() + ((kPage - start % kPage) % kPage);
    return aligned + static_cast<std::size_t>(which) * kStride;
}

CompareOutcome Unreadable(const std::string& path) {
    CompareOutcome o;
    o.result = ContentsUnreadable;
    o.unreadable = path;
    return o;
}

CompareOutcome Decided(CompareResult r) {
    CompareOutcome o;
    o.result = r;
    return o;
}

// Reads exactly n bytes; a file that ends sooner is not the file listed.
bool ReadExactly(plat::File& file, unsigned char* buf, std::size_t n) {
    return ReadFull(file, buf, n) == static_cast<long long>(n);
}

struct Side {
    const std::string& path;
    plat::File& file;
    unsigned char* data;
};

// The blocks the two files share in full, in step; the first that differs
// decides.
std::optional<CompareOutcome> CompareWholeBlocks(const Side& a, const Side& b, std::uint64_t blocks) {
    for (std::uint64_t i = 0; i < blocks; ++i) {
        if (!ReadExactly(a.file, a.data, CompareBlockSize)) return Unreadable(a.path);
        if (!ReadExactly(b.file, b.data, CompareBlockSize)) return Unreadable(b.path);
        if (std::memcmp(a.data, b.data, CompareBlockSize) != 0) return Decided(ContentsDiffer);
    }
    return std::nullopt;
}

// Reads the last n bytes a file was listed with, asking for one more: a file
// that still has bytes past them grew since it was listed, and a comparison
// of what it was could say "equal" of a file whose new data the other side
// lacks. On a regular file a read stops short only at its end, so this costs
// no call of its own.
bool ReadListedEnd(plat::File& file, unsigned char* buf, std::size_t n) {
    std::size_t got = 0;
    do {
        const long long r = file.Read(buf + got, n + 1 - got);
        if (r < 0 || (r == 0 && got < n)) return false;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    } while (got < n);
    return got == n;
}

// The block in which the shorter file ends: count bytes of it, and under
// "/ctrlz" the longer one's single extra byte, which must be Ctrl-Z; that
// byte is judged before the bytes the two blocks share.
CompareOutcome CompareLastBlock(const Side& shorter, const Side& longer, std::size_t count, bool extra) {
    if (!ReadListedEnd(shorter.file, shorter.data, count)) return Unreadable(shorter.path);
    if (!ReadListedEnd(longer.file, longer.data, count + (extra ? 1 : 0))) return Unreadable(longer.path);
    if (extra && longer.data[count] != CtrlZChar) {
        CompareOutcome o = Decided(ContentsDiffer);
        o.extraNotCtrlZ = true;
        return o;
    }
    return Decided(std::memcmp(shorter.data, longer.data, count) == 0 ? ContentsEqual : ContentsDiffer);
}

// The files are read up to the sizes listed and no further.
CompareOutcome CompareOpen(const Side& a, std::uint64_t sizeA, const Side& b, std::uint64_t sizeB, bool ctrlZ) {
    const std::uint64_t shorterSize = sizeA < sizeB ? sizeA : sizeB;
    const std::uint64_t apart = sizeA < sizeB ? sizeB - sizeA : sizeA - sizeB;
    if (apart > (ctrlZ ? 1u : 0u)) return Decided(ContentsDiffer);
    if (const auto decided = CompareWholeBlocks(a, b, shorterSize / CompareBlockSize)) return *decided;
    const std::size_t count = static_cast<std::size_t>(shorterSize % CompareBlockSize);
    return sizeA <= sizeB ? CompareLastBlock(a, b, count, apart == 1) : CompareLastBlock(b, a, count, true);
}

}  // namespace

CompareOutcome CompareFileContents(const std::string& first, std::uint64_t firstSize, const std::string& second,
                                   std::uint64_t secondSize, bool ctrlZ) {
    plat::File a, b;
    const bool openA = a.Open(first, plat::File::Mode::ReadListed);
    const bool openB = b.Open(second, plat::File::Mode::ReadListed);
    if (!openA) return Unreadable(first);
    if (!openB) return Unreadable(second);
    return CompareOpen(Side{first, a, Buffer(0)}, firstSize, Side{second, b, Buffer(1)}, secondSize, ctrlZ);
}

CompareResult ReportCompare(const std::string& first, const std::string& second, const CompareOutcome& outcome) {
    if (!Options().Quiet) std::cout << "Comparing file " << first << " with " << second << EndLine;
    if (outcome.result == ContentsUnreadable) RunWarning2("Could not read file ", outcome.unreadable);
    if (outcome.extraNotCtrlZ) std::cout << "Failed to match because extra char not CtrlZ." << EndLine;
    return outcome.result;
}

CompareResult DiskFileCompare(const std::string& first, std::uint64_t firstSize, const std::string& second,
                              std::uint64_t secondSize) {
    return ReportCompare(first, second, CompareFileContents(first, firstSize, second, secondSize, Options().CtrlZ));
}
