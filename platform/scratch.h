// Large buffers that a thread needs again and again (a copy's block, a
// comparison's pair of blocks), lent to one thread at a time and kept for the
// next borrower. In place of thread_local buffers: the Windows runtime may
// free a thread's storage before it runs the destructors of its thread_local
// objects, and such a destructor then reads freed memory as the thread ends.
//
// Contract:
// - ScratchBuffer b(bytes): at least bytes, starting on a page boundary
//   (4096), the borrower's alone until b goes; it holds whatever the last
//   borrower left in it.
// - Any thread may borrow; a few buffers of each size are kept, the rest
//   freed, and those kept are freed at exit.
#pragma once
#include <cstddef>

namespace plat {

class ScratchBuffer {
public:
    explicit ScratchBuffer(std::size_t bytes);
    ~ScratchBuffer();
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    unsigned char* Data() const { return data_; }

private:
    std::size_t bytes_;
    unsigned char* block_;  // as allocated
    unsigned char* data_;   // its first page boundary
};

}  // namespace plat
