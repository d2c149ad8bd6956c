/*
 * Turns a SyncRecord into text and back, and reads or replaces that text in a side's directory.
 * RecordText and ParseRecord must change together, as each relies on the same three header lines
 * and the same layout of file lines. ReadSyncRecord fetches the text and parses it, and reports a
 * text that does not parse like a file that cannot be read.
 */
#include "twinfold/lists/sync_record.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"
#include "twinfold/lists/name_key.h"

namespace {

const char* const kFormat = "Twinfold two-way record 1";

plat::Result ReadWhole(const std::string& path, std::string& text) {
    plat::File file;
    if (const plat::Result opened = file.Open(path, plat::File::Mode::Read); !opened) return opened;
    char buf[65536];
    for (;;) {
        const long long n = file.Read(buf, sizeof buf);
        if (n < 0) return plat::Result::Failed(plat::LastError());
        if (n == 0) return plat::Result::Done();
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// "<number> " at pos, moving pos past it.
bool ReadNumber(std::string_view line, std::size_t& pos, std::int64_t& value) {
    const std::size_t space = line.find(' ', pos);
    if (space == std::string_view::npos || space == pos) return false;
    // The digits must reach right up to the space: "12x " fails because from_chars stops at the x,
    // and a number too large for 64 bits gives an error.
    const auto [end, error] = std::from_chars(line.data() + pos, line.data() + space, value);
    if (error != std::errc() || end != line.data() + space) return false;
    pos = space + 1;
    return true;
}

}  // namespace

bool IsSyncRecordName(const std::string& name) { return SameName(name, kSyncRecordName, NativeNameRule()); }

std::string RecordText(const SyncRecord& record) {
    std::vector<const std::pair<const std::string, RecordEntry>*> sorted;
    sorted.reserve(record.Files.size());
    for (const auto& f : record.Files) sorted.push_back(&f);
    // The map has no order of its own; sorting by path makes equal records give the same text.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string text = std::string(kFormat) + "\n" + record.Run + "\n" + record.Previous + "\n";
    std::size_t size = text.size();
    for (const auto* f : sorted) size += f->first.size() + 42;
    text.reserve(size);
    char numbers[48];
    for (const auto* f : sorted) {
        // The longest 64-bit value takes 20 characters with its sign, so to_chars has room and its
        // error needs no test.
        char* end = std::to_chars(numbers, numbers + 20, f->second.Size).ptr;
        *end++ = ' ';
        end = std::to_chars(end, end + 20, f->second.Ticks).ptr;
        *end++ = ' ';
        text.append(numbers, static_cast<std::size_t>(end - numbers));
        text += f->first;
        text += '\n';
    }
    return text;
}

// On false, record may already hold the lines read before the bad one.
bool ParseRecord(const std::string& text, SyncRecord& record) {
    record = SyncRecord{};
    std::size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;  // a record always ends its last line
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kFormat) return false;
            continue;
        }
        if (lineNo == 2) {
            record.Run = std::string(line);
            record.Files.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
            continue;
        }
        if (lineNo == 3) {
            record.Previous = std::string(line);
            continue;
        }
        std::size_t pos = 0;
        RecordEntry e;
        // "5 70 a b.txt" gives Size 5, Ticks 70 and the path "a b.txt": only the first two spaces
        // divide, and an empty path is refused.
        if (!ReadNumber(line, pos, e.Size) || !ReadNumber(line, pos, e.Ticks) || pos >= line.size()) return false;
        // Of two lines with one path, the first is kept.
        record.Files.emplace(std::string(line.substr(pos)), e);
    }
    // A record without files is valid; an empty text or one without a run name is not.
    return lineNo >= 3 && !record.Run.empty();
}

RecordRead ReadSyncRecordText(const std::string& dir, std::string& text) {
    text.clear();
    // Only a missing file counts as Absent. After a read that failed midway, text may hold the
    // part already read.
    if (const plat::Result read = ReadWhole(dir + kSyncRecordName, text); !read)
        return read.Error() == plat::err::FileNotFound ? RecordRead::Absent : RecordRead::Unreadable;
    return RecordRead::Read;
}

RecordRead ReadSyncRecord(const std::string& dir, SyncRecord& record) {
    std::string text;
    const RecordRead read = ReadSyncRecordText(dir, text);
    if (read != RecordRead::Read) return read;
    return ParseRecord(text, record) ? RecordRead::Read : RecordRead::Unreadable;
}

bool WriteSyncRecord(const std::string& dir, const std::string& text) {
    return plat::ReplaceFileContents(dir + kSyncRecordName, text, plat::Hidden::Yes);
}
