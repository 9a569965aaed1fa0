/*
 * Turns a view, a view that may be missing, or a finished bitmap into a PNG file in the evidence
 * folder. The pointer overload forwards to the reference one, and that one and the bitmap overload
 * both end in the shared write helper, whose result is the answer.
 */
#include "Probes/Versions/HistoryPageEvidence.h"

#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeEvidence.h"

#include <string>

namespace vorlane::probes {

namespace {

bool written(const std::optional<std::filesystem::path>& folder, std::string_view name,
             const std::optional<std::vector<std::uint8_t>>& png) {
    if (!folder || !png) {
        return false;
    }
    return writeProbeEvidence(*folder, std::string(name) + ".png", *png).has_value();
}

} // namespace

bool captureEvidence(platform::View& view, const std::optional<std::filesystem::path>& folder,
                     std::string_view name) {
    // Tested before drawing, so a run without a folder does not render the view at all.
    if (!folder) {
        return false;
    }
    const auto drawn = viewPixels(view, 1.0);
    return written(folder, name, drawn ? platform::pngBytes(*drawn) : std::nullopt);
}

bool captureEvidence(const std::optional<platform::Bitmap>& picture,
                     const std::optional<std::filesystem::path>& folder, std::string_view name) {
    if (!folder || !picture) {
        return false;
    }
    return written(folder, name, platform::pngBytes(*picture));
}

bool captureEvidence(platform::View* view, const std::optional<std::filesystem::path>& folder,
                     std::string_view name) {
    // The null test must come first: && stops there, so a null view is not dereferenced.
    return view != nullptr && captureEvidence(*view, folder, name);
}

} // namespace vorlane::probes
