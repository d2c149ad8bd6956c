// File markers: each adds marks to the two lists of a pair, never removes any.
#pragma once
#include <string>
#include <vector>

#include "twinfold/lists/compare_ahead.h"

class FileList;

// A pair word, or a one-sided base word with the suffix "1", "2", "B" or "b";
// a switch word with a value it does not take halts with BadSwitchValue.
void ApplyFileMarker(const std::string& marker, FileList& list1, FileList& list2);
// One one-sided base word, the acting list marked against the other.
void ApplySidedMarker(const std::string& base, FileList& acting, FileList& other);
// Which pairs the pair markers among the markers compare byte by byte (for
// comparisons made ahead); an empty function when none does.
PairCompared PairsComparedBy(const std::vector<std::string>& markers);
