// Simple (one-to-one) upper-casing of code points, as a case-insensitive name
// comparison needs it: ASCII, Latin-1, Latin Extended, Greek and Cyrillic.
// Other code points stay as they are; nothing depends on the locale.
#pragma once

namespace plat {

char32_t UpperCase(char32_t c);

}  // namespace plat
