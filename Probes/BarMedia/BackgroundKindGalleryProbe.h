// The real Background settings page drawn once for every option its own Background picker
// declares, on the inert fixture bar: the Opacity row is drawn exactly when the kind draws a
// surface, the two tint rows exactly when it draws one and a tint still reaches a new colour.
// Optional images of the page per option. One synchronous pass that ends the process.
#pragma once

#include "Engine/Configuration/SettingsSection.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view backgroundKindGalleryVariable =
    "VORLANE_PROBE_BACKGROUND_KIND_GALLERY";
inline constexpr std::string_view backgroundKindGalleryDirVariable =
    "VORLANE_PROBE_BACKGROUND_KIND_GALLERY_DIR";

// Whether some row of the sections, in order, carries exactly that label (custom-view and list
// rows by their label too).
bool pageDeclaresRowLabelled(const std::vector<SettingsSection>& sections, std::string_view label);

// What one drawn option must show: Opacity with a surface, the tint rows with a surface whose
// tint still reaches a new colour.
struct KindRowExpectation {
    bool surface = false;
    bool tint = false;
};
KindRowExpectation expectedRowsForKind(const std::string& kind);

// One criterion of a drawn option: its name, whether it held and its detail.
struct KindRowCriterion {
    std::string name;
    bool passed = false;
    std::string detail;
};
// The three row criteria of one option, given the texts its drawn page shows.
std::vector<KindRowCriterion> kindRowCriteria(const std::string& label, const std::string& value,
                                              const std::set<std::string>& texts);

// The image name of an option: "background-kind-" and the value ("adaptive" for an empty one).
std::string kindGalleryImageName(const std::string& value);

// The run over a stage, ending the process through the output. Main thread only.
void runBackgroundKindGallery(const ProbeOutput& output, const ProbeLaunch& launch,
                              const ProbeBarStage& stage);

// The probe's entry, over the program's stage.
void runBackgroundKindGalleryProbe(const ProbeRun& run);

} // namespace vorlane::probes
