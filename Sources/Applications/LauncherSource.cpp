// Launcher items from the launcher membership, and applications taken from drops.
#include "Sources/Applications/LauncherSource.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/ApplicationItem.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/KeptCommandLine.h"
#include "Sources/Files/FileUrl.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<SourceItem>>
collectLaunchers(std::string sourceID, std::shared_ptr<AppService> apps,
                 std::shared_ptr<MembershipReader> reader,
                 std::shared_ptr<const ItemPreferenceStore> preferences,
                 LauncherSource::ArrangementReader arrangement, std::vector<OrderedItem> order,
                 std::shared_ptr<std::vector<KeptApplications::KeptApplication>> listed) {
    platform::assertMainThread("LauncherSource.items");
    std::vector<KeptApplications::KeptApplication> kept = KeptApplications::kept(reader->current());
    if (platform::plantedFault(launcherKeepsUnkeptFault)) {
        // The planted fault: an application listed before stays listed once it is no longer kept.
        for (const auto& before : *listed) {
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const auto& now) { return now.identity == before.identity; })) {
                kept.push_back(before);
            }
        }
        *listed = kept;
    }
    const LauncherArrangement arrangementNow = arrangement();
    const std::string section(launcherSection(arrangementNow));
    const TextSet onBar = ApplicationItem::orderTraits(order);
    std::vector<SourceItem> items;
    for (const auto& application : kept) {
        if (ApplicationItem::hasItemOnBar(onBar, application.bundleID)) {
            continue;
        }
        const auto index = static_cast<std::int64_t>(items.size());
        // Named locals: g++ 12 mishandles temporaries built inside a co_await operand.
        std::string id = "item.launcher." + application.identity.token;
        Placement placement{section, ItemPlacement::index(index)};
        if (arrangementNow == LauncherArrangement::intermingled &&
            platform::plantedFault(launchersAfterWindowsFault)) {
            // The planted fault: intermingled launchers asked for past every other item.
            placement.placement = ItemPlacement::pinned(std::numeric_limits<std::int32_t>::max());
        }
        std::optional<ApplicationItem::KeptStart> start(std::in_place);
        if (preferences) {
            start->commandLine =
                KeptCommandLine::kept(*preferences, sourceID, application.identity);
        }
        SourceItem item = co_await ApplicationItem::make(apps, application.bundleID, std::move(id),
                                                         application.identity, std::move(placement),
                                                         std::move(start));
        items.push_back(std::move(item));
    }
    co_return items;
}

} // namespace

std::shared_ptr<LauncherSource>
LauncherSource::create(std::string id, std::shared_ptr<AppService> apps,
                       std::shared_ptr<MembershipReader> membershipReader,
                       ArrangementReader arrangement, std::shared_ptr<FileProbe> files,
                       std::shared_ptr<const ItemPreferenceStore> preferences) {
    return std::shared_ptr<LauncherSource>(
        new LauncherSource(std::move(id), std::move(apps), std::move(membershipReader),
                           std::move(arrangement), std::move(files), std::move(preferences)));
}

LauncherSource::LauncherSource(std::string id, std::shared_ptr<AppService> apps,
                               std::shared_ptr<MembershipReader> membershipReader,
                               ArrangementReader arrangement, std::shared_ptr<FileProbe> files,
                               std::shared_ptr<const ItemPreferenceStore> preferences)
    : id_(std::move(id)), apps_(std::move(apps)), membershipReader_(std::move(membershipReader)),
      arrangement_(std::move(arrangement)), files_(std::move(files)),
      preferences_(std::move(preferences)) {}

platform::Task<std::vector<SourceItem>> LauncherSource::items(std::vector<OrderedItem> order) {
    return collectLaunchers(id_, apps_, membershipReader_, preferences_, arrangement_,
                            std::move(order), listed_);
}

platform::Task<std::optional<ItemIdentity>> LauncherSource::pinTarget(DropInfo drop) {
    platform::assertMainThread("LauncherSource.pinTarget");
    std::optional<ItemIdentity> target;
    for (const std::string& url : drop.files) {
        const std::optional<std::string> path = FileUrl::path(url);
        if (!path) {
            continue;
        }
        const std::optional<std::string> bundleID = files_->applicationIdentifier(*path);
        if (bundleID && !bundleID->empty()) {
            target = KeptApplications::pinIdentity(*bundleID);
            break;
        }
    }
    co_return target;
}

void LauncherSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("LauncherSource.register");
    registration_.registerIn(registry, shared_from_this());
}

} // namespace vorlane
