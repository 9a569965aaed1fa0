/*
 * Edits the groups a user makes of bar items and seats members back in the bar when they leave a
 * group. An edit changes a copy of the group's record, saves it to the store or removes it, and
 * then closes with a scheduled settle of the gesture history and a write of the state. Leaving
 * members take a second step: the section's order is read while the group is still rendered, and a
 * coroutine later refreshes the bar and pins that order with the members at the group's place.
 * Placements are written as overrides under an item's source, so an item without a known source is
 * passed over. The coroutine holds the editor weakly and ends early once it is gone.
 */
#include "Vorlane/Controller/UserGroupEditor.h"

#include "Engine/Look/CodableColor.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Interaction/GroupAppearanceStrategy.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/NoticeLog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace vorlane {
namespace {

// Pins and removals always act on the default context: no monitor, no Space.
const ContextKey defaultContext{};

// The colour a solid group surface starts with.
const CodableColor defaultSolidGroupColor{0.12, 0.12, 0.12, 1.0};

// `order` with the group's own entry replaced, at its place, by what takes it.
std::vector<ItemIdentity> orderWithGroupReplaced(const std::vector<ItemIdentity>& order,
                                                 const std::string& groupToken,
                                                 const std::vector<ItemIdentity>& replacement) {
    // With the order [a, g, b] and the group g, a replacement of [x, y] gives [a, x, y, b], and
    // one of [g, x] gives [a, g, x, b]. An order without the group comes back unchanged.
    std::vector<ItemIdentity> result;
    for (const auto& identity : order) {
        if (identity.token == groupToken) {
            result.insert(result.end(), replacement.begin(), replacement.end());
        } else {
            result.push_back(identity);
        }
    }
    return result;
}

bool contains(const std::vector<ItemIdentity>& identities, const std::string& token) {
    return std::any_of(identities.begin(), identities.end(),
                       [&](const ItemIdentity& identity) { return identity.token == token; });
}

} // namespace

UserGroupEditor::UserGroupEditor(Parts parts) : parts_(std::move(parts)) {}

// The common end of every edit to a group, called after the store has changed so that the written
// state includes the edit. A failed write is only logged; the edit stays in the store.
void UserGroupEditor::closeUserGroupEdit() {
    parts_.gestures->scheduleSettle();
    if (!parts_.preset->persistState()) {
        platform::noticeLog("state persist failed, last good file kept");
    }
}

void UserGroupEditor::removePlacementOverride(const ItemIdentity& identity) {
    if (const auto source = parts_.resolution->sourceID(identity)) {
        parts_.resolution->overrides().removePlacement(*source, identity, defaultContext);
    }
}

void UserGroupEditor::createUserGroup(const std::vector<ItemIdentity>& members) {
    platform::assertMainThread("UserGroupEditor.createUserGroup");
    // The fresh UUID gives the group a token of its own, so the save adds a record instead of
    // replacing one.
    parts_.store->save(UserGroupRecord{UserGroupStore::identityToken(platform::makeUuidString()),
                                       "New Group", members, GroupFlavour::memberStrip,
                                       SettingsBag::empty()});
    closeUserGroupEdit();
}

// Returns a copy, so a change to the result has no effect until it is passed to the store's save.
std::optional<UserGroupRecord> UserGroupEditor::userGroup(const std::string& identityToken) const {
    for (const auto& record : parts_.store->records()) {
        if (record.identityToken == identityToken) {
            return record;
        }
    }
    return std::nullopt;
}

void UserGroupEditor::renameUserGroup(const std::string& identityToken, const std::string& name) {
    platform::assertMainThread("UserGroupEditor.renameUserGroup");
    auto record = userGroup(identityToken);
    // An unknown token ends the edit before anything is saved, settled or written.
    if (!record) {
        return;
    }
    record->name = name;
    parts_.store->save(*record);
    closeUserGroupEdit();
}

void UserGroupEditor::setUserGroupSurface(const std::string& identityToken,
                                          const std::optional<std::string>& choice) {
    platform::assertMainThread("UserGroupEditor.setUserGroupSurface");
    auto record = userGroup(identityToken);
    if (!record) {
        return;
    }
    auto& knobs = record->knobs.values;
    const std::string choiceKey(GroupSurfaceKnob::choiceKey);
    const std::string colorKey(GroupSurfaceKnob::colorKey);
    if (choice) {
        knobs.insert_or_assign(choiceKey, SettingsValue::text(*choice));
    } else {
        // Without a choice only the choice key goes. The colour key stays, so a group that was
        // solid, lost its surface and becomes solid again gets its earlier colour back.
        knobs.erase(choiceKey);
    }
    // A colour the user already gave the group stays, whatever it holds.
    const bool solid =
        choice && std::string_view(*choice) == BundledMaterialExtension::solidFormChoice;
    if (solid && !knobs.contains(colorKey)) {
        knobs.emplace(colorKey, SettingsValue::text(defaultSolidGroupColor.settingsToken()));
    }
    parts_.store->save(*record);
    closeUserGroupEdit();
}

