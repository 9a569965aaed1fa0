// The hover rise probe.
#include "Probes/Hover/HoverRiseProbe.h"

#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/Text.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace HoverRiseProbe {

// Checks the hover rise on item views built without a bar, and draws pictures of it for a person
// to look at. Row geometry and the chrome's lift curve give the expected offsets, which are
// applied to the views and read back from their content layers. Two sweeps compare those readings
// with the expected values and check that the frames stay put, while the render functions place
// the same kind of views on a stage and write it as an image. It all runs synchronously on the
// main thread, and the run passes only if each render and sweep returns true.
double itemSize(const std::optional<std::string>& text) {
    if (!text) {
        return defaultItemSize;
    }
    const auto parsed = platform::parseDouble(*text);
    // Text that does not parse, a value that is not finite and one above the limit fall back to
    // the default. Zero and negative sizes pass through, which is why later code clamps s where a
    // length must not be negative.
    if (!parsed || !std::isfinite(*parsed) || *parsed > largestItemSize) {
        return defaultItemSize;
    }
    return *parsed;
}

// Slots are s wide and start s + itemGap apart, at y 0. Slot 2, the item called c in the pictures
// and the sweep, therefore begins at 2 * (s + itemGap).
std::vector<platform::Rect> baseRow(double s) {
    std::vector<platform::Rect> row;
    for (int index = 0; index < 5; ++index) {
        row.push_back({{index * (s + itemGap), 0}, {s, s}});
    }
    return row;
}

// The first three slots of the base row, so a group's members sit exactly where the row's own
// items would.
std::vector<platform::Rect> groupRow(double s) {
    auto row = baseRow(s);
    row.resize(3);
    return row;
}

// Chosen around item c at index 2: no pointer, far to the left, halfway from b to c, right on c,
// halfway from c to d, and far to the right. This takes c through rest, partial lift and peak.
std::vector<std::optional<double>> sweepCursors(double s) {
    const auto centre = [s](int index) { return index * (s + itemGap) + s / 2; };
    return {std::nullopt,
            centre(0),
            (centre(1) + centre(2)) / 2,
            centre(2),
            (centre(2) + centre(3)) / 2,
            centre(4)};
}

// Starts and ends with nothing hovered, and goes back from c to b, so the sweep also shows that a
// member's lift is cleared after the pointer moves on.
std::vector<std::optional<std::size_t>> groupSteps() {
    return {std::nullopt, 0, 1, 2, 1, std::nullopt};
}

std::size_t distinctOffsets(const std::vector<double>& offsets) {
    std::set<long long> seen;
    for (const double offset : offsets) {
        // Compares in thousandths, so rounding noise does not count as a new offset: 9.0001 and
        // 9.0004 both become 9000.
        seen.insert(std::llround(offset * 1000));
    }
    return seen.size();
}

// Compares only as many entries as both lists have, so callers must pass lists of equal length;
// two empty lists match.
bool offsetsMatch(const std::vector<double>& read, const std::vector<double>& expected) {
    const std::size_t count = std::min(read.size(), expected.size());
    for (std::size_t index = 0; index < count; ++index) {
        // Written as a negated less-than so that a NaN, for which the comparison is false, counts
        // as a mismatch.
        if (!(std::abs(read[index] - expected[index]) < 0.001)) {
            return false;
        }
    }
    return true;
}

std::string numberText(double value) {
    return platform::formatDouble(value);
}

std::string optionalText(const std::optional<double>& value) {
    return value ? "Optional(" + numberText(*value) + ")" : "nil";
}

std::string listText(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? ", " : "") + numberText(values[index]);
    }
    return text + "]";
}

} // namespace HoverRiseProbe

