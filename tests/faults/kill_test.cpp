// Programs killed at arbitrary moments of a long run: whatever the moment, no
// file is truncated, lost or half-written under its own name. The kill
// moments are spread over the time one whole run takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace fs = std::filesystem;

namespace {

constexpr int Kills = 30;
constexpr int TreeFiles = 300;

class Killed : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ft::CanKillAtAnyMoment()) GTEST_SKIP() << "no way to kill a program at any moment here";
    }
    ts::TempDir dir;
};

std::chrono::microseconds Moment(std::chrono::microseconds whole, int i) {
    return std::chrono::microseconds(whole.count() * (2 * i + 1) / (2 * Kills));
}

// Every file present at the target under its name is the source's, byte for byte.
void ExpectOnlyCompleteCopies(const std::string& src, const std::string& tgt, int run) {
    for (const auto& [path, size] : ft::FilesUnder(tgt))
        EXPECT_TRUE(ft::SameContents(ts::Join(src, path), ts::Join(tgt, path)))
            << "run " << run << ": " << path << " (" << size << " bytes) is not the source's";
}

// A new empty directory beside the tree (or elsewhere), removed afterwards.
struct Scratch {
    explicit Scratch(std::string p) : path(std::move(p)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    std::string path;
};

TEST_F(Killed, AnUpdateKilledAtAnyMomentLeavesOnlyCompleteCopies) {
    const std::string src = dir / "src", tgt = dir / "tgt";
    ft::MakeTree(src, TreeFiles, 11);
    const auto program = ts::ProgramPath("TWINFOLD_EXE");
    const std::vector<std::string> args = {"src/*.*", "tgt", "Update2", "/r", "/q"};
    ts::MakeDirs(tgt);
    const auto whole = ft::TimeOfRun(program, args, dir.Path());
    ASSERT_EQ(ft::FilesUnder(tgt), ft::FilesUnder(src)) << "an update left undisturbed copies everything";

    std::size_t kills = 0;
    for (int i = 0; i < Kills; ++i) {
        if (ft::FilesUnder(tgt) == ft::FilesUnder(src)) {
            fs::remove_all(tgt);
            ts::MakeDirs(tgt);
        }
        kills += ft::RunAndKill(program, args, dir.Path(), Moment(whole, i));
        ExpectOnlyCompleteCopies(src, tgt, i);
        EXPECT_LE(ft::TemporaryFilesUnder(tgt).size(), kills) << "run " << i;
    }
    // What the killed runs left, a run to the end completes.
    EXPECT_EQ(ft::RunLimited(program, args, dir.Path()).exitCode, 0);
    EXPECT_EQ(ft::FilesUnder(tgt), ft::FilesUnder(src));
    ExpectOnlyCompleteCopies(src, tgt, Kills);
    RecordProperty("RunsKilledWhileRunning", static_cast<int>(kills));
}

// Every file of the original tree is complete on at least one side, and any
// copy of it on either side is complete.
void ExpectNothingLost(const std::string& orig, const std::string& src, const std::string& tgt, int run) {
    const auto atSource = ft::FilesUnder(src), atTarget = ft::FilesUnder(tgt);
    for (const auto& [path, size] : ft::FilesUnder(orig)) {
        const bool here = atSource.count(path) > 0, there = atTarget.count(path) > 0;
        EXPECT_TRUE(here || there) << "run " << run << ": " << path << " is lost";
        if (here) {
            EXPECT_TRUE(ft::SameContents(ts::Join(orig, path), ts::Join(src, path))) << "run " << run << ": " << path;
        }
        if (there) {
            EXPECT_TRUE(ft::SameContents(ts::Join(orig, path), ts::Join(tgt, path))) << "run " << run << ": " << path;
        }
    }
    for (const auto& [path, size] : atTarget)
        EXPECT_TRUE(ts::Exists(ts::Join(orig, path))) << "run " << run << ": stray " << path;
}

void MoveKilledAtAnyMoment(const std::string& base, const std::string& targetParent) {
    const std::string orig = ts::Join(base, "orig"), src = ts::Join(base, "src");
    const Scratch target(ts::Join(targetParent, "tgt"));
    const std::string& tgt = target.path;
    ft::MakeTree(orig, TreeFiles, 23);
    auto fresh = [&] {
        fs::remove_all(src);
        fs::remove_all(tgt);
        ft::CopyTree(orig, src);
        // A move makes no missing target directory, so the tree's are there.
        for (const auto& e : fs::recursive_directory_iterator(orig))
            if (e.is_directory()) ts::MakeDirs(ts::Join(tgt, fs::relative(e.path(), orig).string()));
        ts::MakeDirs(tgt);
    };
    const auto program = ts::ProgramPath("TWINFOLD_EXE");
    const std::vector<std::string> args = {src + "/*.*", tgt, "Move1", "All1", "/r", "/q"};
    fresh();
    const auto whole = ft::TimeOfRun(program, args, base);
    ASSERT_EQ(ft::FilesUnder(tgt), ft::FilesUnder(orig)) << "a move left undisturbed moves everything";

    std::size_t kills = 0;
    for (int i = 0; i < Kills; ++i) {
        if (ft::FilesUnder(src).empty()) fresh();
        kills += ft::RunAndKill(program, args, base, Moment(whole, i));
        ExpectNothingLost(orig, src, tgt, i);
    }
    ::testing::Test::RecordProperty("RunsKilledWhileRunning", static_cast<int>(kills));
}

TEST_F(Killed, AMoveKilledAtAnyMomentLosesNoFile) {
    MoveKilledAtAnyMoment(dir.Path(), dir.Path());
}

TEST_F(Killed, AMoveToAnotherFileSystemKilledAtAnyMomentLosesNoFile) {
    const auto other = ft::OtherFileSystemThan(dir.Path());
    if (!other) GTEST_SKIP() << "no second file system to move to";
    // Named after the whole scratch path: the two passes of a case run at once.
    const Scratch place(ts::Join(*other, "suite-faults-" + std::to_string(std::hash<std::string>{}(dir.Path()))));
    MoveKilledAtAnyMoment(dir.Path(), place.path);
}

// Taskmill: odd tasks are blocks of 4999 long lines, even ones single lines,
// so a run spends its time reading the list and writing a large batch file.
std::vector<std::string> TaskLines(int task) {
    if (task % 2 == 0) return {"echo task " + std::to_string(task)};
    std::vector<std::string> lines;
    for (int j = 0; j < 4999; ++j)
        lines.push_back("echo task " + std::to_string(task) + " line " + std::to_string(j) + " " + std::string(220, 'x'));
    return lines;
}

std::string BatchOf(int task) {
    std::string text;
    for (const auto& line : TaskLines(task)) text += line + "\r\n";
    return text + "Exit\r\n";
}

std::string TaskList(int tasks) {
    std::string text;
    for (int k = 1; k <= tasks; ++k) {
        const auto lines = TaskLines(k);
        if (k % 2 == 1) text += std::to_string(lines.size()) + " lines\r\n";
        for (const auto& line : lines) text += line + "\r\n";
    }
    return text;
}

int CounterIn(const std::string& dir, int run) {
    const std::string path = ts::Join(dir, "TaskList.Dat");
    const std::string text = ts::Exists(path) ? ts::ReadFile(path) : "(missing)";
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, std::regex("([0-9]+)\r\n"))) << "run " << run << ": counter file holds \"" << text << "\"";
    return m.empty() ? -1 : std::stoi(m[1]);
}

