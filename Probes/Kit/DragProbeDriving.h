// Driving a fixture bar's drags step by step: a bar item's drag through the bar's drop target
// (enter, moves, drop, exit and end called one at a time, so a probe can measure between them),
// and the drag session's draft edited directly (seeded, applied live, committed, reverted,
// cleared) without any pointer event. Main thread only.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Composition/DragDraft.h"
#include "Vorlane/Drag/DragSession.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::probes {

// The source the bar's resolution answers for the identity; none without a bar or a source.
std::optional<std::string> probeSourceID(const BarController& controller,
                                         const std::string& identity);

// The drag session of the bar's input router as it stands now; none without the program's router.
std::optional<drag::DragSession> probeDragSession(const BarController& controller);

// One bar item carried through the bar's drop target: no files, no links and the one reference.
// A handler the drop target lacks is skipped; every step after the bar is gone does nothing.
class ProbeDragDriver {
public:
    ProbeDragDriver(std::shared_ptr<BarController> controller, DroppedItemRef dragged);

    const DroppedItemRef& dragged() const { return dragged_; }

    // What the drag is held by (the item, or the group a member is dragged from); none clears it.
    void setAnchor(const std::optional<std::string>& identity);
    // The size the drag image stands for; none clears it.
    void setImageSize(const std::optional<platform::Size>& size);

    void enter(platform::Point point);
    void move(platform::Point point);
    // Whether the drop was taken.
    bool drop(platform::Point point);
    void exit();
    void end(platform::Point point);

private:
    std::shared_ptr<BarController> controller_;
    DroppedItemRef dragged_;
};

// The drag session's draft operations, run on the bar's own router; each does nothing without
// the program's router or once the bar is gone.
void seedProbeDragDraft(BarController& controller, const std::string& dragged);
void applyProbeDragDraftLive(BarController& controller, const DragDraft& draft);
void commitProbeDragDraft(BarController& controller);
// Takes back what the live draft showed and pinned (the overlay, its pins, the seed's overrides).
void revertProbeDragDraftLive(BarController& controller, const DragDraft& live);
// Forgets the working draft, its seed and the pins found at seeding.
void clearProbeDragDraft(BarController& controller);

} // namespace vorlane::probes
