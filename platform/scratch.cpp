/*
 * Lends page-aligned buffers from one list shared by all threads. The constructor takes a block of
 * exactly the wanted size off the list, or allocates one, and the destructor puts it back while
 * there is room; a mutex guards both steps.
 */
#include "platform/scratch.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

namespace {

constexpr std::size_t kPage = 4096;
// More than the threads of a run that may copy or compare at once.
constexpr std::size_t kKeptPerSize = 16;

struct Kept {
    std::size_t bytes;
    std::unique_ptr<unsigned char[]> block;
};

std::mutex keptLock;
std::vector<Kept>& KeptBuffers() {
    static std::vector<Kept> kept;
    return kept;
}

unsigned char* Borrow(std::size_t bytes) {
    {
        const std::lock_guard<std::mutex> hold(keptLock);
        auto& kept = KeptBuffers();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->bytes == bytes) {
                unsigned char* block = it->block.release();
                kept.erase(it);
                return block;
            }
    }
    // The extra page leaves room to move the start: a block 16 bytes past a boundary skips 4080
    // and still has the full size behind it.
    return new unsigned char[bytes + kPage];
}

void GiveBack(std::size_t bytes, unsigned char* block) {
    // Declared before the lock, so a block that is not kept is freed after the mutex is released.
    std::unique_ptr<unsigned char[]> owned(block);
    const std::lock_guard<std::mutex> hold(keptLock);
    auto& kept = KeptBuffers();
    std::size_t same = 0;
    for (const Kept& k : kept) same += k.bytes == bytes;
    if (same < kKeptPerSize) kept.push_back(Kept{bytes, std::move(owned)});
}

}  // namespace

ScratchBuffer::ScratchBuffer(std::size_t bytes) : bytes_(bytes), block_(Borrow(bytes)) {
    const auto start = reinterpret_cast<std::uintptr_t>(block_);
    data_ = block_ + (kPage - start % kPage) % kPage;
}

ScratchBuffer::~ScratchBuffer() { GiveBack(bytes_, block_); }

}  // namespace plat
