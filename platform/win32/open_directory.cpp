// Windows: no directory is held; files are opened by their whole paths.
#include "platform/open_directory.h"

namespace plat {

class OpenDirectory {};

std::shared_ptr<const OpenDirectory> HoldDirectory(const std::string&) { return nullptr; }

}  // namespace plat
