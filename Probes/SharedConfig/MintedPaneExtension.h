// A settings pane made while a check runs, under an identifier no build ships: one page holding
// one toggle, so a shared file can carry a part that the machine reading it lacks once the pane is
// withdrawn.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/ExtensionManifest.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane::probes {

// The title of the pane's page, section and toggle alike.
inline constexpr std::string_view mintedPaneTitle = "Minted";

class MintedPaneExtension final : public Extension {
public:
    // `prefix` followed by a new lower-case UUID is the identifier; the toggle binds `key`.
    MintedPaneExtension(std::string_view prefix, std::string key);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Registers the page and keeps no token: only the loader's withdrawal removes it.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const SettingsPage& page() const { return page_; }
    const std::string& key() const { return key_; }

private:
    ExtensionManifest manifest_;
    std::string key_;
    SettingsPage page_;
};

// The candidate a loader takes for the one built extension: no image, no digest.
ExtensionCandidate mintedPaneCandidate(const std::shared_ptr<MintedPaneExtension>& extension);

// A new UUID in lower case.
std::string lowerCaseUuid();
// "k-" followed by a new lower-case UUID.
std::string mintedSettingKey();

} // namespace vorlane::probes
