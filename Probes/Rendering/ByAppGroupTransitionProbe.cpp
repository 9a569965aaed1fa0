// The by-application group transition probe.
#include "Probes/Rendering/ByAppGroupTransitionProbe.h"

#include "Engine/Model/ContextKey.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace vorlane::probes {

namespace ByAppTransitionChecks {

std::optional<std::string> liveIdentity(const std::vector<std::string>& identities,
                                        std::string_view needle) {
    std::optional<std::string> found;
    for (const auto& identity : identities) {
        if (identity.find(needle) == std::string::npos) {
            continue;
        }
        if (found) {
            return std::nullopt;
        }
        found = identity;
    }
    return found;
}

std::string identityList(const std::vector<std::string>& identities) {
    return quotedTexts(identities);
}

std::string placementText(const std::optional<ItemPlacement>& placement) {
    return placement ? toJson(*placement).dump() : "nil";
}

std::string renderOverrideText(const std::optional<RenderOverride>& value) {
    return value ? toJson(*value).dump() : "nil";
}

bool pinnedAt(const std::optional<ItemPlacement>& placement, std::int64_t ordinal) {
    const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
    return pinned && pinned->ordinal == ordinal;
}

bool carriesRenamedLabel(const std::optional<RenderOverride>& value) {
    return value && value->label == renamedLabel;
}

} // namespace ByAppTransitionChecks

namespace ByAppTransitionChecks {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view byAppTransitionFinalTag = "BY-APP-TRANSITION";
constexpr platform::Duration groupingSettle = 300ms;
// Every override the probe writes and reads holds on every monitor and Space.
const ContextKey portable{};

WindowInfo window(std::string_view identity, std::string_view bundleID, std::string_view title) {
    WindowInfo record;
    record.identity = ItemIdentity{std::string(identity)};
    record.ownerBundleID = std::string(bundleID);
    record.title = std::string(title);
    return record;
}

std::vector<std::string> itemViewIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(view.identity);
    }
    return identities;
}

std::optional<std::string> sourceOf(const BarController& bar, const std::string& identity) {
    return inspection::itemSourceID(bar, ItemIdentity{identity});
}

std::optional<ItemPlacement> placementOf(BarController& bar, const std::string& source,
                                         const std::string& identity) {
    return inspection::placementOverride(bar, source, ItemIdentity{identity}, portable);
}

std::optional<RenderOverride> lookOf(BarController& bar, const std::string& source,
                                     const std::string& identity) {
    return inspection::renderOverride(bar, source, ItemIdentity{identity}, portable);
}

// The two migration checks of a stage under the item's new pair, or the failed lookup line when
// the new identity has no source.
void reportMigration(ProbeReport& report, BarController& bar, const std::string& stage,
                     const std::string& identity, std::string_view resolvableName,
                     std::string_view placementName, std::string_view lookName) {
    const auto source = sourceOf(bar, identity);
    if (!source) {
        report.criterion(stage + " (" + std::string(resolvableName) + ")", false);
        return;
    }
    const auto placement = placementOf(bar, *source, identity);
    report.criterion(stage + " (" + std::string(placementName) + ")", pinnedAt(placement, 1),
                     placementText(placement));
    const auto look = lookOf(bar, *source, identity);
    report.criterion(stage + " (" + std::string(lookName) + ")", carriesRenamedLabel(look),
                     renderOverrideText(look));
}

