#include <iostream>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/command/driver.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/file_list.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The elements of a side text, split at ";" as the list reader splits them:
// a trailing ";" adds no element, an empty text is one empty element.
std::vector<std::string> Elements(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    do {
        auto end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    } while (start < text.size());
    return out;
}

std::string WithoutTrailingSeparator(const std::string& path) {
    if (!path.empty() && plat::IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

}  // namespace

std::string ChildFileSet(const std::string& t1, const FileList& list1) {
    const auto elements = Elements(t1);
    // One mask is passed on as the list took it.
    if (elements.size() == 1) return list1.MyFiles;
    std::string files = IsaDir(elements[0]) ? std::string("*.*") : SplitPath(elements[0]).Name;
    for (std::size_t i = 1; i < elements.size(); ++i) Append2(files, ";", SplitPath(elements[i]).Name);
    return files;
}

bool IsSkippedSubdir(char first) {
    for (char c : Options().RecurseSkips)
        if (UpperAscii(c) == UpperAscii(first)) return true;
    return false;
}

namespace {

struct SubdirSet {
    const std::vector<std::string>& names;
    const std::vector<plat::FileIdentity>& ids;  // unknown where 0
};

struct ReadAgain {
    std::vector<std::string> names;
    std::vector<plat::FileIdentity> ids;
};

// The subdirectories of a scanned side. The list's own scan noted them
// when it read every name, and nothing has changed them since unless the
// other side's recursion ran first (it may create or remove directories
// here), so only then, or when no scan read every name, is the directory
// read again, into again.
SubdirSet SubdirsOf(const FileList& scan, CommonSubdirs common, ReadAgain& again) {
    if (scan.SubdirsSeen && common == CommonSubdirs::Process) return {scan.Subdirs, scan.SubdirIds};
    plat::DirSearch search(scan.MyPath + "*");
    plat::DirEntry entry;
    while (search.Next(entry))
        if ((entry.attributes & plat::AttrDirectory) && entry.name != "." && entry.name != "..") {
            again.names.push_back(entry.name);
            again.ids.push_back(entry.identity);
        }
    return {again.names, again.ids};
}

}  // namespace

void RecurseSubdirs(const FileList& scan, const FileList& list1, const FileList& list2,
                    const std::string& childFiles, const TopLevelDirs& top, CommonSubdirs common) {
    const std::string sep(1, plat::Separator());
    const plat::DirectoryIdentity& otherTop = &scan == &list1 ? top.Side2 : top.Side1;
    ReadAgain readAgain;
    const SubdirSet subdirs = SubdirsOf(scan, common, readAgain);
    for (std::size_t i = 0; i < subdirs.names.size(); ++i) {
        const std::string& name = subdirs.names[i];
        if (Options().SkipSubdirs && IsSkippedSubdir(name[0])) continue;
        if (common == CommonSubdirs::Skip && IsaDir(list1.MyPath + name)) continue;
        // A side nested in the other must not be walked as its own subdirectory.
        if (otherTop.SameAs(scan.MyPath + name, subdirs.ids[i])) continue;
        std::string child1, child2;
        Join5(child1, list1.MyPath, name, sep, childFiles, {});
        Join5(child2, list2.MyPath, name, sep, childFiles, {});
        ProcessPair(child1, child2, &top);
    }
}

void RemoveSideDir(const FileList& list) {
    const std::string dir = WithoutTrailingSeparator(list.MyPath);
    if (plat::RemoveDir(dir)) std::cout << "Deleting directory " << dir << EndLine;
}
