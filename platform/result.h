// The outcome of a platform call that may fail: success, or failure with its
// error number in Windows numbering (platform/error.h). A Result is a value,
// so the error stays with it whatever calls follow on any thread: a caller
// may ask other things of the platform before it reports or retries, and
// nothing needs to be put back. Cheap to return (a flag and a number).
//
// Copy, move, delete, directory making and removal, and opening a file
// answer a Result; their error is read from it, never from LastError().
#pragma once

namespace plat {

class [[nodiscard]] Result {
public:
    static constexpr Result Done() { return Result(true, 0); }
    static constexpr Result Failed(unsigned error) { return Result(false, error); }
    // The outcome of a call that answered ok, its error taken from
    // LastError() at once when it failed: for the platform's own code.
    static Result OfLastCall(bool ok);

    constexpr explicit operator bool() const { return ok_; }
    // 0 on success.
    constexpr unsigned Error() const { return error_; }

private:
    constexpr Result(bool ok, unsigned error) : ok_(ok), error_(error) {}
    bool ok_;
    unsigned error_;
};

}  // namespace plat
