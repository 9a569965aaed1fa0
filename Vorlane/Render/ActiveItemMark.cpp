// The active flags, the window-set ordinals and the window sets behind them.
#include "Vorlane/Render/ActiveItemMark.h"

#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Interaction/ActiveItemMarking.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskGroup.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the window-set slots: the frontmost window's slot moves to the front, so
// the slots follow recency instead of keeping their order.
constexpr std::string_view slotsByRecencyFault = "window-set-slots-by-recency";

// Any one of the three flags makes the view a container, and only then does the marking below look
// at its subviews.
bool isContainerView(const BoxItemView& view) {
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

// Sets the flag and asks for layout only when it changes, so an unchanged bar does no layout.
void setActive(BoxItemView& view, bool active) {
    if (view.isActive() == active) {
        return;
    }
    view.setActive(active);
    view.setNeedsLayout(true);
}

// Takes its arguments by value so the coroutine frame owns them across the suspension. The id
// travels with the windows because the caller collects answers from several fetches and needs to
// know which item each belongs to.
platform::Task<std::pair<std::string, std::vector<SourceItem>>>
fetchWindowSet(std::string id, CapabilitySet capabilities) {
    std::vector<SourceItem> windows;
    try {
        auto answer =
            co_await capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable);
        if (answer) {
            windows = std::move(*answer);
        }
    } catch (const platform::CancellationError&) {
        // Cancellation is passed on, so a cancelled fetch is not mistaken for an item with no
        // windows; other standard exceptions are logged and leave the list empty.
        throw;
    } catch (const std::exception& failure) {
        platform::debugLog(
            [&] { return "item " + id + " could not list its windows: " + failure.what(); });
    }
    co_return std::pair{std::move(id), std::move(windows)};
}

} // namespace

std::optional<ItemIdentity> ActiveItemMark::frontmostWindow(const RenderCoordinator& coordinator) {
    const auto& windows = coordinator.dependencies().windows;
    if (!windows) {
        return std::nullopt;
    }
    auto order = windows->focusOrder();
    if (order.empty()) {
        return std::nullopt;
    }
    // The order is a local copy, so its first entry can be moved out without touching the window
    // service.
    return std::move(order.front());
}

std::optional<std::string>
ActiveItemMark::frontmostApplicationTrait(const RenderCoordinator& coordinator,
                                          const std::optional<ItemIdentity>& frontmost) {
    const auto host = coordinator.host();
    const auto& windows = coordinator.dependencies().windows;
    // Outside grouped mode there is no trait, and the item views are then judged by identity and
    // the active trait alone.
    if (!frontmost || !host || !host->groupedActive() || !windows) {
        return std::nullopt;
    }
    for (const auto& window : windows->currentWindows()) {
        // The focus order gives only an identity, so the owner is looked up among the current
        // windows; a frontmost window missing from that list yields no trait.
        if (window.identity == *frontmost) {
            return AppTrait::make(window.ownerBundleID);
        }
    }
    return std::nullopt;
}

// Works in one pass on the main thread: the frontmost window and its application trait are found
// once, then each item view is flagged, then the members of containers, and last the ordinals are
// stamped. The same frontmost value serves all of these steps, so flags and ordinals agree within
// a pass.
void ActiveItemMark::markActiveItem(RenderCoordinator& coordinator,
                                    const MemberMarks& memberMarks) {
    platform::assertMainThread("RenderCoordinator.markActiveItem");
    const auto frontmost = frontmostWindow(coordinator);
    const auto appTrait = frontmostApplicationTrait(coordinator, frontmost);
    const std::string active = activeTrait;
    // A copy: the member marks may not change the list, but nothing here depends on that.
    const auto views = coordinator.itemViews();
    for (const auto& view : views) {
        setActive(*view, ActiveItemMarking::isActive(view->identity(), view->traits(), frontmost,
                                                     active, appTrait));
        if (!isContainerView(*view)) {
            continue;
        }
        // Members are judged without the application trait: in grouped mode only the member
        // that is the frontmost window itself is active.
        std::vector<std::shared_ptr<BoxItemView>> members;
        for (const auto& subview : view->subviews()) {
            // Subviews that are not item views are skipped and do not reach the member marks.
            if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
                setActive(*member, ActiveItemMarking::isActive(member->identity(), member->traits(),
                                                               frontmost, active, std::nullopt));
                members.push_back(std::move(member));
            }
        }
        // Runs after the member loop, so the callback sees flags that are already up to date; an
        // empty callback is allowed and skipped.
        if (memberMarks) {
            memberMarks(*view, members);
        }
    }
    stampWindowSetOrdinals(coordinator.itemViews(), coordinator.itemViewSourceItems(),
                           coordinator.expansions().windowSets(), frontmost);
}

