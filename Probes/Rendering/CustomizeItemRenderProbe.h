// A picture of the "Customize Item" window filled in with a fixed look, to look its layout over:
// the window is built unshown, drawn at its content size, written as a PNG to the path given, and
// one line says where. A tool: it judges nothing but whether the picture reached its file. It
// builds no bar and touches no store.
#pragma once

#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view customizeRenderVariable = "VORLANE_PROBE_CUSTOMIZE_RENDER";
inline constexpr std::string_view customizeRenderPathVariable =
    "VORLANE_PROBE_CUSTOMIZE_RENDER_PATH";

// "star.fill", "Renamed Live", a tint of 0.2, 0.4, 0.6 at full alpha, no other colour.
RenderOverrideDraft customizeRenderFixtureDraft();

// The window for `draft`, never shown, drawn at its content size over the window colour and
// encoded as PNG; none when it draws as an empty picture or cannot be encoded. Main thread.
std::optional<std::vector<std::uint8_t>> customizeItemWindowPNG(const RenderOverrideDraft& draft);

bool customizeRenderProbeRequested(const ProbeLaunch& launch);
// The run over the launch's path: OK with the path only once the file is written.
void runCustomizeItemRender(const ProbeOutput& output, const ProbeLaunch& launch);
void runCustomizeItemRenderProbe(const ProbeRun& run);

} // namespace vorlane::probes