namespace {

using namespace HoverRiseProbe;
using Chrome = BundledChromeStrategyExtension;

// One edge shared by the offset calculation and the indicator band, so both describe the same
// horizontal bar.
constexpr DockEdge riseEdge{Orientation::horizontal, CrossSide::end};
const platform::SRGBColor black{0, 0, 0, 1};
const platform::SRGBColor white{1, 1, 1, 1};
const platform::SRGBColor systemBlue{0, 122.0 / 255.0, 1, 1};

std::string rectText(const platform::Rect& rect) {
    return "(" + numberText(rect.minX()) + ", " + numberText(rect.minY()) + ", " +
           numberText(rect.width()) + ", " + numberText(rect.height()) + ")";
}

double mainScreenScale() {
    const platform::QtScreens screens;
    const auto screen = screens.main();
    // Falls back to a scale of 1 when there is no main screen, so views can still be measured.
    return screen ? screen->backingScale : 1.0;
}

// The rise's field for items of side s: the default peak, a reach of two item sides.
HoverField riseField(double s, const std::optional<std::string>& magnitude = std::nullopt) {
    // The peak comes from the chrome, which gets an empty magnitude when the caller names none.
    // The clamp keeps the reach from going negative: s = 40 reaches 80, s = -5 reaches 0.
    return HoverField::lift(
        HoverLiftCurve{Chrome::hoverRisePeakLift(magnitude, s), 2 * std::max(s, 0.0)});
}

std::vector<double> offsetsFor(double s, std::optional<double> cursor, const HoverField& field) {
    std::optional<platform::Point> point;
    if (cursor) {
        // The cursor is a position along the bar only; the point is put halfway up the items so
        // that it lies within the row.
        point = platform::Point{*cursor, s / 2};
    }
    auto offsets = BarGeometry::hoverLiftOffsets(baseRow(s), point, field, riseEdge);
    // A field that lifts nothing answers no offsets; each item then rests.
    offsets.resize(5, 0.0);
    return offsets;
}

// Builds a complete item view without a bar: parameters first, then the content box, frame and
// active state, and a forced layout at the end. The hover effect stays standard because the probe
// applies the lift itself through applyLift.
driving::FixtureItemView makeItemView(const std::string& name, double s, bool withBand,
                                      bool active) {
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{name};
    parameters.section = std::string(primarySectionAffinity);
    parameters.fillCornerRadius = 6;
    parameters.measurer = inspection::leafMeasurer(mainScreenScale());
    parameters.imageSlot = s;
    parameters.hoverEffect = HoverEffect::standard;
    parameters.drawsLegibilityFill = true;
    // Whatever image is asked for, the same app symbol comes back, so the items look alike. The
    // size is at least 1 even when s is zero or negative. s is captured by value because the
    // closure is kept in the parameters after this scope's locals are gone.
    parameters.resolveImage = [s](const ImageRef&) {
        return platform::Symbols::image("app", std::max(s, 1.0), 1.0);
    };
    if (withBand) {
        inspection::IndicatorBand band;
        band.thickness = 8;
        band.edge = riseEdge;
        // The empty arguments ask the chrome for what it uses when a setting is absent, so the
        // band follows the chrome's defaults instead of copies kept here.
        band.towardCenter = Chrome::activeIndicatorTowardCenter(std::nullopt);
        band.alignsToIcon = Chrome::activeIndicatorAlignsToIcon(std::nullopt);
        band.barWidthFraction = Chrome::activeIndicatorBarWidthFraction(std::nullopt);
        band.thicknessFraction = Chrome::activeIndicatorThicknessFraction(std::nullopt);
        parameters.band = band;
    }
    driving::FixtureItemView made(std::move(parameters));
    const auto view = made.asView();
    FlexBox box;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("app")))});
    BoxDecoration decoration;
    decoration.opacity = 1;
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->setFrame({{0, 0}, {s, s}});
    // An item without a band is not made active, whatever the caller asks.
    made.setActive(withBand && active);
    view->setNeedsLayout(true);
    // Lays out at once, because the callers read frames and layers right after this returns.
    view->layoutSubtreeIfNeeded();
    return made;
}

void applyLift(driving::FixtureItemView& view, double lift) {
    view.applyHoverLift(Orientation::horizontal, lift);
}

// The content's translation across the bar, as the model holds it; 0 without a content layer.
double iconOffset(const driving::FixtureItemView& view) {
    const auto translation = inspection::contentLayerTranslation(view.view());
    return translation ? translation->y : 0;
}

platform::Rect indicatorFrame(const driving::FixtureItemView& view) {
    return inspection::activeIndicatorFrame(view.view()).value_or(platform::Rect::zero());
}

std::shared_ptr<platform::View> plainView(const platform::Rect& frame) {
    return std::make_shared<platform::View>(frame);
}

// Callers pass the item's rest frame, so in the picture the distance between outline and icon
// shows the lift.
void addOutline(platform::View& stage, const platform::Rect& frame) {
    auto outline = plainView(frame);
    outline->layer()->setBorderColor(systemBlue);
    outline->layer()->setBorderWidth(1.5);
    stage.addSubview(outline);
}

void addBaseline(platform::View& stage, double y, double width) {
    auto baseline = plainView({{0, y}, {width, 1}});
    baseline->layer()->setBackgroundColor(black);
    stage.addSubview(baseline);
}

