// Cancellation flags linked parent to child, and the flag of the task running on this thread.
#include "Platform/Scheduling/Cancellation.h"

#include <algorithm>

namespace vorlane::platform::detail {
namespace {

std::shared_ptr<CancellationState>& currentSlot() noexcept {
    thread_local std::shared_ptr<CancellationState> current;
    return current;
}

} // namespace

std::shared_ptr<CancellationState>
CancellationState::make(const std::shared_ptr<CancellationState>& parent) {
    auto state = std::make_shared<CancellationState>();
    if (parent) {
        state->cancelled_ = parent->cancelled_;
        // Children that have gone are dropped here, so a long-lived parent does not grow.
        auto& siblings = parent->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [](const auto& child) { return child.expired(); }),
                       siblings.end());
        siblings.push_back(state);
    }
    return state;
}

void CancellationState::cancel() {
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    // Taken out first: a waker may free the frame that registered it, which removes nothing then.
    auto wakers = std::move(wakers_);
    wakers_.clear();
    for (auto& [id, wake] : wakers) {
        wake();
    }
    auto children = std::move(children_);
    children_.clear();
    for (const auto& weakChild : children) {
        if (const auto child = weakChild.lock()) {
            child->cancel();
        }
    }
}

std::uint64_t CancellationState::addWaker(std::function<void()> wake) {
    const auto id = nextWakerId_++;
    wakers_.emplace_back(id, std::move(wake));
    return id;
}

void CancellationState::removeWaker(std::uint64_t id) noexcept {
    const auto found = std::find_if(wakers_.begin(), wakers_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found != wakers_.end()) {
        wakers_.erase(found);
    }
}

const std::shared_ptr<CancellationState>& currentCancellation() noexcept {
    return currentSlot();
}

CancellationScope::CancellationScope(std::shared_ptr<CancellationState> state) noexcept
    : previous_(std::exchange(currentSlot(), std::move(state))) {}

CancellationScope::~CancellationScope() {
    currentSlot() = std::move(previous_);
}

} // namespace vorlane::platform::detail
