// The progress display of a long run: one line on standard error, redrawn
// at most four times a second, with the directory pairs and files done, the
// bytes copied and the rate, and cleared at the end. Only when standard
// error is a console; standard output is never written. Run's own thread only.
#pragma once
#include <cstdint>

void NotePairDone();
void NoteFileDone(std::uint64_t bytesCopied);
// Clears the line, if one was drawn.
void EndProgress();
