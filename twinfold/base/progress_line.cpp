/*
 * Formats the figures of a run as one line and cuts it to a number of console columns.
 * ProgressLineText adds the name of the current copy when there is room, and TailThatFits shortens
 * first that name, then the whole line. Room is counted in columns, but cuts are made at byte
 * positions where a UTF-8 character starts.
 */
#include "twinfold/base/progress_line.h"

#include <cstdio>

#include "platform/display_width.h"

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string TailThatFits(const std::string& text, std::size_t width) {
    if (plat::TextColumns(text) <= width) return text;
    if (width <= 3) return std::string(width, '.');
    std::size_t start = text.size(), kept = 0;
    // Takes whole characters from the end, keeping three columns for the dots: "abcdef" in 5
    // columns has room for two and gives "...ef".
    for (;;) {
        std::size_t before = start;
        while (before > 0 && Continues(text[before - 1])) --before;
        if (before == 0) break;
        --before;
        char32_t c = 0;
        plat::NextCharacter(text, before, c);
        const auto columns = static_cast<std::size_t>(plat::CharacterColumns(c));
        if (kept + columns > width - 3) break;
        kept += columns;
        start = before;
    }
    // A mark that combines with what was cut goes with it.
    while (start < text.size()) {
        char32_t c = 0;
        const std::size_t next = plat::NextCharacter(text, start, c);
        if (plat::CharacterColumns(c) != 0) break;
        start = next;
    }
    return "..." + text.substr(start);
}

std::string ProgressLineText(const ProgressFigures& f, std::size_t width) {
    char text[96];
    std::snprintf(text, sizeof text, ", %.1f MiB copied, %.1f MiB/s", f.mib, f.mibPerSecond);
    std::string line = Counted(f.pairs, "directory", "directories") + ", " + Counted(f.files, "file", "files") + text;
    if (f.copying) {
        std::snprintf(text, sizeof text, " %.1f MiB", f.nameMib);
        const std::string done = text;
        const std::size_t used = plat::TextColumns(line) + 2 + done.size();
        // The name needs at least 8 columns: at width 80, 70 used leave it 10, while 73 used leave
        // it out.
        if (used + 8 <= width) line += "; " + TailThatFits(f.name, width - used) + done;
    }
    return TailThatFits(line, width);
}
