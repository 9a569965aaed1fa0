// The texts a settings page shows, as a self-check reads them from a page the inspection lends.
#pragma once

#include <set>
#include <string>

class QWidget;

namespace vorlane::SettingsWindowProbeReadings {

// The text of every label and text field of the view and its subviews, depth first, skipping
// those hidden themselves (or inside a hidden view); a text ending in ":" is taken without that
// last character, as a form label's is.
std::set<std::string> visibleLabelTexts(const QWidget& view);

} // namespace vorlane::SettingsWindowProbeReadings
