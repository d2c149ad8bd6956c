// Reading a side text into a list (Disk_FileList::Open, declared with the
// list in file_list.h), and the directory test that the side texts need.
#pragma once
#include <string>

// True when the path names a directory (an empty path: the current one).
bool IsaDir(const std::string& path);
