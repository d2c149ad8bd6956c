// POSIX only: sched_getaffinity, the control group's CPU quota from
// /proc/self/cgroup and /sys/fs/cgroup, and statfs for the file system type
// (the mount table where the file system does not answer); getrlimit for
// the descriptors.
#include "platform/processors.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/posix/mount_table.h"

namespace plat {

namespace {

unsigned AffinityProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1;
}

// Processors' worth of a quota of QUOTA per PERIOD, rounded up; 0 for none.
unsigned QuotaProcessors(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<unsigned>((quota + period - 1) / period);
}

// A cgroup v2 "cpu.max" ("max 100000" or "200000 100000").
unsigned CpuMaxFile(const std::string& path) {
    std::ifstream in(path);
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period) || quota == "max") return 0;
    try {
        return QuotaProcessors(std::stoll(quota), period);
    } catch (...) {
        return 0;
    }
}

// A cgroup v1 CFS quota (cpu.cfs_quota_us, -1 for none, and cpu.cfs_period_us).
unsigned CfsQuotaFiles(const std::string& dir) {
    std::ifstream q(dir + "/cpu.cfs_quota_us"), p(dir + "/cpu.cfs_period_us");
    long long quota = 0, period = 0;
    if (!(q >> quota) || !(p >> period)) return 0;
    return QuotaProcessors(quota, period);
}

unsigned Smaller(unsigned a, unsigned b) { return a == 0 ? b : (b == 0 || b > a ? a : b); }

// The tightest quota of the group and the groups above it, under the
// mount of ROOT; 0 for none.
unsigned QuotaUnder(const std::string& root, std::string group, unsigned (*read)(const std::string&),
                    const char* file) {
    unsigned least = 0;
    for (;;) {
        least = Smaller(least, read(root + group + file));
        if (group.empty() || group == "/") break;
        const auto slash = group.find_last_of('/');
        group = slash == std::string::npos ? std::string() : group.substr(0, slash);
    }
    return least;
}

unsigned GroupQuota() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    unsigned least = 0;
    while (std::getline(in, line)) {
        // "hierarchy:controllers:path"
        const auto a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), group = line.substr(b + 1);
        if (controllers.empty()) {
            least = Smaller(least, QuotaUnder("/sys/fs/cgroup", group, CpuMaxFile, "/cpu.max"));
        } else {
            std::stringstream names(controllers);
            std::string name;
            while (std::getline(names, name, ','))
                if (name == "cpu") least = Smaller(least, QuotaUnder("/sys/fs/cgroup/cpu", group, CfsQuotaFiles, ""));
        }
    }
    return least;
}

#if defined(__linux__)
bool NetworkType(long type) {
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
    case 0x65735546:  // FUSE (sshfs, rclone mount, ...)
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x73757245:  // Coda
        return true;
    default:
        return false;
    }
}
#endif

}  // namespace

unsigned DescriptorLimit() {
    struct rlimit r;
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= UINT_MAX) return UINT_MAX;
    return static_cast<unsigned>(r.rlim_cur);
}

unsigned UsableProcessors() {
    const unsigned affinity = AffinityProcessors();
    const unsigned quota = GroupQuota();
    return quota != 0 && quota < affinity ? quota : affinity;
}

FileSystemReach ReachOf(const std::string& path) {
#if defined(__linux__)
    std::string at = path.empty() ? std::string(".") : path;
    for (;;) {
        struct statfs fs;
        if (statfs(at.c_str(), &fs) == 0)
            return NetworkType(static_cast<long>(fs.f_type)) ? FileSystemReach::Network : FileSystemReach::Local;
        // A path that is there but cannot be asked (a share whose server has
        // gone fails every call): the directory above may be another file
        // system, so the mount table says which holds it.
        if (errno != ENOENT && errno != ENOTDIR) {
            const std::string type = posix::MountTypeOf(at);
            if (!type.empty()) return posix::NetworkMountType(type) ? FileSystemReach::Network : FileSystemReach::Local;
        }
        while (at.size() > 1 && at.back() == '/') at.pop_back();
        const auto slash = at.find_last_of('/');
        if (slash == std::string::npos) {
            if (at == ".") break;
            at = ".";
        } else if (slash == 0) {
            if (at == "/") break;
            at = "/";
        } else {
            at = at.substr(0, slash);
        }
    }
#else
    (void)path;
#endif
    return FileSystemReach::Local;
}

}  // namespace plat
