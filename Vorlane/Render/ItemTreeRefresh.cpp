// Resolving the item tree for a render, newest refresh first.
#include "Vorlane/Render/ItemTreeRefresh.h"

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Hosting/Interaction/RenderRosterTally.h"
#include "Hosting/Interaction/SectionPinGapReconcile.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/ByAppGroupTransitions.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderPass.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace vorlane {

namespace {

const ContextKey unscoped{};
// The planted fault of the by-application transition: a pin stays under the old identity.
constexpr std::string_view placementNotMigratedFault = "by-app-transition-placement-not-migrated";
// The planted fault of a refresh during a drag that shows the dragged member in its group again.
constexpr std::string_view refreshShowsDraggedMemberFault = "drag-refresh-shows-dragged-member";
// The planted fault of a superseded refresh that stores its expansions all the same.
constexpr std::string_view staleExpansionStoredFault = "refresh-stores-superseded-expansion";

// The key of an item's place in the order the user gave: the copy kept under the window source
// for an application's window or group ("bundle:" and its bundle identifier), the item's own
// token for an item the user placed that is no application's (a dropped file), the user group's
// token behind "place:" for a user group; none for a launcher or another group, which keep their
// own pins.
std::optional<std::string> placeKeyOf(const std::string& token) {
    if (GroupIdentity::namesUserGroup(token)) {
        return BarState::userGroupPlaceKey(token);
    }
    if (token.starts_with(WindowIdentity::prefix)) {
        const auto bundleID = WindowIdentity::bundleID(token);
        return bundleID ? std::optional(BundleIdentity::make(*bundleID).token) : std::nullopt;
    }
    if (const auto bundleID = GroupIdentity::appGroupBundleID(token)) {
        return bundleID->empty() ? std::nullopt
                                 : std::optional(BundleIdentity::make(*bundleID).token);
    }
    if (token.starts_with(GroupIdentity::prefix) || token.starts_with(BundleIdentity::prefix)) {
        return std::nullopt;
    }
    return token;
}

// A stored place of the kept order: an application's copy, or a placed item's own key.
bool isPlaceKey(const std::string& token) {
    return token.starts_with(BundleIdentity::prefix) ||
           (!token.starts_with(WindowIdentity::prefix) &&
            !token.starts_with(GroupIdentity::prefix));
}

// The key in the kept order of an item the user placed that is no application's: a user group's
// copy, or a dropped file's own token; none for any other item.
std::optional<std::string> placedItemKeyOf(const std::string& token) {
    auto key = placeKeyOf(token);
    if (key && (*key == token || GroupIdentity::namesUserGroup(token))) {
        return key;
    }
    return std::nullopt;
}

// What an application's window or group pins for one run of it: the application's copy holds
// its place across runs.
bool isRunPin(const std::string& token) {
    return token.starts_with(WindowIdentity::prefix) ||
           token.starts_with(GroupIdentity::appGroupPrefix);
}

// Where each application and each placed file under a source stands in the order the user gave
// them, from 0, by place key: the copies under the source, by pin, equal pins by key.
using KeptOrder = std::unordered_map<std::string, std::size_t>;

KeptOrder keptOrder(const OverrideStore& placements, const std::string& source) {
    std::vector<std::pair<std::int64_t, std::string>> kept;
    for (const auto& entry : placements.portableEntries()) {
        if (entry.sourceID != source || !(entry.context == unscoped) ||
            !isPlaceKey(entry.identity.token)) {
            continue;
        }
        if (const auto* pinned = entry.placement.as<ItemPlacement::Pinned>()) {
            kept.emplace_back(pinned->ordinal, entry.identity.token);
        }
    }
    std::sort(kept.begin(), kept.end());
    KeptOrder order;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        order.emplace(kept[i].second, i);
    }
    return order;
}

