// File lists: construction, the list factory, marks, the listing, and the
// guard versions of the file operations.
#include "twinfold/lists/file_list.h"

#include <iostream>
#include <utility>
#include <vector>

#include "platform/processors.h"
#include "platform/text_encoding.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/lists/name_key.h"

// Integer division of an 80-character line: 4 columns are 20 wide each. The number of columns must
// not be 0.
FileList::FileList(int columns) : NColumns(columns), ColumnWidth(80 / columns) {}

void FileList::Delete() { RunAbort("FileList::Delete should not be called."); }

void FileList::CopyTo(const std::string&) { RunAbort("FileList::CopyTo should not be called."); }

// The order matters: deleting first would leave nothing to copy.
void FileList::MoveTo(const std::string& targetDir) {
    CopyTo(targetDir);
    Delete();
}

void FileList::CopyFrom(const std::string&) {
    RunAbort("FileList::CopyFrom should not be called.");
}

void FileList::SetAllMarks(int value) {
    // A mark is kept in eight bits, so a value of 256 would be stored as 0 and clear it.
    for (FileInf& f : Files) f.Marked = static_cast<std::uint8_t>(value);
}

void FileList::MarkEntry(int index) { Files[static_cast<std::size_t>(index)].Marked = 1; }

void FileList::List() const {
    bool any = false;
    for (const FileInf& f : Files) any = any || f.Marked;
    if (!any) return;

    std::string text = "**************** In directory " + MyPath + MyFiles;
    if (MyFiles.empty() || MyFiles.back() != ':') text += ':';
    text += '\n';

    int column = 0;
    for (const FileInf& f : Files) {
        if (!f.Marked) continue;
        text += f.Name;
        if (++column == NColumns) {
            text += '\n';
            column = 0;
        } else if (const std::size_t width = plat::CharacterCount(f.Name);
                   width < static_cast<std::size_t>(ColumnWidth)) {
            text.append(static_cast<std::size_t>(ColumnWidth) - width, ' ');
        }
    }
    if (column > 0) text += '\n';
    PrintListingInOrder(std::move(text));
}

// Open addressing with linear probing in a table of at least twice the
// number of names; a name already in the table keeps its first index. Names
// that meet under the rule without being identical are noted as siblings.
void FileList::BuildNameIndex() const {
    std::size_t capacity = 16;
    while (capacity < 2 * Files.size()) capacity *= 2;
    nameIndex_.assign(capacity, Slot{0, -1});
    caseSibling_.assign(Files.size(), false);
    const std::size_t mask = capacity - 1;
    std::vector<std::pair<int, int>> repeats;  // (entry, first of its name)
    for (int i = 0; i < NFiles(); ++i) {
        const std::string& name = Files[static_cast<std::size_t>(i)].Name;
        const std::uint32_t hash = NameHash(name, Names);
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = nameIndex_[s];
            if (slot.index < 0) {
                slot = Slot{hash, i};
                break;
            }
            const std::string& first = Files[static_cast<std::size_t>(slot.index)].Name;
            if (slot.hash == hash && SameName(first, name, Names)) {
                if (first != name) caseSibling_[static_cast<std::size_t>(slot.index)] = caseSibling_[i] = true;
                repeats.emplace_back(i, slot.index);
                break;
            }
        }
    }
    // A repeat of the first spelling shares the siblings another spelling
    // gave its first entry, so each entry's own flag is the whole answer.
    for (const auto& [i, first] : repeats)
        if (caseSibling_[static_cast<std::size_t>(first)]) caseSibling_[static_cast<std::size_t>(i)] = true;
    indexedCount_ = NFiles();
}

void FileList::IndexNames() const {
    if (indexedCount_ != NFiles()) BuildNameIndex();
}

int FileList::FindName(const std::string& name) const {
    // Only a changed count triggers a rebuild; renaming or reordering entries in place leaves the
    // old index in use.
    if (indexedCount_ != NFiles()) BuildNameIndex();
    const std::uint32_t hash = NameHash(name, Names);
    const std::size_t mask = nameIndex_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = nameIndex_[s];
        if (slot.index < 0) return -1;
        if (slot.hash == hash && SameName(Files[static_cast<std::size_t>(slot.index)].Name, name, Names))
            return slot.index;
    }
}

bool FileList::HasCaseSibling(int index) const {
    if (indexedCount_ != NFiles()) BuildNameIndex();
    return caseSibling_[static_cast<std::size_t>(index)];
}

bool FileList::HasUnreadable(const std::string& name) const {
    for (const std::string& unreadable : UnreadableNames)
        if (SameName(unreadable, name, Names)) return true;
    return false;
}

void FileList::WarnOfUnreadableNames() const {
    for (std::size_t i = 0; i < UnreadableNames.size(); ++i)
        RunWarningBecause("Could not read file " + MyPath + UnreadableNames[i],
                          i < UnreadableErrors.size() ? UnreadableErrors[i] : 0);
}

void FileList::ReleaseEntries() {
    Ahead.reset();
    std::vector<FileInf>().swap(Files);
    std::vector<std::string>().swap(UnreadableNames);
    std::vector<unsigned>().swap(UnreadableErrors);
    std::unordered_map<std::size_t, plat::LinkIdentity>().swap(LinkIds);
    std::vector<Slot>().swap(nameIndex_);
    std::vector<bool>().swap(caseSibling_);
    indexedCount_ = -1;
}

// Only on a share: a local disk walks a path in no time, and threads that
// share one handle of a directory slow each other down there.
// Nor where descriptors are few: each held directory keeps one.
std::shared_ptr<const plat::OpenDirectory> HoldOnShare(const std::string& dir) {
    constexpr unsigned kFewDescriptors = 256;
    if (plat::DescriptorLimit() < kFewDescriptors) return nullptr;
    if (plat::ReachOf(dir.empty() ? "." : dir) != plat::FileSystemReach::Network) return nullptr;
    return plat::HoldDirectory(dir);
}

const std::shared_ptr<const plat::OpenDirectory>& FileList::HeldDirectory() const {
    if (!holdTried_) {
        held_ = HoldOnShare(MyPath);
        // Kept apart from the pointer because null is an answer too: a local directory is asked
        // about once, not at each call.
        holdTried_ = true;
    }
    return held_;
}

// The pointer leads into the other list's entries and lasts only as long as they stay in place. An
// index out of range, as after that list was released, gives null.
const FileInf* FileList::PartnerOf(const FileInf& entry) const {
    if (!PairedWith || entry.Partner < 0 || entry.Partner >= PairedWith->NFiles()) return nullptr;
    return &PairedWith->Files[static_cast<std::size_t>(entry.Partner)];
}

Disk_FileList::Disk_FileList(const std::string& fileSet) : FileList(4) { Open(fileSet); }

std::unique_ptr<FileList> MakeFileList(const std::string& fileSet) {
    RunThreadOnly("MakeFileList");
    if (fileSet.size() >= 2 && fileSet[1] == '@') RunAbort("Packed file lists not implemented.");
    return std::make_unique<Disk_FileList>(fileSet);
}
