/*
 * Joins the parts of a message into one text and passes it to RunAbort or RunWarning, so the
 * variants with several parts share the output form of the single-message ones.
 */
#include <iostream>

#include "twinfold/command/halt.h"

std::ostream& EndLine(std::ostream& out) {
    out.put('\n');
    out.flush();
    return out;
}

void RunAbort2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunAbort(m);
}

void RunAbort3(std::string_view a, std::string_view b, std::string_view c) {
    std::string m;
    Join3(m, a, b, c);
    RunAbort(m);
}

void RunWarning(std::string_view message) {
    std::cout << "WARNING: " << message << EndLine;
}

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
