/*
 * Reads text files by line or by word through one buffer, and writes a list of lines as a CR LF
 * file. All reading goes through Peek, which refills the buffer and turns the end of the file and
 * a read error into negative codes. A read error is kept in the reader: ReadLine, ReadWord and
 * Close report it again until the next Open. Lines and words are limited to MaxText characters,
 * but a long line is cut while a long word is refused.
 */
#include "runtime/text_file.h"

#include "platform/error.h"
#include "runtime/short_text.h"

namespace rt {

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
constexpr int CtrlZ = 26;
}  // namespace

plat::Result TextReader::Open(const std::string& path) {
    // Clears what the previous file left, so one reader can open several files in turn.
    pos_ = len_ = 0;
    atEof_ = utf16_ = false;
    error_ = 0;
    if (file_.IsOpen()) file_.Close();
    const plat::Result opened = file_.Open(path, plat::File::Mode::Read);
    if (opened) ReadByteOrderMark();
    return opened;
}

// The first read of a file fills the buffer with more than the longest mark,
// unless the file is shorter.
void TextReader::ReadByteOrderMark() {
    if (Peek() < 0) return;
    // Gives -1 beyond the bytes read, so a file shorter than a mark cannot match it. A UTF-8 mark
    // is skipped; a UTF-16 one only sets utf16_ and stays in the text.
    const auto at = [this](std::size_t i) { return i < len_ ? static_cast<unsigned char>(buf_[i]) : -1; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        pos_ = 3;
    else
        utf16_ = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF);
}

// Returns the next byte (0 to 255) without taking it, -1 at the end or -2 after a read error. The
// end and the error both last, so the file is not read again after either.
int TextReader::Peek() {
    if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
    if (error_ != 0) return -2;
    if (atEof_) return -1;
    buf_.resize(BufferSize);
    const long long got = file_.Read(buf_.data(), buf_.size());
    if (got < 0) {
        error_ = plat::LastError();
        // error_ must not be 0 here, since a nonzero value is what marks the failure.
        if (error_ == 0) error_ = plat::err::GeneralFailure;
        return -2;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(got);
    if (len_ == 0) {
        atEof_ = true;
        return -1;
    }
    return static_cast<unsigned char>(buf_[0]);
}

bool TextReader::AtEnd() {
    const int c = Peek();
    return c == -1 || c == CtrlZ;
}

bool TextReader::ReadLine(std::string& line) {
    line.clear();
    // At the end this gives an empty line and true, so a caller tells it from a blank line by
    // asking AtEnd first. Ctrl-Z ends the text only at the start of a line; further on it is an
    // ordinary character.
    if (AtEnd()) return true;
    for (;;) {
        const int c = Peek();
        if (c == -2) {
            plat::SetError(error_);
            return false;
        }
        if (c == -1) return true;
        Take();
        if (c == '\n') return true;
        if (c == '\r') {
            // CR LF counts as one line end and a lone CR as one too. Peek refills the buffer if
            // the CR was its last byte.
            const int next = Peek();
            if (next == '\n') Take();
            if (next == -2) {
                plat::SetError(error_);
                return false;
            }
            return true;
        }
        // Characters past the limit are still read, so the next call starts at the next line.
        if (line.size() < MaxText) line += static_cast<char>(c);
    }
}

namespace {
bool IsBlankOrLineEnd(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

// Skips blanks and line ends, then reads up to the next one, which stays unread. A word of 255
// characters is returned; one of 256 is read to its end but gives an empty word with tooLong set.
bool TextReader::ReadWord(std::string& word, bool& tooLong) {
    word.clear();
    tooLong = false;
    int c;
    while ((c = Peek()) >= 0 && c != CtrlZ && IsBlankOrLineEnd(c)) Take();
    for (; (c = Peek()) >= 0 && c != CtrlZ && !IsBlankOrLineEnd(c); Take()) {
        if (word.size() < MaxText)
            word += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (tooLong) word.clear();
    // c still holds the Peek that ended the word, so -2 means that a read error cut it.
    if (c != -2) return true;
    plat::SetError(error_);
    return false;
}

bool TextReader::Close() {
    const bool closed = file_.Close();
    // An earlier read error outranks the result of the close.
    if (error_ != 0) {
        plat::SetError(error_);
        return false;
    }
    return closed;
}

// Every line gets a line end, the last one too: "a" and "b" give 6 bytes, and no lines give an
// empty text.
std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

plat::Result WriteTextFile(const std::string& path, const std::vector<std::string>& lines) {
    plat::File file;
    if (const plat::Result opened = file.Open(path, plat::File::Mode::Create); !opened) return opened;
    const std::string text = CrLfText(lines);
    // The write's error is the one to tell, whatever the close answers.
    const plat::Result written = plat::Result::OfLastCall(file.Write(text.data(), text.size()));
    const plat::Result closed = plat::Result::OfLastCall(file.Close());
    return written ? closed : written;
}

}  // namespace rt
