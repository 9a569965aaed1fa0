// What the three Background page probes share: the inert bar they read the page off (the
// program's controller on a 1440 x 900 frame, its built-in and shortcuts extensions loaded, its
// unresponsiveness monitor stopped, never started), the Background picker found on a page, and
// the evidence images written into the folder a variable names (which the probe never makes).
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsSection.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarHandle.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::probes {

// The fixture bar of the Background page probes; null when the stage cannot build one.
std::shared_ptr<BarController> makeBackgroundPageProbeBar(const ProbeBarStage& stage);

// The first picker row labelled "Background" among the sections' rows, in order.
const SettingsPicker* backgroundPicker(const std::vector<SettingsSection>& sections);

// Where a probe may write its evidence images: nowhere (the variable is unset), a folder, or a
// refusal (the value is empty or not an absolute path) that every image reports.
struct EvidenceImageFolder {
    std::variant<std::monostate, std::string, std::string> place;

    bool requested() const { return place.index() != 0; }
};
EvidenceImageFolder evidenceImageFolder(const ProbeLaunch& launch, std::string_view variable);

// The outcome of one image write: the file name written, or why it was not.
struct EvidenceImageWrite {
    bool written = false;
    std::string detail;
};
// Writes the PNG bytes under `name` into the requested folder; absent bytes report "no PNG
// data". The folder must exist already.
EvidenceImageWrite writeEvidenceImage(const EvidenceImageFolder& folder, const std::string& name,
                                      const std::optional<std::vector<std::uint8_t>>& png);

} // namespace vorlane::probes
