// A network share of a test's own: an SSH server on the loopback address and
// an SSHFS mount through it (scripts/share), stopped when the test ends. The
// server can be stopped and started again to drop the share for a while.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/fixture.h"

namespace ft {

class Share {
public:
    explicit Share(std::string dir) : dir_(std::move(dir)) { ok_ = Do("start") == 0; }
    ~Share() { Do("stop"); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    bool Ok() const { return ok_; }
    std::string Mount() const { return ts::Join(dir_, "mnt"); }
    std::string Export() const { return ts::Join(dir_, "export"); }
    void StopServer() { EXPECT_EQ(Do("stop-server"), 0); }
    // Starts the server again and waits until the mount answers.
    void StartServer() {
        using namespace std::chrono_literals;
        EXPECT_EQ(Do("start-server"), 0);
        for (int i = 0; i < 200; ++i) {
            std::error_code ec;
            if (std::filesystem::is_directory(Mount(), ec)) return;
            std::this_thread::sleep_for(25ms);
        }
        ADD_FAILURE() << "the share does not answer again";
    }

private:
    int Do(const std::string& what) {
        const char* source = std::getenv("SUITE_SOURCE_DIR");
        const std::string command = "bash '" + std::string(source ? source : ".") + "/scripts/share' " + what + " '" +
                                    dir_ + "' >/dev/null";
        return std::system(command.c_str());
    }
    std::string dir_;
    bool ok_ = false;
};

}  // namespace ft
