// One synthetic drag of a bar item over a fixture bar, step by step: the drop target's own
// callbacks are called in the order the window system would call them, with the item's
// reference and the drag session's anchor identity set for the length of the drag.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/Controller/BarController.h"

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
    const DroppedItemRef& reference() const { return refs_.front(); }

private:
    ProbeBarDrag(std::shared_ptr<BarController> bar, DroppedItemRef ref);

    std::shared_ptr<BarController> bar_;
    std::vector<DroppedItemRef> refs_;
    bool ended_ = false;
};

// The identities of the bar's top-level item views sorted by the main-axis minimum of their
// frames (y on a side edge, x otherwise), ties in the stored order.
std::vector<std::string> probeBarOrder(const BarController& bar);

// The centre of a frame as the bar sees it: main-axis minimum plus half the main-axis length,
// the frame's middle across the bar.
platform::Point probeBarCentre(const BarController& bar, const platform::Rect& frame);
// A point given on the bar's axes: (main, cross) on a horizontal bar, (cross, main) on a side.
platform::Point probeBarPoint(const BarController& bar, double main, double cross);

// A frame as the bar sees it: where it starts along the main axis and how long it is there, and
// its middle across the bar.
struct ProbeBarSpan {
    double mainMin = 0.0;
    double mainLength = 0.0;
    double crossMid = 0.0;

    double mainCentre() const { return mainMin + 0.5 * mainLength; }
    double mainEnd() const { return mainMin + mainLength; }
};
ProbeBarSpan probeBarSpan(const BarController& bar, const platform::Rect& frame);

} // namespace vorlane::probes
