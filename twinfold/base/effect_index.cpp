/*
 * Keeps a flat table from path hashes to the last writer, the readers, the listers and the writers
 * of files directly inside, and finds most conflicts by looking up a path and its parent. Creating
 * or removing a directory concerns a whole subtree, which hashes cannot search, so two queues keep
 * real paths to scan. A task must go through Conflicts before Add, or it would find itself. Add
 * trims the queues at once, while stale table entries stay until Rebuild or Note prunes them.
 */
#include "twinfold/base/effect_index.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::size_t kFirstPlaces = 1024;

// Keys name paths with "/" between names and no trailing "/".
std::string_view ParentOf(std::string_view key) {
    const std::size_t sep = key.rfind('/');
    if (sep == std::string_view::npos) return {};
    return sep == 0 ? key.substr(0, 1) : key.substr(0, sep);
}

bool Under(std::string_view path, std::string_view dir) {
    if (dir.empty() || path == dir) return true;
    // The character after the prefix must be a separator, so "/t/ab" is not under "/t/a"; a dir of
    // "/" already ends in one.
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (dir.back() == '/' || path[dir.size()] == '/');
}

bool AnyUnder(const std::vector<std::string>& paths, std::string_view dir) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return Under(p, dir); });
}

// Whether something a task with effects e does touches the directory d that
// an earlier task creates or removes.
bool Touches(const Effects& e, const std::string& d) {
    if (AnyUnder(e.reads, d) || AnyUnder(e.writes, d) || AnyUnder(e.lists, d) || AnyUnder(e.makesOrRemoves, d)) return true;
    // With d as "/t/a", creating or removing "/t" counts, and so does listing "/t", whose entries
    // change; listing "/" does not.
    const std::string_view parent = ParentOf(d);
    return std::any_of(e.makesOrRemoves.begin(), e.makesOrRemoves.end(), [&](const std::string& p) { return Under(d, p); }) ||
           std::any_of(e.lists.begin(), e.lists.end(), [&](const std::string& l) { return l == parent; });
}

}  // namespace

void Effects::Add(const Effects& more) {
    reads.insert(reads.end(), more.reads.begin(), more.reads.end());
    writes.insert(writes.end(), more.writes.begin(), more.writes.end());
    lists.insert(lists.end(), more.lists.begin(), more.lists.end());
    makesOrRemoves.insert(makesOrRemoves.end(), more.makesOrRemoves.begin(), more.makesOrRemoves.end());
}

void EffectIndex::Tasks::Push(std::uint64_t n) {
    // Zero means no task, so numbers must start at 1. An empty first_ implies an empty rest_,
    // which Prune takes care to restore.
    if (first_ == 0) {
        first_ = n;
        return;
    }
    if (!rest_) rest_ = std::make_unique<std::vector<std::uint64_t>>();
    rest_->push_back(n);
}

void EffectIndex::Tasks::AppendTo(Numbers& found) const {
    if (first_ != 0) found.push_back(first_);
    if (rest_) found.insert(found.end(), rest_->begin(), rest_->end());
}

bool EffectIndex::Tasks::Prune(std::uint64_t oldest) {
    if (first_ != 0 && first_ < oldest) first_ = 0;
    if (!rest_) return first_ == 0;
    std::vector<std::uint64_t>& rest = *rest_;
    rest.erase(std::remove_if(rest.begin(), rest.end(), [&](std::uint64_t n) { return n < oldest; }), rest.end());
    // Refills the inline slot from the back, which shifts nothing but loses the order: 3 with {5,
    // 9}, pruned below 5, becomes 9 with {5}.
    if (first_ == 0 && !rest.empty()) {
        first_ = rest.back();
        rest.pop_back();
    }
    if (rest.empty()) rest_.reset();
    return first_ == 0;
}

std::uint64_t EffectIndex::HashOf(std::string_view path) {
    const std::uint64_t h = std::hash<std::string_view>{}(path);
    // Zero marks a free place in the table, so a path hashing to it takes 1.
    return h == 0 ? 1 : h;
}

const EffectIndex::Entry* EffectIndex::Find(std::uint64_t hash) const {
    if (table_.empty()) return nullptr;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (table_[i].hash == hash) return &table_[i];
        if (table_[i].hash == 0) return nullptr;
    }
}

// The table is at most three quarters full, so a probe always ends.
EffectIndex::Entry& EffectIndex::Place(std::uint64_t hash) {
    // An empty table gets its first 1024 places here. Those take 768 entries; the next call
    // rebuilds, since 4 * 769 exceeds 3 * 1024. A rebuild moves entries, so a returned reference
    // holds only until the next Place.
    if (4 * (used_ + 1) > 3 * table_.size()) Rebuild();
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash & mask;
    while (table_[i].hash != hash && table_[i].hash != 0) i = (i + 1) & mask;
    if (table_[i].hash == 0) {
        table_[i].hash = hash;
        ++used_;
    }
    return table_[i];
}

