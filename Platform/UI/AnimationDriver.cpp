// Frame ticks while animations run.
#include "Platform/UI/AnimationDriver.h"

#include "Platform/Lifetime/SameObject.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/UI/Layer.h"

#include <algorithm>
#include <vector>

namespace vorlane::platform {

struct AnimationDriver::State {
    // Weak, so being animated does not keep a layer alive; tick() drops the entries whose layer
    // has gone.
    std::vector<std::weak_ptr<Layer>> layers;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> observers;
    std::uint64_t nextObserver = 0;
    ScheduledWork next;
};

AnimationDriver::AnimationDriver() : state_(std::make_shared<State>()) {}

AnimationDriver& AnimationDriver::shared() {
    static AnimationDriver driver;
    return driver;
}

MonotonicInstant AnimationDriver::now() {
    // Uses the clock of the executor that runs the ticks, so animation times and frame times
    // agree.
    if (auto* executor = detail::installedMainExecutor()) {
        return executor->now();
    }
    static const SystemClock clock;
    return clock.now();
}

void AnimationDriver::layerStartedAnimating(const std::shared_ptr<Layer>& layer) {
    auto& layers = state_->layers;
    // One entry per layer, however many animations it starts, so a frame handles it once.
    const bool known = std::any_of(layers.begin(), layers.end(),
                                   [&](const auto& weak) { return sameObject(weak, layer); });
    if (!known) {
        layers.push_back(layer);
    }
    // A frame queued on an executor that has since gone is no longer pending: start again on
    // the one installed now.
    if (!state_->next.isPending()) {
        if (auto* executor = detail::installedMainExecutor()) {
            state_->next = executor->schedule(kFrameInterval, [this] { tick(); });
        }
    }
}

bool AnimationDriver::isTicking() const {
    return state_->next.isPending();
}

std::shared_ptr<Disposable> AnimationDriver::onFrame(std::function<void()> observer) {
    const auto id = state_->nextObserver++;
    state_->observers.emplace_back(id, std::move(observer));
    return makeRegistryToken<State>(state_, [id](State& state) {
        // Erased by id because positions shift as other observers leave.
        std::erase_if(state.observers, [id](const auto& entry) { return entry.first == id; });
    });
}

void AnimationDriver::tick() {
    // Cleared first, so an observer that starts an animation finds nothing pending and can queue
    // the next frame itself.
    state_->next = ScheduledWork();
    const auto instant = now();
    // Strong references keep the layers alive for the pass, and a separate list leaves
    // state_->layers free to grow meanwhile. All layers are judged at the same instant.
    std::vector<std::shared_ptr<Layer>> live;
    for (const auto& weak : state_->layers) {
        if (auto layer = weak.lock()) {
            live.push_back(std::move(layer));
        }
    }
    for (const auto& layer : live) {
        layer->dropFinishedAnimations(instant);
    }
    // Observers may add or end observations while they run.
    const auto observers = state_->observers;
    // Since this walks a copy, an observer removed during the pass may still be called once more,
    // and one added waits for the next frame.
    for (const auto& [id, observer] : observers) {
        observer();
    }
    // Runs after the observers, so animations they started or ended count in deciding whether
    // frames go on.
    std::erase_if(state_->layers, [](const auto& weak) {
        const auto layer = weak.lock();
        return !layer || !layer->hasAnimations();
    });
    // The pending check avoids a second queued frame when an observer has already caused one
    // through layerStartedAnimating().
    if (!state_->layers.empty() && !state_->next.isPending()) {
        if (auto* executor = detail::installedMainExecutor()) {
            state_->next = executor->schedule(kFrameInterval, [this] { tick(); });
        }
    }
}

} // namespace vorlane::platform
