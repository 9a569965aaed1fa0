// One installed extension as the Extensions page lists it: its name and version, its trust class
// with the badge that names it, whether the user enabled it and may disable it, and the state
// chip its activation status shows as.
#pragma once

#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Model/SemanticVersion.h"
#include "Engine/Trust/Classification.h"

#include <optional>
#include <string>

namespace vorlane {

// The trust class as the row names it, case by case.
enum class ExtensionTrustBadge { classA, classB, classC };

// "Same team", "Developer ID", "Unsigned".
const std::string& label(ExtensionTrustBadge badge);
ExtensionTrustBadge trustBadge(TrustClass trust);

// In declared order.
enum class ExtensionStateChip {
    active,
    disabled,
    quarantined,
    awaitingConsent,
    failedToLoad,
    missingLocalization,
};

// "Active", "Disabled", "Quarantined", "Awaiting consent", "Failed to load",
// "Missing localization".
const std::string& label(ExtensionStateChip chip);
// An active extension the user disabled shows as disabled; a crash on activation as a failure to
// load.
ExtensionStateChip stateChip(const ActivationStatus& status, bool isEnabled);

struct InstalledExtension {
    // The manifest's identifier, or the image's file stem when no manifest was read.
    std::string id;
    std::string name;
    std::optional<SemanticVersion> version;
    TrustClass trust = TrustClass::classC;
    bool isEnabled = false; // the user's choice
    bool userMayDisable = false;
    ActivationStatus status = ActivationStatus::inactive();
    std::optional<std::string> imageURL; // nullopt for built-in extensions

    ExtensionTrustBadge badge() const { return trustBadge(trust); }
    ExtensionStateChip chip() const { return stateChip(status, isEnabled); }
    // Only an extension awaiting consent can be given it.
    bool canConsent() const { return status.is<ActivationStatus::AwaitingConsent>(); }

    bool operator==(const InstalledExtension&) const = default;
};

} // namespace vorlane
