/*
 * Keeps one process-wide name rule, and works out a pair's rule without storing it.
 */
#include "twinfold/lists/pair_names.h"

#include <atomic>

#include "platform/case_folding.h"

namespace {

std::atomic<NameRule> rule{NativeNameRule()};

}  // namespace

NameRule PairNames() { return rule.load(std::memory_order_relaxed); }

void UsePairNames(NameRule r) { rule.store(r, std::memory_order_relaxed); }

NameRule NamesOfPair(const std::string& dir1, const std::string& dir2) {
    // Under the Windows rule the answer is fixed, so neither directory is asked about.
    if (NativeNameRule() == NameRule::IgnoreCase) return NameRule::IgnoreCase;
    return plat::NamesFoldCase(dir1) || plat::NamesFoldCase(dir2) ? NameRule::IgnoreCase : NameRule::Exact;
}
