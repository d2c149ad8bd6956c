// File entries and file lists: one list per side of a directory pair, one
// entry per file, in the order the directory search returned them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/open_directory.h"
#include "twinfold/lists/name_key.h"
#include "twinfold/lists/pair_names.h"
#include "twinfold/lists/scan.h"

class ComparesAhead;

struct FileInf {
    std::uint8_t Marked = 0;
    std::string Name;       // long name, no directory part
    std::int64_t Size = 0;  // the full size in bytes
    plat::FileTime LastWrite{};  // the full last-write time, UTC
    int Partner = -1;       // index of the same-named entry in the other list
    bool Copied = false;    // set by CopyTo when this entry's copy succeeded
    // Neither marked nor copied, moved or deleted: its name and another in one
    // list pair with one partner, or it and its partner differ in size but
    // not in date under Sync (under Update, where the target is the later).
    bool LeftAlone = false;
};

// Criterion codes of FileList::Mark and FileList::MarkUnary.
enum MatchType : int {
    Size0 = -1, NotSize0 = -2, EightDot3 = -3, NotEightDot3 = -4,
    Only = 1, Older = 4, Newer = 5, SameLength = 6, DifferentLength = 7,
    Longer = 8, Shorter = 9, Matches = 10, Nonmatches = 11, Mismatches = 12,
    ByteMatches = 13, ByteMismatches = 15, ExactMatches = 16,
    ExactMismatches = 17, DateMismatches = 18,
};

enum class PartnerToo { No, Yes };

// How reading a list's directory ended: every match is in the list, the
// directory does not exist, or it could not be read (the list is then not
// to be acted on: what it lacks may well be there).
enum class ListRead { Complete, Missing, Unreadable };

class FileList {
public:
    explicit FileList(int columns);
    virtual ~FileList() = default;

    // The file operations, in this slot order.
    virtual void Delete();
    virtual void CopyTo(const std::string& targetDir);
    virtual void MoveTo(const std::string& targetDir);
    virtual void CopyFrom(const std::string& fileSet);

    void SetAllMarks(int value);
    void MarkEntry(int index);
    void List() const;
    void Mark(MatchType type, FileList& other, PartnerToo partnerToo);
    void MarkUnary(MatchType type);
    // Pairs every entry with the other list, as Mark does, and notes that list
    // as the one the file operations act toward.
    void PairWith(FileList& other);
    // The entry's partner, when it has one in the list paired with.
    const FileInf* PartnerOf(const FileInf& entry) const;

    int NFiles() const { return static_cast<int>(Files.size()); }
    // Frees the entries and their index; the rest of the list stays.
    void ReleaseEntries();

    // Index of the first entry whose name is the same name under Names, or
    // -1. The first call builds a hash index of the names; it is rebuilt only
    // if the number of entries changed.
    int FindName(const std::string& name) const;
    // Builds that index now, on a worker that reads the list ahead, so that
    // the pairing on the run's thread finds it made.
    void IndexNames() const;
    // True when another entry's name differs from this one's, yet is the same
    // name under Names (two files that differ only in letter case).
    bool HasCaseSibling(int index) const;
    // True when a name the search could not read (a link that leads nowhere)
    // is the same name under Names: an entry of the other list of that name
    // is left alone, never taken for one without a partner.
    bool HasUnreadable(const std::string& name) const;
    // One warning for each name of UnreadableNames.
    void WarnOfUnreadableNames() const;
    // MyPath held open from the first call on, for as long as the list
    // lives, for opening its files by name; null where it cannot be held or
    // is not on a network share. The run's thread only, or the worker that
    // reads the list ahead before the run takes it.
    const std::shared_ptr<const plat::OpenDirectory>& HeldDirectory() const;
    // Whether MyPath is held open now.
    bool HoldsDirectory() const { return held_ != nullptr; }

    NameRule Names = PairNames();
    // The list that the last Mark or PairWith paired with; Partner indices
    // point into it.
    FileList* PairedWith = nullptr;

