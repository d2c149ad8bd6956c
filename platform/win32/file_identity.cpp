// Win32 only: GetFileInformationByHandle of both paths, compared by volume serial number and file index.
#include "platform/file_identity.h"

#include <windows.h>

#include "platform/win32/copy.h"

namespace plat {

bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return win32::IdentityOf(a, ia) && win32::IdentityOf(b, ib) && win32::SameFile(ia, ib);
}

}  // namespace plat
