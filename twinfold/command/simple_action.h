// One simple action word without its suffix: a listing, a copy, a move or a
// deletion, from the acting list toward the other.
#pragma once
#include <string>

class FileList;

// One simple base word, the acting list toward the other.
void ActOf(const std::string& base, FileList& acting, FileList& other);
