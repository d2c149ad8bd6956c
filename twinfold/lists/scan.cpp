// Reading a side text into a list: its elements, its directory and masks, and
// one entry per ordinary file that the directory search returns.
#include "twinfold/lists/scan.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/wildcard.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_log.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/sync_record.h"
#include "twinfold/lists/versions.h"

namespace {

// "/h" takes hidden files in, and system files where that bit marks ordinary
// files; an entry that is no regular file stays out, and so does a copy's
// temporary (and the run's own log, below).
bool IsListed(const plat::DirEntry& e) {
    if (!Options().Hidden) return (e.attributes & (plat::AttrHidden | plat::AttrSystem | plat::AttrDirectory)) == 0;
    const unsigned leftOut = plat::AttrDirectory | (plat::SystemBitMarksFiles() ? 0u : plat::AttrSystem);
    return (e.attributes & leftOut) == 0 && !((e.attributes & plat::AttrHidden) && plat::IsCopyTemporaryName(e.name));
}

FileInf EntryFrom(const plat::DirEntry& e) {
    FileInf f;
    f.Name = e.name;
    f.Size = static_cast<std::int64_t>(e.size);
    f.LastWrite = e.lastWrite;
    return f;
}

bool TakesEveryName(const std::string& mask) { return mask == "*.*" || mask == "*"; }

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// A directory link is left out as a system entry is: never walked.
bool IsWalkable(const plat::DirEntry& entry) {
    return (entry.attributes & plat::AttrDirectory) && !(entry.attributes & plat::AttrReparse) &&
           !IsDotEntry(entry.name);
}

// A read that failed stays failed: an unreadable directory outweighs a missing one.
void NoteEnd(plat::SearchEnd end, FileList& list) {
    if (end == plat::SearchEnd::Unreadable) {
        if (list.ReadResult != ListRead::Unreadable) list.ReadError = plat::LastError();
        list.ReadResult = ListRead::Unreadable;
    } else if (end == plat::SearchEnd::Missing && list.ReadResult == ListRead::Complete)
        list.ReadResult = ListRead::Missing;
}

// The first element names a directory when the search of all its entries
// found one; when it found none, the directory may still be there (an empty
// drive root, or one that could not be read). A text ending in a separator
// names a directory whether it exists or not: it is never a mask.
bool FirstIsDirectory(const std::string& element, const plat::DirSearch& search, bool found) {
    if (found || EndsSeparated(element)) return true;
    return search.End() != plat::SearchEnd::Missing && IsaDir(element);
}

// The rest of a search into the list; pending says that entry holds one
// already found. True when a directory of the name literal was among them.
bool TakeEntries(plat::DirSearch& search, plat::DirEntry& entry, bool pending, bool noteSubdirs,
                 const std::string& literal, FileList& list) {
    bool literalDir = false;
    for (; pending || search.Next(entry); pending = false) {
        const bool excluded = Excluded(entry.name);
        if (entry.state == plat::EntryState::Unreadable) {
            // A name that would not be listed if it could be read is not said either.
            if (!excluded && (Options().Hidden || !(entry.attributes & plat::AttrHidden))) {
                list.UnreadableNames.push_back(entry.name);
                list.UnreadableErrors.push_back(entry.error);
            }
            continue;
        }
        if (IsListed(entry)) {
            if (excluded || IsRunLog(list.MyPath, entry) || IsSyncRecordName(entry.name)) continue;
            if (entry.linkIdentity.Known()) list.LinkIds[list.Files.size()] = entry.linkIdentity;
            list.Files.push_back(EntryFrom(entry));
            list.HoldsLinks = list.HoldsLinks || entry.throughLink;
            continue;
        }
        literalDir = literalDir || ((entry.attributes & plat::AttrDirectory) && entry.name == literal);
        if (noteSubdirs && IsWalkable(entry) && !excluded && !IsVersionsFolder(list.MyPath, entry)) {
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
    if (EndsSeparated(element)) return {};
    const std::string mask = SplitMaskPath(element).Mask;
    if (mask.find_first_of("*?") == std::string::npos || !plat::WildcardMatch(mask, mask)) return {};
    return mask;
}

}  // namespace

bool IsaDir(const std::string& path) {
    const auto attributes = plat::GetAttributes(path.empty() ? "." : path);
    return attributes && (*attributes & plat::AttrDirectory);
}

// The run's own thread out of descriptors waits for the workers in flight
// to give theirs back, as a run on one thread would not have met it; a
// worker's list read ahead is read again by the run's thread.
void Disk_FileList::Open(const std::string& fileSet) {
    constexpr int kDescriptorWaits = 400;
    for (int attempt = 0;; ++attempt) {
        if (!OpenAs(fileSet, DirectoryTest::WhereNeeded)) OpenAs(fileSet, DirectoryTest::Always);
        if (ReadResult != ListRead::Unreadable || plat::LastError() != plat::err::TooManyOpenFiles ||
            WorkPool::CurrentTask() != 0 || attempt == kDescriptorWaits)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Disk_FileList::OpenAs(const std::string& fileSet, DirectoryTest test) {
    MyPath.clear();
    MyFiles.clear();
    Files.clear();
    LinkIds.clear();
    // Most directories hold a few dozen files: this saves the first growths.
    Files.reserve(64);
    Subdirs.clear();
    SubdirIds.clear();
    UnreadableNames.clear();
    UnreadableErrors.clear();
    SubdirsSeen = false;
    ReadResult = ListRead::Complete;
    ReadError = 0;
    HoldsLinks = false;
    bool first = true;
    for (const std::string& oneMask : SideElements(fileSet)) {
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
        if (first ? search && FirstIsDirectory(oneMask, *search, pending) : IsaDir(oneMask)) {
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
        NoteEnd(search->End(), *this);
        SubdirsSeen = SubdirsSeen || (noteSubdirs && search->End() == plat::SearchEnd::Complete);
    }
    return true;
}
