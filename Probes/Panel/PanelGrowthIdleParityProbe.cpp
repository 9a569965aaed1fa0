// The panel growth idle parity probe: eight panels, their bar strips and the references.
#include "Probes/Panel/PanelGrowthIdleParityProbe.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/PanelPixelCapture.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace PanelGrowthIdleParityProbe {

// The scale comes from the picture's size against the view's, not from the bitmap's own scale
// field. A rectangle that does not fit is refused and not clamped, since a smaller cut would
// compare a different area.
std::optional<platform::Bitmap> crop(const platform::Bitmap& whole, const platform::Rect& rect,
                                     platform::Size viewSize) {
    if (viewSize.width <= 0 || viewSize.height <= 0 || whole.isEmpty()) {
        return std::nullopt;
    }
    const double scaleX = whole.width / viewSize.width;
    const double scaleY = whole.height / viewSize.height;
    const double left = std::round(rect.minX() * scaleX);
    // The view measures y upward from the bottom and the bitmap counts rows from the top, so the
    // rectangle's upper edge gives the first row. At scale 2 in a view 104 high, a strip from y 44
    // to 104 starts at row 2 * (104 - 104) = 0 and is 120 rows high.
    const double top = std::round(scaleY * (viewSize.height - rect.maxY()));
    const double width = std::round(scaleX * rect.width());
    const double height = std::round(scaleY * rect.height());
    // One infinite or NaN term makes the sum non-finite, which rules such values out before the
    // casts to int. Origin and size are rounded separately, so a fractional rectangle can
    // overshoot: x 0.5 and width 10.5 at scale 1 become 1 and 11, which an 11 pixel picture
    // refuses.
    if (!std::isfinite(left + top + width + height) || left < 0 || top < 0 || width < 1 ||
        height < 1 || left + width > whole.width || top + height > whole.height) {
        return std::nullopt;
    }
    platform::Bitmap cut = platform::Bitmap::blank(int(width), int(height), whole.scale);
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            cut.setPixel(x, y, whole.pixel(int(left) + x, int(top) + y));
        }
    }
    return cut;
}

