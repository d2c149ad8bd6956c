// The error number of the last failed platform call, in Windows numbering
// (2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 32 sharing violation, ...). Every platform function that answers false or
// an empty value leaves its error here; nothing else should be read from it.
#pragma once

namespace plat {

unsigned LastError();
void SetError(unsigned code);
// The Windows number for a POSIX errno value (one flat table; 0 stays 0,
// unknown values give 31, "general failure").
unsigned MapErrno(int err);

namespace err {
constexpr unsigned InvalidFunction = 1, FileNotFound = 2, PathNotFound = 3, TooManyOpenFiles = 4,
                   AccessDenied = 5, InvalidHandle = 6, NotEnoughMemory = 8,
                   InvalidData = 13, NotSameDevice = 17, NoMoreFiles = 18,
                   WriteProtect = 19, GeneralFailure = 31, SharingViolation = 32,
                   HandleDiskFull = 39, NotSupported = 50, FileExists = 80,
                   InvalidParameter = 87, DiskFull = 112, InvalidName = 123,
                   DirNotEmpty = 145, AlreadyExists = 183, FilenameTooLong = 206;
}

}  // namespace plat
