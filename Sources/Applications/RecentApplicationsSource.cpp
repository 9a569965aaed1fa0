// Recent-application items.
#include "Sources/Applications/RecentApplicationsSource.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/ApplicationItem.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/RecentApplicationsSelection.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<SourceItem>>
collectRecent(std::shared_ptr<AppService> apps, std::shared_ptr<RecentApplicationsReader> reader,
              std::shared_ptr<MembershipReader> membership, std::function<bool()> isEnabled,
              std::function<std::int64_t()> limitReader, std::vector<OrderedItem> order) {
    platform::assertMainThread("RecentApplicationsSource.items");
    std::vector<SourceItem> items;
    if (!isEnabled()) {
        co_return items;
    }
    const std::int64_t limit = limitReader();
    if (limit <= 0) {
        co_return items;
    }
    const std::vector<std::string> recent = co_await reader->recentBundleIDs();
    if (recent.empty()) {
        co_return items;
    }
    // Read after the reader answered: other work may have changed the membership meanwhile.
    const TextSet kept = KeptApplications::keptBundleIDs(membership->current());
    const TextSet orderTraits = ApplicationItem::orderTraits(order);
    TextSet alreadyOnBar;
    for (const std::string& candidate : recent) {
        if (ApplicationItem::hasItemOnBar(orderTraits, candidate) ||
            textSetContains(kept, candidate)) {
            alreadyOnBar.insert(candidate);
        }
    }
    const std::vector<std::string> selected =
        RecentApplicationsSelection::select(recent, alreadyOnBar, limit);
    for (const std::string& bundleID : selected) {
        const auto index = static_cast<std::int64_t>(items.size());
        ItemIdentity identity{"recentapp:" + bundleID};
        std::string id = "item.recentapp." + identity.token;
        // Named locals: g++ 12 mishandles temporaries built inside a co_await operand.
        Placement placement{std::string(launchersSectionAffinity), ItemPlacement::index(index)};
        SourceItem item = co_await ApplicationItem::make(apps, bundleID, std::move(id),
                                                         std::move(identity), std::move(placement));
        items.push_back(std::move(item));
    }
    co_return items;
}

} // namespace

std::shared_ptr<RecentApplicationsSource>
RecentApplicationsSource::create(std::string id, std::shared_ptr<AppService> apps,
                                 std::shared_ptr<RecentApplicationsReader> reader,
                                 std::shared_ptr<MembershipReader> membershipReader,
                                 std::function<bool()> isEnabled,
                                 std::function<std::int64_t()> limit) {
    return std::shared_ptr<RecentApplicationsSource>(new RecentApplicationsSource(
        std::move(id), std::move(apps), std::move(reader), std::move(membershipReader),
        std::move(isEnabled), std::move(limit)));
}

RecentApplicationsSource::RecentApplicationsSource(
    std::string id, std::shared_ptr<AppService> apps,
    std::shared_ptr<RecentApplicationsReader> reader,
    std::shared_ptr<MembershipReader> membershipReader, std::function<bool()> isEnabled,
    std::function<std::int64_t()> limit)
    : id_(std::move(id)), apps_(std::move(apps)), reader_(std::move(reader)),
      membershipReader_(std::move(membershipReader)), isEnabled_(std::move(isEnabled)),
      limit_(std::move(limit)) {}

platform::Task<std::vector<SourceItem>>
RecentApplicationsSource::items(std::vector<OrderedItem> order) {
    return collectRecent(apps_, reader_, membershipReader_, isEnabled_, limit_, std::move(order));
}

void RecentApplicationsSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("RecentApplicationsSource.register");
    registration_.registerIn(registry, shared_from_this());
}

} // namespace vorlane
