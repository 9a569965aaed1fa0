// The General page's toggles and choices, its storage row and its reset
// confirmations. Each control reads what it shows from the host actions when it is built and
// writes through them when the user changes it; it keeps nothing else. The host is held weakly:
// a control whose window is gone asks it nothing.
#pragma once

#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace vorlane::GeneralPageControls {

// The control of that General key, or nullptr for a key that names none of these controls (or
// a grant, which this desktop gives none of). Main thread.
QWidget* make(const std::string& viewKey, const std::shared_ptr<const SettingsHostActions>& actions,
              const std::weak_ptr<SettingsGeneralHost>& host);

// The preset chooser's entries after "Custom", by title and the value the active preset reads as; a
// shipped preset is applied by its place here.
struct PresetEntry {
    std::string_view title;
    std::string_view value;
};
inline constexpr const char* customPresetTitle = "Custom";
inline constexpr PresetEntry shippedPresets[] = {
    {"Berth", "dock"},
    {"Keel", "keel"},
    {"Spar", "spar"},
};

// The storage row's texts.
namespace AssetSweepText {
inline constexpr const char* reclaimActionButtonTitle = "Reclaim";
inline constexpr const char* automaticToggleLabel = "Reclaim unused media automatically";
std::string statusLine(const AssetSweepStatus& status);
} // namespace AssetSweepText

// The reset confirmations' texts.
inline constexpr const char* resetArrangementMessage = "Reset the arrangement?";
inline constexpr const char* resetArrangementInformative =
    "This clears your pins, your ordering, and any groups you made. Your settings stay as they "
    "are.";
inline constexpr const char* resetAllSettingsMessage = "Reset all settings?";
inline constexpr const char* resetAllSettingsInformative =
    "This resets every setting to the default.";

} // namespace vorlane::GeneralPageControls
