// The panel item clip probe: the two drawings of the scene, their samples and the verdict.
#include "Probes/Panel/PanelItemClipProbe.h"

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace vorlane::probes {

namespace {

// This color both paints the item and serves as the reference in showsItem, where it becomes the
// bytes 217, 26 and 140.
constexpr platform::SRGBColor itemColor{0.85, 0.10, 0.55, 1.0};
constexpr platform::SRGBColor backdropColor{1.0, 1.0, 1.0, 1.0};
constexpr double sceneWidth = 200;
constexpr double sceneHeight = 180;
// Inside the item, 40 points above the container's top edge.
constexpr platform::Point samplePoint{100, 100};
// The white backdrop's red byte, 255, is only 38 away from the item's 217 and so passes this
// tolerance. Green (229 away) and blue (115 away) are what tell the two apart, so a new item color
// must stay more than 40 from white on at least one channel.
constexpr int colorTolerance = 40;

// Rounds before clamping, so a point on the far border still lands on a pixel: 200 on a side of
// 200 pixels gives 199. NaN and infinity go to 0 first, because converting them to int would be
// undefined.
int nearestIndex(double value, int size) {
    if (size <= 0) {
        return 0;
    }
    const double rounded = std::round(value);
    if (!std::isfinite(rounded)) {
        return 0;
    }
    return int(std::clamp(rounded, 0.0, double(size - 1)));
}

// Undoes the alpha scaling of a stored channel: 64 at alpha 128 comes back as 128. Alpha 0 returns
// early to avoid dividing by zero, and the cap holds the result to a byte when a channel exceeds
// its alpha.
int unpremultiplied(int channel, int alpha) {
    if (alpha <= 0) {
        return 0;
    }
    return std::min(255, int(std::lround(channel * 255.0 / alpha)));
}

} // namespace

namespace PanelItemClipProbe {

std::array<int, 4> samplePixel(const platform::Bitmap& bitmap, double x, double y, double width,
                               double height) {
    // Writing the tests as !(width > 0) turns away NaN as well as zero and negative sizes.
    if (bitmap.isEmpty() || !(width > 0) || !(height > 0)) {
        return {0, 0, 0, 0};
    }
    const int column = nearestIndex(x * (bitmap.width / width), bitmap.width);
    // Bitmap rows run down while y runs up, hence the subtraction. For y = 100 in the 180-point
    // scene drawn at one pixel per point, the row is 80.
    const int row = nearestIndex((height - y) * (bitmap.height / height), bitmap.height);
    const auto argb = bitmap.pixel(column, row);
    const int alpha = platform::alphaOf(argb);
    return {unpremultiplied(platform::redOf(argb), alpha),
            unpremultiplied(platform::greenOf(argb), alpha),
            unpremultiplied(platform::blueOf(argb), alpha), alpha};
}

// Alpha is not compared. The all-zero sample that samplePixel returns for an empty bitmap does not
// match, since its red is 217 away.
bool showsItem(const std::array<int, 4>& sample) {
    const std::array<int, 3> expected{int(std::lround(itemColor.red * 255)),
                                      int(std::lround(itemColor.green * 255)),
                                      int(std::lround(itemColor.blue * 255))};
    for (std::size_t channel = 0; channel < expected.size(); ++channel) {
        if (std::abs(sample[channel] - expected[channel]) > colorTolerance) {
            return false;
        }
    }
    return true;
}

} // namespace PanelItemClipProbe

namespace {

// One drawing of the scene with the container clipping as `masks` says: its criterion line,
// and whether the item showed above the container as `expected` says.
bool renderConfiguration(const std::string& name, bool masks, bool expected,
                         const std::filesystem::path& folder, ProbeReport& report) {
    const std::string criterion = "panel-item-clip-" + name;
    const auto backdrop =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {sceneWidth, sceneHeight}});
    backdrop->layer()->setBackgroundColor(backdropColor);
    const auto container =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {sceneWidth, 60}});
    container->layer()->setMasksToBounds(masks);
    // In the container's coordinates the item spans y 20 to 120, and the container is 60 high at
    // the scene's origin. The part from 60 to 120 is therefore drawn only when the container does
    // not clip, and the sample at y = 100 falls inside it.
    const auto item = std::make_shared<platform::View>(platform::Rect{{20, 20}, {160, 100}});
    item->layer()->setBackgroundColor(itemColor);
    backdrop->addSubview(container);
    container->addSubview(item);

    const auto drawn = backdrop->snapshot(backdrop->bounds(), 1.0);
    // An empty drawing has to fail here. Its zero sample would read as "item not shown", which is
    // the expected answer for the clipping scene.
    if (drawn.isEmpty()) {
        report.criterion(criterion, false, "no rep");
        return false;
    }
    // A failed encoding or write leaves this word in the criterion line but does not affect the
    // verdict, which is taken from the bitmap in memory.
    std::string image = "unwritten";
    if (const auto png = platform::pngBytes(drawn)) {
        if (const auto written =
                writeProbeEvidence(folder, "panel-item-clip-" + name + ".png", *png)) {
            image = written->string();
            report.fact("EVIDENCE " + image);
        }
    }
    const auto sample = PanelItemClipProbe::samplePixel(drawn, samplePoint.x, samplePoint.y,
                                                        sceneWidth, sceneHeight);
    const bool painted = PanelItemClipProbe::showsItem(sample);
    report.criterion(criterion, painted == expected,
                     "image=" + image + " masksToBounds=" + truthText(masks) +
                         " itemPaintedAboveContainer=" + truthText(painted) +
                         " expected=" + truthText(expected));
    return painted == expected;
}

} // namespace

// Draws a scene with clipping forced on, then one with the clipping read from the real panel, and
// passes only when both come out as expected. The first shows that the sample can detect a cut-off
// item at all.
void runPanelItemClipProbe(const ProbeRun& run) {
    platform::assertMainThread("PanelItemClipProbe.run");
    ProbeReport report(run.output);
    const std::string tag(panelItemClipTag);
    const auto folder =
        probeEvidenceFolder(run.launch, panelItemClipDirVariable, "vorlane-probe-panel-item-clip-");
    if (!folder.folder) {
        report.finishUnmeasured(tag, folder.missingReason());
        return;
    }
    // A bottom bar on a 2056 x 1329 screen, its four corners rounded 20 points and circular.
    const ScreenMetrics screen{{{0, 0}, {2056, 1329}}, {{0, 0}, {2056, 1329}}};
    const PanelCornerShape shape{20, PhysicalCornerSet::all, PanelCornerCurve::circular};
    const auto clips = inspection::panelContainerClips({Orientation::horizontal, CrossSide::end},
                                                       screen, 60, shape);
    // Items sit in the item container, inside the content view: either clipping cuts them off.
    const bool contentClips = clips.content.value_or(true);
    // An absent reading counts as clipping, so the second scene is then drawn clipped and fails
    // instead of passing without a measurement.
    const bool itemClips = clips.items.value_or(true);
    const bool postFixMasks = contentClips || itemClips;

    // Both scenes are drawn before their results are combined, so a failure in the first still
    // leaves the second's drawing and criterion in the report.
    const bool preFix = renderConfiguration("pre-fix", true, false, *folder.folder, report);
    const bool postFix =
        renderConfiguration("post-fix", postFixMasks, true, *folder.folder, report);
    report.fact(tag + " PROBE: postFixMasksToBounds=" + truthText(postFixMasks) +
                " preFixMasksToBounds=true itemContainerMasksToBounds=" + truthText(itemClips));
    const bool passed = preFix && postFix;
    report.endWith(tag + " PROBE: " + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
