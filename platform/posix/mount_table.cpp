// POSIX only: getcwd and the mount table in /proc/self/mountinfo.
#include "platform/posix/mount_table.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace plat::posix {

namespace {

// The table writes a space, tab, newline or backslash in a name as "\" and
// three octal digits.
std::string Unescaped(const std::string& field) {
    // A backslash without three octal digits after it is kept as it stands, so a damaged field
    // still gives a name.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bounds check comes first, so a field that ends in "\04" is not read past its end.
        const auto octal = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a space.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            // With the loop's own step this passes all four characters. A decoded backslash is not
            // looked at again: "\134040" gives the text "\040", not a space.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Whether the mount point is the path or a leading run of its components.
bool Holds(const std::string& point, const std::string& path) {
    // The root needs its own case: its point already ends in the "/" that the test below looks for
    // after the point.
    if (point == "/") return true;
    // The character after the point must be "/", or "/srv/data/share" would also hold
    // "/srv/data/sharex/f".
    return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE) return "/";
        // ERANGE means that the name did not fit, so the call is repeated with twice the room.
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string LexicalAbsolute(const std::string& path, const std::string& cwd) {
    std::vector<std::string> parts;
    std::istringstream all((!path.empty() && path[0] == '/' ? std::string() : cwd + "/") + path);
    for (std::string part; std::getline(all, part, '/');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above the root there is nothing to take away, so "/srv/../../etc" becomes "/etc".
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string out;
    for (const auto& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

// A line: id, parent id, device, root, mount point, options, optional
// fields, "-", type, source, super options.
Mount MountIn(const std::string& table, const std::string& absolute) {
    std::istringstream lines(table);
    Mount mount;
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        const std::vector<std::string> f{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        // Fields 0 to 5 are fixed and any number of optional ones may follow, so the "-" is looked
        // for from 6 on and the later fields are counted from it.
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        // As dash is at least 6, passing this line means at least eight fields: f[4], f[5] and the
        // type can be read unchecked. Source and super options may still be absent and are checked
        // below.
        if (f.size() < 5 || dash + 1 >= f.size()) continue;
        const std::string point = Unescaped(f[4]);
        // Only a shorter point is passed over. One of equal length replaces the earlier find,
        // which lets the last of several mounts on one point win.
        if (!Holds(point, absolute) || point.size() < longest) continue;
        longest = point.size();
        mount.type = f[dash + 1];
        mount.options = f[5] + (dash + 3 < f.size() ? "," + f[dash + 3] : std::string());
        mount.source = dash + 2 < f.size() ? Unescaped(f[dash + 2]) : std::string();
    }
    return mount;
}

std::string MountTypeIn(const std::string& table, const std::string& absolute) {
    return MountIn(table, absolute).type;
}

Mount MountOf(const std::string& path) {
    std::ifstream in("/proc/self/mountinfo");
    if (!in) return {};
    const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return MountIn(table, LexicalAbsolute(path, WorkingDirectory()));
}

std::string MountTypeOf(const std::string& path) { return MountOf(path).type; }

std::string MountSourceIn(const std::string& table, const std::string& absolute) {
    return MountIn(table, absolute).source;
}

std::string MountSourceOf(const std::string& path) { return MountOf(path).source; }

bool NetworkMountType(const std::string& type) {
    // The part before the first dot decides, so "fuse.sshfs" counts as "fuse". Without a dot the
    // whole type is compared, and "fusectl" matches nothing.
    const std::string base = type.substr(0, type.find('.'));
    for (const char* name : {"fuse", "fuseblk", "nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "ceph", "9p", "coda"})
        if (base == name) return true;
    return false;
}

}  // namespace plat::posix
