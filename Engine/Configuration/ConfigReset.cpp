// The configuration resets.
#include "Engine/Configuration/ConfigReset.h"

namespace vorlane::ConfigReset {

void arrangement(OverrideStore& overrides, MembershipStore& membership) {
    overrides.clear();
    membership.clear();
}

void allSettings(OverrideStore& overrides, MembershipStore& membership, SettingsStore& settings,
                 RenderOverrideStore& renderOverrides) {
    // Runs the smaller reset itself rather than repeating its steps, so whatever that one clears
    // is cleared here too, before settings and item looks.
    arrangement(overrides, membership);
    settings.clear();
    renderOverrides.clear();
}

} // namespace vorlane::ConfigReset
