// The media summary fitting probe: the Background settings page rendered off screen as the
// settings window renders an extension page, its media summary label found beside the "Choose…"
// button, and checked to wrap within a positive width and to need no more height at its real
// width than its frame has. On request it writes an image of the page. It never starts its bar.
#pragma once

#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Support/SettingsViewTreeReadings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view mediaSummaryVariable = "VORLANE_PROBE_MEDIA_SUMMARY";
// An existing folder for the page's image, "pane-background.png".
inline constexpr std::string_view mediaSummaryImageFolderVariable =
    "VORLANE_PROBE_MEDIA_SUMMARY_DIR";
inline constexpr std::string_view mediaSummaryImageName = "pane-background.png";

// The first destination titled exactly "Background"; none without one.
const ProbeDestinationOutline*
firstBackgroundDestination(const std::vector<ProbeDestinationOutline>& destinations);

// The values the page opens with: every row's opening values in row order, a later row's value
// for a key replacing an earlier one's, and then the media chooser row's own, so the page shows
// the row this probe measures whatever the rows after it open with.
std::map<std::string, std::string>
summaryOpeningValues(const std::vector<SettingsSection>& sections);

// What the rendered page reads for a setting: the opening table's value, "true" when it holds
// none for the key.
std::string probeSettingValue(const std::map<std::string, std::string>& openingValues,
                              const std::string& key);

// "(x, y, width, height)", each in its shortest form with a digit after the point.
std::string frameText(const SettingsViewTreeReadings::ToolkitFrame& frame);

// The diagnostic line of one measure of the label and its row.
std::string mediaSummaryLine(const SettingsViewTreeReadings::TextFieldMeasure& label,
                             const SettingsViewTreeReadings::ToolkitFrame& row);

// The label is given room for its text: a positive wrapping width, and a needed height no more
// than its frame's height rounded up to a whole point (a width or height that is no number fails).
bool summaryFits(double preferredMaxLayoutWidth, double neededHeight, double frameHeight);

// The run: renders the page, measures the label, prints and ends the process.
void runBarMediaSummaryFittingProbe(const ProbeRun& run);

} // namespace vorlane::probes
