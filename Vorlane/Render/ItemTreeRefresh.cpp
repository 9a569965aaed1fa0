// Resolving the item tree for a render, newest refresh first.
#include "Vorlane/Render/ItemTreeRefresh.h"

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Hosting/Interaction/RenderRosterTally.h"
#include "Hosting/Interaction/SectionPinGapReconcile.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Grouping/ByAppGroupTransitions.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderPass.h"

#include <chrono>
#include <map>
#include <set>
#include <string_view>

namespace vorlane {

namespace {

const ContextKey unscoped{};
// The planted fault of the by-application transition: a pin stays under the old identity.
constexpr std::string_view placementNotMigratedFault = "by-app-transition-placement-not-migrated";
// The planted fault of a refresh during a drag that shows the dragged member in its group again.
constexpr std::string_view refreshShowsDraggedMemberFault = "drag-refresh-shows-dragged-member";

// Each application that stands on the bar through its only window item, with that window's
// identity.
std::vector<std::pair<std::string, ItemIdentity>>
standingWindows(const std::unordered_map<std::string, SourceItem>& itemsByID) {
    ByAppGroupTransitions::Representatives standing;
    for (const auto& [id, item] : itemsByID) {
        standing.add(item);
    }
    auto all = standing.all();
    std::erase_if(all, [](const auto& entry) {
        return !entry.second.token.starts_with(WindowIdentity::prefix);
    });
    return all;
}

void showWithheldMembers(const RenderCoordinator& coordinator) {
    const auto withheld = MemberViews::withheldIdentity(coordinator);
    if (!withheld) {
        return;
    }
    for (const auto& container : coordinator.itemViews()) {
        for (const auto& subview : container->subviews()) {
            const auto member = std::dynamic_pointer_cast<BoxItemView>(subview);
            if (member && member->identity() == *withheld) {
                member->setHidden(false);
            }
        }
    }
}

} // namespace

void ItemTreeRefresh::recordExpansions(RenderCoordinator& coordinator,
                                       std::map<std::string, std::vector<SourceItem>> groups,
                                       std::map<std::string, std::vector<SourceItem>> windowSets) {
    auto& expansions = ItemExpansions::of(coordinator);
    expansions.groups_ = std::move(groups);
    expansions.windowSets_ = std::move(windowSets);
}

platform::Task<bool> ItemTreeRefresh::run(std::shared_ptr<RenderCoordinator> coordinator,
                                          RefreshScope scope) {
    platform::assertMainThread("RenderCoordinator.refresh");
    const auto& deps = coordinator->dependencies();
    const std::int64_t ticket = deps.inputRouter->nextApplyTicket();

    // What the migrations need of the previous items is read where they lie: a copy of every
    // item would cost each pass as much as the rest of this step.
    ByAppGroupTransitions::Representatives previousRepresentatives;
    std::unordered_map<std::string, std::string> previousSourceIDs;
    std::unordered_set<std::string> previousTokens;
    for (const auto& item : coordinator->itemViewSourceItems()) {
        previousRepresentatives.add(item);
        previousTokens.insert(item.identity.token);
        if (auto source = deps.resolution->sourceID(item.identity)) {
            previousSourceIDs.emplace(item.identity.token, std::move(*source));
        }
    }

    const auto start = coordinator->executor().now();
    // The previous source ids above are read before the parked work changes any source's items,
    // so an identity that a signalled source replaced still finds its overrides.
    if (scope != RefreshScope::everySource) {
        co_await deps.resolution->window().closeWindow();
    }
    std::vector<ResolvedSlot> slots;
    if (scope == RefreshScope::parkedWork) {
        slots = deps.resolution->lastSlots();
    } else {
        slots = co_await deps.resolution->resolve();
    }
    const ItemsByID itemsByID = std::make_shared<std::unordered_map<std::string, SourceItem>>(
        deps.resolution->resolvedItemsByID());
    slots = co_await carryOverridesAcrossMigrations(coordinator, std::move(slots),
                                                    std::move(previousRepresentatives),
                                                    std::move(previousSourceIDs), itemsByID);
    slots = co_await adoptApplicationOverrides(coordinator, std::move(slots),
                                               std::move(previousTokens), itemsByID);
    slots = co_await densifySectionPins(coordinator, std::move(slots), itemsByID);
    keepApplicationOverrides(*coordinator, itemsByID);
    // Elapsed time is read on the monotonic clock, so a wall-clock step never shows as a
    // negative or huge figure.
    const auto elapsedMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(coordinator->executor().now() - start)
            .count();

    slots = ItemViewBuilder::fullscreenRearranged(*coordinator, slots, *itemsByID);
    std::vector<SourceItem> items;
    items.reserve(slots.size());
    for (const auto& slot : slots) {
        if (const auto found = itemsByID->find(slot.id); found != itemsByID->end()) {
            items.push_back(std::move(found->second));
            itemsByID->erase(found);
        }
    }

    if (!deps.inputRouter->admitsApplyTicket(ticket)) {
        co_return false;
    }
    auto groups = co_await ItemViewBuilder::expandGroups(coordinator, items);
    auto windowSets = co_await deps.stages->expandWindowSets(*coordinator, items);
    if (!deps.inputRouter->admitsApplyTicket(ticket)) {
        co_return false;
    }
    recordExpansions(*coordinator, std::move(groups), std::move(windowSets));
    const auto& expandedGroups = coordinator->expansions().groups();

    const std::string memberStrip = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    std::unordered_map<std::string, std::int64_t> manualGroupSizes;
    for (const auto& item : items) {
        if (!textSetContains(item.traits, memberStrip)) {
            continue;
        }
        if (const auto found = expandedGroups.find(item.id); found != expandedGroups.end()) {
            manualGroupSizes[item.id] = static_cast<std::int64_t>(found->second.size());
        }
    }
    std::string summary;
    if (platform::debugLogEnabled()) {
        summary = RenderRosterTally::of(items, manualGroupSizes).summary();
    }

    const std::size_t itemCount = items.size();
    RenderPass::run(*coordinator, std::move(items));
    if (coordinator->isDragActive() && platform::plantedFault(refreshShowsDraggedMemberFault)) {
        showWithheldMembers(*coordinator);
    }
    const auto host = coordinator->host();
    if (host) {
        host->settleLoadDissolutions();
    }
    if (platform::debugLogEnabled()) {
        platform::debugLog("refresh rendered " + std::to_string(itemCount) + " " +
                           (host && host->groupedActive() ? "group" : "window") + " items (" +
                           summary + ") [148] resolution.resolve() took " +
                           std::to_string(elapsedMilliseconds) + " ms");
    }
    co_return true;
}

platform::Task<std::vector<ResolvedSlot>> ItemTreeRefresh::carryOverridesAcrossMigrations(
    std::shared_ptr<RenderCoordinator> coordinator, std::vector<ResolvedSlot> slots,
    ByAppGroupTransitions::Representatives previous,
    std::unordered_map<std::string, std::string> previousSourceIDs, ItemsByID itemsByID) {
    const auto& deps = coordinator->dependencies();
    if (coordinator->isDragActive()) {
        co_return slots;
    }
    ByAppGroupTransitions::Representatives next;
    for (const auto& [id, item] : *itemsByID) {
        next.add(item);
    }
    bool placementMoved = false;
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore& renders = *deps.renderOverrideStore;
    for (const auto& migration : ByAppGroupTransitions::migrations(previous, next)) {
        const auto oldSource = previousSourceIDs.find(migration.from.token);
        if (oldSource == previousSourceIDs.end()) {
            continue;
        }
        const auto newSource = deps.resolution->sourceID(migration.to);
        if (!newSource) {
            continue;
        }
        if (!platform::plantedFault(placementNotMigratedFault)) {
            if (const auto placement =
                    placements.placement(oldSource->second, migration.from, unscoped)) {
                placements.setPlacement(*placement, *newSource, migration.to, unscoped);
                placementMoved = true;
            }
            placements.removePlacement(oldSource->second, migration.from, unscoped);
        }
        if (const auto render = renders.render(oldSource->second, migration.from, unscoped)) {
            renders.setRender(*render, *newSource, migration.to, unscoped);
        }
        renders.removeRender(oldSource->second, migration.from, unscoped);
    }
    if (placementMoved) {
        auto resolved = co_await deps.resolution->resolve();
        *itemsByID = deps.resolution->resolvedItemsByID();
        co_return resolved;
    }
    co_return slots;
}

platform::Task<std::vector<ResolvedSlot>> ItemTreeRefresh::adoptApplicationOverrides(
    std::shared_ptr<RenderCoordinator> coordinator, std::vector<ResolvedSlot> slots,
    std::unordered_set<std::string> previousTokens, ItemsByID itemsByID) {
    const auto& deps = coordinator->dependencies();
    if (coordinator->isDragActive()) {
        co_return slots;
    }
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore* renders = deps.renderOverrideStore.get();
    bool placementCame = false;
    for (const auto& [bundleID, standing] : standingWindows(*itemsByID)) {
        if (previousTokens.contains(standing.token)) {
            continue;
        }
        const auto source = deps.resolution->sourceID(standing);
        if (!source) {
            continue;
        }
        // The group's entries are what the application last showed as; taken from there they
        // leave it, as a change from the group to its window does.
        const ItemIdentity group{GroupIdentity::appGroupToken(bundleID)};
        const ItemIdentity application = BundleIdentity::make(bundleID);
        if (!placements.placement(*source, standing, unscoped)) {
            if (const auto placement = placements.placement(*source, group, unscoped)) {
                placements.setPlacement(*placement, *source, standing, unscoped);
                placements.removePlacement(*source, group, unscoped);
                placementCame = true;
            } else if (const auto kept = placements.placement(*source, application, unscoped)) {
                placements.setPlacement(*kept, *source, standing, unscoped);
                placementCame = true;
            }
        }
        if (renders && !renders->render(*source, standing, unscoped)) {
            if (const auto render = renders->render(*source, group, unscoped)) {
                renders->setRender(*render, *source, standing, unscoped);
                renders->removeRender(*source, group, unscoped);
            } else if (const auto kept = renders->render(*source, application, unscoped)) {
                renders->setRender(*kept, *source, standing, unscoped);
            }
        }
    }
    if (placementCame) {
        auto resolved = co_await deps.resolution->resolve();
        *itemsByID = deps.resolution->resolvedItemsByID();
        co_return resolved;
    }
    co_return slots;
}

void ItemTreeRefresh::keepApplicationOverrides(const RenderCoordinator& coordinator,
                                               const ItemsByID& itemsByID) {
    const auto& deps = coordinator.dependencies();
    if (coordinator.isDragActive()) {
        return;
    }
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore* renders = deps.renderOverrideStore.get();
    for (const auto& [bundleID, standing] : standingWindows(*itemsByID)) {
        const auto source = deps.resolution->sourceID(standing);
        if (!source) {
            continue;
        }
        const ItemIdentity application = BundleIdentity::make(bundleID);
        const auto placement = placements.placement(*source, standing, unscoped);
        if (placement != placements.placement(*source, application, unscoped)) {
            if (placement) {
                placements.setPlacement(*placement, *source, application, unscoped);
            } else {
                placements.removePlacement(*source, application, unscoped);
            }
        }
        if (!renders) {
            continue;
        }
        const auto render = renders->render(*source, standing, unscoped);
        if (render != renders->render(*source, application, unscoped)) {
            if (render) {
                renders->setRender(*render, *source, application, unscoped);
            } else {
                renders->removeRender(*source, application, unscoped);
            }
        }
    }
}

platform::Task<std::vector<ResolvedSlot>>
ItemTreeRefresh::densifySectionPins(std::shared_ptr<RenderCoordinator> coordinator,
                                    std::vector<ResolvedSlot> slots, ItemsByID itemsByID) {
    const auto& deps = coordinator->dependencies();
    if (coordinator->isDragActive()) {
        co_return slots;
    }
    OverrideStore& placements = deps.resolution->overrides();
    std::unordered_map<ItemIdentity, std::string> sourceOf;
    // Sections in the order they are first met, each with its pins in slot order.
    std::vector<std::string> sectionOrder;
    std::map<std::string, std::vector<SectionPinGapReconcile::PinnedItem>> pinsBySection;
    for (const auto& slot : slots) {
        const auto found = itemsByID->find(slot.id);
        if (found == itemsByID->end()) {
            continue;
        }
        const SourceItem& item = found->second;
        const auto source = deps.resolution->sourceID(item.identity);
        if (!source) {
            continue;
        }
        const auto placement = placements.placement(*source, item.identity, unscoped);
        const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
        if (!pinned) {
            continue;
        }
        sourceOf[item.identity] = *source;
        if (!pinsBySection.contains(slot.section)) {
            sectionOrder.push_back(slot.section);
        }
        pinsBySection[slot.section].push_back(
            SectionPinGapReconcile::PinnedItem{item.identity, pinned->ordinal});
    }
    bool changed = false;
    for (const auto& section : sectionOrder) {
        for (const auto& [identity, ordinal] :
             SectionPinGapReconcile::densified(pinsBySection.at(section))) {
            placements.setPlacement(ItemPlacement::pinned(ordinal), sourceOf.at(identity), identity,
                                    unscoped);
            changed = true;
        }
    }
    if (changed) {
        auto resolved = co_await deps.resolution->resolve();
        *itemsByID = deps.resolution->resolvedItemsByID();
        co_return resolved;
    }
    co_return slots;
}

} // namespace vorlane