    std::string MyPath;   // ends in a separator or a colon, or is empty
    std::string MyFiles;  // the masks joined by " & "
    int NColumns;
    int ColumnWidth;
    std::vector<FileInf> Files;
    // The subdirectories of MyPath as the first search that took every name
    // ("*.*" or "*") returned them, in that order, hidden and system ones
    // included, "." and ".." left out; so recursion need not read the
    // directory again. SubdirsSeen is false when no search took every name.
    bool SubdirsSeen = false;
    std::vector<std::string> Subdirs;
    std::vector<plat::FileIdentity> SubdirIds;  // one for each of Subdirs
    // The names the masks matched that could not be read; they are not in
    // Files (nothing is known of them) and are never acted on.
    std::vector<std::string> UnreadableNames;
    std::vector<unsigned> UnreadableErrors;  // why, one for each of UnreadableNames
    ListRead ReadResult = ListRead::Complete;
    unsigned ReadError = 0;  // why it was Unreadable, as the search left it
    // Some file of the list is reached through a link: its data may be a
    // file that the run writes under another name.
    bool HoldsLinks = false;
    // A list read only to be counted before the run changes anything (the
    // guard on deletions): its pairing warns of nothing, the walk will.
    bool Counting = false;
    // The links themselves, by entry index: a copy over such a name replaces
    // the link while it is the one listed.
    std::unordered_map<std::size_t, plat::LinkIdentity> LinkIds;
    // The byte comparisons made ahead toward the other list of the pair
    // (compare_ahead.h); this list is their one holder.
    std::shared_ptr<ComparesAhead> Ahead;

private:
    struct Slot {
        std::uint32_t hash;
        int index;  // -1: empty
    };
    void BuildNameIndex() const;
    bool FindPartner(int index, FileList& other);
    void LeaveCaseSiblingsAlone(int index, FileList& other, int partner);
    mutable std::vector<Slot> nameIndex_;
    mutable std::vector<bool> caseSibling_;
    mutable int indexedCount_ = -1;
    mutable std::shared_ptr<const plat::OpenDirectory> held_;
    mutable bool holdTried_ = false;
};

// Which entries a delete pass takes: the marked ones, or (the second pass of a
// move between drives) only those the copy pass copied.
enum class DeleteScope { Marked, CopiedOnly };
// Whether a copy pass leaves each entry's Copied flag set (it then waits for
// every copy to end) or not.
enum class CopiedFlags { Kept, Dropped };

class Disk_FileList : public FileList {
public:
    explicit Disk_FileList(const std::string& fileSet);
    void Open(const std::string& fileSet);

    void Delete() override;
    void CopyTo(const std::string& targetDir) override;
    void MoveTo(const std::string& targetDir) override;
    void CopyFrom(const std::string& fileSet) override;

    void DeleteEntries(DeleteScope scope);
    // The copy pass of CopyTo and of a move between drives; told, if any,
    // hears of each copy's outcome (the entry's index) when it is taken in.
    void CopyEntries(const std::string& targetDir, plat::Flush flush, CopiedFlags flags,
                     std::function<void(int, bool)> told = {});
    // The move between drives: a copy pass, then a delete pass over the files
    // that the copy pass copied.
    void MoveByCopyThenDelete(const std::string& targetDir);

private:
    enum class DirectoryTest { WhereNeeded, Always };
    // False when the list must be read again with DirectoryTest::Always.
    bool OpenAs(const std::string& fileSet, DirectoryTest test);
};

// A directory held open for opening its files by name, where it is on a
// network share; null elsewhere or when it cannot be held.
std::shared_ptr<const plat::OpenDirectory> HoldOnShare(const std::string& dir);

// The list factory: halts with "Packed file lists not implemented." when the
// second character of the text is "@".
std::unique_ptr<FileList> MakeFileList(const std::string& fileSet);

