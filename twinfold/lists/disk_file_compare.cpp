#include "twinfold/lists/disk_file_compare.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/scratch.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"

namespace {

// Reads from offset until n bytes are in or the file ends; -1 when a read
// fails.
long long ReadFull(plat::File& file, unsigned char* buf, std::size_t n, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < n) {
        const long long r = file.ReadAt(buf + got, n - got, offset + got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(got);
}

// A pair of blocks for the thread that compares: the workers compare side
// by side. They start on page boundaries: the system copies into an
// unaligned buffer at a third less speed. Each has a page to spare past the
// block, for the bytes that tell a file grown since it was listed.
class Blocks {
public:
    Blocks() : buffer_(2 * kStride) {}
    unsigned char* First() const { return buffer_.Data(); }
    unsigned char* Second() const { return buffer_.Data() + kStride; }

private:
    static constexpr std::size_t kStride = CompareBlockSize + 4096;
    plat::ScratchBuffer buffer_;
};

// The error of the failed call, or 0 where a file was only not as listed.
CompareOutcome Unreadable(const std::string& path, unsigned error = plat::LastError()) {
    CompareOutcome o;
    o.result = ContentsUnreadable;
    o.unreadable = path;
    o.error = error;
    return o;
}

CompareOutcome Decided(CompareResult r) {
    CompareOutcome o;
    o.result = r;
    return o;
}

// Reads exactly n bytes; a file that ends sooner is not the file listed.
bool ReadExactly(plat::File& file, unsigned char* buf, std::size_t n, std::uint64_t offset) {
    plat::SetError(0);
    return ReadFull(file, buf, n, offset) == static_cast<long long>(n);
}

struct Side {
    const std::string& path;
    plat::File& file;
};

std::uint64_t BlockOffset(std::uint64_t block) { return block * CompareBlockSize; }

// Blocks [from, to) of the part the two files share in full, in step, into
// this thread's buffers; the first that differs decides. Stops early, with
// no result, once goOn says the outcome no longer matters.
template <typename GoOn>
std::optional<CompareOutcome> CompareBlocks(const Side& a, const Side& b, std::uint64_t from, std::uint64_t to,
                                            GoOn goOn) {
    if (from >= to) return std::nullopt;
    const Blocks blocks;
    unsigned char* dataA = blocks.First();
    unsigned char* dataB = blocks.Second();
    for (std::uint64_t i = from; i < to && goOn(); ++i) {
        if (!ReadExactly(a.file, dataA, CompareBlockSize, BlockOffset(i))) return Unreadable(a.path);
        if (!ReadExactly(b.file, dataB, CompareBlockSize, BlockOffset(i))) return Unreadable(b.path);
        if (std::memcmp(dataA, dataB, CompareBlockSize) != 0) return Decided(ContentsDiffer);
    }
    return std::nullopt;
}

// A large pair is compared in stretches that the workers idle at the time
// take up beside the thread that compares, each reading the two open files
// at its own offsets. The first stretch in file order that is not equal
// decides, as on one thread: stretches are taken in order, and every one
// before a deciding one is finished before the result is read.
class Stretches {
public:
    static constexpr std::uint64_t kBlocks = 8;

    Stretches(const Side& a, const Side& b, std::uint64_t blocks)
        : a_(a), b_(b), blocks_(blocks), count_((blocks + kBlocks - 1) / kBlocks) {}

    // On a helper: false once the owner has its result.
    bool Enter() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return false;
        ++active_;
        return true;
    }
    void Leave() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (--active_ == 0) idle_.notify_all();
    }
    void Take() {
        for (;;) {
            const std::uint64_t k = next_.fetch_add(1);
            if (k >= count_ || k > decidedAt_.load()) return;
            const auto stillMatters = [this, k] { return decidedAt_.load() > k; };
            const std::uint64_t to = (k + 1) * kBlocks < blocks_ ? (k + 1) * kBlocks : blocks_;
            if (auto r = CompareBlocks(a_, b_, k * kBlocks, to, stillMatters)) Decide(k, std::move(*r));
        }
    }
    // On the owner, after its own Take(): waits for the helpers at work.
    std::optional<CompareOutcome> Finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_ = true;
        idle_.wait(lock, [this] { return active_ == 0; });
        return outcome_;
    }

private:
    void Decide(std::uint64_t k, CompareOutcome r) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (k >= decidedAt_.load()) return;
        decidedAt_.store(k);
        outcome_ = std::move(r);
    }

    const Side a_, b_;
    const std::uint64_t blocks_, count_;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint64_t> decidedAt_{UINT64_MAX};
    std::mutex mutex_;
    std::condition_variable idle_;
    int active_ = 0;
    bool closed_ = false;
    std::optional<CompareOutcome> outcome_;
};

std::optional<CompareOutcome> CompareWholeBlocks(const Side& a, const Side& b, std::uint64_t blocks) {
    WorkPool* pool = Workers();
    if (!pool || blocks < 2 * Stretches::kBlocks) return CompareBlocks(a, b, 0, blocks, [] { return true; });
    auto stretches = std::make_shared<Stretches>(a, b, blocks);
    const std::uint64_t wanted = blocks / Stretches::kBlocks - 1;
    for (std::uint64_t h = 0; h < wanted && h < pool->Threads(); ++h)
        pool->Post([stretches] {
            if (!stretches->Enter()) return;
            stretches->Take();
            stretches->Leave();
        });
    stretches->Take();
    return stretches->Finish();
}

