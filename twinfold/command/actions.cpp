/*
 * Turns an action word into work on the two file lists, and answers from the word alone which
 * sides it concerns. An update word is reduced: it marks afresh and calls ImplementAction again
 * with a simple copy word, while mirror and two-way words go to their own functions. Any other
 * word is split into a base and a last character, which decides the order of the lists given to
 * ActOf. ActionSides, SpellingTarget and MissingSideIsEmpty test the compound words themselves, so
 * a new one has to be considered in each.
 */
#include "twinfold/command/actions.h"

#include <initializer_list>
#include <string_view>

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/markers.h"
#include "twinfold/command/mirror.h"
#include "twinfold/command/two_way.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/mark.h"
#include "twinfold/lists/spellings.h"

namespace {

// The compound actions mark by themselves, whatever the file markers marked.
void MarkAfresh(FileList& list1, FileList& list2, std::initializer_list<const char*> markers) {
    list1.SetAllMarks(0);
    list2.SetAllMarks(0);
    for (const char* m : markers) ApplyFileMarker(m, list1, list2);
}

}  // namespace

void ImplementAction(const std::string& w, FileList& list1, FileList& list2) {
    // Compound words are tested before the suffix is split off; Update1 would otherwise reach
    // ActOf as the base Update.
    if (EqualsEither(w, "Update1", "Up1")) {
        MarkAfresh(list1, list2, {"Only2", "Newer2"});
        // Has to follow MarkAfresh, which sets all marks back to 0.
        MarkSameDateUpdates(list2, list1, UpdateSide::SourceIsSecond);
        TakeSpellings(list2, list1);
        // Update names its target but CopyFrom its source: Update1 runs CopyFrom2, which calls
        // ActOf with list2 first.
        ImplementAction("CopyFrom2", list1, list2);
        return;
    }
    if (EqualsEither(w, "Update2", "Up2")) {
        MarkAfresh(list1, list2, {"Only1", "Newer1"});
        MarkSameDateUpdates(list1, list2, UpdateSide::SourceIsFirst);
        TakeSpellings(list1, list2);
        ImplementAction("CopyFrom1", list1, list2);
        return;
    }
    if (EqualsAnyOf5(w, "UpdateB", "Synchronize", "Synch", "Sync", "Syn")) {
        MarkAfresh(list1, list2, {"Only1", "Newer1", "Only2", "Newer2"});
        LeaveStalePairsAlone(list1, list2);
        ImplementAction("CopyB", list1, list2);
        return;
    }
    if (const int target = MirrorTarget(w)) {
        Mirror(target, list1, list2);
        return;
    }
    if (IsTwoWay(w)) {
        TwoWay(list1, list2);
        return;
    }
    // An empty word gets '\0' here and so ends in the default case, which halts.
    const char suffix = w.empty() ? '\0' : w.back();
    const std::string base = w.empty() ? w : w.substr(0, w.size() - 1);
    switch (suffix) {
    case '1':
        ActOf(base, list1, list2);
        break;
    case '2':
        ActOf(base, list2, list1);
        break;
    case 'B':
    case 'b':
        ActOf(base, list1, list2);
        ActOf(base, list2, list1);
        break;
    default:
        RunAbort3("Action ", w, " does not end in 1, 2, or B.");
    }
}

char ActionSides(const std::string& w) {
    // Update1 answers '2', as it is carried out as CopyFrom2; its own last digit would name the
    // wrong side.
    if (EqualsEither(w, "Update1", "Up1")) return '2';
    if (EqualsEither(w, "Update2", "Up2")) return '1';
    if (EqualsAnyOf5(w, "UpdateB", "Synchronize", "Synch", "Sync", "Syn")) return 'B';
    // Each side of a mirror or a two-way sync may hold what the other lacks.
    if (MirrorTarget(w) || IsTwoWay(w)) return 'B';
    const char suffix = w.empty() ? '\0' : w.back();
    // The view holds just four characters and no terminator, so '\0' from an empty word is not
    // found either.
    return std::string_view("12Bb").find(suffix) != std::string_view::npos ? suffix : '\0';
}

int SpellingTarget(const std::string& w) {
    if (EqualsEither(w, "Update1", "Up1")) return 1;
    if (EqualsEither(w, "Update2", "Up2")) return 2;
    return MirrorTarget(w);
}

// Cuts off one character, whatever it is: List1 becomes List and matches, plain List becomes Lis
// and does not.
bool IsListing(const std::string& w) { return !w.empty() && EqualNoCase(w.substr(0, w.size() - 1), "List"); }

bool MissingSideIsEmpty(const std::string& w, int side) {
    if (EqualsEither(w, "Update1", "Up1")) return side == 1;
    if (EqualsEither(w, "Update2", "Up2")) return side == 2;
    if (EqualsAnyOf5(w, "UpdateB", "Synchronize", "Synch", "Sync", "Syn")) return true;
    if (const int target = MirrorTarget(w)) return side == target;
    if (w.empty()) return false;
    const std::string base = w.substr(0, w.size() - 1);
    if (EqualNoCase(base, "List")) return true;
    // Words other than copies and moves stop here, deletions among them, so a missing directory is
    // not taken for an empty one.
    if (!EqualsEither(base, "CopyFrom", "Copy") && !EqualsEither(base, "MoveFrom", "Move")) return false;
    switch (w.back()) {
    // The suffix names the source, so only the other side may be missing: CopyFrom1 gives true for
    // side 2 and false for side 1.
    case '1': return side == 2;
    case '2': return side == 1;
    case 'B':
    case 'b': return true;
    default: return false;
    }
}
