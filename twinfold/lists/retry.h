// Retries ("/w" followed by a number): a copy, move or delete that fails with
// an error that may pass is tried again, up to that many times, after waits
// of 1, 2, 4 ... seconds, at most 30. Each retry is announced by one line,
// "Retrying <what> of <path> in <n> s", given to the caller before the wait,
// to go where the operation's own lines go (a worker's copy hands it to its
// retirement). Without the switch nothing is retried. Before each retry the
// temporaries that failed copies on this thread could not remove are
// removed, so that a run that rides out a drop leaves none behind.
//
// Errors that may pass: a sharing violation (32) or lock violation (33), the
// network ones (53 path not found, 54 busy, 59 unexpected error, 64 name no
// longer there, 121 time-out), and an I/O error (31, 1117) on a network
// share. Any other error (no such file, access denied, a full disk) is final,
// except on a share within 30 s after a call on a share met an error that may
// pass: a share that reconnects answers some calls with such errors (not a
// missing directory, 3, which a copy into a new directory meets first).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

// How many times a call on a share met an error that may pass, so far; and
// whether the last time was within 30 s.
std::uint64_t ShareTroubles();
bool ShareTroubledLately();
// The wait in seconds before retry n (1, 2, ...).
unsigned RetryWait(unsigned n);
// Whether the error may pass, for an operation on these paths (other may be empty).
bool ErrorMayPass(unsigned error, const std::string& path, const std::string& other);
// Runs attempt, and again while it fails with an error that may pass and
// retries are left; answers the first success or the last attempt's failure.
// Safe on a worker. announce receives each line, without its line end.
plat::Result WithRetries(const std::function<plat::Result()>& attempt, std::string_view what, const std::string& path,
                         const std::string& other, const std::function<void(const std::string&)>& announce);
// At the end of a run: the temporaries of failed copies that could not be
// removed yet are removed, with the waits of the retries while some are
// still out of reach (a share that has not come back yet). Nothing is said.
void RemoveTemporariesOfFailedCopiesAtEnd();
// The waiting, replaceable for the unit tests (the default sleeps).
void SetRetryPause(std::function<void(unsigned seconds)> pause);
