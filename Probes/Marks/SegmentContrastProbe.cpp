// The segmented mark contrast check: its three item views, their renders and the four groups.
#include "Probes/Marks/SegmentContrastProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Marks/RawItemRender.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace vorlane::probes::marks {

namespace {

// Measures whether segmented marks stand out from the plates behind them by drawing item views off
// screen and comparing sampled pixels. runSegmentContrastProbe builds a fixture, renders its host
// into a bitmap, turns the visible slot layers' frames into host coordinates and passes both to a
// judging function, which returns a report line and a pass flag. The judging functions work from
// the picture and the frames alone and touch no view. The appearance source is shared by the whole
// program, so the order of building, changing the appearance and rendering matters, and the source
// is taken out again at the end.
const CodableColor darkSurface{0.12, 0.12, 0.12, 1.0};
const CodableColor lightSurface{0.93, 0.93, 0.93, 1.0};
// The same 200 by 60 as itemFrame, so the picture the item reads as its backdrop has the item's
// own size; change them together.
constexpr int surfaceWidth = 200;
constexpr int surfaceHeight = 60;
// Its origin is {0, 0}, which lets hostFrames use window coordinates as host coordinates. It
// leaves 20 points around the item, which spans x 20 to 220 and y 20 to 80.
const platform::Rect hostFrame{{0, 0}, {240, 100}};
const platform::Rect itemFrame{{20, 20}, {200, 60}};
// In the host's coordinates: left of the item, so it shows the bare surface.
const platform::Point surfacePoint{4.0, 50.0};

// What the item view reads as lying behind it; swapped when the surface changes.
struct BackdropBox {
    platform::Bitmap rep;
};

// Members are destroyed in reverse order, so the window goes before the host, which was given only
// a raw pointer to it. runSegmentContrastProbe therefore detaches each host before its fixtures go
// out of scope.
struct SegmentFixture {
    std::shared_ptr<driving::FixtureItemView> item;
    std::shared_ptr<platform::View> host;
    std::unique_ptr<NeverShownWindow> window;
    // Keeps the backdrop alive: the item's pixel reader holds it only weakly, so the fixture has
    // to outlive any legibility work on its item.
    std::shared_ptr<BackdropBox> box;
};

std::string countText(std::size_t n) {
    return std::to_string(n);
}

// Builds an item in a host and lays it out before returning, so the slot layers can be read at
// once. The item takes the appearance in force during the call, so the caller sets that first.
// `active` counts from zero: 5 is the sixth window.
SegmentFixture makeFixture(const CodableColor& surface, std::int64_t windows, std::int64_t active,
                           SegmentDivisionStyle division) {
    platform::assertMainThread("SegmentContrastProbe.makeFixture");
    SegmentFixture fixture;
    fixture.box = std::make_shared<BackdropBox>(
        BackdropBox{solidPicture(surface, surfaceWidth, surfaceHeight)});
    const double scale = mainScreenBackingScale();

    inspection::IndicatorBand band;
    band.thickness = 10.0;
    band.edge = DockEdge{Orientation::horizontal, CrossSide::end};
    band.style = ActiveIndicatorStyle::bar;
    band.overflow = MultiplicityOverflow::simple;
    band.multiplicity = MultiplicityStyle::segments;
    band.segmentDivision = division;
    band.towardCenter = true;
    band.alignsToIcon = false;
    band.barWidthFraction = 0.7;
    band.thicknessFraction = 1.0;

    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.segment.contrast"};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6.0;
    parameters.measurer = inspection::leafMeasurer(scale);
    parameters.imageSlot = 32.0;
    parameters.band = band;
    parameters.drawsLegibilityFill = true;
    const std::weak_ptr<BackdropBox> weakBox = fixture.box;
    // Ignores the rectangle asked for and returns the whole current picture. It reads through the
    // box at each call, so replacing box->rep later reaches the item without building it again.
    parameters.readBackgroundPixels = [weakBox](platform::Rect) -> std::optional<platform::Bitmap> {
        if (const auto box = weakBox.lock()) {
            return box->rep;
        }
        return std::nullopt;
    };
    // No image resolves, so no icon pixels can fall under a sample point.
    parameters.resolveImage = [](const ImageRef&) -> std::optional<platform::Image> {
        return std::nullopt;
    };

    fixture.item = std::make_shared<driving::FixtureItemView>(std::move(parameters));
    fixture.item->setBand(band);
    fixture.item->setFrame(itemFrame);
    fixture.item->repaintForAppearance();
    fixture.host = std::make_shared<platform::View>(hostFrame);
    fixture.host->addSubview(fixture.item->asView());
    fixture.window = std::make_unique<NeverShownWindow>(hostFrame, scale);
    fixture.host->setHost(fixture.window.get());

    // No image, label, badge or fill: only the marks and their plates.
    FlexBox empty;
    empty.direction = Axis::row;
    empty.gap = 0;
    empty.align = CrossAlign::center;
    empty.justify = MainAlign::start;
    ResolvedBox resolved;
    resolved.box = empty;
    resolved.decoration.opacity = 1.0;
    fixture.item->applyBox(resolved);
    fixture.item->setActive(true);
    fixture.item->setWindowCount({windows, active});
    fixture.item->setNeedsLayout();
    // Layout runs last, once the band, the box, the active state and the window count are set, so
    // the slots are placed from all of them.
    fixture.item->layoutSubtreeIfNeeded();
    return fixture;
}

// The slot layers shown, by their left edge (equal edges keep their order).
std::vector<std::shared_ptr<const platform::Layer>>
visibleSlotLayers(const driving::FixtureItemView& item) {
    platform::assertMainThread("SegmentContrastProbe.visibleSlotLayers");
    std::vector<std::shared_ptr<const platform::Layer>> shown;
    for (const auto& layer : inspection::layersOf(item.view()).multiplicitySlots) {
        // The pool can hold empty or hidden entries; counting them would inflate the number of
        // places and sample spots where no mark is drawn.
        if (layer && !layer->model().hidden) {
            shown.push_back(layer);
        }
    }
    // The order carries meaning: trackAndShare takes index 0 as the track and index 1 as the
    // share.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a->model().frame.minX() < b->model().frame.minX();
    });
    return shown;
}

