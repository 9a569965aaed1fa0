// Records main-thread violations instead of aborting, for as long as it lives; the previous
// handler comes back when it goes out of scope.
#pragma once

#include "Platform/Scheduling/MainThread.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class RecordedMainThreadViolations {
public:
    RecordedMainThreadViolations()
        : previous_(platform::setMainThreadViolationHandler([state = state_](const char* where) {
              const std::lock_guard guard(state->lock);
              state->places.emplace_back(where);
          })) {}
    ~RecordedMainThreadViolations() {
        platform::setMainThreadViolationHandler(std::move(previous_));
    }
    RecordedMainThreadViolations(const RecordedMainThreadViolations&) = delete;
    RecordedMainThreadViolations& operator=(const RecordedMainThreadViolations&) = delete;

    // The places reported so far, in order.
    std::vector<std::string> places() const {
        const std::lock_guard guard(state_->lock);
        return state_->places;
    }
    void clear() {
        const std::lock_guard guard(state_->lock);
        state_->places.clear();
    }

private:
    struct State {
        std::mutex lock;
        std::vector<std::string> places;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    platform::MainThreadViolationHandler previous_;
};

} // namespace vorlane::test_support
