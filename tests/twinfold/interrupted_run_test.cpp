// A run stopped part-way, by an interrupt or killed outright: what it printed
// and logged tells what it did, and no file is left half written. An
// interrupt ends the run cleanly: the work in flight ends and is retired
// with its lines, the halt says so, the summary and the log's last line are
// there, no temporary stays, and the run ends by the same signal.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "tests/support/signal_run.h"
#include "tests/support/terminal.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

struct Line {
    enum Kind { Copy, Delete, Other } kind = Other;
    std::string path;  // relative to tgt
};

class InterruptedRun : public TwinfoldTest {
protected:
    // src: 24 directories of 60 small files and a few large ones; tgt holds
    // an older version of every seventh file, and files src lacks.
    void MakeTrees() {
        for (int d = 0; d < 24; ++d)
            for (int i = 0; i < 60; ++i) {
                const std::string name = "d" + std::to_string(d) + "/f" + std::to_string(i) + ".dat";
                const std::size_t size = i % 20 == 7 ? 300 * 1024 + static_cast<std::size_t>(d) : 500 + 37 * i;
                const std::string contents(size, static_cast<char>('a' + (d + i) % 26));
                File("src/" + name, contents, 2021);
                source_[name] = contents;
                if (i % 7 == 3) {
                    File("tgt/" + name, "old " + name, 2019);
                    before_[name] = "old " + name;
                }
                if (i % 9 == 4) {
                    const std::string gone = "d" + std::to_string(d) + "/gone" + std::to_string(i) + ".dat";
                    File("tgt/" + gone, "gone " + gone, 2019);
                    before_[gone] = "gone " + gone;
                }
            }
    }

    std::vector<std::string> Args() const { return {Rel("src/"), "tgt", "Mirror2", "/r", "/log:run.log"}; }

    // What a line says was done in tgt.
    static Line Parse(const std::string& text) {
        const std::string copy = "Copying ", del = "Deleting ", to = " to " + Rel("tgt/");
        const std::string tgt = Rel("tgt/");
        Line l;
        if (text.rfind(copy, 0) == 0 && text.find(to) != std::string::npos) {
            l.kind = Line::Copy;
            l.path = text.substr(text.find(to) + to.size());
        } else if (text.rfind(del + tgt, 0) == 0) {
            l.kind = Line::Delete;
            l.path = text.substr(del.size() + tgt.size());
        }
        for (char& c : l.path)
            if (c == ts::Sep()) c = '/';
        return l;
    }

    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(ts::FsPath(P("tgt"))))
            if (ts::Utf8Of(e.path().filename()).rfind(".~tf", 0) == 0) found.push_back(ts::Utf8Of(e.path()));
        return found;
    }

    // Every file of src is intact; every file of tgt is whole, its old
    // version or its source's bytes; src's files are in tgt only if copied.
    void ExpectEveryFileWhole() const {
        for (const auto& [name, contents] : source_) {
            EXPECT_EQ(ts::ReadFile(P("src/" + name)), contents) << name;
            const std::string there = P("tgt/" + name);
            if (!ts::Exists(there)) {
                EXPECT_EQ(before_.count(name), 0u) << name << " was lost";
                continue;
            }
            const std::string now = ts::ReadFile(there);
            const auto old = before_.find(name);
            EXPECT_TRUE(now == contents || (old != before_.end() && now == old->second)) << name << " is not whole";
        }
        for (const auto& [name, contents] : before_)
            if (!source_.count(name) && ts::Exists(P("tgt/" + name))) {
                EXPECT_EQ(ts::ReadFile(P("tgt/" + name)), contents);
            }
    }

    // The files of tgt that are no longer what they were: copied over or deleted.
    std::set<std::string> Changed() const {
        std::set<std::string> changed;
        for (const auto& [name, contents] : source_) {
            const auto old = before_.find(name);
            const std::string there = P("tgt/" + name);
            if (ts::Exists(there) && (old == before_.end() || ts::ReadFile(there) != old->second)) changed.insert(name);
        }
        for (const auto& [name, contents] : before_)
            if (!ts::Exists(P("tgt/" + name))) changed.insert(name);
        return changed;
    }

    // Every line tells the truth about tgt; answers what the lines say was done.
    std::set<std::string> ExpectLinesTrue(const std::vector<std::string>& lines) const {
        std::set<std::string> told;
        for (const std::string& text : lines) {
            const Line l = Parse(text);
            if (l.kind == Line::Copy) {
                EXPECT_EQ(ts::ReadFile(P("tgt/" + l.path)), source_.at(l.path)) << text;
                told.insert(l.path);
            } else if (l.kind == Line::Delete) {
                EXPECT_FALSE(ts::Exists(P("tgt/" + l.path))) << text;
                told.insert(l.path);
            }
        }
        return told;
    }

    // The run with nothing stopping it completes the mirror and leaves no temporary.
    void ExpectRunAgainCompletes() {
        const auto again = Run(Args());
        EXPECT_EQ(again.exitCode, 0) << again.output;
        for (const auto& [name, contents] : source_) EXPECT_EQ(ts::ReadFile(P("tgt/" + name)), contents) << name;
        for (const auto& [name, contents] : before_)
            if (!source_.count(name)) {
                EXPECT_FALSE(ts::Exists(P("tgt/" + name))) << name;
            }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }

    std::map<std::string, std::string> source_, before_;
};

class Interrupts : public InterruptedRun, public ::testing::WithParamInterface<ts::Signal> {};

