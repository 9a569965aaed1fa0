// The Library list's row menu as the settings window builds it, for the inspection and driving
// seam.
#include "Hosting/Media/AssetLibraryText.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarSeamParts.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"

namespace vorlane::seam {

BarReadout readoutOf(const BarController& bar) {
    return bar.readout();
}

const MadeCoordinators& madeOf(const BarController& bar) {
    // A controller that was never built holds no record; it made nothing.
    static const MadeCoordinators none;
    return bar.made_ ? *bar.made_ : none;
}

std::optional<std::vector<SettingsListMenuItem>> libraryRowMenu(const BarController& bar,
                                                                const std::string& hash) {
    platform::assertMainThread("seam.libraryRowMenu");
    // Held weakly, as the settings window's actions hold the bar.
    const std::weak_ptr<SettingsCoordinating> weak = bar.settingsCoordinator();
    SettingsHostActions actions;
    actions.libraryRowsRead = [weak] {
        const auto settings = weak.lock();
        return settings ? settings->mediaLibraryRows() : std::vector<SettingsListRow>{};
    };
    actions.deleteAsset = [weak](const std::string& asset) {
        const auto settings = weak.lock();
        return settings ? settings->deleteMediaAsset(asset) : std::vector<SettingsListRow>{};
    };
    auto controls = SettingsListCatalog::controls(AssetLibraryText::listViewKey, actions, {});
    if (!controls || !controls->menuItems) {
        return std::nullopt;
    }
    return controls->menuItems(hash);
}

} // namespace vorlane::seam
