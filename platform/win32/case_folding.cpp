// Win32: every file system of Windows compares names without regard to case.
#include "platform/case_folding.h"

namespace plat {

bool NamesFoldCase(const std::string&) { return true; }

}  // namespace plat
