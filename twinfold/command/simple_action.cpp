#include "twinfold/command/simple_action.h"

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/lists/file_list.h"


void ActOf(const std::string& b, FileList& acting, FileList& other) {
    if (EqualNoCase(b, "List")) {
        acting.List();
        return;
    }
    // The file operations replace only partners and never act on a pair that is one file.
    acting.PairWith(other);
    if (EqualsEither(b, "CopyFrom", "Copy"))
        acting.CopyTo(other.MyPath);
    else if (EqualsEither(b, "MoveFrom", "Move"))
        acting.MoveTo(other.MyPath);
    else if (EqualsEither(b, "Delete", "Del"))
        acting.Delete();
    else
        RunAbort2("Unrecognized action: ", b);
}
