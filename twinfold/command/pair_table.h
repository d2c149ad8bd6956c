// The directory pairs of a run. A control file may list millions of pairs, so
// their texts are kept end to end in one buffer rather than as two strings
// each; a pair is handed out as a DirPair made on demand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DirPair {
    std::string Dir1Str;  // a file set, optionally with drive and directory
    std::string Dir2Str;  // a directory
    bool operator==(const DirPair&) const = default;
};

class PairTable {
public:
    class const_iterator {
    public:
        const_iterator(const PairTable* table, std::size_t index) : table_(table), index_(index) {}
        DirPair operator*() const { return (*table_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const PairTable* table_;
        std::size_t index_;
    };

    PairTable() = default;
    PairTable(std::initializer_list<DirPair> pairs) {
        for (const auto& p : pairs) push_back(p);
    }
    void push_back(const DirPair& pair) { Add(pair.Dir1Str, pair.Dir2Str); }
    void Add(std::string_view dir1, std::string_view dir2);
    void clear();
    // Room for that many pairs and bytes of text, set aside at
    // once: a table that grows by doubling holds its old room while it moves.
    void reserve(std::size_t bytes, std::size_t pairs);
    std::size_t size() const { return ends_.size() / 2; }
    bool empty() const { return ends_.empty(); }
    DirPair operator[](std::size_t i) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    bool operator==(const std::vector<DirPair>& pairs) const;

private:
    std::string text_;                // Dir1Str and Dir2Str of every pair, end to end
    std::vector<std::uint64_t> ends_;  // where each of those texts ends in text_
};
