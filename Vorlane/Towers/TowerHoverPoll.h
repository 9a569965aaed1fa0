// Drives the hover of an open tower's rows and cells from outside them: every 16 ms while the
// panel is shown it reads the pointer, finds the row or close chip under it, sets each row's
// hover, caption marquee and chip, and reports when the hovered row changes. A resting pointer
// costs one location read per step.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Strategies/Towers/TowerHoverProbe.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class BoxItemView;

namespace platform {
class View;
}

// A row the poll tracks without keeping it alive.
struct WeakBoxItemView {
    std::weak_ptr<BoxItemView> view;
};

// Main thread only.
class TowerHoverPoll final {
public:
    static constexpr platform::Duration period = std::chrono::milliseconds(16);

    explicit TowerHoverPoll(platform::Executor& executor) : executor_(&executor) {}
    TowerHoverPoll(const TowerHoverPoll&) = delete;
    TowerHoverPoll& operator=(const TowerHoverPoll&) = delete;

    // Hit tests in `content`'s coordinates (held weakly) and evaluates the next step even if the
    // pointer has not moved; starts the loop unless one runs. The first step comes on the loop's
    // first turn.
    void start(const std::shared_ptr<platform::View>& content);
    // Ends the loop and forgets the content view, the targets and what was hovered; the callback
    // stays.
    void stop();
    // The rows and cells to track, in order (the primary column's, then the nested column's);
    // the next step evaluates even if the pointer has not moved.
    void setTargets(const std::vector<std::shared_ptr<BoxItemView>>& views);
    // One step.
    void tick();
    // Calls the callback when the identity under the hit differs from the one last reported.
    void reportHovered(const TowerHoverHit& hit,
                       const std::vector<std::shared_ptr<BoxItemView>>& rows);

    bool isRunning() const noexcept {
        return loop_.isValid() && !loop_.isFinished() && !loop_.isCancelled();
    }
    const std::vector<WeakBoxItemView>& targets() const { return targets_; }
    const std::optional<ItemIdentity>& lastHovered() const { return lastHovered_; }

    // Told the identity of the newly hovered row, or none.
    std::function<void(const std::optional<ItemIdentity>&)> onHoveredRowChanged;

private:
    static platform::Task<void> run(platform::Executor* executor,
                                    std::weak_ptr<TowerHoverPoll*> poll);

    platform::Executor* executor_;
    std::weak_ptr<platform::View> content_;
    std::vector<WeakBoxItemView> targets_;
    std::optional<platform::Point> lastLocation_;
    std::optional<ItemIdentity> lastHovered_;
    // Held weakly by the loop, so a loop whose poll is gone ends at its next turn.
    std::shared_ptr<TowerHoverPoll*> self_ = std::make_shared<TowerHoverPoll*>(this);
    platform::TaskHandle<void> loop_;
};

} // namespace vorlane
