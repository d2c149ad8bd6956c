#include "twinfold/base/run_options.h"

#include "twinfold/base/text_helpers.h"

RunOptions& Options() {
    static RunOptions options;
    return options;
}

bool SkipsSubdir(const std::string& name) {
    if (!Options().SkipSubdirs || name.empty()) return false;
    for (char c : Options().RecurseSkips)
        if (UpperAscii(c) == UpperAscii(name[0])) return true;
    return false;
}
