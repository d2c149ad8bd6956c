// The reason of a failure in words, for an error number in Windows numbering
// (error.h): "access denied (error 5)". One table for both builds, so both
// print the same text; a number the table does not know is told by its number
// alone ("error 1234"). No text of the operating system is used.
#pragma once
#include <string>

namespace plat {

std::string ErrorReason(unsigned code);

}  // namespace plat