void addCaption(platform::View& stage, const std::string& text, platform::Point origin) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(platform::Fonts::systemFont(10));
    label->setTextColor(black);
    label->setText(text);
    label->setFrame({origin, label->fittingSize()});
    stage.addSubview(label);
}

std::shared_ptr<platform::View> makeStage(double width, double height) {
    auto stage = plainView({{0, 0}, {width, height}});
    stage->layer()->setBackgroundColor(white);
    return stage;
}

// Holds references only, so the folder and the report must outlive it; the run keeps both as
// locals until it ends.
struct Staging {
    const std::filesystem::path& folder;
    ProbeReport& report;
};

// The stage drawn and its picture written. A picture the folder does not take (a folder not
// there, which is never made, or one that cannot be written) still counts: the pictures are
// what a person looks at afterwards, and the sweeps alone judge the rise. False only when the
// stage could not be drawn or encoded.
bool writeImage(const Staging& staging, platform::View& stage, const std::string& file) {
    stage.layoutSubtreeIfNeeded();
    const platform::Rect bounds = stage.bounds();
    // Stays empty when the stage has no area, so that case and a failed drawing end in the same
    // report line below.
    platform::Bitmap drawing;
    if (bounds.width() > 0 && bounds.height() > 0) {
        drawing = inspection::drawingOf(stage);
    }
    if (drawing.isEmpty()) {
        staging.report.fact("HOVER-RISE: image=none (" + file + ")");
        return false;
    }
    const auto png = platform::pngBytes(drawing);
    if (!png) {
        return false;
    }
    const std::filesystem::path path = staging.folder / file;
    if (!writeProbeEvidence(staging.folder, file, *png)) {
        std::cerr << "hover rise probe: " << path.string() << " was not written" << std::endl;
    }
    // The size is that of the stage's bounds with fractions cut off, such as 224.7 to 224, not the
    // pixel size of the bitmap.
    staging.report.fact("HOVER-RISE: image=" + path.string() + " size=" +
                        std::to_string(static_cast<long long>(std::trunc(bounds.width()))) + "x" +
                        std::to_string(static_cast<long long>(std::trunc(bounds.height()))));
    return true;
}

// Draws the five items at the offsets the field gives for one cursor position. The offsets are
// worked out before the stage is made, because the largest one decides how tall it must be.
bool renderStage(const Staging& staging, double s, const std::string& file,
                 const std::string& caption, const HoverField& field,
                 std::optional<double> cursor) {
    const auto row = baseRow(s);
    const auto offsets = offsetsFor(s, cursor, field);
    const double width = (row.empty() ? s : row.back().maxX()) + 24;
    double largest = 0;
    for (const double offset : offsets) {
        largest = std::max(largest, offset);
    }
    // Leaves room for the highest lift. With s = 40 and a lift of 18 the height is 118: items
    // start at 20, the lifted one reaches 78 and the caption sits at 104.
    const double height = largest + s + 60;
    auto stage = makeStage(width, height);
    addBaseline(*stage, 20, width);
    static const char* names[] = {"a", "b", "c", "d", "e"};
    for (std::size_t index = 0; index < row.size(); ++index) {
        // Only c is active, so the pictures show how the indicator stands while the icon above or
        // near it rises.
        auto item = makeItemView(names[index], s, true, index == 2);
        const platform::Rect frame{{row[index].minX() + 12, row[index].minY() + 20}, {s, s}};
        item.asView()->setFrame(frame);
        item.asView()->layoutSubtreeIfNeeded();
        // Applied after the frame is set and laid out, so the lift moves the content away from a
        // settled rest place.
        applyLift(item, offsets[index]);
        stage->addSubview(item.asView());
        addOutline(*stage, frame);
    }
    addCaption(*stage, caption, {8, height - 14});
    return writeImage(staging, *stage, file);
}

