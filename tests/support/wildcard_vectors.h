// Test support: the table of Windows directory-search cases (pattern, name,
// whether the search finds the name) with the source of each answer.
#pragma once
#include <string>
#include <vector>

namespace plat::testing {

struct WildcardVector {
    std::string pattern;  // may hold a directory part ("\" or "/")
    std::string name;     // in the fixture root, or in "sub" for "sub" patterns
    bool matches = false;
};

enum class VectorSource {
    WineMeasured,            // what Wine's own search returned
    DocumentedElseMeasured,  // the Windows long-name answer where it differs
};

// Reads the table from the shared directory beside the source tree, else from
// the copy in platform/testdata; one row per pattern and name.
std::vector<WildcardVector> LoadWildcardVectors(VectorSource source);

// True when the pattern has a directory part.
bool HasDirectoryPart(const std::string& pattern);

}  // namespace plat::testing
