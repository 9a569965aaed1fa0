// Item views carrying a count badge drawn outside any bar and written as pictures for a reader:
// one bar item chip, and window-preview chips at two widths in both badge arrangements, each
// hovered with its close chip shown, with the placed badge measured against the close chip. One
// synchronous pass that ends the process.
#pragma once

#include "Engine/Rendering/BadgeLineLayout.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlane::platform {
class View;
}

namespace vorlane::probes {

inline constexpr std::string_view previewBadgeVariable = "VORLANE_PROBE_PREVIEW_BADGE";
inline constexpr std::string_view previewBadgeDirVariable = "VORLANE_PROBE_PREVIEW_BADGE_DIR";

// A preview chip's badge against its close chip: the heights of both (-1 for a missing close
// chip), the close chip's minimum x less the badge's maximum x (from -1 without a close chip),
// and whether the two heights are exactly equal.
struct PreviewBadgeMeasure {
    double badgeSide = 0;
    double chipSide = -1;
    double gap = 0;
    bool sameSize = false;
};

// "PREVIEW-BADGE: <file> badgeSide=..pt chipSide=..pt gap=..pt sameSize=.."
std::string previewBadgeMeasureLine(std::string_view fileName, const PreviewBadgeMeasure& measure);

// Renders the view into a PNG in the folder and prints its line: the file's path and size when
// it was written, "image=none (write failed: <file>)" when the write failed (still true: the
// picture was made), "image=none (<file>)" and false for an empty view or no bitmap, false
// without a line when no PNG could be encoded.
bool writePreviewBadgeImage(std::ostream& out, platform::View& view,
                            const std::filesystem::path& folder, std::string_view fileName);

// The bar item chip's picture; then, for one arrangement at width w, the hovered preview chip's
// measure and picture. Whether each was rendered (and the preview placed its badge).
bool renderBarItemBadge(std::ostream& out, const std::filesystem::path& folder);
bool renderPreviewBadge(std::ostream& out, const std::filesystem::path& folder,
                        BadgeArrangement arrangement, double width);

// The probe's entry: the bar item chip, the previews at 470 and 250 in both arrangements, the
// verdict line and the end of the process.
void runPreviewBadgeProbe(const ProbeRun& run);

} // namespace vorlane::probes
