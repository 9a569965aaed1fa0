#include "Hosting/Extensions/InstalledExtension.h"

#include <array>
#include <type_traits>

namespace vorlane {

const std::string& label(ExtensionTrustBadge badge) {
    static const std::array<std::string, 3> labels{"Same team", "Developer ID", "Unsigned"};
    return labels[static_cast<std::size_t>(badge)];
}

ExtensionTrustBadge trustBadge(TrustClass trust) {
    switch (trust) {
    case TrustClass::classA:
        return ExtensionTrustBadge::classA;
    case TrustClass::classB:
        return ExtensionTrustBadge::classB;
    case TrustClass::classC:
        return ExtensionTrustBadge::classC;
    }
    return ExtensionTrustBadge::classC;
}

const std::string& label(ExtensionStateChip chip) {
    static const std::array<std::string, 6> labels{"Active",         "Disabled",
                                                   "Quarantined",    "Awaiting consent",
                                                   "Failed to load", "Missing localization"};
    return labels[static_cast<std::size_t>(chip)];
}

ExtensionStateChip stateChip(const ActivationStatus& status, bool isEnabled) {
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
