// A strategy that expands a bar item into a sub-surface beside the bar (the hover tower is the
// built-in one): when the sub-surface opens and closes, and which children it shows.
#pragma once

#include "Engine/Surface/DismissTrigger.h"
#include "Engine/Surface/ExpansionTrigger.h"
#include "Engine/Surface/SubSurfaceHandle.h"
#include "Platform/Scheduling/Task.h"

#include <vector>

namespace vorlane {

// The item records an expansion takes and returns belong to item resolution, which sits above
// this area: they are only named here, and an implementation or a caller of expand() includes
// "Engine/Resolution/SourceItem.h" and "Engine/Resolution/ChildPlacement.h".
struct SourceItem;
struct ChildPlacement;

// Implementations are reference objects; the registry tells them apart by object identity.
class ExpansionStrategy {
public:
    virtual ~ExpansionStrategy() = default;

    virtual ExpansionTrigger trigger() const = 0;
    virtual DismissTrigger dismiss() const = 0;

    // The children of `parent`, each with its placement, to show in the sub-surface `handle`
    // stands for. Runs on the main thread; an empty list means there is nothing to show, and a
    // failure reaches the caller as the task's exception.
    virtual platform::Task<std::vector<ChildPlacement>> expand(SourceItem parent,
                                                               SubSurfaceHandle handle) = 0;
};

} // namespace vorlane
