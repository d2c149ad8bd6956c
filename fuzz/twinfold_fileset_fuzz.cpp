// The side texts of Twinfold: elements separated by ";", each split into its
// directory part and mask, searched in a small fixed tree. The input is the
// side text; texts that could leave the scratch directory (an absolute path,
// "..") are not tried.
#include <filesystem>
#include <string>

#include "fuzz/fixture_tree.h"
#include "fuzz/fuzz_support.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::Setup(), fuzz::MakeFileSetTree(), true);
    (void)ready;
    const std::string_view input = fuzz::AsText(data, size);
    if (!StaysInside(input) || size > 400) return 0;
    Options() = RunOptions{};
    try {
        const Disk_FileList list{std::string(input)};
        // A directory part ending in "." or ".." that names no directory finds nothing.
        fuzz::Check(list.Files.empty() || list.MyPath.empty() || EndsSeparated(list.MyPath),
                    "a list with entries has a directory that is empty or ends in a separator", input);
        // The scratch directory holds only "set", so no element finds more than 8 files.
        fuzz::Check(list.Files.size() <= 8 * Elements(input), "each element adds at most the files it names",
                    input);
        for (const FileInf& f : list.Files) {
            const std::filesystem::path path(list.MyPath + f.Name);
            fuzz::Check(std::filesystem::is_regular_file(path) && !f.Name.empty() && f.Name[0] != '.',
                        "every entry is an ordinary file of the list's directory", input);
            fuzz::Check(f.Marked == 0 && f.Partner == -1, "a new entry is unmarked and unpaired", input);
            fuzz::Check(f.Size == static_cast<std::int64_t>(std::filesystem::file_size(path)),
                        "an entry's size is the file's", input);
        }
    } catch (const fuzz::Halted& h) {
        fuzz::Check(h.message == "Illegal to specify directory except in first position." ||
                        h.message == "Illegal to change paths in a list: Check for comma in directory name.",
                    "a side text halts only with the two list messages", input);
    }
    return 0;
}
