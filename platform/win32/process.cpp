// Win32 only: GetModuleFileNameW, GetCommandLineW, binary standard output, and the console of standard error.
#include "platform/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/win32/os_error.h"
#include "platform/win32/wide.h"

namespace plat {

// Returns the path of the running executable, or an empty string with the error recorded. A buffer
// that is too small gets a cut path and a result equal to its size, so only n below the size
// proves the path whole; otherwise the buffer doubles, from 260 to 520 and on.
std::string ProgramFilePath() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) {
            win32::CaptureLastError();
            return {};
        }
        if (n < buf.size()) return win32::Utf8(std::wstring_view(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

// The C runtime's own splitting, on the wide command line.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards, int* startInfo);

// Ignores the parameters and takes the arguments from the wide command line, so characters outside
// the code page reach Utf8 unharmed. Failure gives an empty list.
std::vector<std::string> UsualArguments(int, char**) {
    int argc = 0, startInfo = 0;
    wchar_t** argv = nullptr;
    wchar_t** env = nullptr;
    std::vector<std::string> args;
    // The 0 for expandWildcards leaves * and ? as typed.
    if (__wgetmainargs(&argc, &argv, &env, 0, &startInfo) != 0 || argv == nullptr) return args;
    for (int i = 1; i < argc; ++i) args.push_back(win32::Utf8(argv[i]));
    return args;
}

std::optional<std::string> RawCommandLine() { return win32::Utf8(GetCommandLineW()); }

void SetStdoutBinary() {
    // Text still buffered must leave under the old mode, before line ends stop being translated.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

// GetConsoleMode succeeds only on a console handle, so a file or a pipe gives false.
bool StdoutIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool StderrIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A console takes UTF-16 in one call; a file or pipe gets the bytes unchanged, in as many writes
// as it needs.
bool WriteToStderr(std::string_view text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(err, &mode)) {
        const std::wstring w = win32::WideFromUtf8(text);
        DWORD put = 0;
        return WriteConsoleW(err, w.data(), static_cast<DWORD>(w.size()), &put, nullptr) != 0;
    }
    while (!text.empty()) {
        DWORD put = 0;
        // A write that succeeds with 0 bytes counts as failure, or the loop would never end.
        if (!WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) || put == 0) return false;
        text.remove_prefix(put);
    }
    return true;
}

// Blanks from the cursor's row to the window's bottom, writes the text and puts the cursor back at
// the row's start, so the next call overwrites it. Without a console a carriage return does that
// job.
bool RedrawStderrRow(std::string_view text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(err, &info)) return WriteToStderr(std::string(text) + "\r");
    const COORD start = {0, info.dwCursorPosition.Y};
    // With the cursor on row 27 and the window's bottom at 29 this is 3 rows, which also clears an
    // earlier text that wrapped. A cursor below the window clears its own row.
    const SHORT rows = info.srWindow.Bottom >= start.Y ? static_cast<SHORT>(info.srWindow.Bottom - start.Y + 1) : 1;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(rows);
    DWORD done = 0;
    FillConsoleOutputCharacterW(err, L' ', cells, start, &done);
    FillConsoleOutputAttribute(err, info.wAttributes, cells, start, &done);
    SetConsoleCursorPosition(err, start);
    const bool written = text.empty() || WriteToStderr(text);
    SetConsoleCursorPosition(err, start);
    return written;
}

// The width of the visible window, not of the buffer: Left 0 and Right 119 give 120. 0 means no
// console.
int StderrColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace plat
