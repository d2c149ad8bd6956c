#include "twinfold/lists/retry.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/processors.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"

namespace {

std::function<void(unsigned)>& Pause() {
    // An interrupt ends the wait.
    static std::function<void(unsigned)> pause = [](unsigned seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!plat::Interrupted() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    return pause;
}

constexpr unsigned kLockViolation = 33, kBadNetPath = 53, kNetworkBusy = 54, kUnexpectedNetError = 59,
                   kNetNameDeleted = 64, kSemaphoreTimeout = 121, kIoDevice = 1117;

bool OnShare(const std::string& path) { return !path.empty() && plat::ReachOf(path) == plat::FileSystemReach::Network; }

// During a drop and the reconnection after it a share answers some calls
// with errors that look final (no such file, access denied): for a while
// after any call on a share met an error that may pass, every error on a
// share may.
constexpr std::chrono::seconds kAfterShareTrouble{30};
std::atomic<std::int64_t> lastShareTrouble{0};
std::atomic<std::uint64_t> shareTroubles{0};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TroubledLately() {
    const std::int64_t last = lastShareTrouble.load();
    return last != 0 && Now() - last < std::chrono::milliseconds(kAfterShareTrouble).count();
}

bool MayPassNow(unsigned error, const std::string& path, const std::string& other) {
    const bool passes = ErrorMayPass(error, path, other);
    // A missing directory is what a copy into a new one meets first.
    const bool recent = error != plat::err::PathNotFound && TroubledLately();
    if (!passes && !recent) return false;
    if (!OnShare(path) && !OnShare(other)) return passes;
    if (passes) {
        lastShareTrouble = Now();
        ++shareTroubles;
    }
    return true;
}

}  // namespace

std::uint64_t ShareTroubles() { return shareTroubles.load(); }
bool ShareTroubledLately() { return TroubledLately(); }

unsigned RetryWait(unsigned n) {
    if (n == 0) return 0;
    // Retry 5 waits 1 << 4 = 16 seconds; retry 6 would give 32 and gets 30. The cap also keeps the
    // shift below the width of the type for a large n.
    return n > 5 ? 30 : 1u << (n - 1);
}

bool ErrorMayPass(unsigned e, const std::string& path, const std::string& other) {
    switch (e) {
    case plat::err::SharingViolation:
    case kLockViolation:
    case kBadNetPath:
    case kNetworkBusy:
    case kUnexpectedNetError:
    case kNetNameDeleted:
    case kSemaphoreTimeout:
        return true;
    case plat::err::GeneralFailure:
    case kIoDevice:
        // One end on a share is enough, as in a copy from a local disk to the network.
        return OnShare(path) || OnShare(other);
    default:
        return false;
    }
}

plat::Result WithRetries(const std::function<plat::Result()>& attempt, std::string_view what, const std::string& path,
                         const std::string& other, const std::function<void(const std::string&)>& announce) {
    const unsigned most = Options().Retries;
    for (unsigned n = 1;; ++n) {
        const plat::Result tried = attempt();
        if (tried) {
            // The share may have come back only after the last clean-up.
            if (n > 1) plat::RemoveTemporariesOfFailedCopies();
            return tried;
        }
        if (n > most || !MayPassNow(tried.Error(), path, other)) return tried;
        announce("Retrying " + std::string(what) + " of " + path + " in " + std::to_string(RetryWait(n)) + " s");
        Pause()(RetryWait(n));
        // Interrupted: the run's thread halts here, a worker's attempt fails.
        if (plat::Interrupted()) {
            HaltIfInterrupted();
            return tried;
        }
        // A failed copy's temporary whose removal met the same trouble goes
        // before the next attempt makes another.
        plat::RemoveTemporariesOfFailedCopies();
    }
}

void RemoveTemporariesOfFailedCopiesAtEnd() {
    plat::RemoveTemporariesOfFailedCopies();
    for (unsigned n = 1; n <= Options().Retries && plat::TemporariesOfFailedCopiesLeft(); ++n) {
        Pause()(RetryWait(n));
        plat::RemoveTemporariesOfFailedCopies();
    }
}

void SetRetryPause(std::function<void(unsigned)> pause) { Pause() = std::move(pause); }
