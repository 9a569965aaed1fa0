#include "Hosting/Settings/SettingsStepReach.h"

#include <unordered_set>
#include <utility>

namespace vorlane {

namespace {

template <class T> bool noneOrEmpty(const std::optional<std::vector<T>>& list) {
    return !list || list->empty();
}

struct Narrowing {
    const std::function<bool(const ItemIdentity&)>& stillStands;
    std::unordered_set<ItemIdentity> rosterTokens;
    std::vector<ItemIdentity>& departed;

    bool stands(const ItemIdentity& identity) const {
        return stillStands(identity) || rosterTokens.contains(identity);
    }

    std::vector<ItemIdentity> filtered(const std::vector<ItemIdentity>& identities) {
        std::vector<ItemIdentity> kept;
        for (const auto& identity : identities) {
            if (stands(identity)) {
                kept.push_back(identity);
            } else {
                departed.push_back(identity);
            }
        }
        return kept;
    }
};

// The narrowed point, or nullopt when it is to disappear.
std::optional<BarRestorePoint> narrowed(const BarRestorePoint& point,
                                        const std::function<bool(const ItemIdentity&)>& stillStands,
                                        std::vector<ItemIdentity>& departed) {
    Narrowing narrowing{stillStands, {}, departed};
    if (point.roster) {
        for (const auto& group : *point.roster) {
            narrowing.rosterTokens.insert(ItemIdentity{group.identityToken});
        }
    }
    const auto departedBefore = departed.size();

    BarRestorePoint result;
    result.look = point.look;
    result.roster = point.roster;
    result.renderOverrides = point.renderOverrides;
    if (point.placementOverrides) {
        std::vector<PresetOverride> kept;
        for (const auto& entry : *point.placementOverrides) {
            if (narrowing.stands(entry.identity)) {
                kept.push_back(entry);
            } else {
                departed.push_back(entry.identity);
            }
        }
        result.placementOverrides = std::move(kept);
    }
    if (point.membershipOverrides) {
        std::vector<MembershipOverrideRecord> kept;
        for (const auto& record : *point.membershipOverrides) {
            auto added = narrowing.filtered(record.added);
            auto removed = narrowing.filtered(record.removed);
            if (added.empty() && removed.empty()) {
                continue;
            }
            kept.push_back(MembershipOverrideRecord{record.context, record.sourceID,
                                                    std::move(added), std::move(removed)});
        }
        result.membershipOverrides = std::move(kept);
    }

    const bool somethingDeparted = departed.size() > departedBefore;
    if (somethingDeparted && !result.look && !result.roster && !result.renderOverrides &&
        noneOrEmpty(result.placementOverrides) && noneOrEmpty(result.membershipOverrides)) {
        return std::nullopt;
    }
    return result;
}

} // namespace

SettingsStepReach
SettingsStepReach::of(const std::vector<SettingsMutation>& mutations,
                      const std::function<bool(const ItemIdentity&)>& stillStands) {
    SettingsStepReach reach;
    for (const auto& mutation : mutations) {
        const auto* restore = mutation.as<SettingsMutation::Restore>();
        if (restore == nullptr) {
            reach.mutations.push_back(mutation);
            continue;
        }
        if (auto point = narrowed(restore->point, stillStands, reach.departed)) {
            reach.mutations.push_back(SettingsMutation::restore(std::move(*point)));
        }
    }
    return reach;
}

std::optional<std::string> SettingsStepNoticeText::line(const std::string& name,
                                                        long long unrestoredCount) {
    if (unrestoredCount < 1) {
        return std::nullopt;
    }
    const std::string count =
        unrestoredCount == 1 ? "one item" : std::to_string(unrestoredCount) + " items";
    return "Undoing " + name + " left " + count + " out, because they are no longer here.";
}

} // namespace vorlane
