// The sink between a stream's thread and the main thread, and the thread itself.
#include "Platform/Desktop/ScreenCapture.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vorlane::platform {

FrameSink::FrameSink(Delivery deliver)
    : deliver_(std::make_shared<const Delivery>(std::move(deliver))) {}

void FrameSink::offer(CapturedImage frame) {
    std::shared_ptr<const Delivery> deliver;
    {
        const std::lock_guard<std::mutex> held(lock_);
        deliver = deliver_;
    }
    if (deliver && *deliver) {
        (*deliver)(std::move(frame));
    }
}

void FrameSink::silence() {
    std::shared_ptr<const Delivery> dropped;
    {
        const std::lock_guard<std::mutex> held(lock_);
        dropped = std::move(deliver_);
    }
    // What the delivery holds goes here, outside the lock.
}

StreamThread::StreamThread(std::optional<Duration> interval, std::function<void()> turn)
    : interval_(interval), turn_(std::move(turn)) {
    thread_ = std::thread([this] { run(); });
}

StreamThread::~StreamThread() {
    requestStop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void StreamThread::requestStop() {
    const std::lock_guard<std::mutex> held(lock_);
    stopping_ = true;
    changed_.notify_all();
}

bool StreamThread::hasEnded() const {
    const std::lock_guard<std::mutex> held(lock_);
    return ended_;
}

void StreamThread::nudge() {
    const std::lock_guard<std::mutex> held(lock_);
    ++nudged_;
    changed_.notify_all();
}

bool StreamThread::waitForTurns(Duration timeout) {
    std::unique_lock<std::mutex> held(lock_);
    const std::uint64_t wanted = nudged_;
    return changed_.wait_for(held, timeout, [&] { return ended_ || served_ >= wanted; });
}

void StreamThread::run() {
    std::unique_lock<std::mutex> held(lock_);
    // The first turn comes at once.
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        const auto ready = [&] { return stopping_ || nudged_ > served_; };
        if (interval_) {
            changed_.wait_until(held, due, ready);
        } else {
            changed_.wait(held, ready);
        }
        if (stopping_) {
            break;
        }
        const std::uint64_t serving = nudged_;
        const auto began = std::chrono::steady_clock::now();
        held.unlock();
        turn_();
        held.lock();
        served_ = std::max(served_, serving);
        if (interval_) {
            due = std::max(began + *interval_, std::chrono::steady_clock::now());
        }
        changed_.notify_all();
    }
    ended_ = true;
    changed_.notify_all();
}

} // namespace vorlane::platform
