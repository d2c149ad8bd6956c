/*
 * Checks the wording of the progress line and how it is cut, with ASCII, wide and combining
 * characters. The texts are spelled as UTF-8 bytes, so that byte counts and column counts differ
 * and a mix-up of the two shows as a failure.
 */
#include "twinfold/base/progress_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display_width.h"

namespace {

const std::string Japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three characters, six columns
const std::string Emoji = "\xF0\x9F\x98\x80";                      // two columns
const std::string Accent = "\xCC\x81";                             // combining, no column

TEST(ProgressLine, WordsAreSingularForOneAndPluralOtherwise) {
    const struct {
        std::uint64_t pairs, files;
        std::string start;
    } cases[] = {
        {0, 0, "0 directories, 0 files, "},
        {1, 1, "1 directory, 1 file, "},
        {2, 1, "2 directories, 1 file, "},
        {1, 2, "1 directory, 2 files, "},
        {11, 21, "11 directories, 21 files, "},
    };
    for (const auto& c : cases) {
        ProgressFigures f;
        f.pairs = c.pairs;
        f.files = c.files;
        f.mib = 1.25;
        f.mibPerSecond = 0.5;
        // 1.25 is exact in binary and lies halfway, so it rounds to the even digit and prints as
        // 1.2. At width 200 nothing is cut.
        EXPECT_EQ(ProgressLineText(f, 200), c.start + "1.2 MiB copied, 0.5 MiB/s") << c.pairs << " " << c.files;
    }
}

// Whatever the width and the name, the line fits, and it shows as much of the
// name's end as fits.
TEST(ProgressLine, NeverWiderThanTheConsoleInTheColumnsItShows) {
    const std::string names[] = {
        "dir/" + Japanese + Japanese + Japanese + "/" + Emoji + Emoji + "report" + Japanese + ".txt",
        "plain/ascii/name/of/some/length/file.bin",
        "e" + Accent + "t" + Accent + "e" + Accent + "/" + Japanese + "e" + Accent + Emoji,
    };
    for (const std::string& name : names) {
        // Starts at 0 to take in the widths of 3 and less, where a line that is cut consists of
        // dots alone.
        for (std::size_t width = 0; width <= 130; ++width) {
            ProgressFigures f;
            f.pairs = 12;
            f.files = 345;
            f.mib = 678.9;
            f.mibPerSecond = 98.7;
            f.copying = true;
            f.name = name;
            f.nameMib = 12.5;
            const std::string line = ProgressLineText(f, width);
            EXPECT_LE(plat::TextColumns(line), width) << width << " " << line;
            const std::string figures = "12 directories, 345 files, 678.9 MiB copied, 98.7 MiB/s";
            // The figures take 55 columns. If all fits, the name must be whole; otherwise from 74
            // columns on (55, 2 for "; ", 9 for " 12.5 MiB" and the 8 a name needs at least) it
            // must be there, cut. Below that only the width is checked.
            if (plat::TextColumns(figures + "; " + name + " 12.5 MiB") <= width) {
                EXPECT_EQ(line, figures + "; " + name + " 12.5 MiB") << width;
            } else if (width >= figures.size() + 2 + 9 + 8) {
                // The name loses its start, never its end.
                EXPECT_EQ(line.rfind(figures + "; ...", 0), 0u) << width << " " << line;
                // Skips the figures and the five bytes of "; ...", and leaves off the nine of "
                // 12.5 MiB", so what remains is the kept part of the name.
                const std::string shown = line.substr(figures.size() + 5, line.size() - figures.size() - 5 - 9);
                EXPECT_EQ(name.compare(name.size() - shown.size(), shown.size(), shown), 0) << width << " " << line;
                EXPECT_GE(plat::TextColumns(line) + 1, width) << width << " " << line;  // a wide character may not fit
            }
        }
    }
}

TEST(ProgressLine, TheTailKeepsWholeCharactersAndNoMarkWithoutItsLetter) {
    const struct {
        std::string text;
        std::size_t width;
        std::string tail;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "...ef"},
        {"abcdef", 3, "..."},
        {"abcdef", 2, ".."},
        {"x" + Japanese, 7, "x" + Japanese},
        {"x" + Japanese, 6, "...\xE8\xAA\x9E"},  // the second-to-last would take a fourth and fifth column
        {"x" + Japanese, 5, "...\xE8\xAA\x9E"},
        {"x" + Japanese, 4, "..."},
        {"abce" + Accent + "f", 5, "abce" + Accent + "f"},
        {"abcde" + Accent + "f", 5, "...e" + Accent + "f"},
        {"abce" + Accent + "f", 4, "...f"},  // the accent is not shown without its letter
        {"abcde" + Accent, 4, "...e" + Accent},
        {Emoji + Emoji + Emoji, 6, Emoji + Emoji + Emoji},
        {Emoji + Emoji + Emoji, 5, "..." + Emoji},
    };
    // In the case of "abce", accent, "f" at width 4, one column is left beside the dots. The "f"
    // fills it, the accent costs nothing and is taken too, and the "e" no longer fits; the accent
    // is then dropped again, which leaves "...f". Three emoji at width 5 leave two columns, just
    // enough for one.
    for (const auto& c : cases) EXPECT_EQ(TailThatFits(c.text, c.width), c.tail) << c.text << " " << c.width;
}

}  // namespace
