// POSIX only: what a held directory is.
#pragma once
#include "platform/posix/fd.h"

namespace plat {

class OpenDirectory {
public:
    posix::Fd fd;
};

}  // namespace plat
