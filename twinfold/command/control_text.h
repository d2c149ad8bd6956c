// The text of a control file as Twinfold reads it, whatever encoding an editor
// wrote it in: UTF-8 when it begins with the UTF-8 byte-order mark (which is
// not part of the first line) or is valid UTF-8 holding non-ASCII bytes;
// UTF-16 little-endian when it begins with that byte-order mark; otherwise the
// system's code page (on Windows the ANSI code page; on POSIX the bytes stay).
//
// A control file may be huge, so it is decoded in blocks: a first pass over
// the file's blocks decides the encoding, a second pass over the same blocks
// gives the text. Memory: the longest line, or a block.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class ControlTextDecoder {
public:
    // The first pass: every block of the file, in order; then EndSurvey.
    void Survey(std::string_view block);
    void EndSurvey();
    // The second pass: the same blocks again, in order; their text is
    // appended to out, and Finish appends what the last one left.
    void Decode(std::string_view block, std::string& out);
    void Finish(std::string& out);

    // What the survey saw: the file's bytes, and at most how many pairs it
    // can hold (a pair is a line with a tab, four bytes at the least), so the
    // pairs' room can be set aside at once.
    std::size_t SurveyedBytes() const { return bytes_; }
    std::size_t MostPairs() const;

private:
    enum class Encoding { Utf8, Utf16Le, CodePage };
    std::string head_;     // the first bytes, where a byte-order mark stands
    std::string pending_;  // the survey's line, or bytes not yet decoded
    bool allUtf8_ = true;
    Encoding encoding_ = Encoding::Utf8;
    std::size_t skip_ = 0;  // the byte-order mark's bytes still to pass over
    std::size_t bytes_ = 0;
    std::size_t lines_ = 1;
    std::size_t tabs_ = 0;
};

// The whole text of bytes at once.
std::string DecodeControlText(std::string_view bytes);
