// The hover lift content probe.
#include "Probes/Hover/HoverLiftContentProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Hosting/Files/LauncherEntryCounts.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/Text.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/DesktopNotificationCounts.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <set>

namespace vorlane::probes {

namespace HoverLiftContentProbe {

namespace {

using Chrome = BundledChromeStrategyExtension;

// The comparisons against this are strict: a spread of 0.009 passes and 0.01 does not. It covers
// only the moves of icon, badge and label; the indicator and the item's frame are compared for
// exact equality instead.
constexpr double tolerance = 0.01;
// Extra height the staged view gets beyond its square of fixture.side, to leave room for the label
// leaf. The motion leg's host writes the same 18 into its own height.
constexpr double labelStrip = 18;

// Falls back to a scale of 1 when there is no main screen, so staging still has a measurer to work
// with.
double mainScreenScale() {
    const platform::QtScreens screens;
    const auto screen = screens.main();
    return screen ? screen->backingScale : 1.0;
}

bool vertical(const DockEdge& edge) {
    return edge.orientation == Orientation::vertical;
}

} // namespace

// Each call builds a fresh view at the origin, already laid out, so a leg can move, lift or
// re-parent its own without disturbing another leg's. A side of 48 gives a frame of 48 by 66.
driving::FixtureItemView stageItemView(const Fixture& fixture, const std::string& identity) {
    platform::assertMainThread("HoverLiftContentProbe.stageItemView");
    const double side = fixture.side;
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{identity};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6;
    parameters.measurer = inspection::leafMeasurer(mainScreenScale());
    parameters.imageSlot = side;
    parameters.hoverEffect = HoverEffect::standard;
    parameters.drawsLegibilityFill = true;
    inspection::IndicatorBand band;
    band.thickness = fixture.crossPad;
    band.edge = fixture.edge;
    // Passing no configured value makes the four band settings come out as the strategy's answer
    // for an absent setting, whatever the fixture bar has configured. The final detail states this
    // as indicatorLook=shippedDefault.
    band.towardCenter = Chrome::activeIndicatorTowardCenter(std::nullopt);
    band.alignsToIcon = Chrome::activeIndicatorAlignsToIcon(std::nullopt);
    band.barWidthFraction = Chrome::activeIndicatorBarWidthFraction(std::nullopt);
    band.thicknessFraction = Chrome::activeIndicatorThicknessFraction(std::nullopt);
    parameters.band = band;
    // The application's own icon is not at hand here; the symbol stands for it.
    parameters.resolveImage = [side](const ImageRef&) {
        // A fixture built without a bar layout has a side of 0, so the symbol's size is held to at
        // least 1.
        return platform::Symbols::image("app", std::max(side, 1.0), 1.0);
    };
    driving::FixtureItemView made(std::move(parameters));
    const auto view = made.asView();
    FlexBox box;
    // The order of the two children is a contract: sample() reads the first leaf as the icon and
    // the second as the label, and routingLeg takes leafViews()[0] for the icon.
    box.children.push_back(FlexChild{
        0, FlexContent::leaf(Leaf::image(ImageRef::hostImage("probe.lift.content.icon")))});
    box.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label(fixture.label))});
    BoxDecoration decoration;
    decoration.opacity = 1;
    decoration.badges = fixture.badges;
    view->setFrame({{0, 0}, {side, side + labelStrip}});
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    made.setActive(true);
    // Layout is forced here, not left to a later pass, because callers read the marks' positions
    // as soon as they have the view.
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    return made;
}

// The sweep reads the model and the motion leg the presentation. A rest sample and the samples
// compared with it must be taken with the same flag, since movesOf() subtracts one from the other.
Sample sample(const BoxItemView& view, const DockEdge& edge, bool presentation) {
    // The staged box holds the icon leaf first and the label second.
    const auto marks = inspection::markCentresAcross(view, edge.orientation, presentation);
    return Sample{marks.firstLeaf, marks.firstBadge, marks.secondLeaf, marks.shownIndicator};
}

// A fixture whose bar reported no rise keeps the identity field and gets 0 here. The motion leg
// then glides from 0 to 0, and if the marks stay still its verdict is the unmeasured one, not a
// pass.
double peakOffset(const Fixture& fixture) {
    return fixture.field.isIdentity()
               ? 0.0
               : BarGeometry::hoverLiftPeakOffset(fixture.field, fixture.edge);
}

