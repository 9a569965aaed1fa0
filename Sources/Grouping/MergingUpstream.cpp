// Merging upstreams by item identifier.
#include "Sources/Grouping/MergingUpstream.h"

#include "Platform/Scheduling/MainThread.h"

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

namespace {

// Polls the upstreams one after another and keeps the first item seen with each identifier. The
// coroutine owns its copy of the upstream list, so a poll under way does not depend on the
// MergingUpstream that began it.
platform::Task<std::vector<SourceItem>>
merge(std::vector<std::shared_ptr<UpstreamItems>> upstreams) {
    platform::assertMainThread("MergingUpstream.currentItems");
    std::vector<SourceItem> result;
    std::set<std::string> seen;
    for (const auto& upstream : upstreams) {
        std::vector<SourceItem> items = co_await upstream->currentItems();
        for (auto& item : items) {
            // The identifier is copied into the set before the item is moved. Upstreams giving [a,
            // b] and [b, c] yield a, the first b, then c.
            if (seen.insert(item.id).second) {
                result.push_back(std::move(item));
            }
        }
    }
    co_return result;
}

} // namespace

MergingUpstream::MergingUpstream(std::vector<std::shared_ptr<UpstreamItems>> upstreams)
    : upstreams_(std::move(upstreams)) {
    // Nulls are refused here because the merge dereferences each upstream unchecked.
    for (const auto& upstream : upstreams_) {
        if (!upstream) {
            throw std::invalid_argument("a merging upstream cannot hold a null upstream");
        }
    }
}

platform::Task<std::vector<SourceItem>> MergingUpstream::currentItems() {
    return merge(upstreams_);
}

} // namespace vorlane
