// How many columns of a terminal or console a text takes, as it shows the
// text: a combining mark or a joiner takes none, a wide or full-width East
// Asian character and an emoji shown as a picture take two, every other
// character one (a control character too, and a broken UTF-8 sequence, which
// shows as one replacement character). OS-independent; texts are UTF-8.
#pragma once
#include <cstddef>
#include <string_view>

namespace plat {

int CharacterColumns(char32_t c);
// Reads the character that starts at byte at (at < text.size()) into c and
// returns the byte after it.
std::size_t NextCharacter(std::string_view text, std::size_t at, char32_t& c);
std::size_t TextColumns(std::string_view text);

}  // namespace plat
