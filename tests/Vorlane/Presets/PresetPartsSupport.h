// The preset coordinator's parts as tests and benchmarks build them: the caller's settings,
// resolution and ledger, with empty override stores, user groups and bar-state store of their
// own. The caller fills the rest (materials, history, defaults, executor, locations).
#pragma once

#include "Vorlane/Presets/PresetCoordinator.h"

#include <memory>
#include <utility>

namespace vorlane::test_support {

inline PresetCoordinatorParts presetPartsOverFreshStores(
    std::shared_ptr<SettingsStore> settings, std::shared_ptr<ResolutionHost> resolution,
    std::shared_ptr<StoreDamageLedger> ledger, platform::AtomicWriteHooks stateHooks = {}) {
    PresetCoordinatorParts parts;
    parts.settings = std::move(settings);
    parts.resolution = std::move(resolution);
    parts.membershipStore = std::make_shared<MembershipStore>();
    parts.renderOverrideStore = std::make_shared<RenderOverrideStore>();
    parts.itemPreferenceStore = std::make_shared<ItemPreferenceStore>();
    parts.userGroupStore = std::make_shared<UserGroupStore>();
    parts.stateStore = std::make_shared<BarStateStore>(ledger, std::move(stateHooks));
    parts.damageLedger = std::move(ledger);
    return parts;
}

} // namespace vorlane::test_support