bool together(const SweepStep& step) {
    return step.spread < tolerance;
}

// Both values keep their sign on the screen, so content that moves by the right amount in the
// wrong direction fails: an icon at -12 against an expected 12 is off by 24.
bool matches(const SweepStep& step) {
    return std::abs(step.icon - step.expected) < tolerance;
}

std::size_t distinctHundredths(const std::vector<double>& values) {
    std::set<long long> seen;
    for (const double value : values) {
        seen.insert(std::llround(value * 100));
    }
    return seen.size();
}

namespace {

std::string two(double value) {
    return platform::formatFixed(value, 2);
}

// Commas go between values only: 1 and 2.5 give "1.00,2.50", and an empty list gives an empty
// string, which callers print as "[]".
std::string joined(const std::vector<double>& values) {
    std::string text;
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? "," : "") + two(values[index]);
    }
    return text;
}

void applyLift(driving::FixtureItemView& view, const Fixture& fixture, double lift) {
    view.applyHoverLift(fixture.edge.orientation, lift);
}

// The three marks' moves from rest, and their spread; none when one of them is missing.
struct Moves {
    double icon = 0;
    double spread = 0;
};
// The indicator is left out on purpose of the missing-mark test, since it must not move with the
// others; callers check it themselves. Moves of 10.00, 10.00 and 9.98 give a spread of 0.02, while
// content that travels as one piece gives 0 however far it goes.
std::optional<Moves> movesOf(const Sample& now, const Sample& rest) {
    if (!now.icon || !now.badge || !now.label || !rest.icon || !rest.badge || !rest.label) {
        return std::nullopt;
    }
    const double dI = *now.icon - *rest.icon;
    const double dB = *now.badge - *rest.badge;
    const double dL = *now.label - *rest.label;
    return Moves{dI, std::max({dI, dB, dL}) - std::min({dI, dB, dL})};
}

} // namespace

