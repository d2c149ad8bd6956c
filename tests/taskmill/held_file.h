// Files as the Taskmill tests hold and read them. ReadLockedFile keeps a
// file open while a program runs, as another program would: open for
// reading under a shared lock (POSIX: flock and an fcntl read lock over the
// whole file; see ts::HasReadLocks).
#pragma once
#include <string>

namespace tm_test {

class ReadLockedFile {
public:
    explicit ReadLockedFile(const std::string& path);
    ~ReadLockedFile();
    ReadLockedFile(const ReadLockedFile&) = delete;
    ReadLockedFile& operator=(const ReadLockedFile&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The whole file, read through a handle that no child process inherits (and
// that shares deletion on Windows), so that a program started meanwhile from
// another thread does not keep the file open and stop its replacement.
std::string ReadPrivately(const std::string& path);

}  // namespace tm_test
