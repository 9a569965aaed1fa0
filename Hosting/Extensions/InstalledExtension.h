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

// The trust class as the row names it, case by case; a class C image that carries a signature
// which does not verify is named for that, not as one that was never signed.
enum class ExtensionTrustBadge { classA, classB, classC, signatureFails };

// "Same team", "Developer ID", "Unsigned", "Signature does not verify".
const std::string& label(ExtensionTrustBadge badge);
ExtensionTrustBadge trustBadge(TrustClass trust, bool signatureFails = false);

// In declared order.
enum class ExtensionStateChip {
    active,
    disabled,
    quarantined,
    awaitingConsent,
    failedToLoad,
    missingLocalization,
    notAnExtension,
};

// "Active", "Disabled", "Quarantined", "Awaiting consent", "Failed to load",
// "Missing localization", "Not an extension".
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
    // What the extension does, from its manifest; empty where no manifest was read.
    std::string summary;
    // The image carries a signature, and it does not verify (its file or signature changed).
    bool signatureFails = false;
    // The image opened but holds no extension (no entry), or is no library at all.
    bool holdsNoExtension = false;

    ExtensionTrustBadge badge() const { return trustBadge(trust, signatureFails); }
    ExtensionStateChip chip() const {
        return holdsNoExtension ? ExtensionStateChip::notAnExtension : stateChip(status, isEnabled);
    }
    // Only an extension awaiting consent can be given it.
    bool canConsent() const { return status.is<ActivationStatus::AwaitingConsent>(); }

    bool operator==(const InstalledExtension&) const = default;
};

} // namespace vorlane
