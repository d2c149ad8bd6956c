// Work done in a child process, for what must not stay behind in the fuzzing
// process: threads, or the state that a halt among them leaves.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace fuzz {

// Runs work in a forked child and answers the text it returned; nothing when
// the child did not end normally (a crash, a sanitizer's report) or did not
// end within the seconds given.
std::optional<std::string> InChild(const std::function<std::string()>& work, unsigned seconds);

}  // namespace fuzz
