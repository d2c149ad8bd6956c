// How far a copy has got, for a program that shows it while a long file is
// copied. CopyOneFile and MoveOneFile's copy report each block of data they
// write, on the thread that copies, to the one watcher set (none by default).
// The watcher is set once, before any copy starts, and must be quick.
#pragma once
#include <cstdint>

namespace plat {

using CopyWatcher = void (*)(std::uint64_t bytesWritten);

void WatchCopies(CopyWatcher watcher);
// Called by the copy itself after each block it wrote.
void NoteBlockCopied(std::uint64_t bytesWritten);

}  // namespace plat
