/*
 * Loads wildcard test rows from a tab-separated file. VectorsText finds the file, SplitTabs cuts
 * its lines, and LoadWildcardVectors filters them and merges rows with the same pattern and name.
 * Problems with the file are recorded as test failures, not thrown, so loading goes on with the
 * rows it has.
 */
#include "tests/support/wildcard_vectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/fixture.h"

namespace plat::testing {

namespace {

std::string VectorsText() {
    const char* env = std::getenv("SUITE_SOURCE_DIR");
    const std::string root = env && *env ? ts::HostPath(env) : std::string(".");
    // The first file that opens wins, so the shared copy is preferred to the one under platform.
    for (const char* rel : {"/../shared/wildcard_vectors.tsv", "/platform/testdata/wildcard_vectors.tsv"}) {
        std::ifstream in(root + rel, std::ios::binary);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ADD_FAILURE() << "no wildcard_vectors.tsv under " << root;
    return {};
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept: two tabs in a row give an empty string between them, and an empty
        // line gives one empty field.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

std::vector<WildcardVector> LoadWildcardVectors(VectorSource source) {
    std::istringstream text(VectorsText());
    std::vector<WildcardVector> rows;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    std::string line;
    std::getline(text, line);  // header
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 4) {
            ADD_FAILURE() << "malformed vector line: " << line;
            continue;
        }
        const bool documented = f[3] == "documented";
        // Skipped before merging, so a documented row cannot replace a measured one for this
        // source.
        if (documented && source == VectorSource::WineMeasured) continue;
        const WildcardVector v{f[0], f[1], f[2] == "1"};
        const auto key = std::make_pair(v.pattern, v.name);
        const auto found = index.find(key);
        if (found == index.end()) {
            index.emplace(key, rows.size());
            rows.push_back(v);
        } else if (documented) {
            // A documented row wins in whichever order the two come. If a measured row says 0 and
            // a documented one says 1, one row remains, with 1, at the place of the first. A
            // repeated measured row is dropped.
            rows[found->second] = v;
        }
    }
    return rows;
}

bool HasDirectoryPart(const std::string& pattern) {
    return pattern.find_first_of("\\/") != std::string::npos;
}

}  // namespace plat::testing
