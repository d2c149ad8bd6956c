// The side texts of Twinfold: elements separated by ";", each split into its
// directory part and mask, searched in a small fixed tree. The input's first
// line is the side text; texts that could leave the scratch directory (an
// absolute path, "..") are not tried. Each later line that is "/h" takes
// hidden files in, and each that begins with "/x" adds the masks after it
// (separated by ";") to the names left out. The text is read three times: as
// given, with "/h" alone, and plain; the first and the last must be the
// second's entries less the hidden and the excluded names.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fixture_tree.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference_wildcard.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"

namespace {

bool StaysInside(std::string_view text) {
    return text.find('\0') == std::string_view::npos && text.find("..") == std::string_view::npos &&
           text.find('/') != 0 && text.find(";/") == std::string_view::npos;
}

std::size_t Elements(std::string_view text) {
    std::size_t n = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == ';') ++n;
    return n;
}

struct Switches {
    bool hidden = false;
    std::vector<std::string> masks;
};

// False when a mask is beyond what the reference matcher can judge.
bool ReadSwitches(std::string_view lines, Switches& s) {
    while (!lines.empty()) {
        const auto [line, rest] = fuzz::SplitFirstLine(lines);
        lines = rest;
        if (line == "/h") s.hidden = true;
        if (line.rfind("/x", 0) != 0) continue;
        std::string_view masks = line.substr(2);
        for (std::size_t end; !masks.empty(); masks = end == masks.npos ? "" : masks.substr(end + 1)) {
            end = masks.find(';');
            const std::string mask(masks.substr(0, end));
            if (mask.empty()) continue;
            if (!fuzz::Ascii(mask) || !fuzz::SmallEnough(mask, "")) return false;
            s.masks.push_back(mask);
        }
    }
    return true;
}

struct Listing {
    std::vector<std::string> names;
    std::optional<std::string> halt;
};

Listing ListWith(const std::string& text, const Switches& s, std::string_view input) {
    Options() = RunOptions{};
    Options().Hidden = s.hidden;
    Options().ExcludeMasks = s.masks;
    Listing out;
    try {
        const Disk_FileList list{text};
        // A directory part ending in "." or ".." that names no directory finds nothing.
        fuzz::Check(list.Files.empty() || list.MyPath.empty() || EndsSeparated(list.MyPath),
                    "a list with entries has a directory that is empty or ends in a separator", input);
        // The scratch directory holds only "set", so no element finds more than 8 files.
        fuzz::Check(list.Files.size() <= 8 * Elements(text), "each element adds at most the files it names",
                    input);
        for (const FileInf& f : list.Files) {
            const std::filesystem::path path(list.MyPath + f.Name);
            fuzz::Check(std::filesystem::is_regular_file(path) && !f.Name.empty(),
                        "every entry is an ordinary file of the list's directory", input);
            fuzz::Check(s.hidden || f.Name[0] != '.', "hidden files are listed only under \"/h\"", input);
            fuzz::Check(f.Name != ".~tf0a1b", "a copy's temporary is never listed", input);
            fuzz::Check(f.Marked == 0 && f.Partner == -1, "a new entry is unmarked and unpaired", input);
            fuzz::Check(f.Size == static_cast<std::int64_t>(std::filesystem::file_size(path)),
                        "an entry's size is the file's", input);
            out.names.push_back(f.Name);
        }
    } catch (const fuzz::Halted& h) {
        fuzz::Check(h.message == "Illegal to specify directory except in first position." ||
                        h.message == "Illegal to change paths in a list: Check for comma in directory name.",
                    "a side text halts only with the two list messages", input);
        out.halt = h.message;
    }
    return out;
}

// The entries of the full listing that the switches leave in, in their order.
std::vector<std::string> Kept(const std::vector<std::string>& all, const Switches& s) {
    std::vector<std::string> kept;
    for (const std::string& name : all) {
        bool out = !s.hidden && name[0] == '.';
        for (const std::string& mask : s.masks) out = out || fuzz::ReferenceMatch(mask, name);
        if (!out) kept.push_back(name);
    }
    return kept;
}

void CheckSame(const Listing& got, const Listing& full, const Switches& s, const char* property,
               std::string_view input) {
    fuzz::Check(got.halt == full.halt, "the switches change no halt of a side text", input);
    fuzz::Check(got.names == Kept(full.names, s), property, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::Setup(), fuzz::MakeFileSetTree(), true);
    (void)ready;
    const std::string_view input = fuzz::AsText(data, size);
    const auto [head, rest] = fuzz::SplitFirstLine(input);
    Switches given;
    if (!StaysInside(head) || head.size() > 400 || !ReadSwitches(rest, given)) return 0;
    const std::string text(head);
    Switches hiddenOnly;
    hiddenOnly.hidden = true;
    const Listing full = ListWith(text, hiddenOnly, input);
    CheckSame(ListWith(text, Switches{}, input), full, Switches{},
              "without \"/h\" the list is the one with it, less the hidden files", input);
    if (given.hidden && given.masks.empty()) return 0;
    CheckSame(ListWith(text, given, input), full, given,
              "\"/x\" leaves out exactly the names its masks match", input);
    return 0;
}
