/*
 * Keeps the one copy watcher in an atomic pointer shared between threads.
 */
#include "platform/copy_watch.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<CopyWatcher> watcherSet{nullptr};
}  // namespace

void WatchCopies(CopyWatcher watcher) { watcherSet.store(watcher, std::memory_order_release); }

void NoteBlockCopied(std::uint64_t bytesWritten) {
    // Loaded once, so the pointer tested is the one called.
    if (const CopyWatcher w = watcherSet.load(std::memory_order_acquire)) w(bytesWritten);
}

}  // namespace plat
