// Line-oriented text files of the small tools.
// Reading: a line ends at CR, LF or CR LF; a line read takes at most 255
// characters and the rest of a longer line is skipped up to and including its
// line end; the file is at its end when nothing is left or the next unread
// character is Ctrl-Z (so a Ctrl-Z counts only at a line start). Reading at the
// end gives an empty line.
// Writing: every line is followed by CR LF.
// Failures leave the error number for plat::LastError().
#pragma once
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace rt {

class TextReader {
public:
    bool Open(const std::string& path);
    bool AtEnd();
    // False when a read fails.
    bool ReadLine(std::string& line);
    bool Close();

private:
    int Peek();  // next byte, or -1 at the end; -2 on a failed read
    void Take() { ++pos_; }
    plat::File file_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, len_ = 0;
    bool failed_ = false;
};

// The lines of a text file as written (each with CR LF), joined.
std::string CrLfText(const std::vector<std::string>& lines);

}  // namespace rt