TEST_F(Killed, TaskmillKilledAtAnyMomentKeepsItsCounterAndAWholeBatchFile) {
    constexpr int Tasks = 40;
    ts::WriteFile(dir / "TaskList.Txt", TaskList(Tasks));
    ts::WriteFile(dir / "TaskList.Dat", "0\r\n");
    const std::string twin = dir / "twin";
    const auto program = ts::ProgramPath("TASKMILL_EXE");

    int counter = 0;
    std::size_t kills = 0;
    for (int i = 0; i < Kills && counter < Tasks; ++i) {
        // The same task run to its end beside the real one gives the time to spread over.
        fs::remove_all(twin);
        ts::MakeDirs(twin);
        fs::create_hard_link(dir / "TaskList.Txt", ts::Join(twin, "TaskList.Txt"));
        fs::copy_file(dir / "TaskList.Dat", ts::Join(twin, "TaskList.Dat"));
        const auto whole = ft::TimeOfRun(program, {"out"}, twin);

        kills += ft::RunAndKill(program, {"out"}, dir.Path(), Moment(whole, i));
        const int now = CounterIn(dir.Path(), i);
        EXPECT_TRUE(now == counter || now == counter + 1) << "run " << i << ": counter went from " << counter << " to " << now;
        const std::string batch = ts::Exists(dir / "out.bat") ? ts::ReadFile(dir / "out.bat") : "";
        const bool batchOfNow = now == 0 ? batch.empty() : batch == BatchOf(now);
        EXPECT_TRUE(batchOfNow || batch == BatchOf(now + 1)) << "run " << i << ": out.bat is not the batch text of a task";
        EXPECT_LE(ft::TemporaryFilesUnder(dir.Path()).size(), kills + ft::TemporaryFilesUnder(twin).size());
        counter = now;
    }
    RecordProperty("RunsKilledWhileRunning", static_cast<int>(kills));
}

}  // namespace
