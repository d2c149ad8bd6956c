// The run: the invocation is read, then every top-level directory pair is
// checked, its side-2 text completed, and the pair processed (recursion.h).
#pragma once
#include <string>

#include "platform/path.h"

int TwinfoldMain(int argc, char** argv);

// A bare drive ("C:") becomes that drive's current directory ("C:.").
void CompleteDriveOnly(std::string& text, plat::PathStyle style = plat::PathStyle::Native);

// The side-2 text of a top-level pair: side 2, a separator, and side 1's last
// name. When side 1 names a directory, the result is a directory (it ends in
// a separator), whether or not it exists yet; a mask completes as a mask.
std::string CompleteSide2(const std::string& t2, const std::string& side1Name, bool side1IsDir,
                          plat::PathStyle style = plat::PathStyle::Native);