// The pins of windows and groups of a source that are no longer on the bar go: the application's
// copy holds its place. One whose application has no copy yet (a state written before the copies
// were kept) first gives it one, after the kept ones, in the order of those pins.
void pruneRunPins(OverrideStore& placements, const std::string& source,
                  const std::unordered_set<std::string>& shownTokens) {
    const KeptOrder kept = keptOrder(placements, source);
    // The windows shown, by number: a window whose application was told anew (its entry
    // installed since it showed) stands under another identity, and keeps its pin.
    std::unordered_map<std::uint32_t, std::string> shownWindows;
    for (const auto& token : shownTokens) {
        if (token.starts_with(WindowIdentity::prefix)) {
            if (const auto number = WindowIdentity::captureNumber(token)) {
                shownWindows.emplace(*number, token);
            }
        }
    }
    std::vector<std::pair<std::int64_t, std::string>> uncopied;
    std::vector<ItemIdentity> gone;
    std::vector<std::pair<ItemIdentity, ItemPlacement>> renamed;
    for (const auto& entry : placements.portableEntries()) {
        if (entry.sourceID != source || !(entry.context == unscoped) ||
            !isRunPin(entry.identity.token) || shownTokens.contains(entry.identity.token)) {
            continue;
        }
        gone.push_back(entry.identity);
        if (const auto number = WindowIdentity::captureNumber(entry.identity.token)) {
            const auto now = shownWindows.find(*number);
            if (now != shownWindows.end() &&
                !placements.placement(source, ItemIdentity{now->second}, unscoped)) {
                renamed.emplace_back(ItemIdentity{now->second}, entry.placement);
                continue;
            }
        }
        const auto key = placeKeyOf(entry.identity.token);
        const auto* pinned = entry.placement.as<ItemPlacement::Pinned>();
        if (key && pinned && !kept.contains(*key)) {
            uncopied.emplace_back(pinned->ordinal, *key);
        }
    }
    std::stable_sort(uncopied.begin(), uncopied.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto next = static_cast<std::int64_t>(kept.size());
    std::unordered_set<std::string> copied;
    for (const auto& [ordinal, key] : uncopied) {
        if (copied.insert(key).second) {
            placements.setPlacement(ItemPlacement::pinned(next++), source, ItemIdentity{key},
                                    unscoped);
        }
    }
    for (const auto& identity : gone) {
        placements.removePlacement(source, identity, unscoped);
    }
    for (const auto& [identity, placement] : renamed) {
        placements.setPlacement(placement, source, identity, unscoped);
    }
}

// A window that comes back to its application's kept place.
struct Arrival {
    ItemIdentity identity;
    std::string source;
    // The application's copy in the kept order, and its place there.
    std::string key;
    std::size_t rank = 0;
};

std::optional<std::string> itemIDOf(const std::unordered_map<std::string, SourceItem>& itemsByID,
                                    const ItemIdentity& identity) {
    for (const auto& [id, item] : itemsByID) {
        if (item.identity == identity) {
            return id;
        }
    }
    return std::nullopt;
}

// The order each source kept, read once per source.
class KeptOrders {
public:
    explicit KeptOrders(const OverrideStore& placements) : placements_(placements) {}

    const KeptOrder& of(const std::string& source) {
        auto found = bySource_.find(source);
        if (found == bySource_.end()) {
            found = bySource_.emplace(source, keptOrder(placements_, source)).first;
        }
        return found->second;
    }

    // Read again on the next request: a step wrote places.
    void forget() { bySource_.clear(); }

private:
    const OverrideStore& placements_;
    std::unordered_map<std::string, KeptOrder> bySource_;
};

// The look the user gave an application's group or the application itself, carried to the item
// that now stands for it when that item has none of its own.
void carryRenderOverride(RenderOverrideStore& renders, const std::string& source,
                         const ItemIdentity& standing, const ItemIdentity& group,
                         const ItemIdentity& application, bool isGroup) {
    if (renders.render(source, standing, unscoped)) {
        return;
    }
    if (const auto render = isGroup ? std::nullopt : renders.render(source, group, unscoped)) {
        renders.setRender(*render, source, standing, unscoped);
        renders.removeRender(source, group, unscoped);
    } else if (const auto keptLook = renders.render(source, application, unscoped)) {
        renders.setRender(*keptLook, source, standing, unscoped);
    }
}

// A pinned item of a section that is not coming back in this refresh.
struct Staying {
    ItemIdentity identity;
    std::string source;
    std::int64_t ordinal = 0;
};

// The pinned items of the section other than those that come, in slot order.
std::vector<Staying> pinnedStaying(const OverrideStore& placements, ResolutionHost& resolution,
                                   const std::vector<ResolvedSlot>& slots,
                                   const std::unordered_map<std::string, SourceItem>& itemsByID,
                                   const std::string& section, const std::vector<Arrival>& coming) {
    std::unordered_set<std::string> comingTokens;
    for (const auto& arrival : coming) {
        comingTokens.insert(arrival.identity.token);
    }
    std::vector<Staying> staying;
    for (const auto& slot : slots) {
        if (slot.section != section) {
            continue;
        }
        const auto found = itemsByID.find(slot.id);
        if (found == itemsByID.end() || comingTokens.contains(found->second.identity.token)) {
            continue;
        }
        const auto source = resolution.sourceID(found->second.identity);
        if (!source) {
            continue;
        }
        const auto placement = placements.placement(*source, found->second.identity, unscoped);
        if (const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr) {
            staying.push_back(Staying{found->second.identity, *source, pinned->ordinal});
        }
    }
    return staying;
}

// A user group or a file the user placed among the applications whose place in the kept order
// is missing, though its own pin stands (a drag pinned it while its refresh kept no places, and
// the bar quit before another), takes a place there from that pin: right after as many of the
// items of the section on the bar now as stood before it. Without it the item would have no
// rank when the applications come back, and they would all go after it. True when it wrote a
// place.
bool restoreLostPlaces(OverrideStore& placements, ResolutionHost& resolution,
                       const std::vector<ResolvedSlot>& slots,
                       const std::unordered_map<std::string, SourceItem>& itemsByID,
                       const std::string& section, const std::vector<Arrival>& coming) {
    const std::string& source = coming.front().source;
    const KeptOrder kept = keptOrder(placements, source);
    std::unordered_set<std::string> shown;
    for (const auto& arrival : coming) {
        shown.insert(arrival.key);
    }
    std::vector<std::pair<std::int64_t, std::string>> lost;
    for (const auto& item :
         pinnedStaying(placements, resolution, slots, itemsByID, section, coming)) {
        const auto key = placeKeyOf(item.identity.token);
        if (!key) {
            continue;
        }
        if (kept.contains(*key)) {
            shown.insert(*key);
        } else if (placedItemKeyOf(item.identity.token)) {
            lost.emplace_back(item.ordinal, *key);
        }
    }
    if (lost.empty()) {
        return false;
    }
    std::sort(lost.begin(), lost.end());
    std::vector<std::string> order(kept.size());
    for (const auto& [key, rank] : kept) {
        order[rank] = key;
    }
    for (const auto& [ordinal, key] : lost) {
        auto at = order.begin();
        for (std::int64_t before = 0; at != order.end() && before < ordinal; ++at) {
            if (shown.contains(*at)) {
                ++before;
            }
        }
        order.insert(at, key);
        shown.insert(key);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto ordinal = ItemPlacement::pinned(static_cast<std::int64_t>(i));
        if (placements.placement(source, ItemIdentity{order[i]}, unscoped) != ordinal) {
            placements.setPlacement(ordinal, source, ItemIdentity{order[i]}, unscoped);
        }
    }
    return true;
}

// The windows and groups that come back to a section, each pinned in front of the first pinned
// item whose application the user put after it; true when a placement changed.
bool placeArrivals(OverrideStore& placements, ResolutionHost& resolution,
                   const std::vector<ResolvedSlot>& slots,
                   const std::unordered_map<std::string, SourceItem>& itemsByID,
                   const std::string& section, std::vector<Arrival> coming, KeptOrders& kept) {
    // The pinned items already in the section, in their order, each with its application's
    // place in the kept order when it stands for one.
    struct Placed {
        ItemIdentity identity;
        std::string source;
        std::optional<std::size_t> rank;
    };
    std::vector<std::pair<std::int64_t, Placed>> present;
    for (auto& item : pinnedStaying(placements, resolution, slots, itemsByID, section, coming)) {
        // Ranked in the order kept under the source of the windows that come.
        std::optional<std::size_t> rank;
        if (const auto key = placeKeyOf(item.identity.token)) {
            const KeptOrder& order = kept.of(coming.front().source);
            if (const auto at = order.find(*key); at != order.end()) {
                rank = at->second;
            }
        }
        present.emplace_back(item.ordinal,
                             Placed{std::move(item.identity), std::move(item.source), rank});
    }
    std::stable_sort(present.begin(), present.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return a.second.identity.token < b.second.identity.token;
    });
    std::vector<Placed> order;
    for (auto& [ordinal, placed] : present) {
        order.push_back(std::move(placed));
    }
    // The pins of those that stayed were renumbered while the others were away (another desktop
    // shown), and a window that stood beside its launcher meanwhile still has the pin from before
    // it left: among the items with a kept place, that place says their order, and the others
    // keep theirs.
    std::vector<Placed> ranked;
    for (const auto& placed : order) {
        if (placed.rank) {
            ranked.push_back(placed);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Placed& a, const Placed& b) { return *a.rank < *b.rank; });
    auto nextRanked = ranked.begin();
    for (auto& placed : order) {
        if (placed.rank) {
            placed = std::move(*nextRanked++);
        }
    }
    std::stable_sort(coming.begin(), coming.end(),
                     [](const Arrival& a, const Arrival& b) { return a.rank < b.rank; });
    // Each comes back in front of the first item whose application the user put after it.
    for (const auto& arrival : coming) {
        const auto after = std::find_if(order.begin(), order.end(), [&](const Placed& placed) {
            return placed.rank && *placed.rank > arrival.rank;
        });
        order.insert(after, Placed{arrival.identity, arrival.source, arrival.rank});
    }
    bool changed = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto ordinal = ItemPlacement::pinned(static_cast<std::int64_t>(i));
        if (placements.placement(order[i].source, order[i].identity, unscoped) != ordinal) {
            placements.setPlacement(ordinal, order[i].source, order[i].identity, unscoped);
            changed = true;
        }
    }
    return changed;
}

