// Path syntax of the two platforms: which characters separate components, how
// long a drive prefix is, and (Windows) the long form of a path. Every function
// takes a style whose default is the native one, so the Windows rules can be
// tested on a POSIX host too.
//
// Windows: "\" and "/" separate, "\" is the separator written. The drive part
// of a text is "C:" (a second character ":"), or a share "\\server\share", or
// the same behind the long-form prefix ("\\?\C:", "\\?\UNC\server\share").
// POSIX: only "/" separates (a backslash is an ordinary character) and there
// are no drives.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

enum class PathStyle { Native, Windows, Posix };

PathStyle Resolve(PathStyle style);
char Separator(PathStyle style = PathStyle::Native);
bool IsSeparator(char c, PathStyle style = PathStyle::Native);
std::size_t DrivePrefixLength(std::string_view text, PathStyle style = PathStyle::Native);
// True when the drive part is a share (which, unlike "C:", has no current
// directory of its own, so a name never follows it directly).
bool IsShareDrive(std::string_view text, PathStyle style = PathStyle::Native);
// Position of the last separator in the text, or npos.
std::size_t LastSeparator(std::string_view text, PathStyle style = PathStyle::Native);

// Windows: the full path of path, taken relative to base where it is
// relative. base is the current directory, or for a text such as "D:name" the
// current directory of that drive; a text that begins with one separator is
// taken from the root of base's drive. Nothing is resolved yet.
std::string AbsolutePath(std::string_view path, std::string_view base);
// Windows: the long form ("\\?\C:\..." or "\\?\UNC\server\share\...") of a
// full path, naming what the short form names: "/" made "\", "." and ".."
// resolved (never above the drive part), runs of separators made one, and
// trailing dots and blanks dropped from every component except a last one with
// wildcards (a search mask). A path already in long form stays as it is.
// Spelling::AsWritten keeps every component as it is written, trailing dots
// and blanks too, so that a name ending in them names itself.
enum class Spelling { AsShortForm, AsWritten };
std::string LongForm(std::string_view fullPath, Spelling spelling = Spelling::AsShortForm);
// Windows: true when a full path must go to the system in the long form: it
// has limit UTF-16 units or more, or a component that the short form takes as
// a device ("aux.txt", "nul", "con", "com1", ...).
bool NeedsLongForm(std::string_view fullPath, std::size_t limit);
// The name of a device in the short form: a base name (up to the first dot,
// trailing blanks dropped) of CON, PRN, AUX, NUL, COM1-9 or LPT1-9 in any case,
// or CONIN$ / CONOUT$.
bool IsDeviceName(std::string_view component);

}  // namespace plat
