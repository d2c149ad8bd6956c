// Line-oriented text files of the small tools.
// Reading: a line ends at CR, LF or CR LF; a line read takes at most 255
// characters and the rest of a longer line is skipped up to and including its
// line end; the file is at its end when nothing is left or the next unread
// character is Ctrl-Z. Reading a line does not stop at a Ctrl-Z, so a Ctrl-Z
// ends the file only at a line start. Reading at the end gives an empty line
// and consumes nothing.
// A UTF-8 byte-order mark at the start of a file is skipped. A file that
// starts with a UTF-16 byte-order mark (either byte order) is told by
// IsUtf16(); its bytes are not converted.
// Writing: every line is followed by CR LF.
// Opening and writing a file answer a plat::Result that holds the error of a
// failure; the other failures answer false and leave the error number for
// plat::LastError().
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace rt {

class TextReader {
public:
    plat::Result Open(const std::string& path);
    // Known once the file is open: whether it starts with a UTF-16 byte-order mark.
    bool IsUtf16() const { return utf16_; }
    // True at the end of the file or before a Ctrl-Z. A read that fails here
    // answers false and makes the next ReadLine (and Close) fail.
    bool AtEnd();
    // False when a read fails; the line is then what was read before it.
    bool ReadLine(std::string& line);
    // Skips spaces, tabs and line ends, any number of them, then reads a word
    // up to the next space, tab, line end or the end of the file (a Ctrl-Z
    // ends it anywhere). A word of more than 255 characters is not kept:
    // word is then empty and tooLong set. False when a read fails.
    bool ReadWord(std::string& word, bool& tooLong);
    // False when closing fails or when a read failed earlier.
    bool Close();

private:
    int Peek();  // next byte, or -1 at the end; -2 on a failed read
    void Take() { ++pos_; }
    void ReadByteOrderMark();
    plat::File file_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, len_ = 0;
    bool atEof_ = false;
    bool utf16_ = false;
    unsigned error_ = 0;  // the error of a failed read, 0 while none failed
};

// The lines of a text file as written (each with CR LF), joined.
std::string CrLfText(const std::vector<std::string>& lines);

// Creates or replaces the file and writes the lines, each with CR LF.
// A failure leaves whatever was written so far.
plat::Result WriteTextFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace rt
