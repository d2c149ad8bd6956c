// A file that this test process keeps open while a program runs, as another
// program would: open for reading under a shared lock (POSIX: flock and an
// fcntl read lock over the whole file; see ts::HasReadLocks).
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

}  // namespace tm_test