TEST_P(Interrupts, EndTheRunCleanlyAndByTheSameSignal) {
    if (!ts::CanSignalRuns()) GTEST_SKIP() << "no way to interrupt a run of this build";
    MakeTrees();
    const ts::StoppedRun r = ts::RunAndSignal(ts::ProgramPath("TWINFOLD_EXE"), Args(), dir_.Path(), 5, {GetParam()});
    ASSERT_TRUE(r.sent) << "the run ended before it was interrupted:\n" << r.output;
    EXPECT_EQ(r.endedBy, GetParam()) << "exit code " << r.exitCode;

    // The lines of what was done, then the halt; what they say is so, and
    // nothing else changed.
    const std::vector<std::string> lines = LinesOf(r.output);
    ASSERT_GE(lines.size(), 2u) << r.output;
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), Halt("Interrupted."));
    const std::vector<std::string> done(lines.begin(), lines.end() - 2);
    for (const std::string& text : done) EXPECT_NE(Parse(text).kind, Line::Other) << text;
    EXPECT_EQ(ExpectLinesTrue(done), Changed());
    ExpectEveryFileWhole();
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    // The console shows the summary alone: the progress line is gone.
    Figures f;
    for (const std::string& text : done) {
        const Line l = Parse(text);
        if (l.kind == Line::Copy) ++f.copied, f.bytes += source_.at(l.path).size();
        if (l.kind == Line::Delete) ++f.deleted;
    }
    const std::string shown = TimeBlanked(r.terminal), summary = Summary(f) + "\r\n";
    const bool endsInSummary =
        shown.size() >= summary.size() && shown.compare(shown.size() - summary.size(), summary.size(), summary) == 0;
    EXPECT_TRUE(endsInSummary) << shown;
    for (const std::string& row : ts::Screen(r.terminal)) EXPECT_EQ(row.find("MiB/s"), std::string::npos) << row;

    // The log holds the same lines, and its last line.
    const std::vector<std::string> log = LinesOf(ts::ReadFile(P("run.log")));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().rfind("Started ", 0), 0u) << log.front();
    EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end() - 1), lines);
    EXPECT_TRUE(log.back().rfind("Ended ", 0) == 0 && log.back().find(" with exit code 1") != std::string::npos)
        << log.back();

    ExpectRunAgainCompletes();
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupts,
                         ::testing::Values(ts::Signal::Interrupt, ts::Signal::Terminate, ts::Signal::HangUp),
                         [](const auto& info) { return std::string(ts::SignalName(info.param)); });

// A second interrupt does not wait for the clean-up: the run ends at once,
// with every file still whole, and the next run completes the job.
TEST_F(InterruptedRun, ASecondInterruptEndsAtOnceAndLeavesEveryFileWhole) {
    if (!ts::CanSignalRuns()) GTEST_SKIP() << "no way to interrupt a run of this build";
    MakeTrees();
    const ts::StoppedRun r = ts::RunAndSignal(ts::ProgramPath("TWINFOLD_EXE"), Args(), dir_.Path(), 5,
                                              {ts::Signal::Interrupt, ts::Signal::Interrupt});
    ASSERT_TRUE(r.sent) << "the run ended before it was interrupted:\n" << r.output;
    EXPECT_EQ(r.endedBy, ts::Signal::Interrupt) << "exit code " << r.exitCode;
    // The last line may tell of a step that the end cut short.
    std::vector<std::string> lines = LinesOf(r.output);
    if (!lines.empty()) lines.pop_back();
    ExpectLinesTrue(lines);
    ExpectEveryFileWhole();
    ExpectRunAgainCompletes();
}

// Killed outright at some moment, the run has printed and logged a line for
// every file it replaced or deleted. With workers, a copy whose turn to be
// taken in had not come yet, and a deletion whose line waits for it, may be
// without their lines: those files are whole all the same.
class Killed : public InterruptedRun, public ::testing::WithParamInterface<int> {};

TEST_P(Killed, TheOutputAndTheLogHoldALineForEveryFileChanged) {
    if (!ts::CanKillRuns()) GTEST_SKIP() << "no way to kill a run of this build part-way";
    MakeTrees();
    const auto after = static_cast<std::size_t>(GetParam());
    const ts::StoppedRun r = ts::RunAndSignal(ts::ProgramPath("TWINFOLD_EXE"), Args(), dir_.Path(), after,
                                              {ts::Signal::Kill});
    ASSERT_TRUE(r.sent) << "the run ended before it was killed:\n" << r.output;
    EXPECT_EQ(r.endedBy, ts::Signal::Kill);

    // A line goes out before the step it announces: the last one may tell
    // of a copy or a deletion that the kill cut short.
    std::vector<std::string> lines = LinesOf(r.output);
    ASSERT_GE(lines.size(), after);
    const Line last = Parse(lines.back());
    lines.pop_back();
    std::set<std::string> told = ExpectLinesTrue(lines);
    // The log takes each write just before standard output does (the lines
    // of a batch of at most 32 small copies are one write).
    std::vector<std::string> log = LinesOf(ts::ReadFile(P("run.log")));
    ASSERT_FALSE(log.empty());
    log.erase(log.begin());
    ASSERT_GE(log.size(), lines.size());
    EXPECT_LE(log.size(), lines.size() + 1 + 2 * 32);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(lines.size())), lines);

    std::set<std::string> changed = Changed();
    if (last.kind != Line::Other) changed.erase(last.path);
    told.erase(last.path);
    if (!ts::ParallelPass()) {
        EXPECT_EQ(told, changed);
    } else {
        for (const std::string& name : told) EXPECT_TRUE(changed.count(name)) << name;
    }
    ExpectEveryFileWhole();
    ExpectRunAgainCompletes();
}

INSTANTIATE_TEST_SUITE_P(AfterLines, Killed, ::testing::Values(1, 12, 150));

}  // namespace
}  // namespace tf