// Only one view is staged, on the middle of three rectangles; the outer two exist to give the
// geometry code neighbours. For each cursor the leg asks BarGeometry for the offsets, applies the
// middle one to the view, and measures the marks against their rest places.
LegResult sweepLeg(const Fixture& fixture,
                   const std::function<void(const std::string&)>& printLine) {
    platform::assertMainThread("HoverLiftContentProbe.sweepLeg");
    const double s = fixture.side;
    const bool alongY = vertical(fixture.edge);
    // The rectangles run along the bar's main axis.
    std::vector<platform::Rect> rects;
    // The pitch is 1.2 sides, which leaves a gap of a fifth of a side. With a side of 50 the
    // rectangles start at 0, 60 and 120 and have their centres at 25, 85 and 145.
    for (int k = 0; k < 3; ++k) {
        rects.push_back(alongY ? platform::Rect{{0, 1.2 * s * k}, {s, s}}
                               : platform::Rect{{1.2 * s * k, 0}, {s, s}});
    }
    auto made = stageItemView(fixture, "sweep");
    const auto view = made.asView();
    view->setFrame(rects[1]);
    view->layoutSubtreeIfNeeded();
    // Rest is sampled after the view takes its sweep frame and before any lift. Resizing or
    // lifting first would put that change into every later difference.
    const Sample rest = sample(made.view(), fixture.edge, false);
    const auto mid = [&](int k) { return alongY ? rects[k].midY() : rects[k].midX(); };
    // The first entry means no pointer at all. The rest step through centres and midpoints; with a
    // side of 50 they are 25, 55, 85, 115 and 145.
    const std::vector<std::optional<double>> cursors{
        std::nullopt, mid(0), (mid(0) + mid(1)) / 2, mid(1), (mid(1) + mid(2)) / 2, mid(2)};
    bool running = true;
    std::vector<double> shifts;
    std::vector<std::string> unmeasured;
    for (const auto& cursor : cursors) {
        std::optional<platform::Point> point;
        if (cursor) {
            point = alongY ? platform::Point{0.5 * s, *cursor} : platform::Point{*cursor, 0.5 * s};
        }
        auto offsets = BarGeometry::hoverLiftOffsets(rects, point, fixture.field, fixture.edge);
        // Guarantees that offsets[1] exists however many entries came back; an empty result is
        // read as no lift.
        offsets.resize(3, 0.0);
        SweepStep step;
        step.cursor = cursor;
        step.expected = offsets[1];
        applyLift(made, fixture, step.expected);
        view->layoutSubtreeIfNeeded();
        const Sample now = sample(made.view(), fixture.edge, false);
        const auto moves = movesOf(now, rest);
        // A step that cannot be measured fails the whole leg, but the sweep goes on so that the
        // other positions still print their lines. It adds nothing to shifts, so it cannot help
        // the variety check either.
        if (!moves) {
            unmeasured.push_back("marks");
            running = false;
            continue;
        }
        if (!now.indicator || !rest.indicator) {
            unmeasured.push_back("indicator");
            running = false;
            continue;
        }
        step.icon = moves->icon;
        step.spread = moves->spread;
        step.indicator = *now.indicator;
        step.rest = *rest.indicator;
        // Exact equality: the lift may move the content inside the item but must leave the item's
        // own frame as it was set.
        step.itemHeld = view->frame() == rects[1];
        const bool indicatorHeld = *now.indicator == *rest.indicator;
        shifts.push_back(step.icon);
        // Once false this stays false, so one bad position decides the leg even if the later ones
        // are right.
        running = running && together(step) && matches(step) && indicatorHeld && step.itemHeld;
        printLine(
            "HOVER-LIFT-CONTENT sweep: cursor=" +
            (cursor ? "Optional(" + platform::formatDouble(*cursor) + ")" : std::string("nil")) +
            " expected=" + two(step.expected) + " icon=" + two(step.icon) + " spread=" +
            two(step.spread) + " indicator=" + two(step.indicator) + " rest=" + two(step.rest) +
            " together=" + truthText(together(step)) + " matches=" + truthText(matches(step)) +
            " indicatorHeld=" + truthText(indicatorHeld) + " itemHeld=" + truthText(step.itemHeld));
    }
    // Without this a field that never lifts would pass, because an expected 0 and a measured 0
    // match at every cursor. Such a run gives a single distinct move, and two are required.
    const bool varied = distinctHundredths(shifts) >= 2;
    const bool ok = running && varied;
    std::string detail = "sweepOK=" + truthText(ok) + " sweepVaried=" + truthText(varied) +
                         " sweepTravels=[" + joined(shifts) + "]";
    // One reason is listed per unmeasured step, so the same word can repeat: badges missing at two
    // positions give "marks,marks".
    if (!unmeasured.empty()) {
        std::string reasons;
        for (const auto& reason : unmeasured) {
            reasons += (reasons.empty() ? "" : ",") + reason;
        }
        detail += " unmeasured=[" + reasons + "]";
    }
    return {ok, detail};
}

// Expects moves signed positive away from the edge, because the peak is searched upward from 0. A
// rise of 0, 4, 9, 12 and a fall of 12, 7, 3, 0 give peak 12 and floor 0, with 4 and 9 counted on
// the way up and 7 and 3 on the way down, so both directions are gradual.
LegResult motionVerdict(const MotionReading& reading) {
    double peak = 0;
    for (const double value : reading.rise) {
        peak = std::max(peak, value);
    }
    // With no fall samples the floor equals the peak, so nothing can lie between them and the fall
    // is not counted as gradual.
    double floor = peak;
    if (!reading.fall.empty()) {
        floor = *std::min_element(reading.fall.begin(), reading.fall.end());
    }
    int rose = 0;
    for (const double value : reading.rise) {
        // Samples within the tolerance of rest or of the peak are not counted. Content that jumps
        // straight from 0 to 12 therefore scores 0 here, although its peak is right.
        rose += value > tolerance && value < peak - tolerance ? 1 : 0;
    }
    int fell = 0;
    for (const double value : reading.fall) {
        fell += value > floor + tolerance && value < peak - tolerance ? 1 : 0;
    }
    // One sample caught between the ends is not enough in either direction; it takes two.
    const bool roseGradually = rose >= 2;
    const bool fellGradually = fell >= 2;
    // Quarter points are a coarser grid than the tolerance, so jitter does not look like motion: 0
    // and 0.1 both round to 0, while 0.2 rounds to 1.
    std::set<long long> quarters;
    for (const auto* list : {&reading.rise, &reading.fall}) {
        for (const double value : *list) {
            quarters.insert(std::llround(value * 4));
        }
    }
    const std::string measurement = "motionPeak=" + two(peak) + " motionFloor=" + two(floor) +
                                    " motionTogether=" + truthText(reading.together) +
                                    " motionWidestSpread=" + two(reading.widest) +
                                    " motionIndicatorHeld=" + truthText(reading.indicatorHeld) +
                                    " roseGradually=" + truthText(roseGradually) +
                                    " fellGradually=" + truthText(fellGradually) + " rise=[" +
                                    joined(reading.rise) + "] fall=[" + joined(reading.fall) + "]";
    // Also taken when both lists are empty. The result is still a failure, but its wording
    // separates "nothing moved or nothing was read" from motion that was seen and judged wrong.
    if (quarters.size() < 2) {
        return {false,
                "motionOK=false unmeasured=[motion, every sample read one value] " + measurement};
    }
    const bool ok = reading.together && fellGradually && roseGradually && reading.indicatorHeld;
    return {ok, "motionOK=" + truthText(ok) + " " + measurement};
}

