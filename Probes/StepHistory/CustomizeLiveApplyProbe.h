// The Customize Item live apply probe: on a fixture bar of one window, the Customize Item window
// opens from the item's own menu; a name typed into it and a tint chosen in it land in the item's
// stored look at once, with no Apply; the two edits, 120 ms apart, settle into one step named for
// the look; one step back restores the stored look exactly as it was and one step forward puts
// the whole burst back.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view customizeLiveApplyVariable = "VORLANE_PROBE_CUSTOMIZE_LIVE_APPLY";

// "nil" for none; otherwise "RenderOverride(" and each field by name (image, label, tint,
// foreground, background), a missing one as "nil", a colour as its four components.
std::string renderOverrideText(const std::optional<RenderOverride>& look);

// The look the burst leaves: the label, and a tint equal to `tint` in all four components.
bool carriesBurst(const std::optional<RenderOverride>& look, const std::string& label,
                  const CodableColor& tint);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runCustomizeItemLiveApplyProbe(const ProbeRun& run);

} // namespace vorlane::probes
