// The multiplicity slot run check: its fixture views, the twenty-four scenarios, the evidence
// pictures and the verdict.
#include "Probes/Marks/SlotRunProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/Leaf.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Marks/RawItemRender.h"
#include "Probes/Rendering/IndicatorProbeViews.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

namespace vorlane::probes::marks {

namespace {

// Checks how a view that stands for several windows lays out its run of slots, by reading layer
// geometry and colors instead of pixels. Each scenario describes a fixture, makeSlotRunView turns
// it into a laid-out view, and readView reduces that view to plain values which the scenario
// compares and adds as one or more lines of text with a condition. One failed condition fails the
// verdict, yet the later scenarios still run. Pictures are drawn afterwards, only when there is an
// evidence folder, and do not affect the result. Colors are matched exactly, so the simulated
// light appearance must be in place before the first view is built.
constexpr std::uint8_t allCorners = 15;
// The masks of the two ends share no bit and together make the full one: 5 | 10 = 15. A slot
// rounded at one end therefore never equals allCorners.
constexpr std::uint8_t minXCorners = 5;
constexpr std::uint8_t maxXCorners = 10;
const CodableColor evidenceBackdrop{0.12, 0.12, 0.12, 1.0};

// The tones of the run: the program's label color and that color at alpha 0.5.
struct Tones {
    platform::SRGBColor primary;
    platform::SRGBColor recessive;
};

// What the scenarios read of one laid-out view.
struct ViewReading {
    std::vector<SlotReading> slots;
    // Counts the whole pool, hidden and empty entries included, while `slots` holds the visible
    // ones. The restyling scenario needs the difference.
    std::size_t pooled = 0;
    bool singleMarkHidden = true;
    platform::Rect leafUnion = platform::Rect::zero();
    bool numeralHidden = true;
    std::string numeralText;
    // Stays empty when the numeral layer has no text, and then matches neither tone.
    std::optional<platform::SRGBColor> numeralColor;
    platform::Rect numeralFrame = platform::Rect::zero();
    double numeralFontSize = 0;
};

// Reads the layers' model values after layout, so the caller must have laid the view out. Sorting
// by left edge lets scenarios speak of slots by position; equal edges keep the pool's order.
ViewReading readView(const BoxItemView& view) {
    platform::assertMainThread("SlotRunProbe.readView");
    ViewReading reading;
    const auto layers = inspection::layersOf(view);
    reading.pooled = layers.multiplicitySlots.size();
    for (const auto& layer : layers.multiplicitySlots) {
        if (layer && !layer->model().hidden) {
            const auto& model = layer->model();
            reading.slots.push_back({model.frame, model.backgroundColor, model.maskedCorners});
        }
    }
    std::stable_sort(
        reading.slots.begin(), reading.slots.end(),
        [](const SlotReading& a, const SlotReading& b) { return a.frame.minX() < b.frame.minX(); });
    reading.singleMarkHidden = layers.activeIndicator->model().hidden;
    // The union of the leaves' frames, in the item view's coordinates.
    bool first = true;
    for (const platform::Rect& frame : inspection::leafFramesOf(view)) {
        // The first frame replaces the zero rectangle instead of joining it, so the point {0, 0}
        // is not counted as part of the icon. Without leaves the union stays zero.
        reading.leafUnion = first ? frame : reading.leafUnion.unionWith(frame);
        first = false;
    }
    const auto& numeral = layers.multiplicityRemainder->model();
    reading.numeralHidden = numeral.hidden;
    reading.numeralFrame = numeral.frame;
    if (numeral.text) {
        reading.numeralText = numeral.text->text;
        reading.numeralColor = numeral.text->color;
        reading.numeralFontSize = numeral.text->fontSize;
    }
    return reading;
}

// Exact equality, with no tolerance. The two tones are the same color with different alpha, so
// alpha is what tells them apart. A layer without a color is in no tone.
bool inTone(const std::optional<platform::SRGBColor>& color, const platform::SRGBColor& tone) {
    return color && *color == tone;
}

// An empty list gives true, so the centring check also asks for at least one slot and the crowded
// check for exactly two.
bool everyCorner(const std::vector<SlotReading>& slots, std::uint8_t corners) {
    return std::all_of(slots.begin(), slots.end(),
                       [corners](const SlotReading& slot) { return slot.corners == corners; });
}

std::string count(std::size_t n) {
    return std::to_string(n);
}

std::string pointsList(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i ? ", " : "") + probeNumberText(values[i]);
    }
    return text + "]";
}

