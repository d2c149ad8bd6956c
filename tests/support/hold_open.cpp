// A stand-in for a program that keeps a file open for writing, as a log
// writer does (Windows: sharing reading and writing, not deletion):
//   hold_open FILE READY RELEASE [exclusive]
// opens (or creates) FILE for writing, writes "held\n", creates the file
// READY, and keeps FILE open until the file RELEASE exists. Names are UTF-8.
// With "exclusive" (Windows) it shares nothing: no other program can open
// the file at all meanwhile.
#include <chrono>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
std::wstring Wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
    return wide;
}

bool Exists(const char* name) { return GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Touch(const char* name) {
    HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    return h != INVALID_HANDLE_VALUE && CloseHandle(h);
}
#else
bool Exists(const char* name) { return access(name, F_OK) == 0; }

bool Touch(const char* name) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && close(fd) == 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "exclusive")) return 2;
#ifdef _WIN32
    const DWORD share = argc == 5 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = CreateFileW(Wide(argv[1]).c_str(), GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return 3;
    DWORD put = 0;
    if (!WriteFile(h, "held\n", 5, &put, nullptr) || put != 5) return 4;
#else
    const int fd = open(argv[1], O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return 3;
    if (write(fd, "held\n", 5) != 5) return 4;
#endif
    if (!Touch(argv[2])) return 5;
    while (!Exists(argv[3])) std::this_thread::sleep_for(std::chrono::milliseconds(20));
#ifdef _WIN32
    CloseHandle(h);
#else
    close(fd);
#endif
    return 0;
}
