// The focus settings page picture.
#include "Probes/Focus/FocusSettingsPicture.h"

#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"

#include <memory>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr int paneSide = 700;

} // namespace

void writeFocusSettingsPicture(const ProbeLaunch& launch, const std::string& focusID) {
    platform::assertMainThread("writeFocusSettingsPicture");
    const auto folder =
        probeEvidenceFolder(launch, "VORLANE_PROBE_FOCUS_SETTINGS_DIR", "vorlane-focus-settings-");
    if (!folder.folder) {
        return;
    }
    // The page Focus mode declares, shown as the settings window shows an extension's page.
    const auto declared = FocusExtension::settingsPage(focusID);
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : declared.sections) {
        owned.push_back(OwnedSettingsSection{focusID, section});
    }
    const std::string pageID = focusID + ".settings";
    const std::string title = "Focus";
    const auto page = SettingsSectionOwnership::page(pageID, title, owned);
    const auto actions = std::make_shared<const SettingsHostActions>(probeHostActions({}));
    const auto host = std::make_shared<InertSettingsGeneralHost>();

    auto pane = DetailViewController::make();
    pane->setDetachedPaneSize(paneSide, paneSide);
    pane->buildExtensionPage(
        pageID, title, owned, page, {}, DetailViewController::controllingKeys(owned),
        [focusID](const std::string& extension,
                  const std::string& key) -> std::optional<std::string> {
            if (extension == focusID && key == FocusExtension::maximizeConfigKey) {
                return std::string("true");
            }
            return std::nullopt;
        },
        [](const std::string&, const std::string&, const std::string&) {},
        [actions, host](const std::string& viewKey) {
            return SettingsCustomViewFactory::makeView(viewKey, *actions,
                                                       std::weak_ptr<SettingsGeneralHost>(host));
        },
        [actions](const SettingsList& list) -> QWidget* {
            auto* made = makeProbeListView(list, *actions);
            return made ? &made->view() : nullptr;
        });
    pane->layOutDetachedPane();
    if (const auto png = pane->detachedPanePNG()) {
        (void)writeProbeEvidence(*folder.folder, "focus-maximized-on.png", *png);
    }
}

} // namespace vorlane::probes
