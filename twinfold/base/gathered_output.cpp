/*
 * Puts a stream buffer between std::cout and its former one, so that gathered text can wait while
 * the order of output is kept. Text passes through one pending string under one lock: with nothing
 * held it is sent on at once, otherwise it queues behind the held text until a flush or the timer
 * thread sends it all. StartGathering installs the buffer, and WriteGathered uses it only while it
 * is still in place.
 */
#include "twinfold/base/gathered_output.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <thread>

#include "platform/interrupt.h"
#include "platform/process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostHeld = std::chrono::milliseconds(100);

// Between std::cout and what it wrote to: text is held here only while
// something gathered waits; a flush sends everything on, in order.
class GatheringBuf : public std::streambuf {
public:
    explicit GatheringBuf(std::streambuf* inner) : inner_(inner) {}
    void StartTimer() {
        std::thread([this] { SendWhenDue(); }).detach();
    }

    void Gather(const std::string& text) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            pending_ += text;
            if (held_) return;
            held_ = true;
            // Set only for the first held text; later text joins it without putting off the
            // deadline.
            since_ = Clock::now();
        }
        due_.notify_one();
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
        const std::lock_guard<std::mutex> hold(lock_);
        pending_ += traits_type::to_char_type(c);
        if (!held_) return SendLocked() ? c : traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::lock_guard<std::mutex> hold(lock_);
        pending_.append(s, static_cast<std::size_t>(n));
        if (!held_ && !SendLocked()) return 0;
        return n;
    }
    int sync() override {
        const std::lock_guard<std::mutex> hold(lock_);
        held_ = false;
        const bool sent = SendLocked();
        return inner_->pubsync() == 0 && sent ? 0 : -1;
    }

private:
    bool SendLocked() {
        const auto n = static_cast<std::streamsize>(pending_.size());
        const bool ok = n == 0 || inner_->sputn(pending_.data(), n) == n;
        // Cleared even after a failed write, so no text is sent twice. The caller must hold lock_.
        pending_.clear();
        return ok;
    }

    void SendWhenDue() {
        plat::KeepInterruptsAway();
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            due_.wait(hold, [this] { return held_; });
            const Clock::time_point at = since_ + kMostHeld;
            due_.wait_until(hold, at, [this] { return !held_; });
            // The deadline may belong to text already flushed: held at 0 ms, flushed at 20 and
            // held again at 90, the new text goes out at 100, sooner than its own limit.
            if (!held_ || Clock::now() < at) continue;
            held_ = false;
            SendLocked();
            inner_->pubsync();
        }
    }

    std::streambuf* inner_;
    std::mutex lock_;
    std::condition_variable due_;
    std::string pending_;
    bool held_ = false;
    Clock::time_point since_;
};

GatheringBuf* gathering = nullptr;

}  // namespace

void StartGathering() {
    if (gathering || plat::StdoutIsConsole()) return;
    std::cout.flush();
    // Never destroyed, nor its thread ended: standard output passes through
    // it up to the end of the process.
    auto* buf = new GatheringBuf(std::cout.rdbuf());
    // Where the system gives no thread, each line goes out at once.
    try {
        buf->StartTimer();
    } catch (const std::exception&) {
        // The thread did not start and std::cout does not use buf yet, so nothing else refers to
        // it.
        delete buf;
        return;
    }
    gathering = buf;
    std::cout.rdbuf(gathering);
}

void WriteGathered(const std::string& text) {
    GatheringBuf* buf = gathering;
    // Once std::cout has been given another buffer, gathering would send the text to the old
    // target instead.
    if (!buf || std::cout.rdbuf() != buf) {
        std::cout << text;
        std::cout.flush();
        return;
    }
    buf->Gather(text);
}
