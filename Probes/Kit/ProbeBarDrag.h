// One synthetic drag of a bar item over a fixture bar, step by step: the drop target's own
// callbacks are called in the order the window system would call them, with the item's
// reference and the drag session's anchor identity set for the length of the drag.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/DragProbeDriving.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Seam/BarHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

class ProbeBarDrag {
public:
    // Sets the anchor identity to `dragged` and the drag image's size to its view's, and enters
    // at `point` with one reference {the source the bar's resolution gives for `dragged`,
    // `dragged`}; none, driving nothing, when no source resolves it. Main thread only.
    static std::optional<ProbeBarDrag> enter(std::shared_ptr<BarController> bar,
                                             const std::string& dragged, platform::Point point);
    // The same under `anchor`'s source and anchor identity, carrying `dragged` (a member dragged
    // out of its group keeps the group's source).
    static std::optional<ProbeBarDrag> enterUnder(std::shared_ptr<BarController> bar,
                                                  const std::string& anchor,
                                                  const std::string& dragged,
                                                  platform::Point point);

    void move(platform::Point point) const;
    // Whether the drop was taken.
    bool drop(platform::Point point) const;
    void exit() const;
    // The drop target's end at `point`, then the anchor identity cleared. Once ended, further
    // steps do nothing.
    void end(platform::Point point);
    bool ended() const { return ended_; }

    // Whether the drag session's machine holds a session.
    bool machineActive() const;
    const DroppedItemRef& reference() const { return driver_.dragged(); }

private:
    ProbeBarDrag(std::shared_ptr<BarController> bar, DroppedItemRef ref);

    std::shared_ptr<BarController> bar_;
    // Mutable: a step changes the bar, not this record of the drag.
    mutable ProbeDragDriver driver_;
    bool ended_ = false;
};

} // namespace vorlane::probes
