/*
 * Tells whether paths lead to one directory by comparing volume and file numbers, read once at
 * construction.
 */
#include "platform/directory_id.h"
#include "platform/file_system.h"

namespace plat {

DirectoryIdentity::DirectoryIdentity(const std::string& path) {
    known_ = DirectoryIdOf(path, volume_, file_);
}

bool DirectoryIdentity::SameAs(const std::string& path) const {
    std::uint64_t volume, file;
    // An unknown identity equals nothing, and the test on known_ comes first to spare the query.
    return known_ && DirectoryIdOf(path, volume, file) && volume == volume_ && file == file_;
}

bool DirectoryIdentity::SameAs(const std::string& path, const FileIdentity& known) const {
    if (!known.Known()) return SameAs(path);
    return known_ && known.volume == volume_ && known.file == file_;
}

bool SameDirectory(const std::string& a, const std::string& b) {
    return DirectoryIdentity(b).SameAs(a);
}

}  // namespace plat
