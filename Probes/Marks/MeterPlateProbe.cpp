// The meter plate contrast check: its item view, its sample points, the render and the verdict.
#include "Probes/Marks/MeterPlateProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/Leaf.h"
#include "Engine/Look/CodableMeter.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Marks/RawItemRender.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <cmath>
#include <filesystem>
#include <utility>

namespace vorlane::probes::marks {

namespace {

// The token only labels the icon in the box; the picture comes from the item's resolver.
constexpr std::string_view iconToken = "probe.meter.plate.icon";
constexpr double iconSide = 64.0;
// Shared by the icon's bitmap and the snapshot, so one icon pixel corresponds to one pixel of the
// drawing.
constexpr double renderScale = 2.0;

// Goes through window coordinates, so the result does not depend on how deeply `view` is nested in
// the item.
platform::Point toItem(const BoxItemView& item, const platform::View& view, platform::Point point) {
    return inspection::fromWindow(item, view.convertToWindow(point));
}

std::string ratioOrUnmeasured(const std::optional<double>& ratio) {
    return ratio ? twoDecimals(*ratio) : std::string("unmeasured");
}

} // namespace

CodableColor meterIconColor(const CodableColor& tint) {
    // Moves a channel 40 % of its remaining distance to 1: 0.0 becomes 0.4, 0.478 becomes about
    // 0.687 and 1.0 stays. Saturated channels cannot overflow, and the hue stays close to the
    // meter's.
    const auto toward = [](double c) { return c + (1 - c) * 0.4; };
    return {toward(tint.red), toward(tint.green), toward(tint.blue), 1.0};
}

std::shared_ptr<driving::FixtureItemView> makeMeterItemView(double fraction,
                                                            const CodableColor& tint) {
    // Views are built and laid out here, so the caller must be on the main thread.
    platform::assertMainThread("MeterPlateProbe.makeMeterItemView");
    const CodableColor iconColor = meterIconColor(tint);
    // The icon is one flat colour, 128 by 128 pixels, so its sample reads the same wherever it
    // falls on bare icon.
    const platform::Bitmap iconPixels =
        solidPicture(iconColor, static_cast<int>(iconSide * renderScale),
                     static_cast<int>(iconSide * renderScale));
    platform::Bitmap scaled = iconPixels;
    // Marks the 128 pixels as 2 per point, which makes the image 64 points wide, the same as the
    // slot and the view.
    scaled.scale = renderScale;
    const platform::Image icon(std::move(scaled));

    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.meter.plate"};
    parameters.section = std::string(builtin::primarySection);
    parameters.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    parameters.imageSlot = iconSide;
    parameters.fillCornerRadius = 6.0;
    // Has to stay on: the plate behind the meter is what this check weighs.
    parameters.drawsLegibilityFill = true;
    // Answers every reference with the same icon, held by value so that it outlives this function.
    parameters.resolveImage = [icon](const ImageRef&) -> std::optional<platform::Image> {
        return icon;
    };
    auto view = std::make_shared<driving::FixtureItemView>(std::move(parameters));
    view->setFrame({{0, 0}, {iconSide, iconSide}});

    FlexBox box;
    box.direction = Axis::column;
    box.gap = 0;
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::hostImage(std::string(iconToken))))});
    ResolvedBox resolved;
    resolved.box = box;
    resolved.decoration.opacity = 1.0;
    resolved.decoration.meter = CodableMeter(fraction, tint);
    view->applyBox(resolved);
    // The sample points are taken from frames, so the layout has to be done before the view is
    // handed back.
    view->layoutSubtreeIfNeeded();
    return view;
}

std::optional<MeterSamplePoints> meterSamplePoints(const BoxItemView& view) {
    const auto parts = inspection::partsOf(view);
    const auto& meter = parts.meter;
    if (!meter || meter->subviews().empty()) {
        return std::nullopt;
    }
    const auto& icon = parts.image;
    if (!icon) {
        return std::nullopt;
    }
    // Relies on the fill being the meter's first subview; another view put before it would be
    // sampled in its place.
    const auto& fill = meter->subviews().front();
    const platform::Rect fillFrame = fill->frame();
    // The run is sampled 2 points past the fill, so more than 4 points must remain to keep that
    // sample off the meter's far end. A 60-point meter with a 27-point fill passes (60 > 31); with
    // a 57-point fill it gives none (60 is not above 61).
    if (fillFrame.isEmpty() || !(meter->frame().width() > fillFrame.width() + 4.0)) {
        return std::nullopt;
    }
    const platform::Rect fillBounds = fill->bounds();
    const platform::Rect meterBounds = meter->bounds();
    MeterSamplePoints points;
    points.fill = toItem(view, *fill, {fillBounds.midX(), fillBounds.midY()});
    // The fill's frame is in the meter's coordinates, so this point is converted from the meter,
    // whereas the fill's centre is converted from the fill's own bounds.
    points.run = toItem(view, *meter, {fillFrame.maxX() + 2.0, meterBounds.midY()});
    const platform::Rect iconFrame = icon->frame();
    const platform::Point iconCentre{iconFrame.midX(), iconFrame.midY()};
    // A frame is given in the superview's coordinates, so the conversion starts there; without a
    // superview the centre is taken as it stands.
    points.icon = icon->superview() ? toItem(view, *icon->superview(), iconCentre) : iconCentre;
    return points;
}