// Drops the entries of tasks that ended and sizes the table for what is left
// to fill at most half of it.
void EffectIndex::Rebuild() {
    std::size_t kept = 0;
    for (Entry& e : table_) {
        if (e.hash == 0) continue;
        if (e.writer < oldest_) e.writer = 0;
        const bool readersGone = e.readers.Prune(oldest_);
        const bool writersGone = e.writersIn.Prune(oldest_);
        const bool listersGone = e.listers.Prune(oldest_);
        // Zeroing a hash in place cuts the probe chains that run through it, so the survivors must
        // all be placed afresh in the new table below.
        if (e.writer == 0 && readersGone && writersGone && listersGone) e.hash = 0;
        else ++kept;
    }
    std::size_t places = kFirstPlaces;
    while (2 * kept > places) places *= 2;
    std::vector<Entry> old(places);
    old.swap(table_);
    const std::size_t mask = places - 1;
    for (Entry& e : old) {
        if (e.hash == 0) continue;
        std::size_t i = e.hash & mask;
        while (table_[i].hash != 0) i = (i + 1) & mask;
        table_[i] = std::move(e);
    }
    used_ = kept;
}

// A path many tasks use keeps only those that may still run, once its list
// has doubled.
void EffectIndex::Note(Tasks& tasks, std::uint64_t number) {
    const std::size_t n = tasks.Size();
    if (n >= 8 && (n & (n - 1)) == 0) tasks.Prune(oldest_);
    tasks.Push(number);
}

void EffectIndex::Conflicts(const Effects& e, Numbers& found) const {
    // The last writer is enough: if 3 and then 7 wrote a path, 7 was found to conflict with 3, so
    // waiting for 7 covers both.
    const auto writerOf = [&](const Entry* at) {
        if (at && at->writer != 0) found.push_back(at->writer);
    };
    for (const std::string& r : e.reads) writerOf(Find(HashOf(r)));
    for (const std::string& w : e.writes) {
        const Entry* at = Find(HashOf(w));
        writerOf(at);
        if (at) at->readers.AppendTo(found);
        if (const Entry* dir = Find(HashOf(ParentOf(w)))) dir->listers.AppendTo(found);
    }
    for (const std::string& l : e.lists) {
        const Entry* at = Find(HashOf(l));
        writerOf(at);
        // Writers of different files in one directory need not wait for each other, so a list
        // needs them all, not just the last.
        if (at) at->writersIn.AppendTo(found);
    }
    for (const std::string& d : e.makesOrRemoves)
        if (const Entry* parent = Find(HashOf(ParentOf(d)))) parent->listers.AppendTo(found);
    if (!e.makesOrRemoves.empty()) ConflictsBelow(e, found);
    for (const auto& [n, dirs] : dirOps_)
        if (std::any_of(dirs.begin(), dirs.end(), [&](const std::string& d) { return Touches(e, d); }))
            found.push_back(n);
}

// A directory made or removed: every recent task that works below it.
void EffectIndex::ConflictsBelow(const Effects& e, Numbers& found) const {
    for (const auto& [n, task] : recent_)
        for (const std::string& d : e.makesOrRemoves)
            if (AnyUnder(task.reads, d) || AnyUnder(task.writes, d) || AnyUnder(task.lists, d)) {
                found.push_back(n);
                break;
            }
}

void EffectIndex::Forget(std::uint64_t oldest) {
    // The mark never moves back, even if a smaller number is passed. Both queues rise by number,
    // so trimming can stop at the first task kept.
    oldest_ = std::max(oldest_, oldest);
    while (!recent_.empty() && recent_.front().first < oldest_) recent_.pop_front();
    while (!dirOps_.empty() && dirOps_.front().first < oldest_) dirOps_.pop_front();
}

void EffectIndex::Add(std::uint64_t number, Effects e, std::uint64_t oldestUnfinished) {
    Forget(oldestUnfinished);
    for (const std::string& r : e.reads) Note(Place(HashOf(r)).readers, number);
    for (const std::string& w : e.writes) {
        Place(HashOf(w)).writer = number;
        Note(Place(HashOf(ParentOf(w))).writersIn, number);
    }
    for (const std::string& l : e.lists) Note(Place(HashOf(l)).listers, number);
    if (!e.makesOrRemoves.empty()) dirOps_.emplace_back(number, e.makesOrRemoves);
    // Moves e away, so this must stay after the loops and the copy into dirOps_.
    recent_.emplace_back(number, std::move(e));
}
