/*
 * Prints the help text to standard output, the usage lines first and then a fixed table of
 * switches, actions and file markers. TwinfoldMain calls it when "/?" is the sole argument and
 * then returns 0, before a log is opened, a pair is read or a worker starts. Nothing here reads
 * the options or the plan, so the text is the same on every run.
 */
#include "twinfold/command/help.h"

#include <iostream>

#include "twinfold/base/messages.h"
#include "twinfold/command/invocation.h"

void ShowHelp() {
    // One entry is one output line, and an empty entry prints as a blank line between sections.
    // The text is written by hand and not drawn from the parser, so a switch, action or marker
    // that changes there must be changed here too. Blanks align the columns: in the action and
    // marker sections the descriptions start after 24 characters, which leaves two blanks behind a
    // 15-letter name such as DifferentLength.
    static const char* const lines[] = {
        "    or with:  Twinfold  @ControlFile  Action  [FileMarkers]",
        "",
        "More switches, in either case:",
        "       /j8      8 workers (/j1 all on one thread, /j0 the default)",
        "       /x*.tmp  leave out the names that match a mask (masks separated by ;)",
        "       /h       take hidden files (Windows: and system files) into the lists",
        "       /n       dry run: print what would be done, change nothing",
        "       /s       a summary line at the end",
        "       /w5      retry up to 5 times what fails with an error that may pass (/w:5 too)",
        "       /log:F   append the output to the file F",
        "       /?       this help",
        "",
        "Actions (1 acts on side 1, 2 on side 2, B on both):",
        "       List1            list the marked files",
        "       Copy1            copy the marked files to the other side (CopyFrom1 too)",
        "       Move1            move the marked files to the other side (MoveFrom1 too)",
        "       Delete1          delete the marked files",
        "       Del1             delete the marked files; under /r also the directories left empty",
        "       Update1          copy to side 1 what only side 2 has or has newer (Up1 too)",
        "       Update2          copy to side 2 what only side 1 has or has newer (Up2 too)",
        "       Sync             both of these (UpdateB, Synchronize, Synch, Syn too)",
        "       Mirror2          make side 2 equal to side 1 (Mirror1 the other way)",
        "",
        "File markers (1 marks on side 1, 2 on side 2, B on both):",
        "       Only1            the files that the other side lacks",
        "       Newer1           the files newer than their partners",
        "       Older1           the files older than their partners",
        "       Longer1          the files larger than their partners (Larger1 too)",
        "       Shorter1         the files smaller than their partners (Smaller1 too)",
        "       All1             every file",
        "       Size01           the empty files",
        "       NotSize01        the files that are not empty",
        "       EightDot31       the names of 8.3 form",
        "       NotEightDot31    the other names",
        "       Matches          the pairs of equal date and size (Match too)",
        "       Mismatches       the pairs that differ in date or size (Mismatch too)",
        "       Nonmatches       the files without a partner and the pairs that differ (Nonmatch too)",
        "       SameLength       the pairs of equal size (SameLen too)",
        "       DifferentLength  the pairs of different size (DifLen too)",
        "       ByteMatches      the pairs of equal contents (ByteMatch too)",
        "       ByteMismatches   the pairs whose contents differ (ByteMismatch too)",
        "       ExactMatches     the pairs equal in date, size and contents (ExactMatch too)",
        "       ExactMismatches  the pairs that differ in date, size or contents (ExactMismatch too)",
        "       DateMismatches   the pairs of equal contents whose dates differ (DateMismatch too)",
    };
    // This has to come first, because the table opens with "or with:", which carries on from the
    // usage lines.
    PrintUsageLines();
    // EndLine supplies the line end, so the entries hold none of their own.
    for (const char* line : lines) std::cout << line << EndLine;
    std::cout.flush();
}
