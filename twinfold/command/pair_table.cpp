/*
 * Stores each pair as two texts appended to one buffer, with two end offsets, and cuts them out
 * again on access.
 */
#include "twinfold/command/pair_table.h"

void PairTable::Add(std::string_view dir1, std::string_view dir2) {
    text_.append(dir1);
    ends_.push_back(text_.size());
    text_.append(dir2);
    ends_.push_back(text_.size());
}

void PairTable::reserve(std::size_t bytes, std::size_t pairs) {
    text_.reserve(text_.size() + bytes);
    ends_.reserve(ends_.size() + 2 * pairs);
}

void PairTable::clear() {
    text_.clear();
    ends_.clear();
}

// The index must be below size(); it is not checked. After ("ab", "c") and ("d", "ef") the ends
// are 2, 3, 4, 6, so pair 1 takes 3 to 4 and 4 to 6.
DirPair PairTable::operator[](std::size_t i) const {
    const std::uint64_t start = i == 0 ? 0 : ends_[2 * i - 1];
    const std::uint64_t middle = ends_[2 * i];
    const std::uint64_t stop = ends_[2 * i + 1];
    return DirPair{text_.substr(start, middle - start), text_.substr(middle, stop - middle)};
}

bool PairTable::operator==(const std::vector<DirPair>& pairs) const {
    if (pairs.size() != size()) return false;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (!((*this)[i] == pairs[i])) return false;
    return true;
}
