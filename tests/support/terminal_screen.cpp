/*
 * Replays terminal bytes on a grid of cells to find what a viewer would see. Screen moves a Cursor
 * for control characters and puts each printable character, with its UTF-8 continuation bytes,
 * into one cell, so later text overwrites earlier text. The rows are joined at the end, without
 * trailing blanks or empty last rows.
 */
#include <cstddef>

#include "tests/support/terminal.h"

namespace ts {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct Cursor {
    std::vector<std::vector<std::string>> rows{{}};
    std::size_t row = 0, column = 0;

    void Put(const std::string& character, std::size_t columns) {
        // The wrap waits for the next character: with 80 columns, 80 characters stay on one row
        // and the 81st starts another.
        if (column == columns) NextRow(), column = 0;
        std::vector<std::string>& cells = rows[row];
        if (cells.size() <= column) cells.resize(column + 1, " ");
        cells[column++] = character;
    }
    void NextRow() {
        if (++row == rows.size()) rows.emplace_back();
    }
};

}  // namespace

std::vector<std::string> Screen(const std::string& bytes, std::size_t columns) {
    Cursor at;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            at.column = 0;
        } else if (c == '\n') {
            // The column stays as it is; only "\r" returns it to the start.
            at.NextRow();
        } else if (c == '\b') {
            if (at.column > 0) --at.column;
        } else if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) {
            std::string character(1, c);
            while (i + 1 < bytes.size() && Continues(bytes[i + 1])) character += bytes[++i];
            at.Put(character, columns);
        }
    }
    std::vector<std::string> screen;
    for (const auto& cells : at.rows) {
        std::string text;
        for (const auto& cell : cells) text += cell;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        screen.push_back(text);
    }
    while (!screen.empty() && screen.back().empty()) screen.pop_back();
    return screen;
}

}  // namespace ts
