// The text of the progress line (progress.h), cut to the console's width in
// the columns a console shows it in, so that it never wraps: wide characters
// take two, combining ones none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct ProgressFigures {
    std::uint64_t pairs = 0, files = 0;
    double mib = 0, mibPerSecond = 0;
    bool copying = false;  // a copy in flight: its name and MiB so far
    std::string name;
    double nameMib = 0;
};

// "1 directory, 2 files, 3.0 MiB copied, 1.5 MiB/s; ...name 0.5 MiB", at most
// width columns: the name, then the figures lose their start to "...".
std::string ProgressLineText(const ProgressFigures& f, std::size_t width);
// The last characters of text that fit in width columns, with "..." before
// them when some were cut.
std::string TailThatFits(const std::string& text, std::size_t width);
