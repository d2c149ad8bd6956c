// Whether a path lies on a file system reached over the network (a Windows
// remote drive or UNC path; on Linux NFS, SMB/CIFS, AFS, Coda or 9P). A path
// that cannot be looked at answers from its nearest existing parent, and
// false when none can be reached.
#pragma once
#include <string>

namespace plat {

bool OnNetworkShare(const std::string& path);

}  // namespace plat
