// Status item items.
#include "Sources/StatusItems/StatusItemSource.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

namespace {

// Maps each extra the service reports to one bar item, asking the service anew for every listing
// and caching nothing. The listing runs in a free coroutine that holds the service and not the
// source, so it can finish after the source is gone.
platform::Task<std::vector<SourceItem>>
collectStatusItems(std::shared_ptr<StatusItemService> service) {
    platform::assertMainThread("StatusItemSource.items");
    const std::vector<StatusItemInfo> extras = co_await service->currentStatusItems();
    std::vector<SourceItem> items;
    for (const StatusItemInfo& extra : extras) {
        items.push_back(
            SourceItem{StatusItemSource::itemID(extra),
                       extra.identity,
                       Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
                       RenderSpec::icon(ImageRef::hostImage(extra.imageToken)),
                       CapabilitySet(),
                       {}});
    }
    co_return items;
}

} // namespace

std::shared_ptr<StatusItemSource>
StatusItemSource::create(std::string id, std::shared_ptr<StatusItemService> service) {
    // The constructor is private, which puts it out of reach of std::make_shared.
    return std::shared_ptr<StatusItemSource>(
        new StatusItemSource(std::move(id), std::move(service)));
}

StatusItemSource::StatusItemSource(std::string id, std::shared_ptr<StatusItemService> service)
    : id_(std::move(id)), service_(std::move(service)) {}

platform::Task<std::vector<SourceItem>> StatusItemSource::items(std::vector<OrderedItem> order) {
    (void)order;
    return collectStatusItems(service_);
}

void StatusItemSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("StatusItemSource.register");
    // shared_from_this() needs a shared_ptr that already owns this object, so registering cannot
    // move into the constructor.
    registration_.registerIn(registry, shared_from_this());
}

// The ID is as unique as the token: "status:com.example.app:0" gives
// "item.status:com.example.app:0".
std::string StatusItemSource::itemID(const StatusItemInfo& info) {
    return "item." + info.identity.token;
}

} // namespace vorlane
