// The focus settings page picture.
#include "Probes/Focus/FocusSettingsPicture.h"

#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarReadings.h"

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
    const auto png = inspection::settingsPagePNG(
        focusID + ".settings", "Focus", owned,
        [focusID](const std::string& extension,
                  const std::string& key) -> std::optional<std::string> {
            if (extension == focusID && key == FocusExtension::maximizeConfigKey) {
                return std::string("true");
            }
            return std::nullopt;
        },
        paneSide, paneSide);
    if (png) {
        (void)writeProbeEvidence(*folder.folder, "focus-maximized-on.png", *png);
    }
}

} // namespace vorlane::probes
