// Re-hosting an upstream's items under new identifiers.
#include "Sources/Grouping/RehostingSource.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Reads the upstream once, passes each item through the transform and gives each survivor a new
// identifier. The upstream and both functions are taken by value, so they live in the coroutine
// and a poll under way does not depend on the RehostingSource that began it.
platform::Task<std::vector<SourceItem>> rehost(std::shared_ptr<UpstreamItems> upstream,
                                               RehostingSource::Transform transform,
                                               RehostingSource::ReID reID) {
    platform::assertMainThread("RehostingSource.items");
    const std::vector<SourceItem> items = co_await upstream->currentItems();
    std::vector<SourceItem> result;
    for (const auto& item : items) {
        std::optional<SourceItem> rewritten = transform(item);
        // A dropped item never reaches reID.
        if (!rewritten) {
            continue;
        }
        // reID sees the rewritten item, still carrying the identifier the transform left, so it
        // can build the new one from either.
        rewritten->id = reID(*rewritten);
        result.push_back(std::move(*rewritten));
    }
    co_return result;
}

} // namespace

RehostingSource::RehostingSource(std::string id, std::shared_ptr<UpstreamItems> upstream,
                                 Transform transform, ReID reID)
    : id_(std::move(id)), upstream_(std::move(upstream)), transform_(std::move(transform)),
      reID_(std::move(reID)) {
    // An empty std::function throws when called, so it is refused here and not in the middle of a
    // poll.
    if (!upstream_ || !transform_ || !reID_) {
        throw std::invalid_argument("a rehosting source needs an upstream, a transform and reID");
    }
}

platform::Task<std::vector<SourceItem>> RehostingSource::items(std::vector<OrderedItem> order) {
    (void)order;
    return rehost(upstream_, transform_, reID_);
}

} // namespace vorlane