platform::Task<void> driveByAppTransition(ProbeRun run) {
    ProbeReport report(run.output);
    auto& executor = *run.executor;
    const std::vector<WindowInfo> records = {
        window(windowX1, bundleX, "Probe X 1"),
        window(windowCompanion, bundleCompanion, "Probe Companion")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf(std::string(spaceID), records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    const auto tearDown = [bar, output = run.output] {
        probeBarStopper(bar)();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
    if (!bar) {
        report.failEarly("BY-APP-TRANSITION-1", "fixture did not render, itemViews=[]", tearDown);
        co_return;
    }

    driving::setGrouping(*bar, true);
    co_await probePause(executor, groupingSettle);
    co_await refreshProbeBarUnlessDragging(bar);

    // The companion stands first, so the plain item's pin at 1 puts it right after; both pinned
    // as the release of a reorder drop pins the order it left drawn.
    const auto companion = liveIdentity(itemViewIdentities(*bar), bundleCompanion);
    if (!companion || !sourceOf(*bar, *companion)) {
        report.failEarly("BY-APP-TRANSITION-1",
                         "the companion drew no item view of a source, itemViews=" +
                             identityList(itemViewIdentities(*bar)),
                         tearDown);
        co_return;
    }
    const ItemIdentity companionIdentity{*companion};
    driving::pinRenderedOrder(*bar, {companionIdentity}, false);
    co_await refreshProbeBarUnlessDragging(bar);

    // Stage 1: one window draws as a plain item.
    const auto plain = liveIdentity(itemViewIdentities(*bar), bundleX);
    if (!plain) {
        report.failEarly("BY-APP-TRANSITION-1",
                         "fixture did not render, itemViews=" +
                             identityList(itemViewIdentities(*bar)),
                         tearDown);
        co_return;
    }
    report.criterion("BY-APP-TRANSITION-1 (one window draws plain)", !plain->starts_with("group:"),
                     *plain);
    const auto oldSource = sourceOf(*bar, *plain);
    if (!oldSource) {
        report.failEarly("BY-APP-TRANSITION-2", "no sourceID for the plain item", tearDown);
        co_return;
    }
    const ItemIdentity oldIdentity{*plain};
    driving::pinRenderedOrder(*bar, {companionIdentity, oldIdentity}, false);
    // Renamed as the person renames it: the item menu's Customize row, a name typed into the
    // window's field, the window closed.
    const bool renamed = driving::chooseDrawnItemMenuRow(
                             *bar, *plain, std::string(ItemMenuHostRow::customizeItemTitle)) &&
                         driving::enterCustomizeItemName(*bar, std::string(renamedLabel));
    driving::closeCustomizeItemWindow(*bar);
    if (!renamed) {
        report.failEarly("BY-APP-TRANSITION-2", "the plain item's Customize window took no name",
                         tearDown);
        co_return;
    }
    windows->windows.push_back(window(windowX2, bundleX, "Probe X 2"));
    co_await refreshProbeBarUnlessDragging(bar);

    // Stage 2: the second window turns the item into the application's group.
    const auto grouped = liveIdentity(itemViewIdentities(*bar), bundleX);
    if (!grouped) {
        report.failEarly("BY-APP-TRANSITION-2",
                         "no live identity after the second window opened, itemViews=" +
                             identityList(itemViewIdentities(*bar)),
                         tearDown);
        co_return;
    }
    report.criterion("BY-APP-TRANSITION-2 (second window becomes a group)", *grouped == groupX,
                     *grouped);
    report.criterion("BY-APP-TRANSITION-2 (identity actually changed)", *grouped != *plain,
                     *grouped);
    reportMigration(report, *bar, "BY-APP-TRANSITION-2", *grouped, "group sourceID resolvable",
                    "placement migrated to the group", "look edit migrated to the group");
    const auto stale = placementOf(*bar, *oldSource, *plain);
    report.criterion("BY-APP-TRANSITION-2 (stale entry removed under the old identity)",
                     !stale.has_value(), placementText(stale));

    windows->windows.pop_back();
    co_await refreshProbeBarUnlessDragging(bar);

    // Stage 3: closing the second window collapses the group to the survivor's own item.
    const auto collapsed = liveIdentity(itemViewIdentities(*bar), bundleX);
    if (!collapsed) {
        report.failEarly("BY-APP-TRANSITION-3",
                         "no live identity after closing back to one window, itemViews=" +
                             identityList(itemViewIdentities(*bar)),
                         tearDown);
        co_return;
    }
    report.criterion("BY-APP-TRANSITION-3 (collapses back to a plain item)",
                     !collapsed->starts_with("group:"), *collapsed);
    report.criterion("BY-APP-TRANSITION-3 (collapses to the surviving window's own identity)",
                     *collapsed == windowX1, *collapsed);
    reportMigration(report, *bar, "BY-APP-TRANSITION-3", *collapsed, "window sourceID resolvable",
                    "placement migrated back to the window",
                    "look edit migrated back to the window");

    tearDown();
    const bool passed = report.passed();
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(byAppTransitionFinalTag) +
                       " " +
                       (passed ? std::string("both transitions preserve placement and look")
                               : report.verdictDetail()),
                   passed ? 0 : 1);
}

} // namespace

} // namespace ByAppTransitionChecks

void runByAppGroupTransitionProbe(const ProbeRun& probe) {
    using namespace ByAppTransitionChecks;
    platform::spawn(*probe.executor, &driveByAppTransition, probe).detach();
}

} // namespace vorlane::probes
