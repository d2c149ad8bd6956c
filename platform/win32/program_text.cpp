// Win32 only: WriteConsoleW, WideCharToMultiByte and WriteFile behind std::cout.
#include "platform/program_text.h"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "platform/error.h"
#include "platform/text_encoding.h"
#include "platform/win32/wide.h"

namespace plat {

namespace {

// Holds back an incomplete UTF-8 sequence at the end of what was written, so
// a character cut by a flush is converted whole.
std::size_t CompleteLength(const std::string& s) {
    std::size_t i = s.size();
    // Counts the continuation bytes (10xxxxxx) at the end, at most 3. For "a" E2 82, back is 1 and
    // the lead E2 needs 3 bytes but has 2, so the result is 1: only "a" goes out and the two bytes
    // wait for the third.
    std::size_t back = 0;
    while (i > 0 && back < 3 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i, ++back;
    // Nothing but continuation bytes: no lead byte is there to wait for, so all of it is passed
    // on.
    if (i == 0) return s.size();
    const unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return need > back + 1 ? i - 1 : s.size();
}

// The buffer behind std::cout. Characters gather as UTF-8 in pending_, and Emit sends the complete
// ones to standard output and, when copy is set, to that file. A console gets UTF-16; the file and
// a redirected output get the bytes of FileBytes.
class ConsoleBuf : public std::streambuf {
public:
    ConsoleBuf() : out_(GetStdHandle(STD_OUTPUT_HANDLE)) {
        DWORD mode;
        console_ = GetConsoleMode(out_, &mode) != 0;
    }

protected:
    int_type overflow(int_type c) override {
        // The end-of-file value carries no character and only asks for a flush; the 0 returned
        // stands for success.
        if (c == traits_type::eof()) return sync() == 0 ? 0 : traits_type::eof();
        if (c == '\n') pending_ += '\r';
        pending_ += static_cast<char>(c);
        if (pending_.size() >= 8192) Emit();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // Each character goes through overflow to get its CR before LF. The cast keeps byte 0xFF
        // from being taken for the end-of-file value.
        for (std::streamsize i = 0; i < n; ++i) overflow(static_cast<unsigned char>(s[i]));
        return n;
    }
    int sync() override { return Emit() ? 0 : -1; }

public:
    // Text with line feeds, to the copy alone, after what is pending.
    void WriteToCopy(std::string_view text) {
        // Sends the pending text first so that the copy keeps the order of the writes.
        Emit();
        std::string lines;
        for (const char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        Copy(FileBytes(lines));
    }
    File* copy = nullptr;
    bool copyFailed = false;
    unsigned copyError = 0;

private:
    static std::string FileBytes(const std::string& text) {
        // The console's output code page decides for files and pipes too: UTF-8 stays as it is,
        // with any other the text is converted to the ANSI code page.
        return GetConsoleOutputCP() == CP_UTF8 ? text : ToAnsi(text);
    }
    void Copy(const std::string& bytes) {
        // Later writes are still tried after a failure, but copyError keeps the error of the first
        // one.
        if (copy && !bytes.empty() && !copy->Write(bytes.data(), bytes.size()) && !copyFailed) {
            copyFailed = true;
            copyError = LastError();
        }
    }
    bool Emit() {
        const std::size_t n = CompleteLength(pending_);
        const std::string text = pending_.substr(0, n);
        // Taken out before the writing, so text whose write fails is not sent a second time by the
        // next flush.
        pending_.erase(0, n);
        if (text.empty()) return true;
        if (console_) {
            if (copy) Copy(FileBytes(text));
            const std::wstring w = win32::WideFromUtf8(text);
            DWORD put = 0;
            return WriteConsoleW(out_, w.data(), static_cast<DWORD>(w.size()), &put, nullptr) != 0;
        }
        const std::string bytes = FileBytes(text);
        Copy(bytes);
        return WriteBytes(bytes);
    }
    static std::string ToAnsi(const std::string& text) {
        std::wstring w = win32::WideFromUtf8(text);
        // No ANSI code page holds a character beyond the BMP: one "?" for it,
        // not one for each half of its surrogate pair.
        for (std::size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] >= 0xD800 && w[i] < 0xDC00 && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) w.replace(i, 2, 1, L'?');
        // The flag turns a character the code page lacks into "?" instead of a similar-looking
        // one. This first call only measures; the second fills the string.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                                          nullptr, 0, "?", nullptr);
        std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), out.data(), n,
                                "?", nullptr);
        return out;
    }
    bool WriteBytes(const std::string& bytes) {
        std::size_t done = 0;
        // WriteFile may take only part of the bytes, so the loop goes on from done.
        while (done < bytes.size()) {
            DWORD put = 0;
            if (!WriteFile(out_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put, nullptr) ||
                put == 0)
                return false;
            done += put;
        }
        return true;
    }

    HANDLE out_;
    bool console_ = false;
    std::string pending_;
};

// Stays null until SetUpProgramText is called for a program whose texts are not in the code page;
// the functions for the copy check for that.
ConsoleBuf* console = nullptr;

}  // namespace

// A code page program keeps the stream buffer std::cout already has. Any other gets the
// ConsoleBuf, which later calls reuse.
void SetUpProgramText(ProgramText text) {
    win32::SetCodePageTexts(text == ProgramText::CodePage);
    if (text == ProgramText::CodePage) return;
    // What the old buffer holds must go out before the new one takes over.
    std::cout.flush();
    // Never destroyed: std::cout is flushed after static objects are gone.
    if (!console) console = new ConsoleBuf;
    std::cout.rdbuf(console);
}

void CopyOutputTo(File& file) {
    // Flushed before the copy is set, so complete text printed earlier stays out of it. Only the
    // address is kept: the file must outlive all further output.
    std::cout.flush();
    if (console) console->copy = &file;
}

void WriteToOutputCopy(std::string_view text) {
    std::cout.flush();
    if (console) console->WriteToCopy(text);
}

bool OutputCopyFailed() { return console && console->copyFailed; }

unsigned OutputCopyError() { return console ? console->copyError : 0; }

}  // namespace plat
