// Whether a file system keeps last-write times only in steps of about 2
// seconds (FAT, exFAT), so that two times closer than that cannot be told
// apart by which came first.
//
// Contract:
// - TimesInTwoSecondSteps(dir) asks the file system that holds the directory
//   (empty: the current one): true where its type is FAT or exFAT (POSIX:
//   the type statfs gives, or for a FUSE mount of a block device the
//   device's boot sector, where it can be read; Windows: the volume's file
//   system name). False where it keeps finer times, and false where nothing
//   could be asked: callers treat times as exact unless told otherwise.
#pragma once
#include <string>

namespace plat {

bool TimesInTwoSecondSteps(const std::string& dir);

}  // namespace plat
