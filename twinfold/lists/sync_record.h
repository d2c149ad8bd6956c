// The record of the two-way sync: a file of its own in each side's top
// directory, holding what both sides held after the last complete run of
// that pair. It is never listed, at any level, by any action.
//
// The text: a first line naming the format, a second line naming the run
// that wrote it (both sides' records of one run are the same text), a third
// naming the run whose record it followed ("-" for none), then one line per
// file, "<size> <write time in ticks> <path below the side>", the
// path with "/" between names. A record is written whole or not at all
// (a temporary file renamed over it), hidden.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

constexpr const char* kSyncRecordName = ".twinfold-twoway";
bool IsSyncRecordName(const std::string& name);

struct RecordEntry {
    std::int64_t Size = 0;
    std::int64_t Ticks = 0;
};

struct SyncRecord {
    std::string Run, Previous = "-";
    std::unordered_map<std::string, RecordEntry> Files;
};

enum class RecordRead { Absent, Read, Unreadable };
// The record of a side's top directory (MyPath).
RecordRead ReadSyncRecord(const std::string& dir, SyncRecord& record);
// Its text alone (Read: the whole text), for a caller that parses it.
RecordRead ReadSyncRecordText(const std::string& dir, std::string& text);
bool WriteSyncRecord(const std::string& dir, const std::string& text);
// The text of a record, and back (false when it is not one).
std::string RecordText(const SyncRecord& record);
bool ParseRecord(const std::string& text, SyncRecord& record);
