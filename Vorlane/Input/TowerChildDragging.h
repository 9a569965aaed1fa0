// What a drag of a hover tower's cell reaches of the tower: its sub-surface coordinator, which
// holds the tower open while the drag flies and closes it when the drop lands outside, the panel's
// place on the screen, the tower's own teardown once its sub-surface closed, and the item it is
// open for.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Platform/Geometry/Geometry.h"

#include <memory>
#include <optional>

namespace vorlane::input {

// Main thread only.
class TowerChildDragging {
public:
    virtual ~TowerChildDragging() = default;
    // The tower's sub-surface coordinator; null once the tower is gone.
    virtual std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const = 0;
    // The tower panel's frame on the screen while it is shown; none while it is hidden.
    virtual std::optional<platform::Rect> shownPanelFrame() const = 0;
    // The sub-surface closed: the tower cancels its pending tasks, stops its live streams and
    // forgets the open tower.
    virtual void takeDownTower() = 0;
    // The item whose tower is open: its members (an application's windows on a bar grouped by
    // application) have no source of their own and travel under its source. None while closed.
    virtual std::optional<ItemIdentity> openParentIdentity() const { return std::nullopt; }
};

} // namespace vorlane::input
