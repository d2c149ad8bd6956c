// Win32 only: the one owner of a HANDLE, closed when the owner ends.
#pragma once
#include <windows.h>

#include <utility>

namespace plat::win32 {

inline const HANDLE kInvalidHandle = INVALID_HANDLE_VALUE;

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = other.release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return h_; }
    bool ok() const { return h_ != kInvalidHandle && h_ != nullptr; }
    HANDLE release() { return std::exchange(h_, kInvalidHandle); }
    void reset() {
        if (ok()) CloseHandle(h_);
        h_ = kInvalidHandle;
    }
    // Closes now; false (GetLastError set) when the close failed.
    [[nodiscard]] bool Close() {
        const HANDLE h = release();
        return h == kInvalidHandle || CloseHandle(h) != 0;
    }

private:
    HANDLE h_ = kInvalidHandle;
};

}  // namespace plat::win32
