// The built-in extension of the Space switcher: the Spaces source, the by-Space groups over the
// Space members, a click binding for groups, the Space band, the scroll bindings and the Spaces
// settings page.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"

#include <string>
#include <vector>

namespace vorlane {

// What activation throws when "spaces" or "windows" is missing or of another kind; it carries the
// key and no sentence of its own.
struct SpacesSourceActivationTag {};
using SpacesSourceActivationError = MissingServiceError<SpacesSourceActivationTag>;

// Main thread only; keeps none of the tokens it receives.
class SpacesSourceExtension final : public Extension {
public:
    // `sourceID` names the Spaces source; the by-Space producer is `sourceID` + ".by-space".
    SpacesSourceExtension(std::string id, std::string sourceID);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "spaces", then "windows" (the first missing or mistyped one fails with
    // SpacesSourceActivationError before anything is registered) and "settings" (optional), then
    // registers the Spaces source, the by-Space producer, the click binding, the band decoration,
    // the scroll bindings and the settings page, in that order; a refusal propagates and ends the
    // activation.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    // "Desktops": "Desktop previews" (layout picker, full-screen toggle), then "Interaction"
    // (scroll toggle).
    SettingsPage settingsPage() const;

    // The sections the extension's items go to: "spaces.before" and "spaces.after".
    static std::vector<std::string> sectionTargets();

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
};

} // namespace vorlane