void UserGroupEditor::ungroupUserGroup(const std::string& identityToken) {
    platform::assertMainThread("UserGroupEditor.ungroupUserGroup");
    const auto record = userGroup(identityToken);
    // An unknown token gives no members, and the task spawned below then ends at its first check.
    std::vector<ItemIdentity> members =
        record ? record->memberIdentities : std::vector<ItemIdentity>{};
    // Has to be read before the group leaves the bar: the section is found through the group's own
    // entry, and without that entry the order is empty and the members would not be seated.
    auto sectionOrder = renderedSectionOrder(identityToken);
    parts_.store->remove(identityToken);
    // The group's own place goes before the state is written, so the file keeps no placement of
    // an item that no longer exists.
    removePlacementOverride(ItemIdentity{identityToken});
    closeUserGroupEdit();
    // Runs detached, so this method returns before the members are seated. The task gets its own
    // copies of the members and the order, and only a weak reference to the editor.
    platform::spawn(*parts_.executor, &seatReturningMembers, weak_from_this(), std::move(members),
                    std::move(sectionOrder), identityToken, false)
        .detach();
}

// Takes the member out of the record at once and returns what settleUserGroupExit needs to seat
// whoever left. The caller has to pass the result on, or the leaving items get no pinned place.
// Nothing is returned, and nothing changes, when the group is unknown or the item is not in it.
std::optional<UserGroupExit>
UserGroupEditor::removeMemberFromUserGroup(const std::string& identityToken,
                                           const ItemIdentity& member) {
    platform::assertMainThread("UserGroupEditor.removeMemberFromUserGroup");
    auto record = userGroup(identityToken);
    if (!record) {
        return std::nullopt;
    }
    const std::vector<ItemIdentity> before = record->memberIdentities;
    std::vector<ItemIdentity> remaining = before;
    std::erase(remaining, member);
    if (remaining.size() == before.size()) {
        return std::nullopt;
    }
    auto sectionOrder = renderedSectionOrder(identityToken);
    // Below the floor the group dissolves and its whole former membership returns to the bar, in
    // the group's order and including the member being removed. Taking b from [a, b, c] returns
    // [b] if the group survives and [a, b, c] if it does not.
    const bool survives = remaining.size() >= UserGroupStore::memberFloor;
    if (survives) {
        record->memberIdentities = std::move(remaining);
        parts_.store->save(*record);
    } else {
        parts_.store->remove(identityToken);
        removePlacementOverride(ItemIdentity{identityToken});
    }
    closeUserGroupEdit();
    return UserGroupExit{survives ? std::vector<ItemIdentity>{member} : before,
                         std::move(sectionOrder), identityToken, survives};
}

platform::Task<void> UserGroupEditor::settleUserGroupExit(UserGroupExit exit) {
    return seatReturningMembers(weak_from_this(), std::move(exit.returningMembers),
                                std::move(exit.sectionOrder), std::move(exit.groupToken),
                                exit.groupSurvives);
}

// The parameters are taken by value because the coroutine can outlive its caller's variables while
// it is suspended. It does nothing when no one returns or when the captured order lacks the group,
// since there is then no place to put the members.
platform::Task<void> UserGroupEditor::seatReturningMembers(
    std::weak_ptr<UserGroupEditor> weak, std::vector<ItemIdentity> returningMembers,
    std::vector<ItemIdentity> sectionOrder, std::string groupToken, bool groupSurvives) {
    auto self = weak.lock();
    if (!self || returningMembers.empty() || !contains(sectionOrder, groupToken)) {
        co_return;
    }
    std::vector<ItemIdentity> replacement;
    if (groupSurvives) {
        // The leaving member lands just after the group.
        replacement.push_back(ItemIdentity{groupToken});
    }
    replacement.insert(replacement.end(), returningMembers.begin(), returningMembers.end());
    const auto newOrder = orderWithGroupReplaced(sectionOrder, groupToken, replacement);

    if (!self->parts_.input->isDragActive()) {
        const auto render = self->parts_.render;
        // The strong reference is released across the wait so that a suspended refresh does not
        // keep the editor alive; the render part is copied out first for the same reason.
        // Afterwards the editor has to be locked again, as it may have been destroyed meanwhile.
        self.reset();
        (void)co_await render->refresh();
        self = weak.lock();
        if (!self) {
            co_return;
        }
    }
    // Placements the members still hold from earlier are dropped first, so one that the pinning
    // below skips for lack of a source does not keep an old place.
    for (const auto& member : returningMembers) {
        self->removePlacementOverride(member);
    }
    self->pinRenderedOrder(newOrder, true);
    // Asked again because a drag may have started or ended during the first refresh. During a drag
    // only the drawing is skipped; the pins are already written.
    if (!self->parts_.input->isDragActive()) {
        const auto render = self->parts_.render;
        self.reset();
        (void)co_await render->refresh();
    }
}