// A missing cut or a difference in size is a mismatch, so the loops below can index both pictures
// with the same coordinates.
bool matches(const std::optional<platform::Bitmap>& a, const platform::Bitmap& b) {
    if (!a || a->width != b.width || a->height != b.height) {
        return false;
    }
    constexpr int step = 4;
    constexpr int tolerance = 60;
    // Only every fourth pixel of every fourth row is looked at: 120 rows give 30, from row 0 to
    // row 116. A difference lying wholly between the samples is not seen.
    for (int y = 0; y < b.height; y += step) {
        for (int x = 0; x < b.width; x += step) {
            const auto p = a->pixel(x, y);
            const auto q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                // Each of the four bytes is compared alone, so their order within the pixel does
                // not matter. Bytes 255 and 195 differ by 60 and pass, 255 and 194 fail. The casts
                // to int keep the difference signed for abs.
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace PanelGrowthIdleParityProbe

namespace {

constexpr double growthThickness = 60;
constexpr double growthReserve = 44;
// The surface and item colors must stay further apart than the tolerance in matches. Their red
// parts differ by 0.75, about 191 of 255 steps against 60, so an item that is missing or moved
// shows up at the sampled pixels.
constexpr platform::SRGBColor growthSurfaceColor{0.1, 0.3, 0.9, 1.0};
constexpr platform::SRGBColor growthItemColor{0.85, 0.1, 0.55, 1.0};
const std::vector<platform::Rect> growthItems{{{10, 10}, {30, 40}}, {{60, 10}, {30, 40}}};

// The edge decides the geometry, while the label only goes into the criterion and picture names. A
// claimed case grows the panel by the reserve, and an idle one has a reserve of 0.
struct GrowthCase {
    DockEdge edge;
    std::string edgeLabel;
    bool claimed = false;
};

std::string rectText(const platform::Rect& rect) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f, %.1f)", rect.origin.x, rect.origin.y,
                  rect.size.width, rect.size.height);
    return text;
}

// A picture that fails to encode or to be written is skipped and does not change the case's
// result.
void writePicture(const std::filesystem::path& folder, const std::string& name,
                  const platform::Bitmap& picture, ProbeReport& report) {
    const auto png = platform::pngBytes(picture);
    if (!png) {
        return;
    }
    if (const auto written = writeProbeEvidence(folder, name, *png)) {
        report.fact("EVIDENCE " + written->string());
    }
}

// Each exit reports the case's criterion exactly once, as false with a reason when a step before
// the comparison fails, so no case drops out of the report.
bool checkCase(const GrowthCase& growth, const ScreenMetrics& screen,
               const std::filesystem::path& folder, ProbeReport& report) {
    const std::string mode = growth.claimed ? "claimed" : "idle";
    const std::string name = growth.edgeLabel + "-" + mode;
    const std::string criterion = "panel-growth-" + name + "-bar-strip-identical";
    const double reserve = growth.claimed ? growthReserve : 0;
    driving::HeldGrownPanel held(growth.edge, screen, growthThickness, reserve);
    if (!held.wear(growthSurfaceColor, growthItems, growthItemColor)) {
        report.criterion(criterion, false, "no item container");
        return false;
    }
    const auto bounds = held.contentBounds();
    const auto whole = inspection::panelPicture(held.panel());
    if (!whole) {
        report.criterion(criterion, false, "no whole picture");
        return false;
    }
    // The bar strip: the plain bar's size, past the reserve on a right or top bar.
    const auto size = BarGeometry::barFrame(growth.edge, screen, growthThickness).size;
    const auto edge = BarGeometry::physicalEdge(growth.edge);
    // The origin is the view's lower left corner, so only a right or top bar has its reserve ahead
    // of the strip. Claimed, a right bar's strip starts at x 44 and a top bar's at y 44; left and
    // bottom bars start at 0 in both modes.
    const platform::Rect subRect{
        {edge == PhysicalEdge::right ? reserve : 0.0, edge == PhysicalEdge::top ? reserve : 0.0},
        size};
    const auto cut = PanelGrowthIdleParityProbe::crop(*whole, subRect, bounds.size);
    if (!cut) {
        report.criterion(criterion, false, "crop produced nothing");
        return false;
    }
    // The reference: the surface color over the strip, the two items on top.
    const auto reference = std::make_shared<platform::View>(platform::Rect{{0, 0}, size});
    const auto surface = std::make_shared<platform::View>(reference->bounds());
    surface->layer()->setBackgroundColor(growthSurfaceColor);
    // The surface goes in before the items because later subviews are drawn over earlier ones.
    // Added last, it would cover them.
    reference->addSubview(surface);
    for (const auto& frame : growthItems) {
        const auto item = std::make_shared<platform::View>(frame);
        item->layer()->setBackgroundColor(growthItemColor);
        reference->addSubview(item);
    }
    // Drawn at the grown picture's scale, because matches refuses pictures of different pixel
    // sizes.
    const auto referencePicture = viewPixels(*reference, whole->scale);
    if (!referencePicture) {
        report.criterion(criterion, false, "no reference picture");
        return false;
    }
    // Written before the comparison, so a failing case leaves both pictures. The grown one is the
    // whole panel, reserve included, and not the cut that is compared.
    writePicture(folder, "panel-growth-idle-parity-" + name + "-grown.png", *whole, report);
    writePicture(folder, "panel-growth-idle-parity-" + name + "-reference.png", *referencePicture,
                 report);
    const bool identical = PanelGrowthIdleParityProbe::matches(cut, *referencePicture);
    report.criterion(criterion, identical,
                     "contentBounds=" + rectText(bounds) + " subRect=" + rectText(subRect) +
                         " referenceBounds=" + rectText(reference->bounds()) +
                         " identical=" + truthText(identical));
    return identical;
}

} // namespace

// The whole pass runs inside this call, with no task and no pause, and the report is closed before
// it returns.
void runPanelGrowthIdleParityProbe(const ProbeRun& run) {
    platform::assertMainThread("PanelGrowthIdleParityProbe.run");
    ProbeReport report(run.output);
    const std::string tag(panelGrowthIdleParityTag);
    const auto folder = probeEvidenceFolder(run.launch, panelGrowthIdleParityDirVariable,
                                            "vorlane-probe-panel-growth-idle-parity-");
    if (!folder.folder) {
        report.finishUnmeasured(tag, folder.missingReason());
        return;
    }
    // Fixed metrics keep the geometry independent of the display in use. They are exchanged for
    // offscreen ones unless the launch allows the panels on the screen.
    ScreenMetrics screen{{{0, 0}, {2056, 1329}}, {{0, 0}, {2056, 1329}}};
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    const std::vector<GrowthCase> cases{
        {{Orientation::horizontal, CrossSide::end}, "bottom", false},
        {{Orientation::horizontal, CrossSide::end}, "bottom", true},
        {{Orientation::horizontal, CrossSide::start}, "top", false},
        {{Orientation::horizontal, CrossSide::start}, "top", true},
        {{Orientation::vertical, CrossSide::start}, "left", false},
        {{Orientation::vertical, CrossSide::start}, "left", true},
        {{Orientation::vertical, CrossSide::end}, "right", false},
        {{Orientation::vertical, CrossSide::end}, "right", true},
    };
    bool passed = true;
    for (const auto& growth : cases) {
        // The call stands on the left of the && so that it runs for every case. With the operands
        // the other way round, the first failure would skip the cases after it.
        passed = checkCase(growth, screen, *folder.folder, report) && passed;
    }
    report.endWith(tag + " PROBE: " + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
