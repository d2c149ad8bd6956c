// Names that hold every byte value the file system allows (POSIX: 1 to 255
// but "/"), including wildcard characters, line feeds and bytes that are no
// valid UTF-8: every program handles the file it names and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/bad_input.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"

namespace {

// Gives each test its own directory. A skip in SetUp also keeps the test body from running, so the
// tests need no check of their own.
class ByteNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ft::NamesTakeAnyByte()) GTEST_SKIP() << "file names cannot hold every byte here";
    }
    ts::TempDir dir;
};

// "a", the byte, "z": a name for every byte but "/".
std::vector<std::string> EveryByteNames() {
    std::vector<std::string> names;
    // Starts at 1 because a NUL would end the name; without "/" that leaves 254 names.
    for (int b = 1; b < 256; ++b)
        if (b != '/') names.push_back(std::string("a") + static_cast<char>(b) + "z");
    return names;
}

// Three runs build on each other: the first fills the target, the second must find it up to date,
// the third empties it. The names include "a*z" and "a?z", so a program that took a name for a
// mask would hit the other files too.
TEST_F(ByteNames, AnUpdateCopiesEveryNameAndDeletesOnlyWhatItNames) {
    // Each file contains its own name, so contents copied to the wrong name show up in the
    // comparison below.
    for (const auto& name : EveryByteNames()) ts::WriteFile(dir / ("src/" + name), "contents of " + name);
    ts::MakeDirs(dir / "tgt");

    ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", {"src/*.*", "tgt", "Update2", "/q"}, dir.Path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ft::FilesUnder(dir / "tgt"), ft::FilesUnder(dir / "src"));
    for (const auto& name : EveryByteNames())
        EXPECT_TRUE(ft::SameContents(dir / ("src/" + name), dir / ("tgt/" + name))) << name;

    r = ft::RunProgram("TWINFOLD_EXE", {"src/*.*", "tgt", "Update2"}, dir.Path());
    EXPECT_EQ(r.output, "") << "a second update finds nothing to do";
    EXPECT_EQ(r.exitCode, 0);

    r = ft::RunProgram("TWINFOLD_EXE", {"src/*.*", "tgt", "Del2", "All2", "/q"}, dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(ft::FilesUnder(dir / "tgt").empty());
    // The deletion was for side 2 only, so the source must still hold every file.
    EXPECT_EQ(ft::FilesUnder(dir / "src").size(), EveryByteNames().size());
}

TEST_F(ByteNames, TaskmillWritesTheBatchFileItsArgumentNames) {
    // The bytes are split over two names because a single one would be too long: 254 bytes and
    // ".bat" make 258, more than the usual limit of 255. The halves come to 130 and 132.
    std::string low, high;
    for (int b = 1; b < 128; ++b)
        if (b != '/') low += static_cast<char>(b);
    for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
    ts::WriteFile(dir / "TaskList.Txt", "echo one\r\necho two\r\n");
    for (const std::string& name : {low, high}) {
        const ft::Outcome r = ft::RunProgram("TASKMILL_EXE", {name}, dir.Path());
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(ts::Exists(dir / (name + ".bat")));
    }
    // Each run takes the next task, so the order of the loop decides which file holds "echo one".
    EXPECT_EQ(ts::ReadFile(dir / (low + ".bat")), "echo one\r\nExit\r\n");
    EXPECT_EQ(ts::ReadFile(dir / (high + ".bat")), "echo two\r\nExit\r\n");
    // The two batch files, the task list, its counter and its lock file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5);
}

// The cut comes after ".bat" is added and so removes it: the file is named by 255 times "y", with
// no extension.
TEST_F(ByteNames, TaskmillCutsAnEndlessBatchFileNameTo255Characters) {
    ts::WriteFile(dir / "TaskList.Txt", "echo one\r\n");
    const ft::Outcome r = ft::RunProgram("TASKMILL_EXE", {std::string(ft::LongestArgument(), 'y')}, dir.Path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(dir / std::string(255, 'y')), "echo one\r\nExit\r\n");
}

TEST_F(ByteNames, IsthereTellsADirectoryOfEveryNameFromAFile) {
    // Everything is created before the first run, so that a name such as "a*z" has neighbours it
    // could wrongly match. The same names appear under "d" and "f", which leaves only the kind of
    // entry to decide the exit code.
    for (const auto& name : EveryByteNames()) {
        ts::MakeDirs(dir / ("d/" + name));
        ts::WriteFile(dir / ("f/" + name), "");
    }
    for (const auto& name : EveryByteNames()) {
        EXPECT_EQ(ft::RunProgram("ISTHERE_EXE", {"d/" + name}, dir.Path()).exitCode, 0) << name;
        EXPECT_EQ(ft::RunProgram("ISTHERE_EXE", {"f/" + name}, dir.Path()).exitCode, 1) << name;
    }
}

}  // namespace
