// The Background page against the bar's realizer union, on the inert fixture bar: every kind the
// picker offers with who draws it, every row of the page against the kinds it shows for (a
// listing to diff between builds), the solid form drawn through its own realizer with its row's
// colour and, at its default, with the floor colour, and a stored choice no realizer knows drawn
// exactly as the floor. Optional images of the page per kind. One pass that ends the process with
// its own verdict line.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsSection.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view backgroundRowMatrixVariable = "VORLANE_PROBE_BG_MATRIX";
inline constexpr std::string_view backgroundRowMatrixDirVariable = "VORLANE_PROBE_BG_MATRIX_DIR";

// The setting values a page is drawn with for one kind and sub-kind: "material" the kind,
// "mediaKind" the sub-kind (empty but for "media"), "canvasWatchdog" "true".
std::map<std::string, std::string> backgroundKindSettingValues(const std::string& kind,
                                                               const std::string& mediaKind);
// One entry of that table, or nothing for any other key.
std::optional<std::string> backgroundKindSettingValue(const std::string& key,
                                                      const std::string& kind,
                                                      const std::string& mediaKind);
// The sub-kinds of a kind: the media-kind tokens in order for "media", one empty one otherwise.
std::vector<std::string> backgroundSubKinds(const std::string& kind);

// A row as the listing names it: its label, its key and its default, by the row's case.
struct BackgroundRowFacts {
    std::string label;
    std::string key;
    std::string defaultText;
};
BackgroundRowFacts backgroundRowFacts(const SettingsRow& row);

// The "ASPECT:" lines: every row without a condition once as kind=<every>, then, for each kind
// and sub-kind in order, every conditioned row whose condition those kind values satisfy.
std::vector<std::string> backgroundRowLines(const std::vector<SettingsSection>& sections,
                                            const std::vector<std::string>& kinds);

// Leg A: the picker's kinds the union can realize, in picker order, against the realizable keys
// less "media"; it fails with no realizable key at all.
struct PickerProjection {
    std::vector<std::string> projected;
    bool passes = false;
};
PickerProjection projectPickerKinds(const std::set<std::string>& realizableKeys,
                                    const std::vector<PickerOption>& options);

// A stable text of a material: its case, key and colours.
std::string describeBarMaterial(const BarMaterial& material);

// One pixel's channels as fractions, or unread.
using CentreSample = std::optional<CodableColor>;
// "unread", or "r=R g=G b=B" with each channel the whole number nearest to it x 255.
std::string sampleRGBText(const CentreSample& sample);
// A stored choice draws the floor when both samples were read, all four channels are exactly
// equal and the drawn alpha is exactly 1.
bool drawnSampleIsTheFloor(const CentreSample& drawn, const CentreSample& floor);

// The run over a stage: the listing, the images, the legs and the verdict line, then the end of
// the process through the output. Each stored choice the last leg draws is written as the
// settings window writes one and waited for on the stage's executor. Main thread only.
platform::Task<void> runBackgroundRowMatrix(ProbeOutput output, ProbeLaunch launch,
                                            ProbeBarStage stage);

// The probe's entry, over the program's stage.
void runBackgroundRowMatrixProbe(const ProbeRun& run);

} // namespace vorlane::probes
