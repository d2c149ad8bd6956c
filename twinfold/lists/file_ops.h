// The per-file decision behind Delete, CopyTo, MoveTo and CopyFrom, and how
// a move chooses between per-file moves and a copy pass and a delete pass.
// The per-file operations are in disk_file_ops.h.
#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "twinfold/lists/disk_file_ops.h"
#include "twinfold/lists/file_list.h"

// The mark, the "/p" draw (made for every marked entry), and under "/c" the
// question, answered by the next non-blank character of the answers; at the
// end of the input the answer is no.
bool ShouldAct(const FileList& list, std::string_view actionWord, int index,
               std::istream& answers);
bool ShouldAct(const FileList& list, std::string_view actionWord, int index);

enum class MoveMethod { PerFile, CopyThenDelete };
// Per-file moves on one drive; a copy pass and a delete pass between drives.
MoveMethod ChooseMoveMethod(std::string_view fromDir, std::string_view targetDir,
                            plat::PathStyle style = plat::PathStyle::Native);