// Seats the members of groups the store dissolved while loading. No order from before the
// dissolution exists here, so each section that received a member is pinned in the order it is
// rendered in now.
void UserGroupEditor::settleLoadDissolutions() {
    platform::assertMainThread("UserGroupEditor.settleLoadDissolutions");
    const auto dissolutions = parts_.store->drainLoadDissolutions();
    if (dissolutions.empty()) {
        return;
    }
    // One snapshot serves the whole method, so removing overrides below does not alter the order
    // that gets pinned.
    const auto places = parts_.render->itemViewPlaces();
    std::set<std::string> sections;
    for (const auto& dissolution : dissolutions) {
        for (const auto& member : dissolution.returningMembers) {
            removePlacementOverride(member);
            const auto place =
                std::find_if(places.begin(), places.end(),
                             [&](const BarItemPlace& each) { return each.identity == member; });
            // A member that is not rendered loses its old placement but marks no section. The set
            // keeps a section that received several members from being pinned more than once.
            if (place != places.end()) {
                sections.insert(place->section);
            }
        }
    }
    for (const auto& section : sections) {
        std::vector<ItemIdentity> order;
        for (const auto& place : places) {
            if (place.section == section) {
                order.push_back(place.identity);
            }
        }
        pinRenderedOrder(order, true);
    }
}

// Pins each item at its position in the given order. A source in priorSources wins over the one
// the resolution reports now. With settle false the caller has to schedule the write and the
// settle itself.
void UserGroupEditor::pinRenderedOrder(
    const std::vector<ItemIdentity>& order, bool settle,
    const std::unordered_map<ItemIdentity, std::string>& priorSources) {
    platform::assertMainThread("UserGroupEditor.pinRenderedOrder");
    for (std::size_t ordinal = 0; ordinal < order.size(); ++ordinal) {
        const ItemIdentity& identity = order[ordinal];
        std::optional<std::string> source;
        if (const auto prior = priorSources.find(identity); prior != priorSources.end()) {
            source = prior->second;
        } else {
            source = parts_.resolution->sourceID(identity);
        }
        if (!source) {
            // A skipped item still uses up its position: in [a, b, c] with no source for b, a is
            // pinned at 0 and c at 2.
            continue;
        }
        const auto at = static_cast<std::int64_t>(ordinal);
        const bool asIndex = identity.token.starts_with("link:") &&
                             platform::plantedFault("link-pin-placed-at-index");
        parts_.resolution->overrides().setPlacement(asIndex ? ItemPlacement::index(at)
                                                            : ItemPlacement::pinned(at),
                                                    *source, identity, defaultContext);
    }
    if (!settle) {
        return;
    }
    parts_.scheduleConfigurationPersist();
    parts_.gestures->scheduleSettle();
}

// Lists every item in the group's section, the group itself included, in the order the renderer
// reports them. The result is empty when the group is not rendered.
std::vector<ItemIdentity>
UserGroupEditor::renderedSectionOrder(const std::string& identityToken) const {
    const auto places = parts_.render->itemViewPlaces();
    const auto own = std::find_if(places.begin(), places.end(), [&](const BarItemPlace& place) {
        return place.identity.token == identityToken;
    });
    if (own == places.end()) {
        return {};
    }
    std::vector<ItemIdentity> order;
    for (const auto& place : places) {
        if (place.section == own->section) {
            order.push_back(place.identity);
        }
    }
    return order;
}

std::vector<GroupSettingsProjection::Row> UserGroupEditor::userGroupSettingsRows() const {
    // Collects what is in the bar now, so the rows are built from the stored groups together with
    // the items actually rendered.
    std::unordered_set<ItemIdentity> present;
    for (const auto& place : parts_.render->itemViewPlaces()) {
        present.insert(place.identity);
    }
    return GroupSettingsProjection::rows(parts_.store->records(), present);
}

} // namespace vorlane
