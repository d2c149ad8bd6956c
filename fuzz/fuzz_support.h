// What the fuzz targets share: the exception that stands for a halt, a
// scratch directory that is the current directory for the whole run, output
// that goes nowhere, and a check that names the property that failed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Thrown by the fuzzing build of RunAbort in place of ending the process.
struct Halted {
    std::string message;
};

// Standard output (both std::cout and stdout) is thrown away, and the current
// directory becomes a fresh scratch directory, removed when the process ends.
// Returns the scratch directory's path.
const std::string& Setup();

// Writes the bytes to the file (replacing it).
void WriteBytes(const std::string& path, std::string_view bytes);

// Prints the property and the input, then aborts so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* property, std::string_view input);

inline void Check(bool holds, const char* property, std::string_view input) {
    if (!holds) Fail(property, input);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at its first line feed: the head before it, the rest after.
struct HeadAndRest {
    std::string_view head;
    std::string_view rest;
};
HeadAndRest SplitFirstLine(std::string_view input);

}  // namespace fuzz
