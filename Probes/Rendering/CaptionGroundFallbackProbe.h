// The legibility plates an item view puts behind its caption, case by case over six grounds: the
// panel surface with no declared tone under dark and light appearances, a declared dark tone
// under light, a declared light tone under dark, a light live capture under dark, and a label
// that is a plain leaf of the item's box rather than a caption. Only the live capture needs a
// plate; everywhere else the view must fall back to none. Each case's item view is built here,
// with no bar, store or extension; two renders are written as evidence, then one line per case
// and the verdict.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Geometry/Color.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view captionGroundVariable = "VORLANE_PROBE_CAPTION_GROUND";
inline constexpr std::string_view captionGroundEvidenceVariable =
    "VORLANE_PROBE_CAPTION_GROUND_DIR";

struct CaptionGroundCase {
    std::string name;
    bool isPreview = false;
    bool appearanceIsDark = false;
    std::optional<CodableColor> surfaceTone;
    std::optional<CodableColor> previewColor;
    bool expectsPlate = false;
    bool plainLeaf = false;
};

// The six cases, in the order they run.
const std::vector<CaptionGroundCase>& captionGroundCases();

// What was found behind the text: whether a plate counts, and the colour as text ("none"
// without one).
struct CaptionPlateReading {
    bool plate = false;
    std::string fill = "none";
};

// "r=%.3f g=%.3f b=%.3f a=%.3f".
std::string captionFillText(const platform::SRGBColor& color);
// A caption strip's layer colour: a plate only when its alpha is above 0, though a transparent
// colour is still shown.
CaptionPlateReading captionStripReading(const std::optional<platform::SRGBColor>& color);
// The first leaf plate's colour: any colour counts as a plate, even a transparent one.
CaptionPlateReading leafPlateReading(const std::optional<platform::SRGBColor>& color);

// "OK|FAIL <name> ground=live-capture|panel-surface pass=applyCaptionFills|applyLeafFills
// plate=<b> expected=<b> fill=[<fill>]".
std::string captionGroundCaseLine(const CaptionGroundCase& c, const CaptionPlateReading& reading);
// "946-" and the case name with every "/" as "-", then ".png".
std::string captionGroundEvidenceName(std::string_view caseName);

// Every case's lines, the written images and the failure count; the renders go into `folder`
// (none: nothing can be written, so both renders fail). Main thread.
struct CaptionGroundOutcome {
    std::vector<std::string> lines;
    std::vector<std::filesystem::path> images;
    int failures = 0;
};
CaptionGroundOutcome runCaptionGroundCases(const std::optional<std::filesystem::path>& folder);

void runCaptionGroundFallbackProbe(const ProbeRun& run);

} // namespace vorlane::probes
