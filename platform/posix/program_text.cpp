// POSIX only: names and output are bytes; there is nothing to set up, and the
// copy of the output takes the bytes as they are.
#include "platform/program_text.h"

#include <iostream>
#include <streambuf>
#include <string>

#include "platform/error.h"

namespace plat {

namespace {

class CopyingBuf : public std::streambuf {
public:
    CopyingBuf(std::streambuf* out, File& copy) : out_(out), copy_(copy) {}
    void Write(std::string_view text) {
        pending_ += text;
        Emit();
    }
    bool failed = false;
    unsigned error = 0;

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return sync() == 0 ? 0 : traits_type::eof();
        pending_ += static_cast<char>(c);
        if (pending_.size() >= 8192) Emit();
        return out_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= 8192) Emit();
        return out_->sputn(s, n);
    }
    int sync() override {
        Emit();
        return out_->pubsync();
    }

private:
    void Emit() {
        if (!pending_.empty() && !copy_.Write(pending_.data(), pending_.size()) && !failed) {
            failed = true;
            error = LastError();
        }
        pending_.clear();
    }

    std::streambuf* out_;
    File& copy_;
    std::string pending_;
};

CopyingBuf* copying = nullptr;

}  // namespace

void SetUpProgramText(ProgramText) {}

void CopyOutputTo(File& file) {
    std::cout.flush();
    // Never destroyed: std::cout is flushed after static objects are gone.
    copying = new CopyingBuf(std::cout.rdbuf(), file);
    std::cout.rdbuf(copying);
}

void WriteToOutputCopy(std::string_view text) {
    std::cout.flush();
    if (copying) copying->Write(text);
}

bool OutputCopyFailed() { return copying && copying->failed; }

unsigned OutputCopyError() { return copying ? copying->error : 0; }

}  // namespace plat
