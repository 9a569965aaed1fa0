// Naming a bar gesture's change and making its history step.
#include "Hosting/Stores/BarGestureCommand.h"

#include "Platform/Faults/PlantedFault.h"

#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace vorlane::BarGestureCommand {

namespace {

// The planted fault of the gesture steps: the way back carries no membership overrides, so a
// step back leaves them as the gesture made them.
constexpr std::string_view wayBackOmitsMembershipFault = "gesture-step-way-back-omits-membership";

// Collecting into a set drops member order and repeats, so two groups holding the same items in
// another order give equal sets. groupChange relies on this to tell a change of members from a
// change of order.
std::set<std::string> tokens(const std::vector<ItemIdentity>& identities) {
    std::set<std::string> result;
    for (const auto& identity : identities) {
        result.insert(identity.token);
    }
    return result;
}

// The test runs one way only: {a, b} against {a} is true, {a} against {a, b} is false, and an
// empty first set is always false. Callers swap the arguments to tell an addition from a removal.
bool hasOutside(const std::set<std::string>& some, const std::set<std::string>& others) {
    for (const auto& token : some) {
        if (others.count(token) == 0) {
            return true;
        }
    }
    return false;
}

// Groups are matched by token, not by position, so a roster that is merely reordered yields none
// here and name() goes on to its later rules.
std::optional<std::string> groupChange(const std::vector<UserGroupRecord>& from,
                                       const std::vector<UserGroupRecord>& to) {
    if (to.size() > from.size()) {
        return "the group you made";
    }
    if (to.size() < from.size()) {
        return "the group you took apart";
    }
    // The map points into `from`, which stays unchanged for the whole call.
    std::map<std::string, const UserGroupRecord*> before;
    for (const auto& group : from) {
        before[group.identityToken] = &group;
    }
    for (const auto& group : to) {
        const auto found = before.find(group.identityToken);
        // Reached with equal counts when one group replaced another: {A, B} becoming {A, C} is
        // named for the new group C.
        if (found == before.end()) {
            return "the group you made";
        }
        const UserGroupRecord& old = *found->second;
        if (group.name != old.name) {
            return "the group you renamed";
        }
        // The first differing group in the order of `to` decides. For an item moved from A to B, A
        // listed first reads as taken out, B listed first as put in.
        const auto now = tokens(group.memberIdentities);
        const auto then = tokens(old.memberIdentities);
        if (hasOutside(now, then)) {
            return "the item you put in a group";
        }
        if (hasOutside(then, now)) {
            return "the item you took out of a group";
        }
        // Both token sets are equal by now, so [a, b] becoming [b, a] ends here.
        if (group.memberIdentities != old.memberIdentities) {
            return "the order inside a group";
        }
        if (group.flavour != old.flavour || !(group.knobs == old.knobs)) {
            return "the way you set a group up";
        }
    }
    return std::nullopt;
}

// Tokens of all records are pooled, so one that only passes from one record to another counts as
// neither new nor gone.
std::set<std::string> collect(const std::vector<MembershipOverrideRecord>& records, bool added) {
    std::set<std::string> result;
    for (const auto& record : records) {
        for (const auto& identity : added ? record.added : record.removed) {
            result.insert(identity.token);
        }
    }
    return result;
}

} // namespace

// One gesture may change several lists at once, and the order of these tests decides its name: a
// change of both groups and placements is named for the group alone.
std::string name(const BarState& from, const BarState& to) {
    if (auto group = groupChange(from.groups, to.groups)) {
        return *group;
    }
    if (!(from.renderOverrides == to.renderOverrides)) {
        return "the look you gave an item";
    }
    if (!(from.membershipOverrides == to.membershipOverrides)) {
        if (hasOutside(collect(to.membershipOverrides, true),
                       collect(from.membershipOverrides, true))) {
            return "the item you put on the bar";
        }
        if (hasOutside(collect(to.membershipOverrides, false),
                       collect(from.membershipOverrides, false))) {
            return "the item you took off the bar";
        }
        // Reached when neither pooled set gained a token, for example when an earlier addition was
        // withdrawn. The placement rule below is not tried then.
        return std::string(unnamedGesture);
    }
    if (!(from.placementOverrides == to.placementOverrides)) {
        return "the item you moved";
    }
    return std::string(unnamedGesture);
}

BarRestorePoint restorePoint(const BarState& state) {
    BarRestorePoint point;
    point.roster = state.groups;
    point.placementOverrides = state.placementOverrides;
    // The list is set even when empty, which is not the same as the reset one in command(): an
    // empty list is still part of the restore point.
    point.membershipOverrides = state.membershipOverrides;
    point.renderOverrides = state.renderOverrides;
    return point;
}

std::optional<SettingsCommand> command(const BarState& from, const BarState& to) {
    // A first settle without a baseline compares the present state with itself and ends here, so
    // no step reaches the undo stack.
    if (from == to) {
        return std::nullopt;
    }
    BarRestorePoint back = restorePoint(from);
    if (platform::plantedFault(wayBackOmitsMembershipFault)) {
        back.membershipOverrides.reset();
    }
    // The way back comes first and the way forward second; swapped, undoing would bring the
    // gesture's result back.
    return SettingsCommand{name(from, to),
                           {SettingsMutation::restore(std::move(back))},
                           {SettingsMutation::restore(restorePoint(to))}};
}

} // namespace vorlane::BarGestureCommand