void ActiveItemMark::stampWindowSetOrdinals(
    const std::vector<std::shared_ptr<BoxItemView>>& views, const std::vector<SourceItem>& items,
    const std::map<std::string, std::vector<SourceItem>>& windowSets,
    const std::optional<ItemIdentity>& frontmost) {
    const std::string active = activeTrait;
    // Views and items are paired by index, so the shorter list sets the limit: with 5 views and 3
    // items, only views 0 to 2 are stamped.
    const std::size_t count = std::min(views.size(), items.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<WindowSetOrdinal::Member> members;
        // An item without a fetched set goes on with no members instead of being skipped, which
        // clears an ordinal left from an earlier pass.
        if (const auto found = windowSets.find(items[i].id); found != windowSets.end()) {
            for (const auto& window : found->second) {
                members.push_back({window.identity, window.traits});
            }
        }
        if (frontmost && platform::plantedFault(slotsByRecencyFault)) {
            // The stable partition keeps the other windows in order: A, B, C with C frontmost
            // becomes C, A, B. Without the planted fault the slots keep the order of the fetched
            // set.
            std::stable_partition(members.begin(), members.end(), [&](const auto& member) {
                return member.identity == *frontmost;
            });
        }
        // No application trait is passed, as for group members, so a slot is not matched merely
        // because its window belongs to the frontmost application.
        const auto resolved = WindowSetOrdinal::resolve(members, frontmost, active, std::nullopt);
        const BoxItemView::WindowSetOrdinal ordinal{resolved.slotCount, resolved.activeIndex};
        BoxItemView& view = *views[i];
        // Compared before the assignment, since afterwards the old value is gone; layout is
        // requested only for a real change.
        const bool changed = view.windowSetOrdinal != ordinal;
        view.windowSetOrdinal = ordinal;
        if (changed) {
            view.setNeedsLayout(true);
        }
    }
}

bool ActiveItemMark::standsForWindowSet(const SourceItem& item) {
    // A group drawn with its members shows them, not a set of windows.
    if (ItemViewBuilder::expandsIntoMembers(item)) {
        return false;
    }
    // An item without a declared count is no window set, and neither is one with a count of 1; a
    // count of 2 is the smallest that qualifies.
    const auto windows = WindowCountTraits::count(item.traits);
    return windows && *windows > 1;
}

// Holds the coordinator by shared pointer and the items by value, so both live as long as the
// coroutine, however long the fetches take.
platform::Task<std::map<std::string, std::vector<SourceItem>>>
ActiveItemMark::expandWindowSets(std::shared_ptr<RenderCoordinator> coordinator,
                                 std::vector<SourceItem> items) {
    platform::assertMainThread("RenderCoordinator.expandWindowSets");
    std::map<std::string, std::vector<SourceItem>> sets;
    // Checked before anything is spawned, so a style that draws no slots costs no capability
    // calls.
    if (!drawsSlotRun(ItemLookSettings::multiplicityStyle(*coordinator))) {
        co_return sets;
    }
    platform::TaskGroup<std::pair<std::string, std::vector<SourceItem>>> group(
        coordinator->executor());
    for (const auto& item : items) {
        if (!standsForWindowSet(item)) {
            continue;
        }
        // The lambda copies the id and capabilities and hands them by value to the fetch, which
        // therefore refers neither to the loop variable nor to the lambda itself.
        group.spawn([id = item.id, capabilities = item.capabilities] {
            return fetchWindowSet(id, capabilities);
        });
    }
    // Answers are stored by item id, so the order in which fetches finish does not matter; if two
    // items shared an id, the answer taken last would stay.
    while (auto answer = co_await group.next()) {
        sets[answer->first] = std::move(answer->second);
    }
    co_return sets;
}

} // namespace vorlane
