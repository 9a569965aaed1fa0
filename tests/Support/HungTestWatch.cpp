// Names a test that has run for too long. ctest bounds a whole test program, and a program it
// stops for its time says nothing of which of its tests never returned (the brief output prints
// failures only), so a test still running after a minute is named on the error stream, and one
// still running well before ctest's bound is ended with its name said, so the run's log tells
// which test hung.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto noticeAfter = std::chrono::seconds(60);
constexpr auto endAfter = std::chrono::seconds(240);

class HungTestWatch final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard lock(mutex_);
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        started_ = Clock::now();
        ++serial_;
        if (!watcher_.joinable()) {
            watcher_ = std::thread([this] { watch(); });
        }
        changed_.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        name_.clear();
        ++serial_;
        changed_.notify_all();
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
            changed_.notify_all();
        }
        if (watcher_.joinable()) {
            watcher_.join();
        }
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!ending_) {
            if (name_.empty()) {
                changed_.wait(lock);
                continue;
            }
            const auto serial = serial_;
            const auto started = started_;
            const std::string name = name_;
            bool noticed = false;
            while (!ending_ && serial_ == serial) {
                const auto due = started + (noticed ? endAfter : noticeAfter);
                if (changed_.wait_until(lock, due) == std::cv_status::timeout &&
                    serial_ == serial) {
                    const auto ran =
                        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started)
                            .count();
                    std::fprintf(stderr, "\n%s: %s has been running for %lld s\n",
                                 noticed ? "HUNG" : "SLOW", name.c_str(),
                                 static_cast<long long>(ran));
                    std::fflush(stderr);
                    if (noticed) {
                        std::abort();
                    }
                    noticed = true;
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string name_;
    Clock::time_point started_;
    unsigned long serial_ = 0;
    bool ending_ = false;
    std::thread watcher_;
};

// Every test program compiles this file in; gtest's listener list takes ownership.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new HungTestWatch);
    return true;
}();

} // namespace
