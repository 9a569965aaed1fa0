// The refresh: the one way the program asks the bar to show the current state. It resolves the
// item slots, carries overrides across identity changes, keeps section pins dense, expands groups
// and window sets, and hands the items to the render pass; overlapping refreshes are ordered by
// an apply ticket, so only the newest renders.
#pragma once

#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Grouping/ByAppGroupTransitions.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

class RenderCoordinator;

// Where a refresh's item slots come from.
enum class RefreshScope {
    // A pass over every source.
    everySource,
    // The resolution host's parked work alone: closing its coalescing window polls only the
    // signalled sources (none when only decorations changed) and lays the items out again.
    parkedWork,
    // The parked work taken first, so none of it stays parked, then a pass over every source.
    parkedWorkAndEverySource,
};

class ItemTreeRefresh final {
public:
    ItemTreeRefresh() = delete;

    // True when this call rendered, false when a newer refresh took a ticket meanwhile.
    static platform::Task<bool> run(std::shared_ptr<RenderCoordinator> coordinator,
                                    RefreshScope scope = RefreshScope::everySource);

    // Keeps what the expansion of a refresh found: the members of each expanded group and the
    // windows of each item that stands for several, by item id; the passes that follow read them.
    static void recordExpansions(RenderCoordinator& coordinator,
                                 std::map<std::string, std::vector<SourceItem>> groups,
                                 std::map<std::string, std::vector<SourceItem>> windowSets);

    // The resolution host's items by id as of its latest resolution; a step that resolves again
    // replaces them, so the items are copied out of the host once per resolution.
    using ItemsByID = std::shared_ptr<std::unordered_map<std::string, SourceItem>>;

    // What stands for each application before the refresh and among the items it resolved, and
    // the migrations between the two. The steps of one refresh share it, so the items are read
    // once per resolution instead of once per step; a step that resolves again and replaces the
    // items calls itemsReplaced(), and the next reading is taken from the new ones.
    class StandingItems final {
    public:
        explicit StandingItems(ByAppGroupTransitions::Representatives previous)
            : previous_(std::move(previous)) {}

        const ByAppGroupTransitions::Representatives& previous() const { return previous_; }
        const ByAppGroupTransitions::Representatives&
        next(const std::unordered_map<std::string, SourceItem>& itemsByID);
        const std::vector<ByAppGroupTransitions::Migration>&
        migrations(const std::unordered_map<std::string, SourceItem>& itemsByID);
        // Each application that stands on the bar through its group item or its only window
        // item, with that item's identity, in ascending order of bundle identifier.
        const std::vector<std::pair<std::string, ItemIdentity>>&
        standingApplications(const std::unordered_map<std::string, SourceItem>& itemsByID);
        void itemsReplaced();
        // The items that took over from the item that stood for their application before, in
        // the same section, and so carry its place; a window after its launcher, which stands in
        // a section of its own, carries none.
        void tookThePlaceOf(const ItemIdentity& item) { tookPlaces_.insert(item.token); }
        bool tookAPlace(const std::string& token) const { return tookPlaces_.contains(token); }
        // The applications whose return to a kept place was weighed in this refresh. One that
        // stands only in a later resolution (its window shown while the step resolved again) was
        // never given its place back, so standing without a pin says nothing of its place yet.
        void weighedReturns(const std::vector<std::pair<std::string, ItemIdentity>>& applications);
        bool returnWeighed(const std::string& bundleID) const {
            return weighedReturns_.contains(bundleID);
        }
        // Whether an application stands among the items whose return was not weighed.
        bool standsUnweighed(const std::unordered_map<std::string, SourceItem>& itemsByID);

    private:
        ByAppGroupTransitions::Representatives previous_;
        std::unordered_set<std::string> tookPlaces_;
        std::unordered_set<std::string> weighedReturns_;
        std::optional<ByAppGroupTransitions::Representatives> next_;
        std::optional<std::vector<ByAppGroupTransitions::Migration>> migrations_;
        std::optional<std::vector<std::pair<std::string, ItemIdentity>>> standingApplications_;
    };
    using Standing = std::shared_ptr<StandingItems>;

    // Moves the placement and render overrides of every item whose identity changed between the
    // previous render and this resolution (an application's window item that became its group,
    // or the reverse, or a launcher that gave way to its window) to the new identity, and
    // resolves once more when a placement moved. The look always follows; the pin only when both
    // stand in the same section, since its number counts places in one section: a launcher in a
    // section of its own keeps its pin while the window stands among the running items, and
    // comes back to it when the window goes, the others of its section making room.
    // Unchanged slots while a drag is active.
    static platform::Task<std::vector<ResolvedSlot>> carryOverridesAcrossMigrations(
        std::shared_ptr<RenderCoordinator> coordinator, std::vector<ResolvedSlot> slots,
        Standing standing, std::unordered_map<std::string, std::string> previousSourceIDs,
        std::unordered_map<std::string, std::string> previousSections, ItemsByID itemsByID);

    // A window's number names one run of its application, so what the user placed or dressed on
    // an application that stands on the bar through its only window or its group is kept under
    // the application too ("bundle:" and its identifier, under the window's source): its look,
    // and its place in the order of every application so kept, those not on the bar included,
    // and of the files placed among them (each under its own identity there). An item that
    // stands for its application and was not drawn before (the application or the bar started
    // anew) goes back to that place: in front of the first pinned item of its section that the
    // user put after it, the section's pins rewritten densely around it, whatever pin a window
    // of its number had in an earlier run; one that took the place of the application's earlier
    // item keeps what it carried. A user group or a placed file beside them whose place the kept
    // order lacks (pinned by a drag whose refresh kept no places) takes one there from its own
    // pin first, so the applications do not all go after it. Without a kept place a window takes
    // its application's group's pin when it has none of its own; its look comes from the group,
    // else from the copy. The slots are resolved once more when a pin came; an application that
    // first stands in that resolution (its window shown meanwhile) is weighed then, once, with the
    // others (`again`). Unchanged slots while a drag is active.
    static platform::Task<std::vector<ResolvedSlot>>
    adoptApplicationOverrides(std::shared_ptr<RenderCoordinator> coordinator,
                              std::vector<ResolvedSlot> slots, Standing standing,
                              std::unordered_set<std::string> previousTokens, ItemsByID itemsByID,
                              bool again = false);
    // Writes the copies kept under the applications from what the items that stand for them now
    // (their only window, or their group) carry: the same look or none, and the kept order with
    // those applications and the files placed beside them in their present order (an application
    // that has no pin now though its return was weighed leaves it, one pinned for the first time
    // follows its neighbour on the bar), the others keeping their places among them. The pins of
    // windows and groups no longer on the bar go, their application's copy holding the place.
    // Nothing while a drag is active.
    static void keepApplicationOverrides(const RenderCoordinator& coordinator,
                                         const ItemsByID& itemsByID, StandingItems& standing);

    // Rewrites the pins of each section to 0 … n − 1 when they have gaps or repeats, and resolves
    // once more when it wrote any. Unchanged slots while a drag is active.
    static platform::Task<std::vector<ResolvedSlot>>
    densifySectionPins(std::shared_ptr<RenderCoordinator> coordinator,
                       std::vector<ResolvedSlot> slots, ItemsByID itemsByID, Standing standing);
};

} // namespace vorlane
