// POSIX only: statfs and the file system types of network file systems.
#include "platform/network_share.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include "platform/posix/os_error.h"

namespace plat {

bool OnNetworkShare(const std::string& path) {
#if defined(__linux__)
    static const unsigned long kNetworkTypes[] = {
        0x6969UL,      // NFS
        0x517BUL,      // SMB
        0xFF534D42UL,  // CIFS
        0xFE534D42UL,  // SMB2
        0x5346414FUL,  // AFS
        0x73757245UL,  // Coda
        0x01021997UL,  // 9P
    };
    for (std::string at = path.empty() ? "." : path;;) {
        struct statfs fs;
        if (statfs(at.c_str(), &fs) == 0) {
            for (unsigned long type : kNetworkTypes)
                if (static_cast<unsigned long>(fs.f_type) == type) return true;
            return false;
        }
        const std::string parent = posix::ParentOf(at);
        if (parent == at) return false;
        at = parent;
    }
#else
    (void)path;
    return false;
#endif
}

}  // namespace plat
