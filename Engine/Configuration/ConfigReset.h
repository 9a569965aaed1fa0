// The two resets of the user's configuration: the arrangement alone, or the arrangement with
// every setting and item look.
#pragma once

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"

namespace vorlane::ConfigReset {

// Forgets where the user put items and which members the user added or removed: the portable
// and child placements and every membership override. Instance placements of the running bar
// stay, and so do settings and item looks.
void arrangement(OverrideStore& overrides, MembershipStore& membership);

// The arrangement reset, then every extension's settings (signalling their sources), then every
// item look override.
void allSettings(OverrideStore& overrides, MembershipStore& membership, SettingsStore& settings,
                 RenderOverrideStore& renderOverrides);

} // namespace vorlane::ConfigReset