// Puts two rows in one picture, both with the pointer on c: magnitude 10 in the row at the bottom
// of the coordinates and 100 in the other, so the two ends of the range can be compared side by
// side.
bool renderFloorVersusCeiling(const Staging& staging, double s) {
    const auto row = baseRow(s);
    const std::optional<double> cursor = 2 * (s + itemGap) + s / 2;
    const auto floorOffsets = offsetsFor(s, cursor, riseField(s, platform::formatDouble(10.0)));
    const auto ceilingOffsets = offsetsFor(s, cursor, riseField(s, std::string("100")));
    double largestCeiling = 0;
    for (const double offset : ceilingOffsets) {
        largestCeiling = std::max(largestCeiling, offset);
    }
    // Both rows get the height the ceiling row needs, so that row's lifted icons stay clear of its
    // caption and of the next row, and r * rowHeight is enough to place either one.
    const double rowHeight = s + largestCeiling + 40;
    const double width = (row.empty() ? s : row.back().maxX()) + 24;
    auto stage = makeStage(width, rowHeight * 2);
    static const char* names[] = {"a", "b", "c", "d", "e"};
    for (int r = 0; r < 2; ++r) {
        const auto& offsets = r == 0 ? floorOffsets : ceilingOffsets;
        addBaseline(*stage, rowHeight * r + 20, width);
        for (std::size_t index = 0; index < row.size(); ++index) {
            auto item =
                makeItemView(std::string(names[index]) + "-" + std::to_string(r), s, true, false);
            const platform::Rect frame{
                {row[index].minX() + 12, rowHeight * r + 20 + row[index].minY()}, {s, s}};
            item.asView()->setFrame(frame);
            item.asView()->layoutSubtreeIfNeeded();
            applyLift(item, offsets[index]);
            stage->addSubview(item.asView());
            addOutline(*stage, frame);
        }
        addCaption(*stage, r == 0 ? "smallest, floor=10%" : "largest, 100%",
                   {8, rowHeight * (r + 1) - 14});
    }
    return writeImage(staging, *stage, "magnitude-floor-vs-ceiling.png");
}

// Uses one view for c throughout, so a frame that drifts at one step still shows at the next. Each
// step takes the expected offset from the row geometry, applies it, and reads it back from the
// content layer.
bool runCursorSweep(ProbeReport& report, double s) {
    const auto field = riseField(s);
    auto view = makeItemView("c-sweep", s, true, true);
    view.asView()->setFrame(baseRow(s)[2]);
    view.asView()->layoutSubtreeIfNeeded();
    // Taken before the first lift; each step is compared with this pair and not with the step
    // before it.
    const platform::Rect restFrame = view.asView()->frame();
    const platform::Rect restIndicator = indicatorFrame(view);
    bool allGood = true;
    std::vector<double> read;
    for (const auto& cursor : sweepCursors(s)) {
        const double expected = offsetsFor(s, cursor, field)[2];
        applyLift(view, expected);
        const platform::Rect frame = view.asView()->frame();
        const platform::Rect indicator = indicatorFrame(view);
        const double offset = iconOffset(view);
        read.push_back(offset);
        const bool itemHeld = frame == restFrame;
        const bool indicatorHeld = indicator == restIndicator;
        // The offset has a small tolerance because it is a computed number, while the frames must
        // be exactly equal because nothing should have touched them.
        const bool iconMatches = std::abs(offset - expected) < 0.001;
        // Gathers the result without leaving the loop, so the report has a line for each cursor
        // even after a failure.
        allGood = allGood && itemHeld && indicatorHeld && iconMatches;
        report.fact("HOVER-RISE: cursorMain=" + optionalText(cursor) +
                    " icon.offset=" + numberText(offset) + " expected=" + numberText(expected) +
                    " item.frame=" + rectText(frame) + " indicator.frame=" + rectText(indicator) +
                    " itemHeld=" + truthText(itemHeld) + " indicatorHeld=" +
                    truthText(indicatorHeld) + " iconMatches=" + truthText(iconMatches));
    }
    // Guards against a curve that lifts nothing: six expected zeros would match six zeros read,
    // and the sweep would pass without any rise.
    const bool iconVaried = distinctOffsets(read) >= 2;
    const bool sweepOK = allGood && iconVaried;
    report.fact("HOVER-RISE: iconVaried=" + truthText(iconVaried) +
                " sweepOK=" + truthText(sweepOK));
    return sweepOK;
}

// Shows a group as one outlined container with three members, of which only b is lifted. The
// members carry no indicator band, and the picture is for looking at; runGroupMemberSweep does the
// measuring.
bool renderGroupMemberHover(const Staging& staging, double s) {
    const auto members = groupRow(s);
    const double peak = Chrome::hoverRisePeakLift(std::nullopt, s);
    const double containerWidth = members.back().maxX();
    const double width = containerWidth + 24;
    // The clamp keeps a negative peak from shrinking the stage.
    const double height = s + std::max(peak, 0.0) + 60;
    auto stage = makeStage(width, height);
    addBaseline(*stage, 20, width);
    addOutline(*stage, {{12, 20}, {containerWidth, s}});
    static const char* names[] = {"a", "b", "c"};
    for (std::size_t index = 0; index < members.size(); ++index) {
        auto member = makeItemView(names[index], s, false, false);
        const platform::Rect frame{{members[index].minX() + 12, members[index].minY() + 20},
                                   {s, s}};
        member.asView()->setFrame(frame);
        member.asView()->layoutSubtreeIfNeeded();
        applyLift(member, index == 1 ? peak : 0.0);
        stage->addSubview(member.asView());
        addOutline(*stage, frame);
    }
    addCaption(*stage, "group: b hovered, a and c untouched", {8, height - 14});
    return writeImage(staging, *stage, "group-member-hover.png");
}

