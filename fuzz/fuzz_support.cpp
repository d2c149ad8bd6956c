/*
 * Setup does its work once per process: a later call finds the scratch path set and returns it at
 * once. It silences both output streams, then moves into a newly created, randomly named directory
 * that an exit handler removes. Fail still gets its report out, as it prints to stderr before it
 * aborts.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <streambuf>

namespace fuzz {

namespace {

class NullBuffer : public std::streambuf {
protected:
    // Returning EOF would mean failure to the stream, so EOF itself is answered with 0.
    int overflow(int c) override { return c == EOF ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string& ScratchPath() {
    static std::string path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace

const std::string& Setup() {
    if (!ScratchPath().empty()) return ScratchPath();
    static NullBuffer nothing;
    std::cout.rdbuf(&nothing);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    std::random_device seed;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("suite-fuzz-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    ScratchPath() = dir.string();
    // Registered after ScratchPath's static string is built, so the handler runs before that
    // string is destroyed.
    std::atexit(RemoveScratch);
    return ScratchPath();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("the scratch file can be written", path);
}

void Fail(const char* property, std::string_view input) {
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", property);
    std::fprintf(stderr, "input (%zu bytes):", input.size());
    // At most 512 bytes are shown; the count above is the full size.
    for (unsigned char c : input.substr(0, 512)) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

HeadAndRest SplitFirstLine(std::string_view input) {
    const std::size_t lf = input.find('\n');
    if (lf == std::string_view::npos) return {input, {}};
    return {input.substr(0, lf), input.substr(lf + 1)};
}

}  // namespace fuzz
