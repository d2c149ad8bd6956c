#include "twinfold/command/kept_lists.h"

#include <mutex>

#include "twinfold/base/run_thread.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/pair_names.h"

namespace {

std::mutex keptMutex;
std::map<std::string, std::unique_ptr<FileList>> kept;
std::uint64_t keptAt = 0;

// As a list is when read: the guard's count marked and paired it.
void ClearForWalk(FileList& list) {
    for (FileInf& f : list.Files) {
        f.Marked = 0;
        f.Partner = -1;
        f.Copied = false;
        f.LeftAlone = false;
    }
    list.PairedWith = nullptr;
    list.Counting = false;
}

}  // namespace

bool KeptLists::Keep(const std::string& fileSet, std::unique_ptr<FileList>& list) {
    // A link leads to a file the touches do not follow, one that leads
    // nowhere may lead somewhere once the walk has made it.
    if (list->HoldsLinks || !list->UnreadableNames.empty()) return false;
    // A directory held open takes a descriptor for as long as the list is kept.
    if (list->HoldsDirectory()) return false;
    const std::size_t entries = list->Files.size() + list->Subdirs.size() + 1;
    if (entries > room_ || Lists.count(fileSet)) return false;
    room_ -= entries;
    Lists.emplace(fileSet, std::move(list));
    return true;
}

void KeepForWalk(KeptLists store) {
    RunThreadOnly("KeepForWalk");
    const std::lock_guard<std::mutex> lock(keptMutex);
    kept = std::move(store.Lists);
    keptAt = TouchClock();
}

std::unique_ptr<FileList> TakeKeptList(const std::string& fileSet) {
    RunThreadOnly("TakeKeptList");
    std::unique_ptr<FileList> list;
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        if (kept.empty()) return nullptr;
        const auto it = kept.find(fileSet);
        if (it == kept.end()) return nullptr;
        list = std::move(it->second);
        kept.erase(it);
    }
    if (list->Names != PairNames() || TouchedSince(list->MyPath, keptAt)) return nullptr;
    ClearForWalk(*list);
    return list;
}

bool IsKept(const std::string& fileSet) {
    const std::lock_guard<std::mutex> lock(keptMutex);
    return kept.count(fileSet) != 0;
}

void DropKeptLists() {
    std::map<std::string, std::unique_ptr<FileList>> gone;
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        gone.swap(kept);
    }
}
