// Win32 only: the hidden temporary file beside a target that a copy or a
// replacement is written to before it takes the target's name.
#pragma once
#include <string>

#include "platform/win32/handle.h"

namespace plat::win32 {

// The directory part of a path, up to and including its last separator (or
// the drive part; "" when it has neither).
std::string DirectoryOf(const std::string& path);
// Creates a new hidden file in the directory of path, open for writing; its
// name goes to tempPath. No handle (error recorded) on failure.
Handle CreateTemporaryBeside(const std::string& path, std::string& tempPath);
// Deletes a temporary file with system calls only, so the error already
// recorded stays.
void DiscardTemporary(const std::string& tempPath);

}  // namespace plat::win32
