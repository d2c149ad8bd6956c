// Reading a side text into a list: its elements, its directory and masks, and
// one entry per ordinary file that the directory search returns.
#include <optional>
#include <string>

#include "platform/dir_search.h"
#include "platform/dos_time.h"
#include "platform/wildcard.h"
#include "twinfold/base/halt.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"

namespace {

constexpr unsigned LeftOut = plat::AttrHidden | plat::AttrSystem | plat::AttrDirectory;

FileInf EntryFrom(const plat::DirEntry& e) {
    FileInf f;
    f.Name = e.name;
    f.Size = static_cast<std::int64_t>(e.size);
    const plat::CivilTime t = plat::UnpackDosDateTime(e.lastWrite);
    f.Year = t.year;
    f.Month = t.month;
    f.Day = t.day;
    f.Hour = t.hour;
    f.Minute = t.minute;
    f.Second = t.second;
    return f;
}

// Takes the text before the first ";" off the front of rest.
std::string NextElement(std::string& rest) {
    const std::size_t semi = rest.find(';');
    std::string element = rest.substr(0, semi);
    rest.erase(0, semi == std::string::npos ? rest.size() : semi + 1);
    return element;
}

bool TakesEveryName(const std::string& mask) { return mask == "*.*" || mask == "*"; }

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The rest of a search into the list; pending says that entry holds one
// already found. True when a directory of the name literal was among them.
bool TakeEntries(plat::DirSearch& search, plat::DirEntry& entry, bool pending, bool noteSubdirs,
                 const std::string& literal, FileList& list) {
    bool literalDir = false;
    for (; pending || search.Next(entry); pending = false) {
        if ((entry.attributes & LeftOut) == 0) {
            list.Files.push_back(EntryFrom(entry));
            continue;
        }
        const bool dir = (entry.attributes & plat::AttrDirectory) && !IsDotEntry(entry.name);
        literalDir = literalDir || (dir && entry.name == literal);
        if (noteSubdirs && dir) {
            list.Subdirs.push_back(entry.name);
            list.SubdirIds.push_back(entry.identity);
        }
    }
    return literalDir;
}

// A first element whose last part has wildcards is a directory only where a
// directory has exactly that name. Such a directory shows in the search of
// the mask itself when the mask matches its own text, so that search stands
// in for the directory test, which would find nothing.
std::string MaskThatMatchesItself(const std::string& element) {
    const std::string mask = SplitMaskPath(element).Mask;
    if (mask.find_first_of("*?") == std::string::npos || !plat::WildcardMatch(mask, mask)) return {};
    return mask;
}

}  // namespace

bool IsaDir(const std::string& path) {
    plat::DirSearch search(SearchAllPattern(path));
    plat::DirEntry entry;
    return search.Next(entry);
}

void Disk_FileList::Open(const std::string& fileSet) {
    if (!OpenAs(fileSet, DirectoryTest::WhereNeeded)) OpenAs(fileSet, DirectoryTest::Always);
}

bool Disk_FileList::OpenAs(const std::string& fileSet, DirectoryTest test) {
    std::string rest = fileSet;
    MyPath.clear();
    MyFiles.clear();
    Files.clear();
    // Most directories hold a few dozen files: this saves the first growths.
    Files.reserve(64);
    Subdirs.clear();
    SubdirIds.clear();
    SubdirsSeen = false;
    bool first = true;
    do {
        const std::string oneMask = NextElement(rest);
        std::optional<plat::DirSearch> search;
        plat::DirEntry entry;
        bool pending = false;
        const std::string literal =
            first && test == DirectoryTest::WhereNeeded ? MaskThatMatchesItself(oneMask) : std::string();
        if (first && literal.empty()) {
            // The directory test of the first element is the search that reads
            // the directory: it goes on from the entry it found.
            search.emplace(SearchAllPattern(oneMask));
            pending = search->Next(entry);
        }
        std::string mask;
        if (first ? pending : IsaDir(oneMask)) {
            if (!first) RunAbort("Illegal to specify directory except in first position.");
            MyPath = WithSeparator(oneMask);
            mask = "*.*";
        } else {
            search.reset();
            MaskPath split = SplitMaskPath(oneMask);
            if (first)
                MyPath = split.Directory;
            else if (!split.Directory.empty() && !SameDirectoryText(split.Directory, MyPath))
                RunAbort("Illegal to change paths in a list: Check for comma in directory name.");
            mask = split.Mask;
        }
        MyFiles += first ? mask : " & " + mask;
        first = false;

        const bool noteSubdirs = !SubdirsSeen && TakesEveryName(mask);
        if (!search) search.emplace(MyPath + mask);
        // The first element named a directory after all: it is read as one.
        if (TakeEntries(*search, entry, pending, noteSubdirs, literal, *this) && !literal.empty()) return false;
        SubdirsSeen = SubdirsSeen || noteSubdirs;
    } while (!rest.empty());
    return true;
}
