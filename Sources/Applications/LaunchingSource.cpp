// Launching items: the launching applications that nothing else on the bar stands for.
#include "Sources/Applications/LaunchingSource.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/ApplicationItem.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<SourceItem>>
collectLaunching(std::shared_ptr<AppService> apps, std::shared_ptr<MembershipReader> reader,
                 std::shared_ptr<LaunchingService> launching, std::vector<OrderedItem> order) {
    platform::assertMainThread("LaunchingSource.items");
    const TextSet kept = KeptApplications::keptBundleIDs(reader->current());
    const std::vector<std::string> starting = launching->launchingBundleIDs();
    const TextSet onBar = ApplicationItem::orderTraits(order);
    std::vector<SourceItem> items;
    for (const std::string& bundleID : starting) {
        if (ApplicationItem::hasItemOnBar(onBar, bundleID) || textSetContains(kept, bundleID)) {
            continue;
        }
        const auto index = static_cast<std::int64_t>(items.size());
        // Named locals: g++ 12 mishandles temporaries built inside a co_await operand.
        std::string id = "item.launching." + bundleID;
        ItemIdentity identity{"launching:" + bundleID};
        Placement placement{std::string(launchersSectionAffinity), ItemPlacement::index(index)};
        SourceItem item = co_await ApplicationItem::make(apps, bundleID, std::move(id),
                                                         std::move(identity), std::move(placement));
        items.push_back(std::move(item));
    }
    co_return items;
}

} // namespace

std::shared_ptr<LaunchingSource>
LaunchingSource::create(std::string id, std::shared_ptr<AppService> apps,
                        std::shared_ptr<MembershipReader> membershipReader,
                        std::shared_ptr<LaunchingService> launching) {
    return std::shared_ptr<LaunchingSource>(new LaunchingSource(
        std::move(id), std::move(apps), std::move(membershipReader), std::move(launching)));
}

LaunchingSource::LaunchingSource(std::string id, std::shared_ptr<AppService> apps,
                                 std::shared_ptr<MembershipReader> membershipReader,
                                 std::shared_ptr<LaunchingService> launching)
    : id_(std::move(id)), apps_(std::move(apps)), membershipReader_(std::move(membershipReader)),
      launching_(std::move(launching)) {}

platform::Task<std::vector<SourceItem>> LaunchingSource::items(std::vector<OrderedItem> order) {
    return collectLaunching(apps_, membershipReader_, launching_, std::move(order));
}

void LaunchingSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("LaunchingSource.register");
    registration_.registerIn(registry, shared_from_this());
}

} // namespace vorlane
