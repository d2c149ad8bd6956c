// Work whose outcome the run takes in, on its own thread, in the order the
// work was handed out, so that output and decisions stay those of a run on
// one thread.
//
// Contract:
// - HandOut(work): work runs on a worker (at once on this thread when the run
//   has no workers) and answers a closure, the retirement, that runs on the
//   run's own thread after the retirements of all work handed out before.
//   Work never prints and never halts; its retirement prints its lines and
//   may halt.
// - HandOutSmall(work, weight, most): the same for a small piece (weight:
//   about the bytes it reads); consecutive small pieces, at most most of
//   them, go to one worker together, in their order.
// - DoHere(work): the same, but work runs now on this thread (it may touch
//   the file system in ways that must not overlap other work).
// - Retirements run when the waiting work reaches the bound (the oldest is
//   waited for), in SettleJobs, and before anything else is printed
//   (RunWarning and RunError settle first; so must every other writer of
//   standard output).
// - PrepareHalt, called by RunAbort before it prints: when the halt comes
//   from a retirement, the work not yet retired is dropped (each piece of work
//   in flight ends first, its outcome unused); otherwise all work is retired
//   first, in order, as a run on one thread would have done it before the
//   halt. Then the workers are stopped.
#pragma once
#include <cstddef>
#include <functional>

using Retirement = std::function<void()>;

// key: as WorkPool::Post takes it (the target directory of a copy, say).
void HandOut(std::function<Retirement()> work, std::size_t key = 0);
void HandOutSmall(std::function<Retirement()> work, std::size_t weight, std::size_t most);
void DoHere(const std::function<Retirement()>& work);
void SettleJobs();
// True while some work waits for its retirement.
bool JobsPending();
void PrepareHalt();
