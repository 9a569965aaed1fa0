// The drag source of one dragged bar item or tower cell: inside this program it offers a copy and
// a move, to other programs only a copy, and it tells its owner once, when the drag ends.
#pragma once

#include "Platform/UI/Drags.h"

#include <cstdint>
#include <functional>

namespace vorlane::input {

// Main thread only.
class BarItemDragSource final : public platform::DragSource {
public:
    using OnEnd = std::function<void(unsigned operation, platform::Point screenPoint)>;
    explicit BarItemDragSource(OnEnd onEnd) : onEnd_(std::move(onEnd)) {}

    unsigned sourceOperationMask(platform::DraggingContext context) override;
    void draggingSessionEnded(platform::Point screenPoint, unsigned operation) override;

    // How many drags of bar items have ended in this process, for the self-checks.
    static std::int64_t endedCount();

private:
    OnEnd onEnd_;
};

} // namespace vorlane::input
