// Win32 only: SetConsoleCtrlHandler.
#include "platform/interrupt.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace plat {

namespace {

std::atomic<bool> caught{false};

// Runs on a thread of its own that the system starts.
BOOL WINAPI OnControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    if (caught.exchange(true)) TerminateProcess(GetCurrentProcess(), 1);
    // A closed console ends the process once this returns: the run's
    // clean-up ends it first.
    if (type == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void CatchInterrupts() { SetConsoleCtrlHandler(OnControl, TRUE); }

bool Interrupted() { return caught.load(); }

void KeepInterruptsAway() {}

void EndProcess(int code) { std::exit(code); }

}  // namespace plat