// Moves every pinned item of the section that stayed on the bar at or after the pin of each of
// the `returning` (taken in the order of their pins) one place on, so each item that comes back
// stands where its pin says rather than tied with the one that took that number in its absence.
// True when it wrote a pin.
bool makeRoomForReturningPins(const RenderCoordinatorDependencies& deps, OverrideStore& placements,
                              const std::vector<ResolvedSlot>& slots,
                              const std::unordered_map<std::string, SourceItem>& itemsByID,
                              const std::vector<std::pair<std::string, ItemIdentity>>& returning,
                              const std::string& section) {
    std::vector<std::int64_t> returningPins;
    std::unordered_set<ItemIdentity> comingBack;
    for (const auto& [source, identity] : returning) {
        comingBack.insert(identity);
        const auto placement = placements.placement(source, identity, unscoped);
        if (const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr) {
            returningPins.push_back(pinned->ordinal);
        }
    }
    std::sort(returningPins.begin(), returningPins.end());
    struct Stayed {
        std::string source;
        ItemIdentity identity;
        std::int64_t ordinal = 0;
        std::int64_t was = 0;
    };
    std::vector<Stayed> stayed;
    for (const auto& slot : slots) {
        if (slot.section != section) {
            continue;
        }
        const auto found = itemsByID.find(slot.id);
        if (found == itemsByID.end() || comingBack.contains(found->second.identity)) {
            continue;
        }
        const auto other = deps.resolution->sourceID(found->second.identity);
        if (!other) {
            continue;
        }
        const auto its = placements.placement(*other, found->second.identity, unscoped);
        if (const auto* itsPin = its ? its->as<ItemPlacement::Pinned>() : nullptr) {
            stayed.push_back({*other, found->second.identity, itsPin->ordinal, itsPin->ordinal});
        }
    }
    for (const auto pin : returningPins) {
        for (auto& item : stayed) {
            if (item.ordinal >= pin) {
                ++item.ordinal;
            }
        }
    }
    bool wrote = false;
    for (const auto& item : stayed) {
        if (item.ordinal != item.was) {
            placements.setPlacement(ItemPlacement::pinned(item.ordinal), item.source, item.identity,
                                    unscoped);
            wrote = true;
        }
    }
    return wrote;
}

// The user groups that come back to the bar (their windows shown again on this desktop), by
// section, each with its source: the items that stayed were numbered again while they were
// away. None on the first refresh, which has nothing drawn before.
std::map<std::string, std::vector<std::pair<std::string, ItemIdentity>>>
returningUserGroups(const ResolutionHost& resolution, const std::vector<ResolvedSlot>& slots,
                    const std::unordered_map<std::string, SourceItem>& itemsByID,
                    const std::unordered_set<std::string>& previousTokens) {
    std::map<std::string, std::vector<std::pair<std::string, ItemIdentity>>> returning;
    if (previousTokens.empty()) {
        return returning;
    }
    for (const auto& slot : slots) {
        const auto found = itemsByID.find(slot.id);
        if (found == itemsByID.end()) {
            continue;
        }
        const ItemIdentity& identity = found->second.identity;
        if (!GroupIdentity::namesUserGroup(identity.token) ||
            previousTokens.contains(identity.token)) {
            continue;
        }
        if (const std::string* source = resolution.findSourceID(identity)) {
            returning[slot.section].emplace_back(*source, identity);
        }
    }
    return returning;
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

using StepsReading = ItemExpansions::OverrideStepsReading;

// Byte-equal tokens are the same identity; an identity written another way only reads as a
// change.
bool readsAsBefore(const StepsReading::Item& kept, const SourceItem& item,
                   const std::optional<std::string>& source) {
    return kept.identity.token == item.identity.token && kept.section == item.placement.section &&
           kept.traits == item.traits && kept.source == source;
}

StepsReading::Item readingOf(const SourceItem& item, std::optional<std::string> source) {
    return StepsReading::Item{item.id, item.identity, item.placement.section, item.traits,
                              std::move(source)};
}

std::optional<std::string>
previousSourceOf(const std::unordered_map<std::string, std::string>& previousSourceIDs,
                 const SourceItem& item) {
    const auto found = previousSourceIDs.find(item.identity.token);
    return found == previousSourceIDs.end() ? std::nullopt
                                            : std::optional<std::string>(found->second);
}

// Whether the identity's source reads as the kept one: asked of the resolution only when its
// sources changed since the kept one was read (byte-equal identities have the same source while
// the generation stands).
bool sourceReadsAsBefore(const StepsReading::Item& kept, const ItemIdentity& identity,
                         const ResolutionHost& resolution, std::uint64_t keptGeneration) {
    if (keptGeneration == resolution.sourceGeneration()) {
        return true;
    }
    const std::string* source = resolution.findSourceID(identity);
    return source == nullptr ? !kept.source : kept.source && *kept.source == *source;
}

// The drawn items read as the quiet refresh's previous items did, each source asked of the
// resolution in place: a table of them would copy every identity and source on every pass.
bool previousReadAsBefore(const StepsReading& quiet, const std::vector<SourceItem>& previous,
                          const ResolutionHost& resolution) {
    const std::vector<StepsReading::Item>& kept = quiet.previous;
    if (kept.size() != previous.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!readsAsBefore(kept[i], previous[i], kept[i].source) ||
            !sourceReadsAsBefore(kept[i], previous[i].identity, resolution,
                                 quiet.previousSourceGeneration)) {
            return false;
        }
    }
    return true;
}

