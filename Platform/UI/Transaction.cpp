// The transaction stack of the main thread.
#include "Platform/UI/Transaction.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <vector>

namespace vorlane::platform {

namespace {

// Runs the completion once the last animation holding it lets go.
struct CompletionGroup {
    // May be empty, in which case the group ends without posting anything.
    std::function<void()> completion;
    ~CompletionGroup() {
        if (!completion) {
            return;
        }
        // Posted rather than called, so it does not run inside whatever released the last hold.
        // Without an installed executor it is dropped.
        if (auto* executor = detail::installedMainExecutor()) {
            executor->post(std::move(completion));
        }
    }
};

struct Frame {
    bool disableActions = false;
    Duration duration = seconds(0.25);
    TimingFunction timing = TimingFunction::systemDefault();
    bool animatesViews = false;
    std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

std::vector<Frame>& stack() {
    static std::vector<Frame> frames;
    return frames;
}

// Lets the getters answer with the defaults when no transaction is open.
const Frame& current() {
    static const Frame outside;
    return stack().empty() ? outside : stack().back();
}

// Setters go through here, so changing a setting outside a transaction throws instead of altering
// the shared defaults.
Frame& innermost(const char* where) {
    assertMainThread(where);
    if (stack().empty()) {
        throw std::logic_error(std::string(where) + " outside a transaction");
    }
    return stack().back();
}

} // namespace

void Transaction::begin() {
    assertMainThread("Transaction.begin");
    // The new frame keeps its own group: the outer completion is not inherited, only the settings
    // copied below.
    Frame frame;
    if (!stack().empty()) {
        const auto& outer = stack().back();
        frame.disableActions = outer.disableActions;
        frame.duration = outer.duration;
        frame.timing = outer.timing;
        frame.animatesViews = outer.animatesViews;
    }
    stack().push_back(std::move(frame));
}

void Transaction::commit() {
    // Called only for its checks; popping an empty vector would be undefined.
    innermost("Transaction.commit");
    // The group's last holder may be this frame: the completion is then posted at once.
    stack().pop_back();
}

void Transaction::setDisableActions(bool disable) {
    innermost("Transaction.setDisableActions").disableActions = disable;
}
bool Transaction::disableActions() {
    return current().disableActions;
}

void Transaction::setAnimationDuration(Duration duration) {
    innermost("Transaction.setAnimationDuration").duration = duration;
}
Duration Transaction::animationDuration() {
    return current().duration;
}

void Transaction::setTimingFunction(TimingFunction timing) {
    innermost("Transaction.setTimingFunction").timing = timing;
}
TimingFunction Transaction::timingFunction() {
    return current().timing;
}

void Transaction::setCompletion(std::function<void()> completion) {
    // A second call replaces the first completion. Animations already started hold the same group,
    // so they delay the new one too.
    innermost("Transaction.setCompletion").group->completion = std::move(completion);
}

bool Transaction::animatesViews() {
    return current().animatesViews;
}

std::shared_ptr<void> Transaction::completionHold() {
    if (stack().empty()) {
        return nullptr;
    }
    // The void pointer still carries the group's deleter, so the last release runs its destructor.
    return stack().back().group;
}

void Transaction::animateViews(Duration duration, TimingFunction timing,
                               const std::function<void()>& changes,
                               std::function<void()> completion) {
    begin();
    // Used only before changes() runs: a nested begin may reallocate the stack and leave this
    // reference dangling.
    auto& frame = stack().back();
    frame.duration = duration;
    frame.timing = timing;
    // Overrides an inherited true, so views glide even when called within withoutActions.
    frame.disableActions = false;
    frame.animatesViews = true;
    frame.group->completion = std::move(completion);
    try {
        changes();
    } catch (...) {
        // Keeps the stack balanced when changes() throws. The completion is still posted once the
        // group is released.
        commit();
        throw;
    }
    commit();
}

void Transaction::withoutActions(const std::function<void()>& changes) {
    begin();
    // Set on the nested frame only, so the outer transaction's setting returns with the commit.
    stack().back().disableActions = true;
    try {
        changes();
    } catch (...) {
        commit();
        throw;
    }
    commit();
}

} // namespace vorlane::platform
