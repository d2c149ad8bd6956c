#include "platform/scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBytes = 1 << 20;

// Threads that borrow at once each get a buffer of their own: what one writes
// is still there when it looks again, whatever the others write meanwhile.
TEST(ScratchBuffer, BuffersLentAtOnceAreApartAndStartOnAPage) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 50; ++round) {
                const plat::ScratchBuffer b(kBytes);
                if (reinterpret_cast<std::uintptr_t>(b.Data()) % 4096 != 0) ++wrong[t];
                std::memset(b.Data(), t + 1, kBytes);
                std::this_thread::yield();
                for (std::size_t i = 0; i < kBytes; i += 4093)
                    if (b.Data()[i] != t + 1) ++wrong[t];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << t;
    // Two held at once on one thread are apart too.
    const plat::ScratchBuffer a(kBytes), b(kBytes);
    EXPECT_GE(b.Data() > a.Data() ? b.Data() - a.Data() : a.Data() - b.Data(), static_cast<std::ptrdiff_t>(kBytes));
}

}  // namespace
