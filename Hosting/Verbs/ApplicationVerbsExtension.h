// The built-in "Application Commands" extension: it puts the seven application verbs and the
// keep-on-bar row on the item menu of every item that can be activated and names a running
// application, and declares the page on which each row can be switched off.
#pragma once

#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/Extension.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only.
class ApplicationVerbsExtension final : public Extension {
public:
    static constexpr std::string_view pageTitle = "Application Commands";

    // The bar controller passes "app.vorlane.applicationverbs", the live state reader and
    // whether the launcher source keeps an application.
    ApplicationVerbsExtension(std::string id, ApplicationVerbsMenu::StateReader state,
                              ApplicationKeepMenu::IsKept isKept);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Contributes the verbs menu, then the keep menu, then registers the page (id + ".settings",
    // one section "Item Menu": the seven verb toggles and the keep toggle). The first error a
    // step throws stops the rest and is passed on.
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
    ApplicationVerbsMenu::StateReader state_;
    ApplicationKeepMenu::IsKept isKept_;
};

namespace ApplicationVerbSettingsRows {

// One toggle per verb, in declaration order, each on by default and bound to "show." + verb.
std::vector<SettingsRow> rows();

} // namespace ApplicationVerbSettingsRows

} // namespace vorlane
