// Interrupts of a run: SIGINT, SIGTERM and SIGHUP (POSIX); Ctrl-C, Ctrl-Break
// and the closing of the console (Windows).
//
// CatchInterrupts, once, on the program's own thread before any other thread
// starts: from then on the first interrupt is only noted (the handler does
// nothing else), and Interrupted() answers true; the program notices it at
// its next step and ends cleanly. A second interrupt ends the process at
// once, as the system ends it for that interrupt. A signal that was ignored
// when the program started (nohup, a background job) stays ignored. On
// POSIX a system call interrupted by the handler goes on (SA_RESTART).
// KeepInterruptsAway, at the start of a thread: the thread never runs the
// handler (POSIX: its signal mask), so its calls never meet one.
// EndProcess(code): ends the process once its clean-up is done: after an
// interrupt on POSIX by that same signal with its default action (so the
// shell sees the signal and a loop stops), else with the exit code.
#pragma once

namespace plat {

void CatchInterrupts();
bool Interrupted();
void KeepInterruptsAway();
[[noreturn]] void EndProcess(int code);

}  // namespace plat
