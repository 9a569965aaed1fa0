// The preset panels on the toolkit: alerts on a dialog of their own with the accessory under the
// text, and the toolkit's own file dialogs (never the desktop's native one, which cannot carry an
// accessory) with the accessory under their controls. Each is brought to the front before it
// runs in its own event loop, in which the main executor keeps running. Needs a QApplication.
#pragma once

#include "Vorlane/Presets/PresetPanels.h"

namespace vorlane {

class QtPresetPanels final : public PresetPanels {
public:
    // The object names the dialogs carry, for whoever looks for them on screen.
    static constexpr const char* alertName = "preset-alert";
    static constexpr const char* savePanelName = "preset-save-panel";
    static constexpr const char* openPanelName = "preset-open-panel";
    // The scrolling room of the save panel's accessory.
    static constexpr const char* saveAccessoryRoomName = "preset-save-accessory";
    // What the window manager adds around a dialog (its title bar and borders), kept free on the
    // screen so the whole panel fits.
    static constexpr int windowFrameAllowance = 48;

    std::size_t runAlert(const platform::Alert& alert, QWidget* accessory) override;
    std::optional<std::filesystem::path> runSavePanel(PresetSavePanel& panel) override;
    std::optional<std::filesystem::path>
    runOpenPanel(const PresetOpenPanelRequest& request) override;
};

} // namespace vorlane
