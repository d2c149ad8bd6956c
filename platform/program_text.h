// How a program's texts meet the system, set once by its main before anything
// is read or written.
//
// Utf8 (also before any call): texts inside the program are UTF-8. On Windows
// the command line, the program path and every name reach it through the wide
// calls, converted; what it writes through std::cout reaches a console through
// the wide console call, so every character shows, and a file or a pipe as
// UTF-8 when the console output code page is 65001, else in the ANSI code page
// with "?" only for a character that page cannot hold; a line feed goes out as
// CR LF.
// CodePage: texts are bytes of the ANSI code page, as the system's ANSI calls
// hand them over, and what the program writes goes out unchanged; for programs
// that pass the bytes of their command line and files through as they are.
// POSIX: names and output are bytes either way; nothing changes.
//
// CopyOutputTo (after SetUpProgramText(Utf8)): from then on every byte that
// std::cout sends out also goes to the end of the open file, in the bytes that
// standard output gets when it is a file, as it goes out; WriteToOutputCopy
// writes a text to that file alone, converted in the same way, after what
// std::cout holds. The file stays open to the end of the process.
// OutputCopyFailed: some of it could not be written; OutputCopyError: the
// error of the first write that failed.
#pragma once
#include <string_view>

#include "platform/file_io.h"

namespace plat {

enum class ProgramText { Utf8, CodePage };

void SetUpProgramText(ProgramText text);

void CopyOutputTo(File& file);
void WriteToOutputCopy(std::string_view text);
bool OutputCopyFailed();
unsigned OutputCopyError();

}  // namespace plat