// Here the lift does not come from a cursor and the curve: the hovered member gets the full peak
// and the others get 0. The members live through the whole sweep, so each step starts from the
// lifts the previous one left.
bool runGroupMemberSweep(ProbeReport& report, double s) {
    const double peak = Chrome::hoverRisePeakLift(std::nullopt, s);
    const auto rects = groupRow(s);
    static const char* names[] = {"a", "b", "c"};
    std::vector<driving::FixtureItemView> members;
    std::vector<platform::Rect> restFrames;
    for (std::size_t index = 0; index < rects.size(); ++index) {
        auto member = makeItemView(names[index], s, false, false);
        member.asView()->setFrame(rects[index]);
        member.asView()->layoutSubtreeIfNeeded();
        restFrames.push_back(member.asView()->frame());
        members.push_back(std::move(member));
    }
    bool allGood = true;
    for (const auto& hovered : groupSteps()) {
        std::vector<double> read;
        std::vector<double> expected;
        std::vector<platform::Rect> frames;
        for (std::size_t index = 0; index < members.size(); ++index) {
            const double lift = hovered && *hovered == index ? peak : 0.0;
            // Applied to unhovered members too, as a 0, which is what clears the lift from the
            // step before. Going from a to b sets a back to 0 and b to the peak.
            applyLift(members[index], lift);
            read.push_back(iconOffset(members[index]));
            expected.push_back(lift);
            frames.push_back(members[index].asView()->frame());
        }
        // Compares the three frames at once with those taken before the sweep; one moved member
        // makes it false.
        const bool framesHeld = frames == restFrames;
        const bool match = offsetsMatch(read, expected);
        allGood = allGood && framesHeld && match;
        report.fact("HOVER-RISE-GROUP: hoveredIndex=" +
                    (hovered ? "Optional(" + std::to_string(*hovered) + ")" : std::string("nil")) +
                    " offsets=" + listText(read) + " expected=" + listText(expected) +
                    " framesHeld=" + truthText(framesHeld) + " offsetsMatch=" + truthText(match));
    }
    report.fact("HOVER-RISE-GROUP: sweepOK=" + truthText(allGood));
    return allGood;
}

} // namespace

void runHoverRiseProbe(const ProbeRun& run) {
    platform::assertMainThread("HoverRiseProbe.run");
    ProbeReport report(run.output);
    const auto named = run.launch.variable(hoverRiseDirVariable);
    // Without the folder variable the run fails at once, before an item is built. A folder that is
    // named but cannot be written to does not fail it.
    if (!named) {
        report.endWith("HOVER-RISE PROBE: FAIL no " + std::string(hoverRiseDirVariable), 1);
        return;
    }
    const double s = itemSize(run.launch.variable(hoverRiseItemSizeVariable));
    report.fact("HOVER-RISE: itemSize=" + numberText(s));
    const std::filesystem::path folder(*named);
    const Staging staging{folder, report};
    // The centres of items c and d, slots 2 and 3, by the same formula sweepCursors uses.
    const double cCentre = 2 * (s + itemGap) + s / 2;
    const double dCentre = 3 * (s + itemGap) + s / 2;
    // Held in an array so that each check runs, in this order, even after one has failed; joining
    // them with && would skip the remaining pictures and report lines.
    const bool results[] = {
        renderStage(staging, s, "rest.png", "rest, pointer off the bar", HoverField::identity(),
                    std::nullopt),
        renderStage(staging, s, "peak-on-c.png", "pointer on c, default 45% magnitude",
                    riseField(s), cCentre),
        renderStage(staging, s, "peak-on-d.png", "pointer moved from c to d", riseField(s),
                    dCentre),
        renderStage(staging, s, "off.png", "rise off, pointer on c", HoverField::identity(),
                    cCentre),
        renderFloorVersusCeiling(staging, s),
        runCursorSweep(report, s),
        renderGroupMemberHover(staging, s),
        runGroupMemberSweep(report, s),
    };
    const bool passed =
        std::all_of(std::begin(results), std::end(results), [](bool r) { return r; });
    report.endWith(passed ? "HOVER-RISE PROBE: OK" : "HOVER-RISE PROBE: FAIL", passed ? 0 : 1);
}

} // namespace vorlane::probes
