// Who uses which path, among the tasks that declared their effects: the
// work pool asks it which earlier tasks a new task must wait for.
//
// Contract:
// - Conflicts(e, found) appends the numbers of the tasks added so far whose
//   effects conflict with e: a task writes what the other reads or writes;
//   writing a file changes the entries of its directory, so it conflicts
//   with a list of that directory; creating or removing a directory touches
//   everything in it and the entries of its parent. It may name tasks that
//   have ended (the caller passes over those) and, where two paths share a
//   hash, a task that need not be waited for; it never misses one.
// - Add(number, e, oldestUnfinished) records task number's effects. Numbers
//   rise from one Add to the next. Every task numbered below
//   oldestUnfinished has ended: what those used is forgotten on the way, so
//   the index holds what the tasks since the oldest unfinished one use (the
//   run bounds how many tasks wait for their retirement).
// - One thread only (the one that posts tasks with effects): no lock.
// - A task costs no allocation of its own in the common case (a file read
//   and a file written); a lookup is a few probes of one flat table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Effects {
    std::vector<std::string> reads{};   // files read
    std::vector<std::string> writes{};  // files created, replaced or removed
    std::vector<std::string> lists{};   // directories whose entries are read
    std::vector<std::string> makesOrRemoves{};  // directories created or removed
    bool Empty() const { return reads.empty() && writes.empty() && lists.empty() && makesOrRemoves.empty(); }
    void Add(const Effects& more);
};

class EffectIndex {
public:
    using Numbers = std::vector<std::uint64_t>;
    void Conflicts(const Effects& e, Numbers& found) const;
    void Add(std::uint64_t number, Effects e, std::uint64_t oldestUnfinished);
    // The paths the index holds an entry for (tests).
    std::size_t Entries() const { return used_; }

private:
    // Task numbers, the first one held inline: most paths have one user.
    class Tasks {
    public:
        void Push(std::uint64_t n);
        void AppendTo(Numbers& found) const;
        // Forgets the tasks below oldest; true when none is left.
        bool Prune(std::uint64_t oldest);
        std::size_t Size() const { return (first_ ? 1 : 0) + (rest_ ? rest_->size() : 0); }

    private:
        std::uint64_t first_ = 0;
        std::unique_ptr<std::vector<std::uint64_t>> rest_;
    };
    struct Entry {
        std::uint64_t hash = 0;  // 0: a free place
        std::uint64_t writer = 0;
        Tasks readers, writersIn, listers;
    };
    static std::uint64_t HashOf(std::string_view path);
    const Entry* Find(std::uint64_t hash) const;
    Entry& Place(std::uint64_t hash);
    void Rebuild();
    void Note(Tasks& tasks, std::uint64_t number);
    void Forget(std::uint64_t oldest);
    void ConflictsBelow(const Effects& e, Numbers& found) const;

    std::vector<Entry> table_;
    std::size_t used_ = 0;
    std::uint64_t oldest_ = 0;
    // The paths of recent tasks, for a later task that creates or removes a
    // directory above them, and the tasks that create or remove directories.
    std::deque<std::pair<std::uint64_t, Effects>> recent_;
    std::deque<std::pair<std::uint64_t, std::vector<std::string>>> dirOps_;
};