// The view lives only for this call, so the reading does not follow later changes. A scenario that
// alters a view after layout has to keep the view itself, as the restyling one does.
ViewReading readFixture(const SlotRunFixture& fixture) {
    const auto view = makeSlotRunView(fixture);
    return readView(view->view());
}

// Drawn at two pixels per point on a 20-point margin of the dark backdrop.
void writeItemImage(const driving::FixtureItemView& item, const std::string& name,
                    const std::filesystem::path& folder) {
    // Holds a reference for the whole function, so the view survives being taken out of the
    // temporary host.
    const auto shown = item.asView();
    platform::View& view = *shown;
    const platform::Rect bounds = view.bounds();
    // Twenty points on each side make 40 in each direction: a 44 by 44 item gets an 84 by 84 host.
    auto host = std::make_shared<platform::View>(
        platform::Rect{{0, 0}, {bounds.width() + 40, bounds.height() + 40}});
    host->layer()->setBackgroundColor(platform::SRGBColor{
        evidenceBackdrop.red, evidenceBackdrop.green, evidenceBackdrop.blue, 1.0});
    const platform::Rect frame = view.frame();
    host->addSubview(view.shared_from_this());
    view.setFrame({{20, 20}, frame.size});
    const platform::Bitmap drawing = host->snapshot(host->bounds(), 2.0);
    // The view leaves the host and gets its old frame back before the empty check, so an early
    // return leaves it as it was found too.
    view.removeFromSuperview();
    view.setFrame(frame);
    if (drawing.isEmpty()) {
        return;
    }
    if (const auto png = platform::pngBytes(drawing)) {
        writeProbeEvidence(folder, name + ".png", *png);
    }
}

// The chrome's content page with the multiplicity style set to segments, drawn over an inert
// bar: the row a person picks the division on. Nothing is written when the page is not there.
void writeDivisionSettingsImage(const std::filesystem::path& folder) {
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        return;
    }
    const auto model = makeProbeSettingsModel(*bar);
    for (const auto& destination : model->destinations()) {
        if (destination.id != "app.vorlane.chrome/content") {
            continue;
        }
        std::vector<SettingsSection> sections;
        for (const auto& owned : destination.sections) {
            sections.push_back(owned.section);
        }
        std::optional<std::vector<std::uint8_t>> png;
        // The page is drawn from an explicit setting that names the segments style, so the row
        // appears without the bar's own configuration being changed here.
        renderSettingsPaneForProbe(
            destination.title, sections,
            std::map<std::string, std::string>{
                {std::string(BundledChromeStrategyExtension::multiplicityStyleConfigKey),
                 "segments"}},
            [&png](const inspection::LentSettingsPage& page) { png = page.picturePNG(); });
        // The picture is filled in by the callback above; if that never gets one, no file is
        // written.
        if (png && !png->empty()) {
            writeProbeEvidence(folder, "937-division-settings-row.png", *png);
        }
        // Leaves the loop rather than the function, so the bar is stopped below whether or not the
        // page was found.
        break;
    }
    driving::stopBar(*bar);
}

} // namespace

