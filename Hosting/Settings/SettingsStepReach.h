// What a settings step can still reach on the bar: its mutations narrowed to the items that still
// stand, the items that are gone, and the sentence that tells the user some were left out.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Settings/SettingsMutation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct SettingsStepReach {
    std::vector<SettingsMutation> mutations;
    // Every identity left out, in the order met; repeats are kept.
    std::vector<ItemIdentity> departed;

    // Setting and reset mutations pass unchanged. A restore point keeps the placement overrides
    // and membership changes of identities that still stand, or that are groups the point's own
    // roster brings back; membership records left with nothing are dropped, and the narrowed
    // point never carries the roster's capture generation. A point that has nothing else to
    // restore once something departed disappears; one that lost nothing is kept, even empty.
    static SettingsStepReach of(const std::vector<SettingsMutation>& mutations,
                                const std::function<bool(const ItemIdentity&)>& stillStands);

    // At least one mutation is left.
    bool isTakeable() const { return !mutations.empty(); }

    bool operator==(const SettingsStepReach&) const = default;
};

namespace SettingsStepNoticeText {

// "Undoing <name> left one item out, because they are no longer here." ("3 items" for three);
// nullopt for a count below one. The same sentence serves both directions.
std::optional<std::string> line(const std::string& name, long long unrestoredCount);

} // namespace SettingsStepNoticeText

} // namespace vorlane