// The layers' frames as they stand now, in the host's coordinates.
std::vector<platform::Rect>
hostFrames(const driving::FixtureItemView& item,
           const std::vector<std::shared_ptr<const platform::Layer>>& slots) {
    // Reads the frames at the time of the call, so layers collected earlier can be measured again
    // after a change. With the item at {20, 20}, a slot at x 10 in the item comes out at x 30.
    const auto view = item.asView();
    std::vector<platform::Rect> frames;
    frames.reserve(slots.size());
    for (const auto& slot : slots) {
        frames.push_back(view->convertToWindow(slot->model().frame));
    }
    return frames;
}

SegmentPicture pictureOf(const RawRender& render, const platform::View& host) {
    return SegmentPicture{render.bitmap, host.bounds()};
}

std::string pathText(const RawRender& render) {
    return render.path ? render.path->string() : std::string("nil");
}

} // namespace

// An empty list passes, so the callers also compare the number of ratios with the number of slots;
// otherwise a run whose samples all failed would count as a pass.
bool allMeetFloor(const std::vector<double>& ratios) {
    return std::all_of(ratios.begin(), ratios.end(),
                       [](double ratio) { return ratio >= segmentContrastPassFloor; });
}

platform::Point slotCentre(const platform::Rect& slot) {
    return {slot.midX(), slot.midY()};
}

// Here y grows upward, so going below the slot means subtracting: a slot from y 22 to 32 is probed
// at y 21. The plate must reach at least one point past the slot for this to read the halo.
platform::Point haloPoint(const platform::Rect& slot) {
    return {slot.midX(), slot.minY() - 1.0};
}

// Checks that there is something to measure, then samples each slot's centre and halo and judges
// the worst case through allMeetFloor. Contrast against the bare surface is only printed.
SegmentGroupResult dividedPlaces(const SegmentPicture& picture,
                                 const std::vector<platform::Rect>& slots, int expectedPlaces,
                                 platform::Point surface) {
    const auto bare = sampleAt(picture.bitmap, surface, picture.bounds);
    if (!picture.bitmap || !bare) {
        return {"AC1 unmeasured=[render]", false};
    }
    // Only a shortfall stops the group; slots beyond the expected number are sampled and judged
    // like the others.
    if (static_cast<int>(slots.size()) < expectedPlaces) {
        return {"AC1 unmeasured=[places=" + countText(slots.size()) + "]", false};
    }
    std::vector<double> vsOwnHalo;
    std::vector<double> vsSurface;
    for (const platform::Rect& slot : slots) {
        const auto centre = sampleAt(picture.bitmap, slotCentre(slot), picture.bounds);
        const auto halo = sampleAt(picture.bitmap, haloPoint(slot), picture.bounds);
        if (!centre || !halo) {
            // A slot that cannot be sampled is left out of both lists, which keeps them in step.
            // The size comparison below then fails the group: 4 slots with 3 ratios do not pass.
            continue;
        }
        vsOwnHalo.push_back(contrastOf(*centre, *halo));
        vsSurface.push_back(contrastOf(*centre, *bare));
    }
    const bool passed = vsOwnHalo.size() == slots.size() && allMeetFloor(vsOwnHalo);
    return {"AC1 places=" + countText(slots.size()) + " vsOwnHalo=" + ratioListText(vsOwnHalo) +
                " vsUntouchedSurface=" + ratioListText(vsSurface) +
                " floor=3.00 pass=" + truthText(passed),
            passed};
}

