/*
 * Keeps work back until the first picture is drawn or a time limit runs out, then posts it to the
 * executor in the order it came. One process-wide gate holds the state, and while it is absent
 * work and subscriptions run at once. A new hold discards an earlier one along with its kept work.
 */
#include "Platform/Scheduling/FirstPicture.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

struct Gate {
    Executor* executor = nullptr;
    // Destroying the handle would not cancel the timer, so each way of closing the gate cancels it
    // explicitly; a leftover one could open a later hold too early.
    ScheduledWork limit;
    std::vector<std::function<void()>> kept;
};

// Present while held.
std::optional<Gate>& gate() {
    static std::optional<Gate> held;
    return held;
}

// A subscription waiting for the picture, then held until it ends.
class PutOffSubscription final : public Disposable {
public:
    void dispose() override {
        ended_ = true;
        if (const auto made = std::exchange(subscription_, nullptr)) {
            made->dispose();
        }
    }
    bool ended() const { return ended_; }
    void hold(std::shared_ptr<Disposable> made) {
        // Reached when the token is disposed of while subscribe() is still running: the
        // subscription just made is ended at once instead of being kept.
        if (ended_) {
            if (made) {
                made->dispose();
            }
            return;
        }
        subscription_ = std::move(made);
    }

private:
    bool ended_ = false;
    std::shared_ptr<Disposable> subscription_;
};

} // namespace

void holdUntilFirstPicture(Executor& executor, Duration limit) {
    assertMainThread("holdUntilFirstPicture");
    releaseFirstPictureHold();
    gate().emplace();
    gate()->executor = &executor;
    gate()->limit = executor.schedule(limit, [] { firstPictureDrawn(); });
}

void afterFirstPicture(std::function<void()> work) {
    if (!gate()) {
        work();
        return;
    }
    assertMainThread("afterFirstPicture");
    gate()->kept.push_back(std::move(work));
}

std::shared_ptr<Disposable>
subscribeAfterFirstPicture(std::function<std::shared_ptr<Disposable>()> subscribe) {
    if (!gate()) {
        return subscribe();
    }
    auto token = std::make_shared<PutOffSubscription>();
    afterFirstPicture(
        [weak = std::weak_ptr<PutOffSubscription>(token), subscribe = std::move(subscribe)] {
            // A token dropped or disposed of before the picture means subscribe() is never called.
            const auto held = weak.lock();
            if (held && !held->ended()) {
                held->hold(subscribe());
            }
        });
    return token;
}

bool firstPictureAwaited() {
    return gate().has_value();
}

void firstPictureDrawn() {
    assertMainThread("firstPictureDrawn");
    if (!gate()) {
        return;
    }
    // The gate is emptied before anything is posted, so work that calls afterFirstPicture() from
    // then on runs directly instead of being kept again.
    Gate opened = std::move(*gate());
    gate().reset();
    opened.limit.cancel();
    for (auto& work : opened.kept) {
        opened.executor->post(std::move(work));
    }
}

void releaseFirstPictureHold() {
    if (!gate()) {
        return;
    }
    gate()->limit.cancel();
    gate().reset();
}

} // namespace vorlane::platform