// Turns a fixture description into a view that is already laid out and can be read at once. The
// number of windows, the icon's width and the band decide the slots; the image itself resolves to
// nothing, and its leaf serves only for the frame it occupies.
std::shared_ptr<driving::FixtureItemView> makeSlotRunView(const SlotRunFixture& fixture) {
    platform::assertMainThread("SlotRunProbe.makeFixtureView");
    inspection::IndicatorBand band;
    band.thickness = fixture.thickness;
    band.edge = DockEdge{Orientation::horizontal, CrossSide::end};
    band.style = fixture.style;
    band.overflow = fixture.overflow;
    band.multiplicity = fixture.multiplicity;
    band.segmentDivision = fixture.division;
    band.towardCenter = true;
    band.alignsToIcon = false;
    // The same fraction is written into expectedBarLength; changing one without the other breaks
    // the divided bar scenarios.
    band.barWidthFraction = 0.45;
    band.thicknessFraction = 1.0;

    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.slot.run"};
    parameters.section = std::string(builtin::primarySection);
    parameters.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    parameters.imageSlot = fixture.imageSlot;
    parameters.fillCornerRadius = 6;
    parameters.band = band;
    parameters.drawsLegibilityFill = true;
    parameters.resolveImage = [](const ImageRef&) -> std::optional<platform::Image> {
        return std::nullopt;
    };
    auto view = std::make_shared<driving::FixtureItemView>(std::move(parameters));
    // The item is never narrower than its icon: an image slot of 100 widens an item whose minimum
    // width is less.
    view->setFrame({{0, 0}, {std::max(fixture.minimumWidth, fixture.imageSlot), 44}});
    FlexBox box;
    box.direction = Axis::row;
    box.align = CrossAlign::start;
    box.justify = MainAlign::start;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("macwindow")))});
    ResolvedBox resolved;
    resolved.box = box;
    resolved.decoration.opacity = 1;
    view->applyBox(resolved);
    view->setActive(fixture.isActive);
    view->setWindowCount({fixture.windows, fixture.activeIndex});
    view->setNeedsLayout();
    view->layoutSubtreeIfNeeded();
    return view;
}

// An icon 44 wide gives 19.8, rounded to 20. An icon 8 wide gives 3.6, rounded to 4 and raised to
// the least length of 8.
double expectedBarLength(double iconWidth) {
    return std::max(8.0, std::round(iconWidth * 0.45));
}

// The largest n for which 8n - 4 fits in the span, as with slots 4 wide and 4 apart. A span of 44
// gives 48 / 8 = 6, a span of 8 gives 1.5, cut to 1. A span below -4 would give a negative count,
// so the result is held at zero.
std::int64_t slotCapacity(double span) {
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((span + 4) / 8)));
}

// Expects the slots sorted by left edge and a fixture of four windows with index 2 active.
// `singleMarkHidden` counts towards the pass but is not in the text, so a line whose printed
// values all look right can still fail.
SlotRunDetail dividedDetail(std::string_view styleWord, const std::vector<SlotReading>& slots,
                            double iconWidth, bool singleMarkHidden,
                            const platform::SRGBColor& primary) {
    const std::size_t n = slots.size();
    // Measured from the first slot's left edge to the last one's right edge, gaps included. An
    // empty run has length 0 instead of reading front and back.
    const double length = n ? slots.back().frame.maxX() - slots.front().frame.minX() : 0;
    const double expected = expectedBarLength(iconWidth);
    // Guards the indexing below: with any other number of slots each of the following tests is
    // false without touching an element.
    const bool four = n == 4;
    const bool separated = four && slots[1].frame.minX() - slots[0].frame.maxX() >= 0.5;
    const bool solidAtIndex2 = four && inTone(slots[2].color, primary);
    const bool runEndsOnly = four && slots[0].corners == minXCorners && slots[1].corners == 0 &&
                             slots[3].corners == maxXCorners;
    SlotRunDetail detail;
    detail.text = "divided style=" + std::string(styleWord) + " segments=" + count(n) +
                  " length=" + probeNumberText(length) + " expected=" + probeNumberText(expected) +
                  " separated=" + truthText(separated) +
                  " solidAtIndex2=" + truthText(solidAtIndex2) +
                  " runEndsOnly=" + truthText(runEndsOnly);
    // Half a point of tolerance allows for rounding: with 20 expected, a run from 19.5 to 20.5
    // passes.
    detail.passed = four && singleMarkHidden && std::abs(length - expected) <= 0.5 && separated &&
                    solidAtIndex2 && runEndsOnly;
    return detail;
}

