// What a producer that builds items out of other items reads its input from: an object that hands
// over its items as they are at the moment of the call.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <vector>

namespace vorlane {

// Implementations do their work on the main thread.
class UpstreamItems {
public:
    virtual ~UpstreamItems() = default;

    virtual platform::Task<std::vector<SourceItem>> currentItems() = 0;
};

} // namespace vorlane
