/*
 * Keeps the run's switches in one static record and decides from them which names the walk leaves
 * out.
 */
#include "twinfold/base/run_options.h"

#include "platform/wildcard.h"
#include "twinfold/base/text_helpers.h"

RunOptions& Options() {
    static RunOptions options;
    return options;
}

bool Excluded(const std::string& name) {
    for (const std::string& mask : Options().ExcludeMasks)
        if (plat::WildcardMatch(mask, name)) return true;
    return false;
}

bool SkipsSubdir(const std::string& name) {
    if (Excluded(name)) return true;
    if (!Options().SkipSubdirs || name.empty()) return false;
    // With RecurseSkips "ab", "Alpha" and "beta" are skipped and "gamma" is not.
    for (char c : Options().RecurseSkips)
        if (UpperAscii(c) == UpperAscii(name[0])) return true;
    return false;
}