// The source of each resolved item is asked last: it is the dearest reading.
bool resolvedReadAsBefore(const StepsReading& quiet, const std::vector<SourceItem>& items,
                          const ResolutionHost& resolution) {
    const std::vector<StepsReading::Item>& kept = quiet.items;
    if (kept.size() != items.size()) {
        return false;
    }
    std::size_t i = 0;
    for (const auto& item : items) {
        const StepsReading::Item& was = kept[i++];
        if (was.id != item.id || !readsAsBefore(was, item, was.source)) {
            return false;
        }
        if (!sourceReadsAsBefore(was, item.identity, resolution, quiet.sourceGeneration)) {
            return false;
        }
    }
    return true;
}

// What the migrations and the override steps need of the items drawn before a refresh, read
// where they lie: a copy of every item would cost each pass as much as the rest of the steps.
struct PreviousItems {
    ByAppGroupTransitions::Representatives representatives;
    std::unordered_map<std::string, std::string> sourceIDs;
    std::unordered_map<std::string, std::string> sections;
    std::unordered_set<std::string> tokens;
    // The latest refresh in which the steps wrote nothing, and whether the drawn items read as
    // they did then; when they do, `reading` is left empty (the quiet reading holds them).
    std::shared_ptr<const StepsReading> lastQuiet;
    bool asBefore = false;
    // The resolution's source generation the drawn items' sources were read or checked at.
    std::uint64_t sourceGeneration = 0;
    std::vector<StepsReading::Item> reading;

    void add(const ItemIdentity& identity, const std::string& section, const TextSet& traits) {
        representatives.add(identity, traits);
        tokens.insert(identity.token);
        sections.emplace(identity.token, section);
    }
    // The identities, sections, traits and sources the steps read, taken from the quiet refresh's
    // reading (which holds them byte for byte) when the drawn items were not read one by one.
    void completeFromQuietReading() {
        if (!asBefore) {
            return;
        }
        sections.reserve(lastQuiet->previous.size());
        tokens.reserve(lastQuiet->previous.size());
        sourceIDs.reserve(lastQuiet->previous.size());
        for (const auto& was : lastQuiet->previous) {
            add(was.identity, was.section, was.traits);
            if (was.source) {
                sourceIDs.emplace(was.identity.token, *was.source);
            }
        }
    }
};

// Read before the refresh waits on anything, so a newer pass cannot draw other items first.
PreviousItems readPreviousItems(const RenderCoordinator& coordinator) {
    const auto& drawn = coordinator.itemViewSourceItems();
    const auto& resolution = *coordinator.dependencies().resolution;
    PreviousItems previous;
    previous.lastQuiet = coordinator.expansions().quietOverrideSteps();
    previous.sourceGeneration = resolution.sourceGeneration();
    previous.asBefore =
        previous.lastQuiet && previousReadAsBefore(*previous.lastQuiet, drawn, resolution);
    if (!previous.asBefore) {
        previous.sourceIDs.reserve(drawn.size());
        for (const auto& item : drawn) {
            if (const std::string* source = resolution.findSourceID(item.identity)) {
                previous.sourceIDs.emplace(item.identity.token, *source);
            }
        }
        previous.reading.reserve(drawn.size());
        previous.sections.reserve(drawn.size());
        previous.tokens.reserve(drawn.size());
        for (const auto& item : drawn) {
            previous.add(item.identity, item.placement.section, item.traits);
            previous.reading.push_back(readingOf(item, previousSourceOf(previous.sourceIDs, item)));
        }
    }
    return previous;
}

using ResolvedItems = ResolutionHost::ResolvedItems;

// The items in the order of their slots, moved out of the resolution's list; an item two slots
// name goes with the first.
std::vector<SourceItem> itemsInSlotOrder(const std::vector<ResolvedSlot>& slots,
                                         ResolvedItems& resolved) {
    std::vector<SourceItem> items;
    items.reserve(slots.size());
    std::vector<bool> taken(resolved.items.size(), false);
    for (const auto& slot : slots) {
        const auto found = resolved.positions->find(slot.id);
        if (found == resolved.positions->end() || taken[found->second]) {
            continue;
        }
        taken[found->second] = true;
        items.push_back(std::move(resolved.items[found->second]));
    }
    return items;
}

// The resolution's list as a table by identifier, moved out of the list: the steps that carry
// and keep the user's overrides read the items so, and replace them when they resolve again.
ItemTreeRefresh::ItemsByID tableOf(ResolvedItems& resolved) {
    auto table = std::make_shared<std::unordered_map<std::string, SourceItem>>();
    // Sized as the resolution sizes its own table, so the steps walk the items in its order.
    table->reserve(resolved.polledCount);
    for (auto& item : resolved.items) {
        std::string id = item.id;
        table->try_emplace(std::move(id), std::move(item));
    }
    resolved.items.clear();
    return table;
}