// Runs three independent checks: hit testing through a host view, the accessibility children
// compared with those of a copy whose leaves sit directly in the item, and item views nested
// inside another item.
LegResult routingLeg(const Fixture& fixture) {
    platform::assertMainThread("HoverLiftContentProbe.routingLeg");
    const auto made = stageItemView(fixture, "routing");
    const auto view = made.asView();
    const platform::Rect frame = view->frame();
    // The host is larger than the item and the item is placed off its origin, so a point left in
    // the wrong coordinate space does not land in the right place by luck.
    auto host = std::make_shared<platform::View>(
        platform::Rect{{0, 0}, {2 * frame.width(), 2 * frame.height()}});
    view->setFrame({{10, 10}, frame.size});
    host->addSubview(view);
    host->layoutSubtreeIfNeeded();
    const auto leaves = made.leafViews();
    if (leaves.empty() || !leaves[0]) {
        return {false, "routingOK=false unmeasured=[icon]"};
    }
    const auto icon = leaves[0];
    const auto inHost = [&](platform::Point point) {
        return host->convertFromWindow(view->convertToWindow(point));
    };
    // An icon's frame is in its superview's coordinates, and that superview may be the content
    // container, so the centre is converted from there and not from the item view.
    const platform::Rect iconFrame = icon->frame();
    const platform::Point iconCentre =
        icon->superview() ? host->convertFromWindow(icon->superview()->convertToWindow(
                                platform::Point{iconFrame.midX(), iconFrame.midY()}))
                          : platform::Point{};
    bool iconClaims = false;
    // The hit view may lie deeper than the icon, so the walk goes up through the superviews and
    // accepts the icon itself or anything inside it.
    for (const platform::View* hit = host->hitTest(iconCentre); hit; hit = hit->superview()) {
        if (hit == icon.get()) {
            iconClaims = true;
            break;
        }
    }
    // Near the item's corner the hit must be the item view itself. A content container that took
    // the click would fail here.
    const bool itemClaims = host->hitTest(inHost({1, 1})) == view.get();

    // Reduces each accessibility child to role, label and value in order, so two different view
    // trees can be compared as text. An absent value and an empty one read the same.
    const auto signature = [](const platform::View& of) {
        std::vector<std::string> texts;
        for (const auto& child : of.accessibilityChildren()) {
            texts.push_back(std::to_string(static_cast<int>(child->accessibilityRole())) + ":" +
                            child->accessibilityLabel() + ":" +
                            child->accessibilityValue().value_or(""));
        }
        return texts;
    };
    const auto grouped = signature(*view);
    const auto flatMade = stageItemView(fixture, "routing-flat");
    const auto flat = flatMade.asView();
    // The list is kept in a local before the loop, because the loop re-parents the very views it
    // walks over.
    const auto inner = flatMade.contentView()->subviews();
    for (const auto& leaf : inner) {
        flat->addSubview(leaf);
    }
    flat->layoutSubtreeIfNeeded();
    const auto ungrouped = signature(*flat);
    const bool treeUnchanged = grouped == ungrouped;
    bool groupHidden = true;
    const auto content = made.contentView();
    // Equal signatures alone would not name the container as the culprit, so this looks for it by
    // identity among the item's accessibility children.
    for (const auto& child : view->accessibilityChildren()) {
        if (child.get() == content.get()) {
            groupHidden = false;
        }
    }
    // The outer view is itself a staged item, so this shows whether item views added to an item
    // are still reported beside its own content. Exactly two matches are required.
    const auto container = stageItemView(fixture, "routing-container").asView();
    const auto m0 = stageItemView(fixture, "m0").asView();
    const auto m1 = stageItemView(fixture, "m1").asView();
    container->addSubview(m0);
    container->addSubview(m1);
    container->layoutSubtreeIfNeeded();
    int memberChildren = 0;
    for (const auto& child : container->accessibilityChildren()) {
        memberChildren += child.get() == m0.get() || child.get() == m1.get() ? 1 : 0;
    }
    const bool ok = itemClaims && iconClaims && treeUnchanged && groupHidden && memberChildren == 2;
    return {ok, "routingOK=" + truthText(ok) + " iconClaims=" + truthText(iconClaims) +
                    " itemClaims=" + truthText(itemClaims) + " treeUnchanged=" +
                    truthText(treeUnchanged) + " groupHidden=" + truthText(groupHidden) +
                    " axChildren=" + std::to_string(grouped.size()) +
                    " axChildrenUngrouped=" + std::to_string(ungrouped.size()) +
                    " memberChildren=" + std::to_string(memberChildren) + "/2"};
}

} // namespace HoverLiftContentProbe

