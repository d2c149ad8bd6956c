// Action words: what is done with the marked files of a pair.
#pragma once
#include <string>

#include "twinfold/command/simple_action.h"

class FileList;

// A compound word (update, synchronise), or a simple base word with a suffix.
void ImplementAction(const std::string& action, FileList& list1, FileList& list2);

// Whether a top-level side directory that does not exist reads as an empty
// list under this action word: for a listing, and for the side (1 or 2) that
// files are copied or moved into; never for a source, nor for either side of
// a deletion (nor for a word that is no action).
bool MissingSideIsEmpty(const std::string& action, int side);
// The side (1 or 2) that a one-way copying action (Update, Mirror) makes
// like the other, spellings of names included; 0 for any other word.
int SpellingTarget(const std::string& action);
// Whether the action word is a listing ("List" and a suffix).
bool IsListing(const std::string& action);
// The sides whose subdirectories the walk takes under this action word: the
// suffix ('1', '2', 'B' or 'b') of the simple actions it carries out, known
// from the word alone; '\0' for a word that is no action (carrying it out
// halts).
char ActionSides(const std::string& action);
