// POSIX only: sigaction, pthread_sigmask and raise.
#include "platform/interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

// Turns the first interrupt into a flag the program can poll, while a second one ends the process
// at once. CatchInterrupts installs the handler, which stores the signal number in caught;
// Interrupted reads it, and EndProcess ends the process by that same signal. The flag is never
// reset.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

// Only async-signal-safe calls here.
void OnInterrupt(int signal) {
    int none = 0;
    // Succeeds only while caught is 0, so the first signal's number is kept.
    if (caught.compare_exchange_strong(none, signal)) return;
    // The signal is blocked while its handler runs: it ends the process
    // with its default action as soon as the handler returns.
    struct sigaction act {};
    act.sa_handler = SIG_DFL;
    sigemptyset(&act.sa_mask);
    sigaction(signal, &act, nullptr);
    raise(signal);
}

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kInterrupts) sigaddset(&set, s);
    return set;
}

}  // namespace

void CatchInterrupts() {
    struct sigaction act {};
    act.sa_handler = OnInterrupt;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    for (const int s : kInterrupts) {
        struct sigaction before {};
        // A signal ignored from the start stays ignored, as SIGHUP is under nohup.
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &act, nullptr);
    }
}

bool Interrupted() { return caught.load() != 0; }

void KeepInterruptsAway() {
    const sigset_t set = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void EndProcess(int code) {
    const int signal = caught.load();
    if (signal == 0) std::exit(code);
    // Death by a signal skips the flush that exit() would do.
    std::fflush(nullptr);
    struct sigaction act {};
    act.sa_handler = SIG_DFL;
    sigemptyset(&act.sa_mask);
    sigaction(signal, &act, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // If this thread had the signal blocked, raise() would only leave it pending.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Reached only if the signal did not end the process; SIGINT, 2, gives 130, as shells report
    // it.
    _exit(128 + signal);
}

}  // namespace plat