namespace {

using namespace HoverLiftContentProbe;
using Chrome = BundledChromeStrategyExtension;

constexpr auto settleSpin = std::chrono::milliseconds(400);
// The bar's own glide of a hover lift.
constexpr double liftGlideSeconds = 0.18;

// Every part that cannot be read leaves the Fixture default in place, so the result is always
// usable by the legs, if not able to pass.
Fixture makeFixture(const BarController& bar, const std::optional<BadgedApplication>& badged) {
    Fixture fixture;
    if (const auto layout = inspection::layout(bar)) {
        fixture.side = layout->chrome.itemSize;
        fixture.crossPad = layout->chrome.crossPad;
        fixture.edge = DockEdge{layout->chrome.orientation, layout->chrome.crossSide};
    }
    // This comes after the layout block because the curve's second argument is twice the item
    // side: a side of 48 gives 96.
    if (const auto peak = inspection::hoverRisePeakLift(bar)) {
        fixture.field = HoverField::lift(HoverLiftCurve{*peak, 2 * std::max(fixture.side, 0.0)});
    }
    if (!badged) {
        return fixture;
    }
    fixture.badges = badged->badges;
    fixture.label = badged->name;
    // Finding an application is not enough; it must also bring at least one badge, or the whole
    // probe fails on this flag.
    fixture.live = !fixture.badges.empty();
    fixture.source = fixture.label + " count=" + std::to_string(badged->count) +
                     " badges=" + std::to_string(fixture.badges.size());
    return fixture;
}

// The live desktop keeps no counts of its own: applications publish theirs as launcher-entry
// signals on the session bus. Both fixtures publish the count the launch gives them
// (VORLANE_FIXTURE_BADGE_COUNT, which they inherit), the Editor sorting first of equal counts.
constexpr std::array<std::string_view, 2> badgedFixtures{"app.vorlane.fixture.editor",
                                                         "app.vorlane.fixture.viewer"};
// The counts arrive only once the event loop runs and the reader has subscribed, and each
// fixture says its count again every second.
constexpr auto launcherCountWait = std::chrono::seconds(10);
// Short against the ten-second wait, so a count that arrives early ends the wait early; the bound
// allows roughly a hundred checks.
constexpr auto launcherCountPoll = std::chrono::milliseconds(100);

// Shared state of the live run: the reader supplies the counts when the badged application is
// chosen, and the spawner with its pids is needed again to end the fixtures. Shared ownership
// keeps it in place across the coroutines' suspensions.
struct LiveBadges {
    std::shared_ptr<LauncherEntryCountReader> reader;
    std::optional<DisposableWindowSpawner> spawner;
    std::vector<std::int32_t> pids;
};

// How many of the started fixtures the reader has a count for.
std::size_t countsHeard(const LauncherEntryCountReader& reader,
                        const std::vector<std::string>& started) {
    // Counts fixtures, not entries, so counts published by other applications on the bus do not
    // satisfy the wait. Names go through namesSameApplication instead of plain equality.
    std::size_t heard = 0;
    const auto counts = reader.counts();
    for (const auto& bundleID : started) {
        heard += std::ranges::any_of(counts,
                                     [&bundleID](const auto& entry) {
                                         return namesSameApplication(entry.first, bundleID);
                                     })
                     ? 1
                     : 0;
    }
    return heard;
}

// Starts the badged fixtures beside a reader on the launch's session bus, and waits (bounded)
// until it has heard each one that came up.
platform::Task<std::shared_ptr<LiveBadges>> startLiveBadges(ProbeRun probe, ProbeReport& report) {
    auto live = std::make_shared<LiveBadges>();
    live->reader = std::make_shared<LauncherEntryCountReader>();
    std::shared_ptr<platform::ApplicationDirectory> applications =
        platform::DesktopEntryDirectory::fromEnvironment();
    // The probe's hook, when given, may replace the application directory, and the spawner
    // launches through whatever it returns.
    if (probe.launchingThroughDesktop) {
        applications = probe.launchingThroughDesktop(applications);
    }
    live->spawner.emplace(probe.desktop.workspace, launchThroughApplications(applications),
                          *probe.executor);
    std::vector<std::string> started;
    for (const auto fixtureID : badgedFixtures) {
        const std::string id(fixtureID);
        const auto pid = co_await live->spawner->spawnDisposableAXWindow(id, id);
        // A fixture that does not appear is reported and left out of started, so the wait below
        // does not spend its ten seconds on it. If none appear, 0 is not less than 0 and the wait
        // ends at once.
        if (!pid) {
            report.fact("HOVER-LIFT-CONTENT: " + id + " never appeared as running");
            continue;
        }
        live->pids.push_back(*pid);
        started.push_back(id);
        report.precondition("badged-fixture", id + " pid=" + std::to_string(*pid));
    }
    const auto since = std::chrono::steady_clock::now();
    while (countsHeard(*live->reader, started) < started.size() &&
           std::chrono::steady_clock::now() - since < launcherCountWait) {
        co_await probePause(*probe.executor, launcherCountPoll);
    }
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    std::string heard;
    for (const auto& [id, count] : live->reader->counts()) {
        heard += (heard.empty() ? "" : " ") + id + "=" + std::to_string(count);
    }
    // The denominator is the number of fixtures wanted, not the number started: if one came up and
    // was heard, this prints 1/2.
    report.fact("HOVER-LIFT-CONTENT: launcher-entry wait=" + platform::formatFixed(waited, 2) +
                "s listening=" + truthText(live->reader->isListening()) +
                " heard=" + std::to_string(countsHeard(*live->reader, started)) + "/" +
                std::to_string(badgedFixtures.size()) + " counts=[" + heard + "]");
    co_return live;
}

// Every fixture the check started ends before it does.
platform::Task<void> endLiveBadges(std::shared_ptr<LiveBadges> live) {
    for (const auto pid : live->pids) {
        co_await live->spawner->terminateDisposableProcess(pid);
    }
}

// The lift glides as the bar glides one, so the presentation passes through the way there.
void glideLift(driving::FixtureItemView& view, const Fixture& fixture, double lift) {
    // Starts the glide without waiting for it; the caller samples the presentation while it runs.
    view.glideHoverLift(fixture.edge.orientation, lift, liftGlideSeconds);
}

// Each turn pauses before it samples, so the first sample falls one slice after the glide began.
// The deadline is checked before the pause, so the last one may land slightly past it.
platform::Task<std::vector<Sample>> sampleWindow(platform::Executor& executor,
                                                 driving::FixtureItemView view, DockEdge edge) {
    std::vector<Sample> samples;
    const auto deadline = std::chrono::steady_clock::now() + hoverMotionWindow;
    while (std::chrono::steady_clock::now() < deadline) {
        co_await probePause(executor, hoverMotionSlice);
        samples.push_back(sample(view.view(), edge, true));
    }
    co_return samples;
}

// Samples rest, then a window of the rise, then a window of the fall, and turns them into a
// MotionReading for motionVerdict(). The second glide starts from wherever the first has got to,
// so hoverMotionWindow has to outlast liftGlideSeconds for the true peak to be seen.
platform::Task<LegResult> runMotionLeg(platform::Executor& executor, Fixture fixture) {
    // The view stands in a host of its own: its presentation is the model with the running
    // animations at the clock's instant, whatever window shows it.
    auto host = std::make_shared<platform::View>(
        platform::Rect{{0, 0}, {4 * fixture.side, 4 * fixture.side + 18}});
    auto made = stageItemView(fixture, "motion");
    host->addSubview(made.asView());
    host->layoutSubtreeIfNeeded();
    // Rest is read from the presentation, so anything still animating after staging has to finish
    // first; a wrong rest would shift every later move.
    co_await probePause(executor, settleSpin);
    const Sample rest = sample(made.view(), fixture.edge, true);
    glideLift(made, fixture, peakOffset(fixture));
    const auto risen = co_await sampleWindow(executor, made, fixture.edge);
    glideLift(made, fixture, 0);
    const auto fallen = co_await sampleWindow(executor, made, fixture.edge);
    made.asView()->removeFromSuperview();

    // A lift away from the edge counts up whichever way that is on the screen.
    const double sign = BarGeometry::innerCrossSign(fixture.edge);
    MotionReading reading;
    // Both flags must be raised here because MotionReading starts them false; from then on a
    // single bad sample lowers them for good.
    reading.together = true;
    reading.indicatorHeld = true;
    bool marksMissing = false;
    // A rest sample without an indicator leaves nothing to compare with, so the leg is unmeasured
    // even if every later sample has one.
    bool indicatorMissing = !rest.indicator;
    for (const auto* list : {&risen, &fallen}) {
        for (const auto& now : *list) {
            const auto moves = movesOf(now, rest);
            if (!moves) {
                marksMissing = true;
                continue;
            }
            reading.together = reading.together && moves->spread < 0.01;
            reading.widest = std::max(reading.widest, moves->spread);
            (list == &risen ? reading.rise : reading.fall).push_back(moves->icon * sign);
            if (!now.indicator) {
                indicatorMissing = true;
            } else if (rest.indicator && *now.indicator != *rest.indicator) {
                reading.indicatorHeld = false;
            }
        }
    }
    // Missing marks are reported before a missing indicator, and either one stops the leg before a
    // verdict is drawn from partial samples.
    if (marksMissing) {
        co_return LegResult{false, "motionOK=false unmeasured=[marks]"};
    }
    if (indicatorMissing) {
        co_return LegResult{false, "motionOK=false unmeasured=[indicator]"};
    }
    co_return motionVerdict(reading);
}

// One picture of the staged item lifted by `lift`, with room above it for `headroom`: true only
// once the file is on disk.
bool renderScene(ProbeReport& report, const Fixture& fixture, double lift, double headroom,
                 const std::filesystem::path& folder, const std::string& file) {
    auto made = stageItemView(fixture, "scene");
    const auto view = made.asView();
    const double w = view->frame().width();
    const double h = view->frame().height();
    // A negative peak, for an edge where the lift runs the other way, adds no room. For a 48 by 66
    // item and a headroom of 45 the scene is 96 wide and 45 + 66 + 48 + 20 = 179 high.
    const double room = std::max(headroom, 0.0);
    auto scene =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {w + 48, room + h + 48 + 20}});
    scene->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
    auto baseline =
        std::make_shared<platform::View>(platform::Rect{{0, 24}, {scene->frame().width(), 1}});
    baseline->layer()->setBackgroundColor(platform::SRGBColor{0, 0, 0, 1});
    scene->addSubview(baseline);
    view->setFrame({{24, 24}, view->frame().size});
    // The outline copies the item's frame, not its lifted content, so the picture shows how far
    // the content has left the place the item still holds.
    auto outline = std::make_shared<platform::View>(view->frame());
    outline->layer()->setBorderColor(platform::SRGBColor{0, 122.0 / 255.0, 1, 1});
    outline->layer()->setBorderWidth(1);
    made.applyHoverLift(fixture.edge.orientation, lift);
    scene->addSubview(view);
    scene->addSubview(outline);
    auto caption = std::make_shared<platform::Label>();
    caption->setFont(platform::Fonts::systemFont(10));
    caption->setTextColor(platform::SRGBColor{0, 0, 0, 1});
    caption->setText("offset=" + platform::formatFixed(lift, 2) +
                     " side=" + platform::formatFixed(fixture.side, 2));
    caption->setFrame({{8, scene->frame().height() - 16}, caption->fittingSize()});
    scene->addSubview(caption);
    scene->layoutSubtreeIfNeeded();
    std::optional<std::filesystem::path> written;
    if (scene->bounds().width() > 0 && scene->bounds().height() > 0) {
        // The path is set only when the scene could be encoded and the write gave one back;
        // otherwise the report says image=none and names the file.
        if (const auto png = platform::pngBytes(inspection::drawingOf(*scene))) {
            written = writeProbeEvidence(folder, file, *png);
        }
    }
    report.fact(written ? "HOVER-LIFT-CONTENT: image=" + written->string()
                        : "HOVER-LIFT-CONTENT: image=none (" + file + ")");
    return written.has_value();
}

