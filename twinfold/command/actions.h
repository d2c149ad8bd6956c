// Action words: what is done with the marked files of a pair.
#pragma once
#include <string>

class FileList;

// The side suffix ("1", "2", "B" or "b") of the simple action last carried
// out; the driver recurses into the sides it names. A blank before the first.
extern char ActionSuffix;

// A compound word (update, synchronise), or a simple base word with a suffix.
void ImplementAction(const std::string& action, FileList& list1, FileList& list2);
// One simple base word, the acting list toward the other.
void ActOf(const std::string& base, FileList& acting, FileList& other);
