// Win32 only: FindFirstFileW/FindNextFileW and the local DOS time of each entry.
#include "platform/dir_search.h"

#include <windows.h>

#include <cwchar>

#include "platform/error.h"
#include "platform/win32/os_error.h"
#include "platform/win32/times.h"
#include "platform/win32/wide.h"

namespace plat {

struct DirSearch::Impl {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;  // data holds an entry not yet handed out
    SearchEnd end = SearchEnd::Complete;
};

namespace {

// No match is an end like any other; a missing path is not, nor one that
// cannot name a directory (a file on the way, a name no directory can have);
// anything else kept the directory from being read.
SearchEnd EndFor(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return SearchEnd::Complete;
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME)
        return SearchEnd::Missing;
    return SearchEnd::Unreadable;
}

// A name that Windows cannot hold, as another system may have written it on
// a disk that Windows reads (a backslash inside it, seen under Wine): it is
// no path of its own, so it is an entry that could not be read.
bool NameWindowsCannotHold(const wchar_t* name) {
    for (const wchar_t* c = name; *c; ++c)
        if (*c < 32 || std::wcschr(L"\\/:*?\"<>|", *c)) return true;
    return false;
}

// The mask as the short form gives it to the search: a run of dots and
// blanks at its end that holds a blank is dropped ("*.txt ", "* ."). The
// directory part keeps its spelling.
std::string SearchPattern(const std::string& pattern) {
    const std::size_t sep = pattern.find_last_of("\\/");
    const std::size_t maskStart = sep == std::string::npos ? 0 : sep + 1;
    std::size_t end = pattern.size();
    bool blank = false;
    while (end > maskStart && (pattern[end - 1] == '.' || pattern[end - 1] == ' ')) blank |= pattern[--end] == ' ';
    return blank ? pattern.substr(0, end) : pattern;
}

}  // namespace

DirSearch::DirSearch(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
    impl_->find = FindFirstFileW(win32::SystemPath(SearchPattern(pattern)).c_str(), &impl_->data);
    if (impl_->find == INVALID_HANDLE_VALUE) {
        impl_->end = EndFor(GetLastError());
        win32::CaptureLastError();
    } else impl_->pending = true;
}

DirSearch::~DirSearch() {
    if (impl_->find != INVALID_HANDLE_VALUE) FindClose(impl_->find);
}

SearchEnd DirSearch::End() const { return impl_->end; }

bool DirSearch::Next(DirEntry& entry) {
    if (impl_->find == INVALID_HANDLE_VALUE) return false;
    if (!impl_->pending && !FindNextFileW(impl_->find, &impl_->data)) {
        impl_->end = EndFor(GetLastError());
        win32::CaptureLastError();
        FindClose(impl_->find);
        impl_->find = INVALID_HANDLE_VALUE;
        return false;
    }
    impl_->pending = false;
    const WIN32_FIND_DATAW& d = impl_->data;
    entry = DirEntry();
    entry.name = win32::Utf8(d.cFileName);
    if (NameWindowsCannotHold(d.cFileName)) {
        entry.attributes = AttrSystem;
        entry.state = EntryState::Unreadable;
        return true;
    }
    entry.size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    // FILE_ATTRIBUTE_REPARSE_POINT is AttrReparse.
    entry.attributes = d.dwFileAttributes;
    entry.lastWrite = win32::FileTimeOf(d.ftLastWriteTime);
    entry.throughLink = (entry.attributes & AttrReparse) && !(entry.attributes & AttrDirectory);
    return true;
}

// A search yields each entry's attributes at no extra cost here.
std::vector<std::string> SubdirectoryNamesHint(const std::string& dir) {
    std::vector<std::string> names;
    DirSearch search(dir + "*");
    DirEntry entry;
    while (search.Next(entry))
        if ((entry.attributes & AttrDirectory) && !(entry.attributes & AttrReparse) && entry.name != "." &&
            entry.name != "..")
            names.push_back(entry.name);
    return names;
}

bool SystemBitMarksFiles() { return true; }

}  // namespace plat