// The slots with the full-screen items gathered, as the rearrangement makes them of the items
// it asks about: those with a window state. They are lent to it out of the list and put back, so a
// bar without one builds no table and one with them copies none.
std::vector<ResolvedSlot> fullscreenRearranged(const RenderCoordinator& coordinator,
                                               std::vector<ResolvedSlot> slots,
                                               ResolvedItems& resolved) {
    std::unordered_map<std::string, SourceItem> lent;
    for (auto& item : resolved.items) {
        if (ItemViewBuilder::gathersAsFullscreen(item)) {
            lent.try_emplace(item.id, std::move(item));
        }
    }
    slots = ItemViewBuilder::fullscreenRearranged(coordinator, std::move(slots), lent);
    for (auto& [id, item] : lent) {
        resolved.items[resolved.positions->at(id)] = std::move(item);
    }
    return slots;
}

// The items in the order of their slots, moved out of the table.
std::vector<SourceItem> itemsInSlotOrder(const std::vector<ResolvedSlot>& slots,
                                         std::unordered_map<std::string, SourceItem>& itemsByID) {
    std::vector<SourceItem> items;
    items.reserve(slots.size());
    for (const auto& slot : slots) {
        if (const auto found = itemsByID.find(slot.id); found != itemsByID.end()) {
            items.push_back(std::move(found->second));
            itemsByID.erase(found);
        }
    }
    return items;
}

// Only the items that expand are handed to the expansion: it takes its list by value, and a copy
// of every item would cost each pass as much as the expansion itself.
std::vector<SourceItem> expandingItems(const std::vector<SourceItem>& items) {
    std::vector<SourceItem> expanding;
    for (const auto& item : items) {
        if (ItemViewBuilder::expandsIntoMembers(item)) {
            expanding.push_back(item);
        }
    }
    return expanding;
}

// The debug log's tally of what a refresh draws, member strips with their member counts.
std::string rosterSummary(const std::vector<SourceItem>& items,
                          const ItemExpansions::ByItemID& expandedGroups) {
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
    return RenderRosterTally::of(items, manualGroupSizes).summary();
}

} // namespace

const ByAppGroupTransitions::Representatives&
ItemTreeRefresh::StandingItems::next(const std::unordered_map<std::string, SourceItem>& itemsByID) {
    if (!next_) {
        next_.emplace();
        for (const auto& [id, item] : itemsByID) {
            next_->add(item);
        }
    }
    return *next_;
}

const std::vector<ByAppGroupTransitions::Migration>& ItemTreeRefresh::StandingItems::migrations(
    const std::unordered_map<std::string, SourceItem>& itemsByID) {
    if (!migrations_) {
        migrations_ = ByAppGroupTransitions::migrations(previous_, next(itemsByID));
    }
    return *migrations_;
}

const std::vector<std::pair<std::string, ItemIdentity>>&
ItemTreeRefresh::StandingItems::standingApplications(
    const std::unordered_map<std::string, SourceItem>& itemsByID) {
    if (!standingApplications_) {
        auto all = next(itemsByID).all();
        std::erase_if(all, [](const auto& entry) { return !isRunPin(entry.second.token); });
        standingApplications_ = std::move(all);
    }
    return *standingApplications_;
}

void ItemTreeRefresh::StandingItems::weighedReturns(
    const std::vector<std::pair<std::string, ItemIdentity>>& applications) {
    for (const auto& [bundleID, item] : applications) {
        weighedReturns_.insert(bundleID);
    }
}

bool ItemTreeRefresh::StandingItems::standsUnweighed(
    const std::unordered_map<std::string, SourceItem>& itemsByID) {
    const auto& applications = standingApplications(itemsByID);
    return std::any_of(applications.begin(), applications.end(), [this](const auto& application) {
        return !weighedReturns_.contains(application.first);
    });
}

void ItemTreeRefresh::StandingItems::itemsReplaced() {
    next_.reset();
    migrations_.reset();
    standingApplications_.reset();
}

void ItemTreeRefresh::recordExpansions(RenderCoordinator& coordinator,
                                       std::map<std::string, std::vector<SourceItem>> groups,
                                       std::map<std::string, std::vector<SourceItem>> windowSets) {
    auto& expansions = ItemExpansions::of(coordinator);
    expansions.groups_ = std::move(groups);
    expansions.windowSets_ = std::move(windowSets);
}

namespace {

// The slots once the steps that carry, adopt, densify and keep the user's overrides ran, and
// what they read when they wrote nothing (the refresh keeps it, so the next one that reads the
// same leaves them out). When the steps ran, the items are theirs: the table they read and, when
// they resolved again, replaced; the resolution's list is then left empty.
struct OverrideStepsResult {
    std::vector<ResolvedSlot> slots;
    std::shared_ptr<const StepsReading> quietReading;
    ItemTreeRefresh::ItemsByID itemsByID;
};

platform::Task<OverrideStepsResult> runOverrideSteps(std::shared_ptr<RenderCoordinator> coordinator,
                                                     std::vector<ResolvedSlot> slots,
                                                     PreviousItems previous,
                                                     std::shared_ptr<ResolvedItems> resolved) {
    using Refresh = ItemTreeRefresh;
    const auto& deps = coordinator->dependencies();
    const OverrideStore& placements = deps.resolution->overrides();
    const RenderOverrideStore* renders = deps.renderOverrideStore.get();
    const auto stamps = [&placements, renders] {
        return std::pair{placements.writeStamp(), renders ? renders->writeStamp() : 0};
    };
    const auto stampsBefore = stamps();
    // The steps do nothing while a drag is active.
    const bool dragging = coordinator->isDragActive();
    const auto& lastQuiet = previous.lastQuiet;
    const bool quietAsBefore =
        !dragging && previous.asBefore && lastQuiet->placementStamp == stampsBefore.first &&
        lastQuiet->renderStamp == stampsBefore.second && lastQuiet->slots == slots &&
        resolvedReadAsBefore(*lastQuiet, resolved->items, *deps.resolution);
    if (quietAsBefore) {
        co_return OverrideStepsResult{std::move(slots), nullptr, nullptr};
    }
    // Previous items that read as the quiet refresh's did are read from its reading only now
    // that a step needs them.
    previous.completeFromQuietReading();
    std::shared_ptr<StepsReading> reading;
    if (!dragging) {
        reading = std::make_shared<StepsReading>();
        reading->placementStamp = stampsBefore.first;
        reading->renderStamp = stampsBefore.second;
        reading->sourceGeneration = deps.resolution->sourceGeneration();
        reading->previousSourceGeneration = previous.sourceGeneration;
        reading->slots = slots;
        reading->items.reserve(resolved->items.size());
        for (const auto& item : resolved->items) {
            reading->items.push_back(readingOf(item, deps.resolution->sourceID(item.identity)));
        }
        reading->previous = previous.asBefore ? lastQuiet->previous : std::move(previous.reading);
    }
    const ItemTreeRefresh::ItemsByID itemsByID = tableOf(*resolved);
    const Refresh::Standing standing =
        std::make_shared<Refresh::StandingItems>(std::move(previous.representatives));
    slots = co_await Refresh::carryOverridesAcrossMigrations(
        coordinator, std::move(slots), standing, std::move(previous.sourceIDs),
        std::move(previous.sections), itemsByID);
    slots = co_await Refresh::adoptApplicationOverrides(coordinator, std::move(slots), standing,
                                                        std::move(previous.tokens), itemsByID);
    slots =
        co_await Refresh::densifySectionPins(coordinator, std::move(slots), itemsByID, standing);
    Refresh::keepApplicationOverrides(*coordinator, itemsByID, *standing);
    // Steps that wrote nothing resolved nothing again either: what they read is kept.
    if (stamps() != stampsBefore) {
        reading.reset();
    }
    co_return OverrideStepsResult{std::move(slots), std::move(reading), itemsByID};
}

} // namespace