bool distinctColors(const CodableColor& a, const CodableColor& b) {
    // One step of an 8-bit channel. 0.500 and 0.502 count as the same colour, 0.50 and 0.51 as
    // distinct. Alpha is not compared.
    constexpr double tolerance = 1.0 / 255.0;
    return std::abs(a.red - b.red) > tolerance || std::abs(a.green - b.green) > tolerance ||
           std::abs(a.blue - b.blue) > tolerance;
}

std::string meterColorText(const CodableColor& color) {
    return "(" + twoDecimals(color.red) + "," + twoDecimals(color.green) + "," +
           twoDecimals(color.blue) + "," + twoDecimals(color.alpha) + ")";
}

MeterPlateVerdict meterPlateVerdict(const CodableColor& fill, const CodableColor& run,
                                    const CodableColor& icon,
                                    const std::optional<std::string>& path) {
    MeterPlateVerdict verdict;
    // Two samples of the same colour are listed as unmeasured and get no ratio, so the line tells
    // a missing boundary from a weak one.
    if (distinctColors(fill, run)) {
        verdict.fillVsRun = contrastOf(fill, run);
    } else {
        verdict.unmeasured.emplace_back("fillVsRun");
    }
    if (distinctColors(run, icon)) {
        verdict.runVsIcon = contrastOf(run, icon);
    } else {
        verdict.unmeasured.emplace_back("runVsIcon");
    }
    // The two presence tests come first because reading an empty optional is undefined. Both pairs
    // must reach the floor: 3.4 and 2.8 fail. The unrounded ratios are compared, so 2.996 fails
    // although the line shows it as 3.00.
    verdict.passed = verdict.fillVsRun && verdict.runVsIcon &&
                     *verdict.fillVsRun >= meterPlateFloor && *verdict.runVsIcon >= meterPlateFloor;
    verdict.line = std::string(verdict.passed ? "OK" : "FAIL") + " " + std::string(meterPlateTag) +
                   " fillVsRun=" + ratioOrUnmeasured(verdict.fillVsRun) +
                   " runVsIcon=" + ratioOrUnmeasured(verdict.runVsIcon) +
                   " floor=" + twoDecimals(meterPlateFloor) + " fillColor=" + meterColorText(fill) +
                   " runColor=" + meterColorText(run) + " iconColor=" + meterColorText(icon) +
                   " unmeasured=" + nameListText(verdict.unmeasured) +
                   " path=" + path.value_or("nil");
    return verdict;
}

void runMeterPlateProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const std::string tag(meterPlateTag);
    const ProbeEvidenceFolder evidence =
        probeEvidenceFolder(run.launch, meterPlateEvidenceVariable, "meter-plate");
    // A refused evidence folder ends the run with status 2 before any view is built, which keeps
    // it apart from a failed check, status 1.
    if (!evidence.refusal.empty()) {
        report.endWith("UNMEASURED " + tag + " " + evidence.refusal, 2);
        return;
    }
    // The light appearance, whatever the desktop's.
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    // Set before the view is built and kept until the snapshot is taken, so building and drawing
    // see the same appearance.
    appearance->setAppearance(platform::AppearanceName::light);
    platform::SystemAppearance::shared().setSource(appearance);
    // The fraction has to leave enough unfilled run for meterSamplePoints, or the check ends
    // without a reading.
    const auto view = makeMeterItemView(0.45, CodableColor{0.0, 0.478, 1.0, 1.0});
    const auto points = meterSamplePoints(view->view());
    if (!points) {
        // The source is shared by the process, so each way out after it was set has to put it
        // back; a new early return above the snapshot needs the same call.
        platform::SystemAppearance::shared().setSource(nullptr);
        report.endWith("FAIL " + tag + " unmeasured=[samplePoints]", 1);
        return;
    }
    const platform::Rect bounds = view->asView()->bounds();
    // The pixels are read back with these same bounds, which is what ties the sample points to the
    // drawing.
    const platform::Bitmap drawing = view->asView()->snapshot(bounds, renderScale);
    platform::SystemAppearance::shared().setSource(nullptr);
    if (drawing.isEmpty()) {
        report.endWith("FAIL " + tag + " unmeasured=[render] path=nil", 1);
        return;
    }
    // Stays empty when there is no folder or when encoding or writing fails. The line then says
    // path=nil, and the verdict still rests on the colours alone.
    std::optional<std::string> path;
    if (evidence.folder) {
        if (const auto png = platform::pngBytes(drawing)) {
            if (auto written = writeProbeEvidence(*evidence.folder, meterPlateEvidenceName, *png)) {
                path = written->string();
            }
        }
    }
    const auto fill = inspection::pixelAt(drawing, points->fill, bounds);
    const auto runColor = inspection::pixelAt(drawing, points->run, bounds);
    const auto icon = inspection::pixelAt(drawing, points->icon, bounds);
    // A sample that yields no pixel is a failure, not a skipped pair, since the verdict needs all
    // three colours.
    if (!fill || !runColor || !icon) {
        report.endWith("FAIL " + tag + " unmeasured=[render] path=" + path.value_or("nil"), 1);
        return;
    }
    const MeterPlateVerdict verdict = meterPlateVerdict(*fill, *runColor, *icon, path);
    report.endWith(verdict.line, verdict.passed && verdict.unmeasured.empty() ? 0 : 1);
}

} // namespace vorlane::probes::marks
