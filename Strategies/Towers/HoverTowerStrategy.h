// The built-in expansion strategy: a bar item that may open a hover tower opens it on hover and
// closes it when the pointer leaves, and its children are what the item's "expandable"
// capability answers, in the order it answers them.
#pragma once

#include "Engine/Resolution/ChildPlacement.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Surface/ExpansionStrategy.h"

#include <vector>

namespace vorlane {

// Keeps nothing between expansions; one instance serves the extension's whole life.
class HoverTowerStrategy final : public ExpansionStrategy {
public:
    ExpansionTrigger trigger() const override { return ExpansionTrigger::hover; }
    DismissTrigger dismiss() const override { return DismissTrigger::pointerLeave; }

    // Each child the parent's "expandable" capability gives, placed at its position in that list
    // (index 0, 1, 2 ...). No handler for the capability gives no children; a failure of the
    // handler or of decoding its answer reaches the caller unchanged, with no partial list. The
    // handle is not consulted. Runs on the main thread.
    platform::Task<std::vector<ChildPlacement>> expand(SourceItem parent,
                                                       SubSurfaceHandle handle) override;
};

} // namespace vorlane