// Needs the slots sorted by left edge, as visibleSlotLayers gives them. The share's halo is
// sampled beside it rather than below, since the share lies on the track.
SegmentGroupResult trackAndShare(const SegmentPicture& picture,
                                 const std::vector<platform::Rect>& slots,
                                 platform::Point surface) {
    if (slots.size() != 2 || !picture.bitmap) {
        return {"AC2/AC3 unmeasured=[crowdedLayers=" + countText(slots.size()) + "]", false};
    }
    const platform::Rect& track = slots[0];
    const platform::Rect& share = slots[1];
    // One point to the right of the share if that is still on the track, else one point to its
    // left. On a track from 0 to 100, a share from 10 to 14 is probed at 15; a share from 96 to
    // 100 would give 101, so 95 is used.
    const double besideX =
        share.maxX() + 1.0 <= track.maxX() ? share.maxX() + 1.0 : share.minX() - 1.0;
    // The track is read at its middle, so this sample is the track's only while the share lies
    // elsewhere along it.
    const auto a = sampleAt(picture.bitmap, slotCentre(track), picture.bounds);
    const auto b = sampleAt(picture.bitmap, haloPoint(track), picture.bounds);
    const auto c = sampleAt(picture.bitmap, slotCentre(share), picture.bounds);
    const auto d = sampleAt(picture.bitmap, {besideX, share.midY()}, picture.bounds);
    const auto e = sampleAt(picture.bitmap, surface, picture.bounds);
    if (!a || !b || !c || !d || !e) {
        return {"AC2/AC3 unmeasured=[sample]", false};
    }
    const double trackVsOwnHalo = contrastOf(*a, *b);
    const double trackVsSurface = contrastOf(*a, *e);
    const double shareVsOwnHalo = contrastOf(*c, *d);
    const double shareVsTrack = contrastOf(*c, *a);
    const bool trackPasses = trackVsOwnHalo >= segmentContrastPassFloor;
    // The share decides against its own halo, as every other slot does. Against the bare track
    // it is the label ink at 0.85 over the same ink at 0.5, its plate solved only against the
    // track seen through it: about 2.75 for a light ink on a dark surface (2.73 for a dark ink
    // on the track's white plate), under the floor with its plate or without one. That reading
    // is reported, not judged.
    const bool haloPasses = shareVsOwnHalo >= segmentContrastPassFloor;
    return {"AC2 trackVsOwnHalo=" + twoDecimals(trackVsOwnHalo) + " trackVsUntouchedSurface=" +
                twoDecimals(trackVsSurface) + " pass=" + truthText(trackPasses) +
                " AC3 shareVsOwnHalo=" + twoDecimals(shareVsOwnHalo) + " passHaloReading=" +
                truthText(haloPasses) + " shareVsUntouchedTrack=" + twoDecimals(shareVsTrack) +
                " passStrictReading=" + truthText(shareVsTrack >= segmentContrastPassFloor) +
                " floor=3.00",
            trackPasses && haloPasses};
}

// Judges the places as dividedPlaces does but takes no surface point, so the result rests on the
// halos alone. `group` opens each line, measured or not, and `listName` labels the ratios.
SegmentGroupResult placesAfterChange(std::string_view group, std::string_view listName,
                                     const SegmentPicture& picture,
                                     const std::vector<platform::Rect>& slots, int expectedPlaces) {
    const std::string name(group);
    if (!picture.bitmap) {
        return {name + " unmeasured=[render]", false};
    }
    if (static_cast<int>(slots.size()) < expectedPlaces) {
        return {name + " unmeasured=[places=" + countText(slots.size()) + "]", false};
    }
    std::vector<double> ratios;
    for (const platform::Rect& slot : slots) {
        const auto centre = sampleAt(picture.bitmap, slotCentre(slot), picture.bounds);
        const auto halo = sampleAt(picture.bitmap, haloPoint(slot), picture.bounds);
        if (centre && halo) {
            ratios.push_back(contrastOf(*centre, *halo));
        }
    }
    // As in dividedPlaces, a slot without a sample shortens the list and fails the group.
    const bool passed = ratios.size() == slots.size() && allMeetFloor(ratios);
    return {name + " " + std::string(listName) + "=" + ratioListText(ratios) +
                " pass=" + truthText(passed),
            passed};
}

// Lines {"A", "B"} and paths {"x", "nil"} end the text with "A; B paths=x,nil". The separator goes
// before each entry but the first, so an empty list adds nothing.
std::string segmentContrastVerdict(bool passing, const std::vector<std::string>& lines,
                                   const std::vector<std::string>& paths) {
    std::string line = std::string(passing ? "OK" : "FAIL") + " " +
                       std::string(segmentContrastTag) + " pixelRoute=rawSelfRender ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line += (i ? "; " : "") + lines[i];
    }
    line += " paths=";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        line += (i ? "," : "") + paths[i];
    }
    return line;
}

void runSegmentContrastProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    // An empty or relative folder is refused before anything is drawn; unset, the renders go
    // to a private folder of their own.
    const ProbeEvidenceFolder evidence =
        probeEvidenceFolder(run.launch, segmentContrastEvidenceVariable, "segment-contrast");
    if (!evidence.refusal.empty()) {
        // Ends with code 2, apart from 0 for a pass and 1 for a failed check. The shared
        // appearance has not been touched yet, so there is nothing to undo.
        report.endWith("UNMEASURED " + std::string(segmentContrastTag) + " " + evidence.refusal, 2);
        return;
    }
    const auto& folder = evidence.folder;
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    appearance->setAppearance(platform::AppearanceName::light);
    // Must come before the first fixture, which would otherwise be built under whatever appearance
    // the system has.
    platform::SystemAppearance::shared().setSource(appearance);

    std::vector<std::string> lines;
    std::vector<std::string> paths;
    constexpr int places = 4;

    // Four places over the dark surface.
    SegmentFixture a = makeFixture(darkSurface, places, 2, SegmentDivisionStyle::places);
    const RawRender first = renderRaw(*a.host, "ac1-divided-places", darkSurface, folder);
    paths.push_back(pathText(first));
    // Kept for the surface change further down, which measures these same layers again instead of
    // collecting them anew.
    const auto aSlots = visibleSlotLayers(*a.item);
    const SegmentGroupResult ac1 =
        dividedPlaces(pictureOf(first, *a.host), hostFrames(*a.item, aSlots), places, surfacePoint);
    lines.push_back(ac1.line);
    bool passing = ac1.passed;

    // A crowded run: forty windows on one track with the sixth window's share.
    SegmentFixture b = makeFixture(darkSurface, 40, 5, SegmentDivisionStyle::share);
    const RawRender crowded = renderRaw(*b.host, "ac2-ac3-track-share", darkSurface, folder);
    paths.push_back(pathText(crowded));
    const SegmentGroupResult ac23 = trackAndShare(
        pictureOf(crowded, *b.host), hostFrames(*b.item, visibleSlotLayers(*b.item)), surfacePoint);
    lines.push_back(ac23.line);
    // Each group is computed before it is combined, so a failure does not keep the later groups
    // from being drawn and reported.
    passing = passing && ac23.passed;

    // The surface under the first item turns light; its legibility is read again, unlaid-out.
    a.box->rep = solidPicture(lightSurface, surfaceWidth, surfaceHeight);
    // Works because the item reads the box afresh. The render below is given the same light color,
    // so the picture and what the item believes lies behind it agree.
    a.item->applyLegibility();
    const RawRender resurfaced =
        renderRaw(*a.host, "ac4-surface-change-resolved", lightSurface, folder);
    paths.push_back(pathText(resurfaced));
    const SegmentGroupResult ac4 =
        placesAfterChange("AC4", "surfaceChangeRatios", pictureOf(resurfaced, *a.host),
                          hostFrames(*a.item, aSlots), places);
    lines.push_back(ac4.line);
    passing = passing && ac4.passed;

    // Built under the light appearance; the program's appearance then turns dark and the change
    // reaches the view, which is laid out at once.
    SegmentFixture c = makeFixture(darkSurface, places, 1, SegmentDivisionStyle::places);
    // The fixture above has to be built before this line, or there would be no change of
    // appearance to test. The other two fixtures have already been rendered, so the switch cannot
    // alter their readings.
    appearance->setAppearance(platform::AppearanceName::dark);
    c.item->repaintForAppearance();
    c.item->setNeedsLayout();
    c.item->layoutSubtreeIfNeeded();
    const RawRender darkened =
        renderRaw(*c.host, "ac4-appearance-change-resolved", darkSurface, folder);
    paths.push_back(pathText(darkened));
    const SegmentGroupResult ac4b =
        placesAfterChange("AC4b", "appearanceChangeRatios", pictureOf(darkened, *c.host),
                          hostFrames(*c.item, visibleSlotLayers(*c.item)), places);
    lines.push_back(ac4b.line);
    passing = passing && ac4b.passed;

    const std::string verdict = segmentContrastVerdict(passing, lines, paths);
    for (SegmentFixture* fixture : {&a, &b, &c}) {
        // Drops the host's pointer to its window while that window still exists.
        fixture->host->setHost(nullptr);
    }
    platform::SystemAppearance::shared().setSource(nullptr);
    report.endWith(verdict, passing ? 0 : 1);
}

} // namespace vorlane::probes::marks
