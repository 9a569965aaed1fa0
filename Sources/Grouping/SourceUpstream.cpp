// Reading one item source as an upstream.
#include "Sources/Grouping/SourceUpstream.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Lets an item source serve as an upstream by asking it with an empty order. The coroutine shares
// ownership of the source, which therefore outlives a poll under way.
platform::Task<std::vector<SourceItem>> askSource(std::shared_ptr<ItemSource> source) {
    platform::assertMainThread("SourceUpstream.currentItems");
    std::vector<SourceItem> items = co_await source->items(std::vector<OrderedItem>{});
    co_return items;
}

} // namespace

SourceUpstream::SourceUpstream(std::shared_ptr<ItemSource> source) : source_(std::move(source)) {
    // The poll dereferences the source unchecked, so null is refused at construction.
    if (!source_) {
        throw std::invalid_argument("an upstream needs a source");
    }
}

platform::Task<std::vector<SourceItem>> SourceUpstream::currentItems() {
    return askSource(source_);
}

} // namespace vorlane
