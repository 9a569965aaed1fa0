// The window source as the grouping chain's upstream, following Space changes.
#include "Sources/Grouping/WindowSourceUpstream.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Reads the window source through a SourceUpstream and, on each Space change, signals the registry
// for the grouping source. The source is copied into the first member and then moved into the
// second, which relies on their declaration order.
WindowSourceUpstream::WindowSourceUpstream(std::shared_ptr<WindowSource> source,
                                           std::shared_ptr<SpaceService> spaces,
                                           std::weak_ptr<SourceRegistry> registry,
                                           std::string groupingSourceID)
    : windowSource_(source), upstream_(std::move(source)) {
    platform::assertMainThread("WindowSourceUpstream.init");
    if (!spaces) {
        throw std::invalid_argument("a window upstream needs a space service");
    }
    // The callback captures the weak registry and the identifier but not this object, so it
    // neither keeps the registry alive nor reaches into the upstream.
    spaceChangeSubscription_ =
        spaces->onSpaceChange([registry = std::move(registry), id = std::move(groupingSourceID)] {
            // Once the registry is gone, a Space change does nothing.
            if (const auto target = registry.lock()) {
                target->signal(id);
            }
        });
}

WindowSourceUpstream::~WindowSourceUpstream() {
    platform::assertMainThread("WindowSourceUpstream.deinit");
    if (spaceChangeSubscription_) {
        spaceChangeSubscription_->dispose();
    }
}

platform::Task<std::vector<SourceItem>> WindowSourceUpstream::currentItems() {
    return upstream_.currentItems();
}

} // namespace vorlane
