// Win32 only: FindFirstFileW/FindNextFileW and the local DOS time of each entry.
#include "platform/dir_search.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/win32/os_error.h"
#include "platform/win32/times.h"
#include "platform/win32/wide.h"

namespace plat {

struct DirSearch::Impl {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;  // data holds an entry not yet handed out
};

DirSearch::DirSearch(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
    impl_->find = FindFirstFileW(win32::SystemPath(pattern).c_str(), &impl_->data);
    if (impl_->find == INVALID_HANDLE_VALUE) win32::CaptureLastError();
    else impl_->pending = true;
}

DirSearch::~DirSearch() {
    if (impl_->find != INVALID_HANDLE_VALUE) FindClose(impl_->find);
}

bool DirSearch::Next(DirEntry& entry) {
    if (impl_->find == INVALID_HANDLE_VALUE) return false;
    if (!impl_->pending && !FindNextFileW(impl_->find, &impl_->data)) {
        win32::CaptureLastError();
        FindClose(impl_->find);
        impl_->find = INVALID_HANDLE_VALUE;
        return false;
    }
    impl_->pending = false;
    const WIN32_FIND_DATAW& d = impl_->data;
    entry.name = win32::Utf8(d.cFileName);
    entry.size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    entry.attributes = d.dwFileAttributes;
    entry.lastWrite = win32::LocalDosTime(d.ftLastWriteTime);
    return true;
}

}  // namespace plat