// Takes the probe by value, since the coroutine goes on after the function that spawned it has
// returned. All legs run whatever the earlier ones gave, so one report shows every failure.
platform::Task<void> runLiftContent(ProbeRun probe) {
    platform::assertMainThread("HoverLiftContentProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(hoverLiftContentTag);
    // The folder is settled before any bar is built or fixture started, so a refusal here has only
    // the stores to restore.
    const auto evidence =
        probeEvidenceFolder(probe.launch, hoverLiftContentDirVariable, "vorlane-hover-lift-");
    if (!evidence.folder) {
        if (probe.output.restoreStores) {
            probe.output.restoreStores();
        }
        report.finishUnmeasured(tag, "no evidence folder: " + evidence.refusal);
        co_return;
    }
    const auto bar = co_await makeHoverFixtureBar("hlc", "Lift content ", 5);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Both settings are written before makeFixture() runs, because it reads the peak lift back
    // from the bar to build the field.
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverEffectConfigKey), "rise");
    co_await writeChromeHoverSetting(bar, std::string(Chrome::hoverRiseMagnitudeConfigKey),
                                     platform::formatDouble(45.0));
    // The simulated desktop brings its own directory and counts; the live one neither.
    std::shared_ptr<LiveBadges> live;
    if (!probe.applications && probe.desktop.workspace) {
        live = co_await startLiveBadges(probe, report);
    }
    const Fixture fixture =
        makeFixture(*bar, live ? mostBadgedApplication(*probe.desktop.workspace, live->reader,
                                                       "probe.lift.content")
                               : mostBadgedApplication(probe.desktop, "probe.lift.content"));
    if (fixture.live) {
        report.precondition("badge-count-read", fixture.source);
    }
    const auto sweep = sweepLeg(fixture, [&report](const std::string& line) { report.fact(line); });
    const auto motion = co_await runMotionLeg(*probe.executor, fixture);
    const auto routing = routingLeg(fixture);
    const double peak = peakOffset(fixture);
    // Both pictures are drawn before their results are combined, so a failed first one does not
    // skip the second. They get the same headroom and so the same size, which lets them be
    // compared directly.
    const bool rest = renderScene(report, fixture, 0, peak, *evidence.folder, "rest.png");
    const bool risen = renderScene(report, fixture, peak, peak, *evidence.folder, "peak.png");
    const bool images = rest && risen;
    // Reported for whoever reads the result, but not part of the verdict.
    const bool asleep = allDisplaysAsleep();
    const std::string detail =
        "itemSize=" + platform::formatFixed(fixture.side, 2) +
        " crossPad=" + platform::formatFixed(fixture.crossPad, 2) +
        " edge=" + (vertical(fixture.edge) ? "vertical" : "horizontal") + "/" +
        (fixture.edge.crossSide == CrossSide::end ? "end" : "start") +
        " fieldPeak=" + platform::formatFixed(peak, 2) + " displayAsleep=" + truthText(asleep) +
        " badgeSource=" + fixture.source + " badgeIsLive=" + truthText(fixture.live) +
        " notExercised=[indicatorLook=shippedDefault, oneItemStage] " + sweep.detail + " " +
        motion.detail + " " + routing.detail + " images=" + truthText(images);
    // A badge from a running application is required: with none, the probe fails even if all else
    // held.
    const bool passed = fixture.live && sweep.passed && motion.passed && routing.passed && images;
    if (live) {
        co_await endLiveBadges(live);
    }
    finishHoverProbe(report, probe.output, tag, passed, detail, bar);
}

} // namespace

// Returns at once; the detached task runs on the probe's executor, and its outcome is seen only
// through the report.
void runHoverLiftContentProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runLiftContent, probe).detach();
}

} // namespace vorlane::probes
