// A listed source that is no longer a file when its turn comes: a pipe, or a
// link to a device that gives data without end. The test puts it in place
// while Twinfold waits at its "/c" question, then answers. The operation
// fails at once, as for any file that cannot be copied or moved, and nothing
// of it is left in the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/question_case.h"

namespace {

using ft::Lines;

using ft::HaltHeader;

// Still there, as the special file it became: never deleted or followed.
bool StillSpecial(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    return !ec && fs::exists(st) && !fs::is_regular_file(st);
}

TEST(SpecialSource, APipeOrDeviceInPlaceOfAListedSourceFailsItsOperationAtOnce) {
    if (!ft::CanAnswerLater()) GTEST_SKIP() << "no way to answer a question later here";
    const std::vector<ft::QuestionCase> cases = {
        {"copy, /t", {"Copy1", "All1", "/c"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) + "\a" +
             Lines({HaltHeader, "  Copy error."}),
         1, false},
        {"copy, /nt", {"Copy1", "All1", "/c", "/nt"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) +
             "\aCopy file src/kept.txt? " + Lines({"Copying src/kept.txt to tgt/kept.txt"}),
         2, true},
        {"update", {"Update2", "/c", "/nt"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) +
             "\aCopy file src/kept.txt? " + Lines({"Copying src/kept.txt to tgt/kept.txt"}),
         2, true},
        {"move", {"Move1", "All1", "/c"}, "Move file src/gone.txt? ",
         Lines({"Moving src/gone.txt to tgt/gone.txt", HaltHeader, "  Error Moveing file src/gone.txt"}), 1,
         false},
    };
    const std::vector<std::pair<const char*, ft::SpecialFile>> kinds = {
        {"pipe", ft::SpecialFile::Pipe},
        {"link to /dev/zero", ft::SpecialFile::LinkToZero},
        {"link to /dev/urandom", ft::SpecialFile::LinkToRandom},
    };
    for (const auto& kind : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.first) + ", " + c.name);
            ts::TempDir d;
            const std::string gone = d / "src/gone.txt";
            ft::RunAtTheQuestion(c, d, [&] { EXPECT_TRUE(ft::ReplaceWithSpecialFile(gone, kind.second)); });
            EXPECT_TRUE(StillSpecial(gone));
        }
    }
}

}  // namespace
