/*
 * Turns the file marker words typed after the action into marks on the two lists of a pair. A word
 * is first tried whole as a pair word, which relates both lists; failing that, its last character
 * picks the acting side and the rest is looked up among the one-sided words. A word that fits
 * neither form halts the run. A separate query picks the byte tests out of the same pair word
 * table, so that those comparisons can be made ahead.
 */
#include "twinfold/command/markers.h"

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/switches.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/mark.h"

namespace {

struct PairMarker {
    const char* word;
    const char* shortWord;
    MatchType type;
};

// Nonmatches is not here: it marks from each side without partner marking.
const PairMarker kPairMarkers[] = {
    {"Matches", "Match", Matches},
    {"Mismatches", "Mismatch", Mismatches},
    {"SameLength", "SameLen", SameLength},
    {"DifferentLength", "DifLen", DifferentLength},
    {"ByteMatches", "ByteMatch", ByteMatches},
    {"ByteMismatches", "ByteMismatch", ByteMismatches},
    {"ExactMatches", "ExactMatch", ExactMatches},
    {"ExactMismatches", "ExactMismatch", ExactMismatches},
    {"DateMismatches", "DateMismatch", DateMismatches},
};

bool ApplyPairMarker(const std::string& m, FileList& list1, FileList& list2) {
    if (EqualsEither(m, "Nonmatches", "Nonmatch")) {
        list1.Mark(Nonmatches, list2, PartnerToo::No);
        list2.Mark(Nonmatches, list1, PartnerToo::No);
        return true;
    }
    for (const auto& p : kPairMarkers) {
        if (EqualsEither(m, p.word, p.shortWord)) {
            list1.Mark(p.type, list2, PartnerToo::Yes);
            return true;
        }
    }
    return false;
}

}  // namespace

PairCompared PairsComparedBy(const std::vector<std::string>& markers) {
    std::vector<MatchType> types;
    // Words outside the table, such as Nonmatches or Older1, are passed over without a halt;
    // rejecting a bad word is left to ApplyFileMarker.
    for (const std::string& m : markers)
        for (const auto& p : kPairMarkers)
            if (EqualsEither(m, p.word, p.shortWord) && IsByteTest(p.type)) types.push_back(p.type);
    if (types.empty()) return {};
    // The types are captured by value because the returned function outlives the local vector. One
    // type that compares the bytes of the two files is enough for true.
    return [types](const FileInf& first, const FileInf& second) {
        for (const MatchType t : types)
            if (ComparesBytes(t, first, second)) return true;
        return false;
    };
}

void ApplySidedMarker(const std::string& b, FileList& acting, FileList& other) {
    if (EqualNoCase(b, "All"))
        acting.SetAllMarks(1);
    else if (EqualNoCase(b, "Size0"))
        acting.MarkUnary(Size0);
    else if (EqualNoCase(b, "NotSize0"))
        acting.MarkUnary(NotSize0);
    else if (EqualNoCase(b, "EightDot3"))
        acting.MarkUnary(EightDot3);
    else if (EqualNoCase(b, "NotEightDot3"))
        acting.MarkUnary(NotEightDot3);
    else if (EqualNoCase(b, "Only"))
        acting.Mark(Only, other, PartnerToo::No);
    else if (EqualNoCase(b, "Older"))
        acting.Mark(Older, other, PartnerToo::No);
    else if (EqualNoCase(b, "Newer"))
        acting.Mark(Newer, other, PartnerToo::No);
    else if (EqualsEither(b, "Shorter", "Smaller"))
        acting.Mark(Shorter, other, PartnerToo::No);
    else if (EqualsEither(b, "Longer", "Larger"))
        acting.Mark(Longer, other, PartnerToo::No);
    else
        RunAbort2("Unrecognized FileMarker: ", b);
}

void ApplyFileMarker(const std::string& m, FileList& list1, FileList& list2) {
    if (const std::string bad = BadSwitchValue(m); !bad.empty()) RunAbort(bad);
    // Pair words are tried before the suffix is split off: Matches ends in s and would otherwise
    // reach the halt below.
    if (ApplyPairMarker(m, list1, list2)) return;
    // An empty word gets a NUL suffix, since back() needs at least one character, and so ends in
    // the default case. Older2 splits into Older and 2, which makes list2 the acting list, marked
    // against list1.
    const char suffix = m.empty() ? '\0' : m.back();
    const std::string base = m.empty() ? m : m.substr(0, m.size() - 1);
    switch (suffix) {
    case '1':
        ApplySidedMarker(base, list1, list2);
        break;
    case '2':
        ApplySidedMarker(base, list2, list1);
        break;
    case 'B':
    case 'b':
        ApplySidedMarker(base, list1, list2);
        ApplySidedMarker(base, list2, list1);
        break;
    default:
        RunAbort3("FileMarker ", m, " does not end in 1, 2, or B.");
    }
}
