/*
 * Turns an extension's trust and activation state into the words its row shows, in two steps:
 * trustBadge() or stateChip() picks an enumerator, and the matching label() looks up its text. The
 * label tables are indexed by enumerator value, so their order must follow the enums'
 * declarations. The notAnExtension chip is not picked here but by InstalledExtension::chip(),
 * which then skips stateChip().
 */
#include "Hosting/Extensions/InstalledExtension.h"

#include <array>
#include <type_traits>

namespace vorlane {

const std::string& label(ExtensionTrustBadge badge) {
    static const std::array<std::string, 4> labels{"Same team", "Developer ID", "Unsigned",
                                                   "Signature does not verify"};
    // The index is not range-checked, so a new badge needs its own entry in the table;
    // signatureFails has the value 3 and reads the fourth text.
    return labels[static_cast<std::size_t>(badge)];
}

ExtensionTrustBadge trustBadge(TrustClass trust, bool signatureFails) {
    switch (trust) {
    case TrustClass::classA:
        return ExtensionTrustBadge::classA;
    case TrustClass::classB:
        return ExtensionTrustBadge::classB;
    case TrustClass::classC:
        // Class C also holds the images whose signature does not verify: those are not unsigned.
        return signatureFails ? ExtensionTrustBadge::signatureFails : ExtensionTrustBadge::classC;
    }
    // Reached when the value matches none of the cases; signatureFails is then ignored.
    return ExtensionTrustBadge::classC;
}

const std::string& label(ExtensionStateChip chip) {
    static const std::array<std::string, 7> labels{"Active",          "Disabled",
                                                   "Quarantined",     "Awaiting consent",
                                                   "Failed to load",  "Missing localization",
                                                   "Not an extension"};
    return labels[static_cast<std::size_t>(chip)];
}

ExtensionStateChip stateChip(const ActivationStatus& status, bool isEnabled) {
    // The branch is chosen at compile time for each kind of status. A newly added kind would fall
    // to the last branch and show as a failure to load, with no compile error to point it out.
    return status.visit([isEnabled](const auto& state) {
        using State = std::decay_t<decltype(state)>;
        if constexpr (std::is_same_v<State, ActivationStatus::Active>) {
            return isEnabled ? ExtensionStateChip::active : ExtensionStateChip::disabled;
        } else if constexpr (std::is_same_v<State, ActivationStatus::Inactive>) {
            return ExtensionStateChip::disabled;
        } else if constexpr (std::is_same_v<State, ActivationStatus::MissingLocalization>) {
            return ExtensionStateChip::missingLocalization;
        } else if constexpr (std::is_same_v<State, ActivationStatus::Quarantined>) {
            return ExtensionStateChip::quarantined;
        } else if constexpr (std::is_same_v<State, ActivationStatus::AwaitingConsent>) {
            return ExtensionStateChip::awaitingConsent;
        } else {
            // Crashed on activation, or refused before it.
            return ExtensionStateChip::failedToLoad;
        }
    });
}

} // namespace vorlane
