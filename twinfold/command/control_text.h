// The text of a control file as Twinfold reads it, whatever encoding an editor
// wrote it in: UTF-8 when it begins with the UTF-8 byte-order mark (which is
// not part of the first line) or is valid UTF-8 holding non-ASCII bytes;
// UTF-16 little-endian when it begins with that byte-order mark; otherwise the
// system's code page (on Windows the ANSI code page; on POSIX the bytes stay).
#pragma once
#include <string>
#include <string_view>

std::string DecodeControlText(std::string_view bytes);
