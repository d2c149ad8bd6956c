// Windows: the faults of these tests are arranged with POSIX means only, so
// every condition is false and the tests that need them are skipped.
#include "tests/faults/fault_runner.h"

#include <stdexcept>

namespace ft {

bool CanLimitFileSize() { return false; }
bool CanKillAtAnyMoment() { return false; }
bool CanAnswerLater() { return false; }
bool NamesTakeAnyByte() { return false; }

namespace {
[[noreturn]] void Unavailable() { throw std::runtime_error("not available in the Windows build"); }
}  // namespace

Outcome RunLimited(const std::string&, const std::vector<std::string>&, const std::string&, unsigned long long,
                   const std::string&) {
    Unavailable();
}

Conversation::Conversation(const std::string&, const std::vector<std::string>&, const std::string&) {
    Unavailable();
}
Conversation::~Conversation() = default;
bool Conversation::WaitFor(const std::string&) { Unavailable(); }
void Conversation::Send(const std::string&) { Unavailable(); }
Outcome Conversation::Finish() { Unavailable(); }

bool RunAndKill(const std::string&, const std::vector<std::string>&, const std::string&, std::chrono::microseconds) {
    Unavailable();
}

std::chrono::microseconds TimeOfRun(const std::string&, const std::vector<std::string>&, const std::string&) {
    Unavailable();
}

std::optional<std::string> OtherFileSystemThan(const std::string&) { return std::nullopt; }

bool MakeUnreadableFile(const std::string&) { return false; }

bool ReplaceWithSpecialFile(const std::string&, SpecialFile) { return false; }

}  // namespace ft
