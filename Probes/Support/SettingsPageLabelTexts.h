// Every text a settings page's label fields carry, hidden ones included: a row whose condition
// fails must be left out of the page, and a hidden label still counts as drawn.
#pragma once

#include <set>
#include <string>

class QWidget;

namespace vorlane::SettingsWindowProbeReadings {

// The text of every label and text field of the view and its subviews, shown or hidden; a text
// ending in ":" is taken without that last character, as a form label's is.
std::set<std::string> allLabelTexts(const QWidget& view);

} // namespace vorlane::SettingsWindowProbeReadings
