// Whether a look override's label comes out of the override sanitised, never dropped: cut to the
// caption cap so its drawn width stays near the cap's own, and with the Bidi formatting scalars
// that could disguise a file name removed. One synchronous pass measured with the bar's own text
// measurer, one line, then the end of the process.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <functional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view overrideLabelVariable = "VORLANE_PROBE_OVERRIDE_LABEL";

// True when some scalar of the text is one of the twelve directional marks, embeddings,
// overrides, isolates and their terminators; stops at the first. Ill-formed bytes are no scalar
// of the set.
bool containsBidiControlScalar(std::string_view text);

struct OverrideLabelBoundResult {
    bool passed = false;
    // The whole line, "OK RENDER-OVERRIDE-LABEL ..." or "FAIL RENDER-OVERRIDE-LABEL ...".
    std::string line;
};

// The three legs in order, widths taken from `width`; the first failing leg ends the check.
OverrideLabelBoundResult
checkOverrideLabelBound(const std::function<double(const std::string&)>& width);

// The probe's entry: the legs measured in the bar's label font at a backing scale of 2, the line,
// and the end of the process (0 passed, 1 failed).
void runOverrideLabelBoundProbe(const ProbeRun& run);

} // namespace vorlane::probes
