// The window source read as an upstream of the grouped-windows chain, with the Space-change
// subscription that keeps that chain polled.
#pragma once

#include "Engine/Resolution/SourceRegistry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Sources/Grouping/SourceUpstream.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowSource.h"

#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Every Space change signals the registry (held weakly) for the grouping
// source, so the next poll pulls fresh items through the whole chain; its teardown ends the
// subscription.
class WindowSourceUpstream final : public UpstreamItems {
public:
    WindowSourceUpstream(std::shared_ptr<WindowSource> source, std::shared_ptr<SpaceService> spaces,
                         std::weak_ptr<SourceRegistry> registry, std::string groupingSourceID);
    ~WindowSourceUpstream() override;
    WindowSourceUpstream(const WindowSourceUpstream&) = delete;
    WindowSourceUpstream& operator=(const WindowSourceUpstream&) = delete;

    // The window source's items for an empty order.
    platform::Task<std::vector<SourceItem>> currentItems() override;

    const std::shared_ptr<WindowSource>& windowSource() const { return windowSource_; }

private:
    std::shared_ptr<WindowSource> windowSource_;
    SourceUpstream upstream_;
    std::shared_ptr<platform::Disposable> spaceChangeSubscription_;
};

} // namespace vorlane