platform::Task<bool> ItemTreeRefresh::run(std::shared_ptr<RenderCoordinator> coordinator,
                                          RefreshScope scope) {
    platform::assertMainThread("RenderCoordinator.refresh");
    const auto& deps = coordinator->dependencies();
    const std::int64_t ticket = deps.inputRouter->nextApplyTicket();
    PreviousItems previous = readPreviousItems(*coordinator);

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
    const auto resolved = std::make_shared<ResolvedItems>(deps.resolution->takeResolvedItems());
    // The override steps skip a refresh that begins while a drag is in flight: such a refresh
    // leaves the kept applications' places as they were, even when the drag ends before it does.
    const bool keepsPlaces = !coordinator->isDragActive();
    auto steps =
        co_await runOverrideSteps(coordinator, std::move(slots), std::move(previous), resolved);
    slots = std::move(steps.slots);
    if (steps.quietReading) {
        ItemExpansions::of(*coordinator).quietOverrideSteps_ = std::move(steps.quietReading);
    }
    // Elapsed time is read on the monotonic clock, so a wall-clock step never shows as a
    // negative or huge figure.
    const auto elapsedMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(coordinator->executor().now() - start)
            .count();

    std::vector<SourceItem> items;
    if (steps.itemsByID) {
        slots =
            ItemViewBuilder::fullscreenRearranged(*coordinator, std::move(slots), *steps.itemsByID);
        items = itemsInSlotOrder(slots, *steps.itemsByID);
    } else {
        slots = fullscreenRearranged(*coordinator, std::move(slots), *resolved);
        items = itemsInSlotOrder(slots, *resolved);
    }
    if (!deps.inputRouter->admitsApplyTicket(ticket)) {
        co_return false;
    }
    // Named first: g++ 12 destroys a temporary built in an awaited call's arguments twice.
    std::vector<SourceItem> expanding = expandingItems(items);
    auto groups = co_await ItemViewBuilder::expandGroups(coordinator, std::move(expanding));
    auto windowSets = co_await deps.stages->expandWindowSets(*coordinator, items);
    if (!deps.inputRouter->admitsApplyTicket(ticket)) {
        if (platform::plantedFault(staleExpansionStoredFault)) {
            recordExpansions(*coordinator, std::move(groups), std::move(windowSets));
        }
        co_return false;
    }
    recordExpansions(*coordinator, std::move(groups), std::move(windowSets));
    std::string summary;
    if (platform::debugLogEnabled()) {
        summary = rosterSummary(items, coordinator->expansions().groups());
    }

    const std::size_t itemCount = items.size();
    RenderPass::run(*coordinator, std::move(items));
    // The bar's first picture is drawn with its first render pass, at once rather than on a
    // later turn: the window manager, taking the just mapped bar in, may expose it any moment,
    // and what the bar then shows is what it drew. What start-up put off until then follows.
    if (platform::firstPictureAwaited()) {
        coordinator->flushDisplayToScreen();
    }
    platform::firstPictureDrawn();
    if (coordinator->isDragActive() && platform::plantedFault(refreshShowsDraggedMemberFault)) {
        showWithheldMembers(*coordinator);
    }
    const auto host = coordinator->host();
    if (host) {
        host->settleLoadDissolutions();
        if (keepsPlaces && !coordinator->isDragActive()) {
            host->refreshKeptPlaces();
        }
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
    Standing standing, std::unordered_map<std::string, std::string> previousSourceIDs,
    std::unordered_map<std::string, std::string> previousSections, ItemsByID itemsByID) {
    const auto& deps = coordinator->dependencies();
    if (coordinator->isDragActive()) {
        co_return slots;
    }
    const auto& migrations = standing->migrations(*itemsByID);
    if (migrations.empty()) {
        co_return slots;
    }
    std::unordered_map<std::string, std::string> nextSections;
    for (const auto& [id, item] : *itemsByID) {
        nextSections.emplace(item.identity.token, item.placement.section);
    }
    bool placementMoved = false;
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore& renders = *deps.renderOverrideStore;
    // Copied: the resolution below replaces the items the shared reading was taken from.
    const std::vector<ByAppGroupTransitions::Migration> taken = migrations;
    for (const auto& migration : taken) {
        const auto oldSource = previousSourceIDs.find(migration.from.token);
        if (oldSource == previousSourceIDs.end()) {
            continue;
        }
        const auto newSource = deps.resolution->sourceID(migration.to);
        if (!newSource) {
            continue;
        }
        // A pin counts places in one section: the launcher that stood in a section of its own
        // keeps its pin for when the application quits, and the window that takes over finds its
        // place among the running items.
        const auto fromSection = previousSections.find(migration.from.token);
        const auto toSection = nextSections.find(migration.to.token);
        const bool sameSection = fromSection == previousSections.end() ||
                                 toSection == nextSections.end() ||
                                 fromSection->second == toSection->second;
        if (sameSection) {
            standing->tookThePlaceOf(migration.to);
        }
        if (sameSection && !platform::plantedFault(placementNotMigratedFault)) {
            if (const auto placement =
                    placements.placement(oldSource->second, migration.from, unscoped)) {
                placements.setPlacement(*placement, *newSource, migration.to, unscoped);
                placementMoved = true;
            }
            placements.removePlacement(oldSource->second, migration.from, unscoped);
        } else if (!sameSection && !migration.to.token.starts_with(WindowIdentity::prefix)) {
            // The launcher comes back to its own pin; the items of its section renumbered
            // densely while it was away make room for it there.
            placementMoved |=
                makeRoomForReturningPins(deps, placements, slots, *itemsByID,
                                         {{*newSource, migration.to}}, toSection->second);
        }
        if (const auto render = renders.render(oldSource->second, migration.from, unscoped)) {
            renders.setRender(*render, *newSource, migration.to, unscoped);
        }
        renders.removeRender(oldSource->second, migration.from, unscoped);
    }
    if (placementMoved) {
        auto resolved = co_await deps.resolution->resolve();
        *itemsByID = deps.resolution->resolvedItemsByID();
        standing->itemsReplaced();
        co_return resolved;
    }
    co_return slots;
}

platform::Task<std::vector<ResolvedSlot>>
ItemTreeRefresh::adoptApplicationOverrides(std::shared_ptr<RenderCoordinator> coordinator,
                                           std::vector<ResolvedSlot> slots, Standing standing,
                                           std::unordered_set<std::string> previousTokens,
                                           ItemsByID itemsByID, bool again) {
    const auto& deps = coordinator->dependencies();
    if (coordinator->isDragActive()) {
        co_return slots;
    }
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore* renders = deps.renderOverrideStore.get();
    // A window that took the place of the application's earlier item already carries what that
    // item carried; one that took over from its launcher carries nothing, and its own pin is the
    // one it had before it left the bar (another desktop shown meanwhile).
    const StandingItems& carried = *standing;
    std::unordered_map<std::string, std::string> sectionOf;
    for (const auto& slot : slots) {
        sectionOf.emplace(slot.id, slot.section);
    }
    bool placementCame = false;
    for (const auto& [section, returning] :
         returningUserGroups(*deps.resolution, slots, *itemsByID, previousTokens)) {
        placementCame |=
            makeRoomForReturningPins(deps, placements, slots, *itemsByID, returning, section);
    }
    // Copied: the resolution below replaces the items the shared reading was taken from.
    const auto applications = standing->standingApplications(*itemsByID);
    standing->weighedReturns(applications);
    // An application seen before its desktop entry was installed kept its place under the
    // identifier its windows' class gave it; under its entry's (that name with ".desktop") it
    // takes that place over.
    for (const auto& [bundleID, item] : applications) {
        const std::string bare = platform::withoutDesktopSuffix(bundleID);
        const auto source = deps.resolution->sourceID(item);
        const bool bareStands = std::any_of(applications.begin(), applications.end(),
                                            [&](const auto& other) { return other.first == bare; });
        if (bare == bundleID || !source || bareStands) {
            continue;
        }
        const ItemIdentity refined = BundleIdentity::make(bundleID);
        const ItemIdentity former = BundleIdentity::make(bare);
        const auto place = placements.placement(*source, former, unscoped);
        if (place && !placements.placement(*source, refined, unscoped)) {
            placements.setPlacement(*place, *source, refined, unscoped);
            placements.removePlacement(*source, former, unscoped);
            placementCame = true;
        }
    }
    KeptOrders kept(placements);
    // The windows and groups that come back to a kept place, by section.
    std::map<std::string, std::vector<Arrival>> arrivals;
    for (const auto& [bundleID, standing] : applications) {
        const auto source = deps.resolution->sourceID(standing);
        if (!source) {
            continue;
        }
        // The group's entries are what the application last showed as; taken from there they
        // leave it, as a change from the group to its window does.
        const ItemIdentity group{GroupIdentity::appGroupToken(bundleID)};
        const ItemIdentity application = BundleIdentity::make(bundleID);
        const bool isGroup = standing == group;
        const bool ownPin = placements.placement(*source, standing, unscoped).has_value();
        const KeptOrder& order = kept.of(*source);
        const auto rank = order.find(application.token);
        // Drawn before and not beside its launcher: it stood where it stands. One whose pin a
        // restored state did not hold (an undo or a version taken back to a state as the
        // bar-state file keeps it, where the copy alone holds the place) goes back to that place.
        if (previousTokens.contains(standing.token) &&
            !previousTokens.contains(application.token) && (ownPin || rank == order.end())) {
            continue;
        }
        if (rank != order.end() && !(ownPin && carried.tookAPlace(standing.token))) {
            // Its place among the others is what the application's copy says, whatever pin a
            // window of this number had in an earlier run.
            if (const auto item = itemIDOf(*itemsByID, standing)) {
                if (const auto section = sectionOf.find(*item); section != sectionOf.end()) {
                    arrivals[section->second].push_back(
                        Arrival{standing, *source, application.token, rank->second});
                }
            }
        } else if (!ownPin && !isGroup) {
            if (const auto placement = placements.placement(*source, group, unscoped)) {
                placements.setPlacement(*placement, *source, standing, unscoped);
                placements.removePlacement(*source, group, unscoped);
                placementCame = true;
            }
        }
        if (renders) {
            carryRenderOverride(*renders, *source, standing, group, application, isGroup);
        }
    }
    bool restored = false;
    for (const auto& [section, coming] : arrivals) {
        restored |=
            restoreLostPlaces(placements, *deps.resolution, slots, *itemsByID, section, coming);
    }
    if (restored) {
        placementCame = true;
        kept.forget();
        for (auto& [section, coming] : arrivals) {
            for (auto& arrival : coming) {
                arrival.rank = kept.of(arrival.source).at(arrival.key);
            }
        }
    }
    for (auto& [section, coming] : arrivals) {
        if (placeArrivals(placements, *deps.resolution, slots, *itemsByID, section,
                          std::move(coming), kept)) {
            placementCame = true;
        }
    }
    if (placementCame) {
        auto resolved = co_await deps.resolution->resolve();
        *itemsByID = deps.resolution->resolvedItemsByID();
        standing->itemsReplaced();
        // A window shown while the places were written stands in this resolution only, with no
        // place or a pin from before it left: it is weighed now, once, with the others again.
        if (!again && standing->standsUnweighed(*itemsByID)) {
            co_return co_await adoptApplicationOverrides(
                std::move(coordinator), std::move(resolved), std::move(standing),
                std::move(previousTokens), itemsByID, true);
        }
        co_return resolved;
    }
    co_return slots;
}

void ItemTreeRefresh::keepApplicationOverrides(const RenderCoordinator& coordinator,
                                               const ItemsByID& itemsByID,
                                               StandingItems& standingItems) {
    const auto& deps = coordinator.dependencies();
    if (coordinator.isDragActive()) {
        return;
    }
    OverrideStore& placements = deps.resolution->overrides();
    RenderOverrideStore* renders = deps.renderOverrideStore.get();
    // Per source, the standing applications and the placed files beside them in their present
    // order, and the applications without a pin, by place key.
    std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> pinnedBySource;
    std::map<std::string, std::unordered_set<std::string>> unpinnedBySource;
    std::map<std::string, std::set<std::string>> sectionsBySource;
    std::unordered_map<std::string, const SourceItem*> byToken;
    for (const auto& [id, item] : *itemsByID) {
        byToken.emplace(item.identity.token, &item);
    }
    for (const auto& [bundleID, standing] : standingItems.standingApplications(*itemsByID)) {
        const auto source = deps.resolution->sourceID(standing);
        if (!source) {
            continue;
        }
        const ItemIdentity application = BundleIdentity::make(bundleID);
        if (const auto found = byToken.find(standing.token); found != byToken.end()) {
            sectionsBySource[*source].insert(found->second->placement.section);
        }
        const auto placement = placements.placement(*source, standing, unscoped);
        const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
        if (pinned) {
            pinnedBySource[*source].emplace_back(pinned->ordinal, application.token);
        } else if (standingItems.returnWeighed(bundleID)) {
            unpinnedBySource[*source].insert(application.token);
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
    std::set<std::string> sources;
    for (const auto& [source, pinned] : pinnedBySource) {
        sources.insert(source);
    }
    for (const auto& [source, unpinned] : unpinnedBySource) {
        sources.insert(source);
    }
    std::unordered_set<std::string> shownTokens;
    for (const auto& [token, item] : byToken) {
        shownTokens.insert(token);
    }
    for (const auto& source : sources) {
        pruneRunPins(placements, source, shownTokens);
        auto& present = pinnedBySource[source];
        // The files the user placed among the source's items take their places in the same order.
        const auto& sections = sectionsBySource[source];
        // So do the user groups, under keys of their own.
        for (const auto& [token, item] : byToken) {
            const auto key = placedItemKeyOf(token);
            if (!key || !sections.contains(item->placement.section)) {
                continue;
            }
            const auto itsSource = deps.resolution->sourceID(item->identity);
            const auto placement = itsSource
                                       ? placements.placement(*itsSource, item->identity, unscoped)
                                       : std::nullopt;
            if (const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr) {
                present.emplace_back(pinned->ordinal, *key);
            }
        }
        std::stable_sort(present.begin(), present.end());
        const auto& unpinned = unpinnedBySource[source];
        // The kept order with the items on the bar in their present order, and those that are
        // not on the bar where they stood among them: an application that comes back later finds
        // its place between the same neighbours.
        const KeptOrder kept = keptOrder(placements, source);
        std::vector<std::string> order(kept.size());
        for (const auto& [key, rank] : kept) {
            order[rank] = key;
        }
        std::erase_if(order, [&](const std::string& key) { return unpinned.contains(key); });
        std::unordered_set<std::string> presentSet;
        for (const auto& [ordinal, key] : present) {
            presentSet.insert(key);
        }
        std::vector<std::string> presentKept;
        for (const auto& [ordinal, key] : present) {
            if (kept.contains(key)) {
                presentKept.push_back(key);
            }
        }
        std::size_t next = 0;
        for (auto& key : order) {
            if (presentSet.contains(key)) {
                key = presentKept[next++];
            }
        }
        // Items kept for the first time follow the one before them on the bar.
        std::optional<std::string> previousOnBar;
        for (const auto& [ordinal, key] : present) {
            if (!kept.contains(key)) {
                auto at = previousOnBar ? std::find(order.begin(), order.end(), *previousOnBar)
                                        : order.end();
                if (at != order.end()) {
                    ++at;
                } else {
                    const auto firstOnBar =
                        std::find_if(order.begin(), order.end(),
                                     [&](const std::string& k) { return presentSet.contains(k); });
                    at = previousOnBar ? order.end() : firstOnBar;
                }
                order.insert(at, key);
            }
            previousOnBar = key;
        }
        for (const auto& key : unpinned) {
            if (kept.contains(key)) {
                placements.removePlacement(source, ItemIdentity{key}, unscoped);
            }
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto ordinal = ItemPlacement::pinned(static_cast<std::int64_t>(i));
            const ItemIdentity copy{order[i]};
            if (placements.placement(source, copy, unscoped) != ordinal) {
                placements.setPlacement(ordinal, source, copy, unscoped);
            }
        }
    }
}

platform::Task<std::vector<ResolvedSlot>>
ItemTreeRefresh::densifySectionPins(std::shared_ptr<RenderCoordinator> coordinator,
                                    std::vector<ResolvedSlot> slots, ItemsByID itemsByID,
                                    Standing standing) {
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
        standing->itemsReplaced();
        co_return resolved;
    }
    co_return slots;
}

} // namespace vorlane
