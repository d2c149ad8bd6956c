/*
 * Turns an error number into a phrase by scanning a fixed table from the top; the first row with
 * that number wins, and a number without a row falls through to its bare form.
 */
#include "platform/error_text.h"

namespace plat {

namespace {

struct ErrorWords {
    unsigned code;
    const char* words;
};

// Two numbers may share their words: 39 and 112 both read "no space left", and only the number
// added in brackets tells them apart.
constexpr ErrorWords kWords[] = {
    {1, "not a regular file"},
    {2, "file not found"},
    {3, "path not found"},
    {4, "too many open files"},
    {5, "access denied"},
    {6, "invalid handle"},
    {8, "not enough memory"},
    {13, "invalid data"},
    {17, "not the same drive"},
    {18, "no more files"},
    {19, "write-protected"},
    {21, "the device is not ready"},
    {23, "data error"},
    {31, "general failure"},
    {32, "the file is in use"},
    {33, "part of the file is locked"},
    {39, "no space left"},
    {50, "not supported"},
    {53, "the network path was not found"},
    {54, "the network is busy"},
    {59, "the share does not answer"},
    {64, "the network name is no longer available"},
    {80, "the name is taken"},
    {87, "invalid parameter"},
    {112, "no space left"},
    {121, "the share timed out"},
    {123, "invalid name"},
    {145, "directory not empty"},
    {183, "already exists"},
    {206, "name too long"},
    {1117, "input/output error"},
};

}  // namespace

std::string ErrorReason(unsigned code) {
    // Both returns need it: 0 has no row and gives "error 0".
    const std::string number = "error " + std::to_string(code);
    for (const ErrorWords& w : kWords)
        if (w.code == code) return std::string(w.words) + " (" + number + ")";
    return number;
}

}  // namespace plat
