// The recorded main thread and the replaceable reaction to code entered from another thread.
#include "Platform/Scheduling/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace vorlane::platform {
namespace {

// A function-local static: std::thread::id has no constant initialiser, so a namespace-scope
// atomic would be initialised dynamically and could be reset after an earlier static
// initialiser (in another file) had already marked the main thread.
std::atomic<std::thread::id>& mainThreadId() {
    static std::atomic<std::thread::id> id{};
    return id;
}

void defaultViolationHandler(const char* where) {
    std::fprintf(stderr, "[vorlane] main-thread violation at %s\n", where ? where : "(unknown)");
    std::fflush(stderr);
    std::abort();
}

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

MainThreadViolationHandler& handlerSlot() {
    static MainThreadViolationHandler handler = defaultViolationHandler;
    return handler;
}

// Marks the calling thread when none is marked yet; answers whether it is the main thread.
bool claimOrCompare() {
    const auto self = std::this_thread::get_id();
    auto expected = std::thread::id{};
    if (mainThreadId().compare_exchange_strong(expected, self)) {
        return true;
    }
    return expected == self;
}

void reportViolation(const char* where) {
    MainThreadViolationHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = handlerSlot();
    }
    // Called outside the lock so that a handler may itself replace the handler.
    handler(where);
}

} // namespace

void markMainThread() {
    if (!claimOrCompare()) {
        reportViolation("markMainThread (a different thread is already the main thread)");
    }
}

bool isMainThread() {
    return claimOrCompare();
}

MainThreadViolationHandler setMainThreadViolationHandler(MainThreadViolationHandler handler) {
    if (!handler) {
        handler = defaultViolationHandler;
    }
    std::lock_guard lock(handlerMutex());
    return std::exchange(handlerSlot(), std::move(handler));
}

void assertMainThread(const char* where) {
    if (!claimOrCompare()) {
        reportViolation(where);
    }
}

} // namespace vorlane::platform
