// The Background picker read off the settings pages the real bar declares, on the inert fixture
// bar: its last option must be None, the kind that draws no surface. Prints the order, can write
// an image of the option list, and ends the process with a verdict line that spells the order
// out.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view backgroundPickerOrderVariable =
    "VORLANE_PROBE_BACKGROUND_PICKER_ORDER";
inline constexpr std::string_view backgroundPickerOrderDirVariable =
    "VORLANE_PROBE_BACKGROUND_PICKER_ORDER_DIR";

// The rows of every section of one destination, sections in order, rows in order within each.
std::vector<SettingsRow> flattenedRows(const ProbeDestinationOutline& destination);

// Leg b: at least one option, the last one's value "no-surface"; its detail "order=" and the
// values joined with ",".
struct PickerOrderReading {
    bool noneIsLast = false;
    std::string detail;
};
PickerOrderReading readPickerOrder(const std::vector<PickerOption>& options);

// The option list drawn as numbered lines, first at the top, as PNG bytes; none when it draws
// nothing.
std::optional<std::vector<std::uint8_t>>
pickerOrderImagePNG(const std::vector<PickerOption>& options);

// The run over a stage, ending the process through the output. Main thread only.
void runBackgroundPickerOrder(const ProbeOutput& output, const ProbeLaunch& launch,
                              const ProbeBarStage& stage);

// The probe's entry, over the program's stage.
void runBackgroundPickerOrderProbe(const ProbeRun& run);

} // namespace vorlane::probes
