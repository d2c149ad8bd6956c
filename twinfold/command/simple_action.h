// One simple action word without its suffix: a listing, a copy, a move or a
// deletion, from the acting list toward the other.
#pragma once
#include <string>

class FileList;

// The side suffix ("1", "2", "B" or "b") of the simple action last carried
// out; the driver recurses into the sides it names. A blank before the first.
extern char ActionSuffix;

// One simple base word, the acting list toward the other.
void ActOf(const std::string& base, FileList& acting, FileList& other);