// Reads the last n bytes a file was listed with, asking for one more: a file
// that still has bytes past them grew since it was listed, and a comparison
// of what it was could say "equal" of a file whose new data the other side
// lacks. On a regular file a read stops short only at its end, so this costs
// no call of its own.
bool ReadListedEnd(plat::File& file, unsigned char* buf, std::size_t n, std::uint64_t offset) {
    plat::SetError(0);
    std::size_t got = 0;
    do {
        const long long r = file.ReadAt(buf + got, n + 1 - got, offset + got);
        if (r < 0 || (r == 0 && got < n)) return false;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    } while (got < n);
    return got == n;
}

// The block in which the shorter file ends, from offset: count bytes of it,
// and under "/ctrlz" the longer one's single extra byte, which must be
// Ctrl-Z; that byte is judged before the bytes the two blocks share.
CompareOutcome CompareEnds(const Side& shorter, const Side& longer, std::uint64_t offset, std::size_t count, bool extra,
                           unsigned char* dataS, unsigned char* dataL) {
    if (!ReadListedEnd(shorter.file, dataS, count, offset)) return Unreadable(shorter.path);
    if (!ReadListedEnd(longer.file, dataL, count + (extra ? 1 : 0), offset)) return Unreadable(longer.path);
    if (extra && dataL[count] != CtrlZChar) {
        CompareOutcome o = Decided(ContentsDiffer);
        o.extraNotCtrlZ = true;
        return o;
    }
    return Decided(std::memcmp(dataS, dataL, count) == 0 ? ContentsEqual : ContentsDiffer);
}

// The end of a small file is read onto the stack: lending a pair of large
// blocks for each made the threads comparing small files queue for the
// lender's lock.
constexpr std::size_t kSmallEnd = 16 << 10;

CompareOutcome CompareLastBlock(const Side& shorter, const Side& longer, std::uint64_t offset, std::size_t count,
                                bool extra) {
    if (count < kSmallEnd) {
        alignas(64) unsigned char small[2][kSmallEnd + 1];
        return CompareEnds(shorter, longer, offset, count, extra, small[0], small[1]);
    }
    const Blocks blocks;
    return CompareEnds(shorter, longer, offset, count, extra, blocks.First(), blocks.Second());
}

// The files are read up to the sizes listed and no further.
CompareOutcome CompareOpen(const Side& a, std::uint64_t sizeA, const Side& b, std::uint64_t sizeB, bool ctrlZ) {
    const std::uint64_t shorterSize = sizeA < sizeB ? sizeA : sizeB;
    const std::uint64_t apart = sizeA < sizeB ? sizeB - sizeA : sizeA - sizeB;
    if (apart > (ctrlZ ? 1u : 0u)) return Decided(ContentsDiffer);
    const std::uint64_t blocks = shorterSize / CompareBlockSize;
    if (const auto decided = CompareWholeBlocks(a, b, blocks)) return *decided;
    const std::size_t count = static_cast<std::size_t>(shorterSize % CompareBlockSize);
    const std::uint64_t at = BlockOffset(blocks);
    return sizeA <= sizeB ? CompareLastBlock(a, b, at, count, apart == 1) : CompareLastBlock(b, a, at, count, true);
}

}  // namespace

CompareOutcome CompareFileContents(const plat::FileAt& first, std::uint64_t firstSize, const plat::FileAt& second,
                                   std::uint64_t secondSize, bool ctrlZ) {
    plat::File a, b;
    const plat::Result openA = a.OpenIn(first.dir, first.name, first.path, plat::File::Mode::ReadListed);
    const plat::Result openB = b.OpenIn(second.dir, second.name, second.path, plat::File::Mode::ReadListed);
    if (!openA) return Unreadable(first.path, openA.Error());
    if (!openB) return Unreadable(second.path, openB.Error());
    return CompareOpen(Side{first.path, a}, firstSize, Side{second.path, b}, secondSize, ctrlZ);
}

CompareOutcome CompareFileContents(const std::string& first, std::uint64_t firstSize, const std::string& second,
                                   std::uint64_t secondSize, bool ctrlZ) {
    return CompareFileContents(plat::FileAt{nullptr, first, first}, firstSize, plat::FileAt{nullptr, second, second},
                               secondSize, ctrlZ);
}

CompareResult ReportCompare(const std::string& first, const std::string& second, const CompareOutcome& outcome) {
    if (!Options().Quiet) std::cout << "Comparing file " << first << " with " << second << EndLine;
    NoteFileDone(FileDone::Compared);
    if (outcome.result == ContentsUnreadable) RunWarningBecause("Could not read file " + outcome.unreadable, outcome.error);
    if (outcome.extraNotCtrlZ) std::cout << "Failed to match because extra char not CtrlZ." << EndLine;
    return outcome.result;
}

CompareResult DiskFileCompare(const std::string& first, std::uint64_t firstSize, const std::string& second,
                              std::uint64_t secondSize) {
    return ReportCompare(first, second, CompareFileContents(first, firstSize, second, secondSize, Options().CtrlZ));
}
