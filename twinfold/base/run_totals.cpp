/*
 * Keeps a run's counts in relaxed atomics, so that threads can count without a lock. SummaryText
 * reads the counters one after another, so a line made while workers still count may mix moments;
 * the totals are exact once the counting threads have been joined.
 */
#include "twinfold/base/run_totals.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation; the steady clock ignores changes of the system time.
const Clock::time_point processStart = Clock::now();

// Indexed by the value of FileDone, whose order SummaryText repeats as files[0] to files[3]; a new
// kind needs a larger array.
std::atomic<std::uint64_t> files[4];
std::atomic<std::uint64_t> bytesCopied{0};
std::atomic<std::uint64_t> troubleLines[2];

unsigned long long Count(const std::atomic<std::uint64_t>& c) { return c.load(std::memory_order_relaxed); }

}  // namespace

void CountFile(FileDone what, std::uint64_t bytes) {
    files[static_cast<int>(what)].fetch_add(1, std::memory_order_relaxed);
    if (what == FileDone::Copied) bytesCopied.fetch_add(bytes, std::memory_order_relaxed);
}

void CountTroubleLine(TroubleLine kind) {
    troubleLines[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t BytesCopiedSoFar() { return Count(bytesCopied); }

std::uint64_t FilesCopiedSoFar() { return Count(files[static_cast<int>(FileDone::Copied)]); }

std::uint64_t ErrorLinesSoFar() { return Count(troubleLines[static_cast<int>(TroubleLine::Error)]); }

double SecondsSoFar() { return std::chrono::duration<double>(Clock::now() - processStart).count(); }

std::string SummaryText() {
    char text[320];
    std::snprintf(text, sizeof text,
                  "Summary: files copied %llu, moved %llu, deleted %llu, compared %llu; bytes copied %llu; "
                  "ERROR lines %llu, WARNING lines %llu; time %.1f s",
                  Count(files[0]), Count(files[1]), Count(files[2]), Count(files[3]), Count(bytesCopied),
                  Count(troubleLines[0]), Count(troubleLines[1]), SecondsSoFar());
    return text;
}
