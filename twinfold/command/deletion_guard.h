// The guard on the deletions of a mirror and of the two-way sync. Before
// the run changes anything, the lists of its whole walk (every top-level
// pair, and under "/r" every subdirectory pair the walk takes) are read once
// to count what its deletions would take from a side (the mirror's target;
// either side of the two-way sync, against its record). The run halts,
// having changed nothing, when it would delete files of a side while the
// other holds nothing (no file, no subdirectory), or more than half of a
// side's files and more than 10. "/force" lets it go ahead.
// A pair the walk would leave alone (unreadable, left out) counts nothing;
// the draws of "/p" and the answers of "/c" are not foreseen, so the count
// is what the run would delete at most.
#pragma once
#include <string>
#include <vector>

#include "twinfold/lists/name_key.h"

// The side texts of a top-level pair, as the walk takes them.
struct GuardedPair {
    std::string T1, T2;
    NameRule Names = NativeNameRule();
};

// Halts as above for the first pair that trips the guard; target is the
// mirror's target side (1 or 2), or 0 for the two-way sync.
void GuardDeletions(int target, const std::vector<GuardedPair>& pairs);

// What the survey of one pair found, for the tests of the rule.
struct DeletionCount {
    long SourceEntries = 0;  // files and subdirectories of the source
    long TargetFiles = 0;
    long Deletions = 0;
};
// The halt message for a pair with these counts, or "" when it may go ahead.
std::string GuardMessage(const std::string& action, const std::string& sourceDir, const std::string& targetDir,
                         const DeletionCount& count);
