/*
 * Replays the bytes a terminal received on a grid of cells and returns the text left standing.
 * Screen walks the bytes once, gathers each UTF-8 character whole and hands it to a single Cursor,
 * which holds the rows, the position and the width. Escape carries out erasures on that Cursor and
 * tells the walk where the sequence ended. A cell holds one character with its combining marks, so
 * a row's length counts columns, not bytes.
 */
#include <cstddef>

#include "tests/support/terminal.h"

namespace ts {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The mask keeps the lead byte's own bits and each further byte adds six: E2 82 AC gives 0x2,
// 0x82, then 0x20AC. The character must not be empty.
char32_t CodeOf(const std::string& character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x80) return lead;
    char32_t c = lead & (lead >= 0xF0 ? 0x07 : lead >= 0xE0 ? 0x0F : 0x1F);
    for (std::size_t i = 1; i < character.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return c;
}

// The system's table where there is one; else one column each.
int ColumnsOf(const std::string& character) {
    if (character.size() == 1) return 1;
    const auto columns = SystemCharacterColumns(CodeOf(character));
    return columns && *columns >= 0 ? *columns : 1;
}

struct Cursor {
    std::vector<std::vector<std::string>> rows{{}};
    std::size_t row = 0, column = 0, columns;

    explicit Cursor(std::size_t width) : columns(width) {}

    void Put(const std::string& character) {
        const auto width = static_cast<std::size_t>(ColumnsOf(character));
        if (width == 0) {
            // A combining mark joins the character before it.
            std::vector<std::string>& cells = rows[row];
            if (column > 0 && column <= cells.size()) cells[column - 1] += character;
            return;
        }
        // A character wraps before it is written, never after: at 80 columns a full row leaves
        // column at 80, so a following "\r" still returns to the same row. A wide character at
        // column 79 moves down whole, since 79 + 2 > 80.
        if (column + width > columns) NextRow(), column = 0;
        std::vector<std::string>& cells = rows[row];
        if (cells.size() < column + width) cells.resize(column + width, " ");
        cells[column] = character;
        // The second column of a wide character shows nothing of its own.
        if (width == 2) cells[column + 1] = "";
        column += width;
    }
    void NextRow() {
        if (++row == rows.size()) rows.emplace_back();
    }
    void EraseToEndOfRow() {
        if (rows[row].size() > column) rows[row].resize(column);
    }
    void EraseToEndOfScreen() {
        EraseToEndOfRow();
        rows.resize(row + 1);
    }
    // As a terminal that does not rewrap: rows lose what is past the new width.
    void Resize(std::size_t width) {
        columns = width;
        for (auto& cells : rows)
            if (cells.size() > width) cells.resize(width);
        // The column may equal the width, which is the state after a full row: the next character
        // then wraps.
        if (column > width) column = width;
    }
};

// An escape sequence "ESC [ parameters final": the erasures are carried out,
// the others ignored. Returns the index of its last byte.
std::size_t Escape(const std::string& bytes, std::size_t i, Cursor& at) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return i + 1 < bytes.size() ? i + 1 : i;
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    // An unfinished sequence swallows the rest of the bytes.
    if (end == bytes.size()) return end - 1;
    const std::string parameters = bytes.substr(i + 2, end - i - 2);
    if (bytes[end] == 'J' && (parameters.empty() || parameters == "0")) at.EraseToEndOfScreen();
    if (bytes[end] == 'K' && (parameters.empty() || parameters == "0")) at.EraseToEndOfRow();
    return end;
}

}  // namespace

std::vector<std::string> Screen(const std::string& bytes, std::size_t columns, std::size_t resizedAt,
                                std::size_t resizedTo) {
    Cursor at(columns);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Checked before the byte is handled, so the bytes before resizedAt are drawn at the old
        // width; npos never matches.
        if (i == resizedAt) at.Resize(resizedTo);
        const char c = bytes[i];
        if (c == '\r') {
            at.column = 0;
        } else if (c == '\n') {
            // The column stays; it is the "\r" of "\r\n" that brings the cursor to the row's
            // start.
            at.NextRow();
        } else if (c == '\b') {
            if (at.column > 0) --at.column;
        } else if (c == '\x1b') {
            i = Escape(bytes, i, at);
        } else if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) {
            std::string character(1, c);
            while (i + 1 < bytes.size() && Continues(bytes[i + 1])) character += bytes[++i];
            at.Put(character);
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