// A passing run with details {"a", "b"} reads "OK ", the tag, then "a; b".
std::string slotRunVerdict(bool passed, const std::vector<std::string>& details) {
    std::string line = std::string(passed ? "OK " : "FAIL ") + std::string(slotRunTag) + " ";
    for (std::size_t i = 0; i < details.size(); ++i) {
        line += (i ? "; " : "") + details[i];
    }
    return line;
}

void runSlotRunProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const std::string tag(slotRunTag);
    const ProbeEvidenceFolder evidence =
        probeEvidenceFolder(run.launch, slotRunEvidenceVariable, "slot-run");
    if (!evidence.refusal.empty()) {
        // A refused folder ends the run with code 2 before any scenario, and before the shared
        // appearance is replaced.
        report.endWith("UNMEASURED " + tag + " " + evidence.refusal, 2);
        return;
    }
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    appearance->setAppearance(platform::AppearanceName::light);
    platform::SystemAppearance::shared().setSource(appearance);
    Tones tones;
    // Resolved for the same light appearance that was just simulated; with a different one no slot
    // would match either tone.
    tones.primary =
        platform::systemColor(platform::SystemColor::label, platform::AppearanceName::light);
    tones.recessive = tones.primary;
    tones.recessive.alpha = 0.5;
    const auto& primary = tones.primary;
    const auto& recessive = tones.recessive;

    std::vector<std::string> details;
    bool passed = true;
    // Records the text whatever the condition is, and lets one false condition settle the result
    // for good. The condition is worked out before the call, so nothing is skipped after a
    // failure.
    const auto add = [&](std::string text, bool condition) {
        details.push_back(std::move(text));
        passed = passed && condition;
    };
    using AIS = ActiveIndicatorStyle;
    using MS = MultiplicityStyle;

    // 1 to 3: a run hides the single mark whatever the indicator style.
    {
        const auto r = readFixture({AIS::hidden, MS::dots, 4, 2});
        add("styleNone slots=" + count(r.slots.size()) +
                " singleMarkHidden=" + truthText(r.singleMarkHidden),
            r.slots.size() == 4 && r.singleMarkHidden);
    }
    for (const auto& [style, word] : {std::pair{AIS::dot, "dot"}, std::pair{AIS::bar, "bar"}}) {
        const auto r = readFixture({style, MS::dots, 3, 0});
        add("style=" + std::string(word) + " slots=" + count(r.slots.size()) +
                " singleMarkHidden=" + truthText(r.singleMarkHidden),
            r.slots.size() == 3 && r.singleMarkHidden);
    }
    // 4 and 5: dots are fully rounded, centred on the icon and evenly spread.
    {
        const auto r = readFixture({AIS::dot, MS::dots, 4, 1});
        const bool rounded = everyCorner(r.slots, allCorners);
        add("spreadSlotsFullyRounded=" + truthText(rounded), rounded);
        double delta = 0;
        std::vector<double> steps;
        bool even = !r.slots.empty();
        if (!r.slots.empty()) {
            // The middle of the run is the mean of the outer slots' centres. Centres 10, 18, 26
            // and 34 give 22, which on an icon from 0 to 44 is a delta of 0, with steps of 8, 8
            // and 8.
            const double centre = (r.slots.front().frame.midX() + r.slots.back().frame.midX()) / 2;
            delta = std::abs(centre - r.leafUnion.midX());
            for (std::size_t i = 1; i < r.slots.size(); ++i) {
                steps.push_back(r.slots[i].frame.midX() - r.slots[i - 1].frame.midX());
            }
            for (double step : steps) {
                // Each step is compared with the first, not with its neighbour, so a slow drift is
                // caught: 8, 8.4, 8.8 fails because 8.8 is 0.8 away from 8.
                even = even && std::abs(step - steps.front()) <= 0.5;
            }
        }
        add("centred delta=" + probeNumberText(delta) + " steps=" + pointsList(steps),
            rounded && !r.slots.empty() && delta <= 0.5 && even);
    }
    // 6 and 7: the active window's place alone in the primary tone; none without one.
    {
        const auto r = readFixture({AIS::dot, MS::dots, 3, 1});
        const auto primaries =
            std::count_if(r.slots.begin(), r.slots.end(),
                          [&](const SlotReading& s) { return inTone(s.color, primary); });
        const auto recessives =
            std::count_if(r.slots.begin(), r.slots.end(),
                          [&](const SlotReading& s) { return inTone(s.color, recessive); });
        // The counts alone would accept the primary tone on the wrong slot; this ties it to the
        // active index.
        const bool atIndex1 = r.slots.size() >= 2 && inTone(r.slots[1].color, primary);
        add("tones primary=" + std::to_string(primaries) +
                " recessive=" + std::to_string(recessives) + " atIndex1=" + truthText(atIndex1),
            primaries == 1 && recessives == 2 && atIndex1);
    }
    {
        // No active index and an inactive item: all three places must stay, without any of them
        // being highlighted.
        const auto r = readFixture({AIS::dot, MS::dots, 3, std::nullopt, false});
        const bool anyPrimary =
            std::any_of(r.slots.begin(), r.slots.end(),
                        [&](const SlotReading& s) { return inTone(s.color, primary); });
        add("unfocused slots=" + count(r.slots.size()) + " anyPrimary=" + truthText(anyPrimary),
            r.slots.size() == 3 && !anyPrimary);
    }
    // 8 to 10: one divided bar, rounded at its two ends only.
    for (const auto& [style, word] :
         {std::pair{AIS::hidden, "none"}, std::pair{AIS::dot, "dot"}, std::pair{AIS::bar, "bar"}}) {
        // Index 2 of four windows is what dividedDetail looks for at slots[2].
        const auto r = readFixture({style, MS::segments, 4, 2});
        const SlotRunDetail detail =
            dividedDetail(word, r.slots, r.leafUnion.width(), r.singleMarkHidden, primary);
        add(detail.text, detail.passed);
    }
    // 11 and 12: a crowded run falls back to a track and its share, which follows the window.
    const auto crowded = readFixture({AIS::dot, MS::segments, 40, 0});
    {
        // The slots come by left edge, so index 0 is the track and index 1 the share. With window
        // 0 active both may start at the same x; then the pool's order decides, and the check
        // relies on the track coming first there.
        const auto& s = crowded.slots;
        const bool two = s.size() == 2;
        // A true fortieth of a 20-point track would be half a point wide, so a share of exactly 4
        // shows that it is not simply scaled down with the count.
        const bool atThickness = two && s[1].frame.width() == 4.0;
        const bool wider = two && s[1].frame.width() < s[0].frame.width();
        const bool solid = two && inTone(s[1].color, primary) && inTone(s[0].color, recessive);
        const bool rounded = everyCorner(s, allCorners);
        add("crowded places=" + count(s.size()) + " shareAtMarkThickness=" +
                truthText(atThickness) + " trackWiderThanShare=" + truthText(wider) +
                " shareIsSolid=" + truthText(solid) + " fullyRounded=" + truthText(rounded),
            two && atThickness && wider && solid && rounded);
    }
    {
        const auto late = readFixture({AIS::dot, MS::segments, 40, 39});
        // Both runs must have two slots before their second ones are compared; the share of window
        // 39 has to start further right than that of window 0.
        const bool moved = late.slots.size() == 2 && crowded.slots.size() == 2 &&
                           late.slots[1].frame.minX() > crowded.slots[1].frame.minX();
        add("crowdedLate shareMoved=" + truthText(moved), moved);
    }
    // 13 and 14: a forced division holds whatever fits.
    {
        SlotRunFixture f{AIS::dot, MS::segments, 40, 0};
        f.division = SegmentDivisionStyle::places;
        const auto r = readFixture(f);
        add("forcedPlaces places=" + count(r.slots.size()) +
                " of 40 (fit would fall back at this count)",
            r.slots.size() == 40);
    }
    {
        SlotRunFixture f{AIS::dot, MS::segments, 4, 2};
        f.division = SegmentDivisionStyle::share;
        const auto r = readFixture(f);
        const bool two = r.slots.size() == 2;
        const bool shareSolid = two && inTone(r.slots[1].color, primary);
        // `shareSolid` already implies two slots, so reading slots[0] in the condition is within
        // range.
        add("forcedShare places=" + count(r.slots.size()) + " shareSolid=" + truthText(shareSolid) +
                " (fit would divide into 4 places at this count)",
            shareSolid && inTone(r.slots[0].color, recessive));
    }
    // 15 and 16: a long run of dots is capped by a wider marker for the rest.
    {
        // Window 19 is the last of 20 and has no place of its own once the run is capped, so the
        // marker at the end must carry the highlight for it.
        const auto r = readFixture({AIS::dot, MS::dots, 20, 19});
        const auto& s = r.slots;
        const bool widest = s.size() >= 2 && s.back().frame.width() > s.front().frame.width();
        const bool markerSolid = !s.empty() && inTone(s.back().color, primary);
        bool onlyMarker = true;
        // Written as i + 1 < size because size - 1 would wrap around to a huge number on an empty
        // run. The last slot, the marker, is left out on purpose.
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            onlyMarker = onlyMarker && inTone(s[i].color, recessive);
        }
        const bool fits = s.size() >= 2 && s.front().frame.minX() >= r.leafUnion.minX() - 0.5 &&
                          s.back().frame.maxX() <= r.leafUnion.maxX() + 0.5;
        add("capped places=" + count(s.size()) + " of 20 markerWidest=" + truthText(widest) +
                " markerSolid=" + truthText(markerSolid) +
                " onlyMarkerSolid=" + truthText(onlyMarker) + " fits=" + truthText(fits),
            s.size() < 20 && widest && markerSolid && onlyMarker && fits);
    }
    {
        const auto r = readFixture({AIS::dot, MS::dots, 20, 0});
        // The counterpart with window 0 active: its own place is solid and the marker recedes. A
        // run of one slot cannot pass, as first and last would be the same slot.
        const bool firstSolid = !r.slots.empty() && inTone(r.slots.front().color, primary);
        const bool receded = !r.slots.empty() && inTone(r.slots.back().color, recessive);
        add("cappedEarly firstSolid=" + truthText(firstSolid) +
                " markerReceded=" + truthText(receded),
            firstSolid && receded);
    }
    // 17 to 21: with the exact overflow on a thick band a numeral names the rest.
    const auto exactFixture = [](std::int64_t windows, std::int64_t index, double thickness,
                                 double imageSlot) {
        SlotRunFixture f{AIS::dot, MS::dots, windows, index};
        f.overflow = MultiplicityOverflow::exact;
        f.thickness = thickness;
        f.imageSlot = imageSlot;
        return f;
    };
    // The numeral is a layer of its own and not among the slots, so the rest is 20 less the places
    // drawn: 4 places call for "+16". The 20 is fixed, so use this only for fixtures of 20
    // windows.
    const auto namesRest = [](const ViewReading& r) {
        return r.numeralText ==
               "+" + std::to_string(20 - static_cast<std::int64_t>(r.slots.size()));
    };
    {
        // Again the active window is among those without a place, so the numeral takes the primary
        // tone that the marker takes in the simple overflow. Text alone does not prove it is
        // drawn, hence the separate hidden test.
        const auto r = readFixture(exactFixture(20, 19, 12, 44));
        const bool drawn = !r.numeralHidden;
        const bool solid = inTone(r.numeralColor, primary);
        const bool fits = r.numeralFrame.maxX() <= r.leafUnion.maxX() + 0.5;
        add("exact numeral=" + r.numeralText + " drawn=" + truthText(drawn) +
                " namesTheRest=" + truthText(namesRest(r)) + " solid=" + truthText(solid) +
                " height=" + probeNumberText(r.numeralFrame.height()) + " fits=" + truthText(fits),
            drawn && namesRest(r) && solid && r.numeralFrame.height() > 4 && fits);
    }
    {
        // Window 0 has a place, so the numeral names the others in the recessive tone.
        const auto r = readFixture(exactFixture(20, 0, 12, 44));
        const bool receded = inTone(r.numeralColor, recessive);
        add("exactEarly numeralReceded=" + truthText(receded), receded);
    }
    {
        // The same 20 windows on an icon of 100 and of 44. The narrower one must show fewer
        // places, and each numeral must fit its own count: 9 places would need "+11", 3 would need
        // "+17".
        const auto roomy = readFixture(exactFixture(20, 19, 12, 100));
        const auto squeezed = readFixture(exactFixture(20, 19, 12, 44));
        const bool differently = squeezed.slots.size() < roomy.slots.size();
        add("compaction roomyPlaces=" + count(roomy.slots.size()) + " squeezedPlaces=" +
                count(squeezed.slots.size()) + " cappedDifferently=" + truthText(differently) +
                " roomyMatches=" + truthText(namesRest(roomy)) +
                " squeezedMatches=" + truthText(namesRest(squeezed)),
            differently && namesRest(roomy) && namesRest(squeezed));
    }
    {
        // The band is 8 thick instead of 12, with all else as in the first numeral scenario. The
        // numeral must give way to a marker slot, which then shows the highlight.
        const auto r = readFixture(exactFixture(20, 19, 8, 44));
        const bool marker =
            r.numeralHidden && !r.slots.empty() && inTone(r.slots.back().color, primary);
        add("thinBand fallsBackToMarker=" + truthText(marker), marker);
    }
    {
        // Three windows all get a place, so there is no rest to name even in the exact overflow.
        const auto r = readFixture(exactFixture(3, 1, 12, 44));
        add("exactUncapped numeralHidden=" + truthText(r.numeralHidden), r.numeralHidden);
    }
    // 22 to 24: the count style, a single window and a view restyled to count keep the mark.
    {
        const auto r = readFixture({AIS::dot, MS::count, 4, 1});
        add("countBadge slots=" + count(r.slots.size()) +
                " singleMarkShown=" + truthText(!r.singleMarkHidden),
            r.slots.empty() && !r.singleMarkHidden);
    }
    {
        const auto r = readFixture({AIS::dot, MS::dots, 1, 0});
        add("singleWindow slots=" + count(r.slots.size()) +
                " singleMarkShown=" + truthText(!r.singleMarkHidden),
            r.slots.empty() && !r.singleMarkHidden);
    }
    {
        // The view is kept and changed in place, since the point is what remains of a run that has
        // already been laid out.
        const auto view = makeSlotRunView({AIS::dot, MS::dots, 4, 1});
        auto band = *inspection::indicatorBandOf(view->view());
        band.multiplicity = MS::count;
        view->setBand(band);
        // Without a fresh layout the reading below would still describe the four dots.
        view->setNeedsLayout();
        view->layoutSubtreeIfNeeded();
        const auto r = readView(view->view());
        // Demands an empty pool, not merely hidden slots: layers left over from the dots would
        // fail this even if none of them could be seen.
        add("restyled pooled=" + count(r.pooled) +
                " singleMarkShown=" + truthText(!r.singleMarkHidden),
            r.pooled == 0 && !r.singleMarkHidden);
    }

    // By now `passed` is settled; what follows only adds facts and files.
    if (evidence.folder) {
        const auto& folder = *evidence.folder;
        const auto capacityView = makeSlotRunView({AIS::dot, MS::dots, 1, 0});
        // Taken from a laid-out icon, so the scenes below sit right at the limit: an icon 44 wide
        // gives 6, and the first two scenes use 6 and 7 windows.
        const std::int64_t capacity =
            slotCapacity(readView(capacityView->view()).leafUnion.width());
        report.fact("SLOT-RUN-1 PNG: capacity=" + std::to_string(capacity));
        struct Scene {
            std::string name;
            SlotRunFixture fixture;
        };
        const auto scene = [](MS multiplicity, MultiplicityOverflow overflow,
                              SegmentDivisionStyle division, double thickness, std::int64_t windows,
                              std::int64_t index, double imageSlot) {
            // Sets the fields that vary between scenes by name; the dot indicator style is common
            // to all of them.
            SlotRunFixture f{AIS::dot, multiplicity, windows, index};
            f.overflow = overflow;
            f.division = division;
            f.thickness = thickness;
            f.imageSlot = imageSlot;
            return f;
        };
        using MO = MultiplicityOverflow;
        using SD = SegmentDivisionStyle;
        const std::vector<Scene> scenes = {
            {"ac1-inside-capacity", scene(MS::dots, MO::simple, SD::fit, 8, capacity, 2, 44)},
            {"ac2-cap-engages", scene(MS::dots, MO::simple, SD::fit, 8, capacity + 1, 2, 44)},
            {"ac3-marker-solid", scene(MS::dots, MO::simple, SD::fit, 8, 20, 19, 44)},
            {"ac4-highlight-returns", scene(MS::dots, MO::simple, SD::fit, 8, 20, 0, 44)},
            {"ac7-compacted-shrinks", scene(MS::dots, MO::simple, SD::fit, 8, 6, 2, 8)},
            {"ac8-segmented-crowded", scene(MS::segments, MO::simple, SD::fit, 8, 12, 5, 44)},
            {"937-division-fit-crowded", scene(MS::segments, MO::simple, SD::fit, 8, 40, 5, 44)},
            {"937-division-places-forced",
             scene(MS::segments, MO::simple, SD::places, 8, 40, 5, 44)},
            {"937-division-share-forced", scene(MS::segments, MO::simple, SD::share, 8, 4, 2, 44)},
        };
        for (const Scene& s : scenes) {
            // The temporary view lives until the end of this statement, long enough to be drawn
            // and written.
            writeItemImage(*makeSlotRunView(s.fixture), s.name, folder);
        }
        writeDivisionSettingsImage(folder);
        // Kept in a variable so that the reported frame and font size come from the very view that
        // is drawn below.
        const auto numeral = makeSlotRunView(scene(MS::dots, MO::exact, SD::fit, 12, 9, 6, 44));
        const auto numeralReading = readView(numeral->view());
        report.fact(
            "SLOT-RUN-1 PNG: 417 numeral frame=" + probeRectText(numeralReading.numeralFrame) +
            " fontSize=" + probeNumberText(numeralReading.numeralFontSize) +
            " span=" + probeNumberText(numeralReading.leafUnion.width()));
        writeItemImage(*numeral, "417-ac1-numeral-legible", folder);
        writeItemImage(*makeSlotRunView(scene(MS::dots, MO::exact, SD::fit, 12, 20, 19, 100)),
                       "417-ac4-roomy-numeral", folder);
        writeItemImage(*makeSlotRunView(scene(MS::dots, MO::exact, SD::fit, 12, 20, 19, 44)),
                       "417-ac4-squeezed-numeral", folder);
    }
    // Takes the simulated appearance out of the shared object, so that it does not outlast this
    // run.
    platform::SystemAppearance::shared().setSource(nullptr);
    report.endWith(slotRunVerdict(passed, details), passed ? 0 : 1);
}

} // namespace vorlane::probes::marks
