// The chrome coordinator over a real panel, live settings and a scripted pointer, on virtual
// time: the chrome it reads and applies, the presence modes, and the auto-hide timelines, with
// the pointer's motion reported as the desktop reports it.
#include "Vorlane/Chrome/ChromeCoordinator.h"

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/ChromeCornerShape.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "tests/Sources/SourcesTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::CapturedDebugLog;
using test_support::FakeSpaceService;

// Stands in for a registered chrome strategy and returns whatever the test last put in config. The
// coordinator applies this value to the panel, while chromeConfig() reads the stored settings, so
// a test that seeds "edge" or "icon-size" does not thereby change what applyChrome lays out.
class FixedChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override { return config; }
    ChromeConfig config;
};

// The bar as the coordinator sees it: plain fields answer its questions, and its calls are
// recorded in order. Tests read canvasConcealed.back() for the latest concealment and compare
// frameChanges as a running total, so nothing here resets between steps unless the test does it.
class FakeChromeHost final : public ChromeHost {
public:
    DockEdge edge() const override { return edgeValue; }
    void setEdge(const DockEdge& edge) override { edgeValue = edge; }
    ScreenMetrics screen() const override { return screenValue; }
    double barThickness() override { return thickness; }
    std::optional<double> settledContentExtent() const override { return settled; }
    std::optional<ItemIdentity> openTowerGroup() const override { return openTower; }
    void setCanvasConcealed(bool concealed) override { canvasConcealed.push_back(concealed); }
    void loadChromeFeature(const ChromeConfig& config) override { loaded.push_back(config); }
    void dockedFrameChanged() override { ++frameChanges; }

    DockEdge edgeValue;
    // The visible frame is 25 points shorter than the screen at the top, and both start at y = 0,
    // the bottom edge. A bar along the bottom therefore sits at y = 0, and one along a side is 875
    // long, not 900.
    ScreenMetrics screenValue{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    double thickness = 50;
    std::optional<double> settled;
    std::optional<ItemIdentity> openTower;
    std::vector<bool> canvasConcealed;
    std::vector<ChromeConfig> loaded;
    int frameChanges = 0;
};

class ChromeCoordinatorTest : public test_support::GuiTestSuite {
protected:
    // Builds the parts in the order they depend on each other: the settings store needs the
    // resolution's source registry, and the coordinator needs the panel, store and strategy
    // registry. The pointer is passed as a callback that reads pointerAt at the moment of the
    // call, so a test moves the pointer by assigning the field.
    void SetUp() override {
        GuiTestSuite::SetUp();
        resolution = ResolutionHost::create(
            std::make_shared<FlexLayoutManager>(),
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
            std::make_shared<CoalescingWindow>());
        settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        registry = ChromeStrategyRegistry::create();
        // The token keeps the strategy registered. Disposing of it is how a test gets a
        // coordinator with no active strategy.
        strategyToken = registry->registerStrategy(strategy);
        // The panel starts on the default edge with the same thickness of 50 the fake host
        // reports, so a first applyChrome with untouched values finds the frame already in place.
        substrate = std::make_shared<BarPanelSubstrate>(
            DockEdge{}, host->screenValue, 50,
            BarPanelSubstrate::Services{[] { return true; }, nullptr});
        coordinator = ChromeCoordinator::create(
            {substrate, settings, registry, spaces, &executor, [this] { return pointerAt; }});
        coordinator->setHost(host);
    }
    // The coordinator is let go first, while the executor and panel still exist; work it left
    // queued is then run out before the panel goes and the base suite tears down what it owns.
    void TearDown() override {
        coordinator.reset();
        executor.runUntilIdle();
        substrate.reset();
        GuiTestSuite::TearDown();
    }

    // Runs a settings write or a launch override to its end.
    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        // A failed ASSERT leaves this helper, not the calling test, so the test goes on after
        // reporting that the task never finished.
        ASSERT_TRUE(task.isReady());
        task.result();
    }
    // Writes one key at a time and finishes each write before the next. Values are added to what
    // is already stored, so a test that loops over cases has to clear the store itself when
    // earlier keys must not linger.
    void seedChrome(std::map<std::string, std::string> values) {
        const auto writer = settings->writer();
        for (const auto& [key, value] : values) {
            settle(writer->setString(value, key, builtin::chrome));
        }
    }
    std::optional<std::string> stored(const std::string& id, const std::string& key) {
        return settings->reader(id)->string(key);
    }
    // Makes the space service report space "9" as current and one fullscreen window in that same
    // space. This changes only what the fake answers; the caller still has to apply or reapply the
    // presence for the coordinator to act on it.
    void enterFullscreenSpace() {
        spaces->physical = "9";
        FullscreenWindow window;
        window.spaceID = "9";
        spaces->fullscreen = {window};
    }
    // Applies the chrome and an auto-hide presence, the pointer far from the edge.
    void startAutoHidden(std::map<std::string, std::string> values) {
        // emplace does not overwrite, so a caller that passes its own "auto-hide" value keeps it.
        // The chrome is applied before the presence so that the panel has its docked frame when it
        // slides away, and the executor then finishes the queued part of the hide without moving
        // the clock.
        values.emplace("auto-hide", "true");
        seedChrome(values);
        coordinator->applyChrome(std::nullopt);
        coordinator->applyPresence();
        executor.runUntilIdle();
    }
    bool slidOff() const { return substrate->concealment().isSlidOffEdge; }
    // Moves the pointer, the move seen over another program's window (global) or over one of
    // the bar's own (local).
    enum class Over { otherProgram, ownWindow };
    void movePointer(platform::Point point, Over over = Over::otherProgram) {
        // The position is set before the event is sent, because the coordinator reads the pointer
        // through its callback and would otherwise judge the move by the old place.
        pointerAt = point;
        platform::Event moved;
        moved.type = platform::EventType::mouseMoved;
        moved.locationInWindow = point;
        auto& monitors = platform::EventMonitors::shared();
        if (over == Over::otherProgram) {
            monitors.dispatchGlobal(moved);
        } else {
            (void)monitors.filterLocal(moved);
        }
    }
    // Whether anything waits on the clock: a poll's next sample.
    bool anythingScheduled() {
        // Work that is ready now is run first, so that what remains is waiting for a later time.
        // An empty due time then means that no poll is running. The call has this side effect, but
        // it does not advance the clock.
        executor.runUntilIdle();
        return executor.nextDueTime().has_value();
    }
    // Rests the pointer at the bottom edge until the bar is back.
    void revealAt(platform::Point point = {700, 1}) {
        movePointer(point);
        // 600 ms covers the default half-second dwell plus the wait for the next 16 ms sample. The
        // default point, one point above the bottom edge, lies inside even the smallest reveal
        // band of 2 points.
        executor.advanceBy(600ms);
        ASSERT_FALSE(slidOff());
    }

    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeStrategyRegistry> registry;
    std::shared_ptr<FixedChrome> strategy = std::make_shared<FixedChrome>();
    std::shared_ptr<platform::Disposable> strategyToken;
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeChromeHost> host = std::make_shared<FakeChromeHost>();
    std::shared_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<ChromeCoordinator> coordinator;
    // Starts well above a bottom bar 50 deep, so no reveal or hold region contains the pointer
    // until a test moves it.
    platform::Point pointerAt{700, 400};
};

TEST_F(ChromeCoordinatorTest, NothingStoredGivesTheDefaultBottomBar) {
    EXPECT_EQ(coordinator->chromeConfig(), ChromeConfig{});
}

TEST_F(ChromeCoordinatorTest, ReadsEachChromeSettingOnlyInItsExactForm) {
    struct Case {
        std::string id;
        std::string key;
        std::string text;
        std::function<bool(const ChromeConfig&)> holds;
    };
    const std::string chrome = builtin::chrome;
    const std::string materials = builtin::materials;
    // A value that is not in its exact form counts as not stored, so the predicate then checks the
    // default. "Top" leaves the bottom bar, whose cross side is end; "hug" leaves fullAxis,
    // "Continuous" leaves circular and "Autohide" leaves the presence unset. Percentages become
    // fractions: "30" is read as 0.3 and "50" as 0.5.
    const std::vector<Case> cases{
        {chrome, "edge", "Top",
         [](const ChromeConfig& c) { return c.crossSide == CrossSide::end; }},
        {chrome, "edge", "left",
         [](const ChromeConfig& c) {
             return c.orientation == Orientation::vertical && c.crossSide == CrossSide::start;
         }},
        {chrome, "sizing", "hug",
         [](const ChromeConfig& c) { return c.sizing == ChromeSizing::fullAxis; }},
        {chrome, "sizing", "content-hugging",
         [](const ChromeConfig& c) { return c.sizing == ChromeSizing::contentHugging; }},
        {chrome, "icon-size", "48", [](const ChromeConfig& c) { return c.itemSize == 48; }},
        {chrome, "corner-curve", "Continuous",
         [](const ChromeConfig& c) { return c.panelCornerCurve == PanelCornerCurve::circular; }},
        {chrome, "corner-curve", "continuous",
         [](const ChromeConfig& c) { return c.panelCornerCurve == PanelCornerCurve::continuous; }},
        {chrome, "panel-shadow", "false",
         [](const ChromeConfig& c) { return !c.panelCastsShadow; }},
        {chrome, "normal-presence", "Autohide",
         [](const ChromeConfig& c) { return !c.normalPresence; }},
        {chrome, "fullscreen-presence", "autoHide",
         [](const ChromeConfig& c) { return c.fullscreenPresence == BarPresenceMode::autoHide; }},
        {materials, "opacity", "30", [](const ChromeConfig& c) { return c.surfaceOpacity == 0.3; }},
        {materials, "tintStrength", "50",
         [](const ChromeConfig& c) { return c.surfaceTintStrength == 0.5; }},
        {materials, "tintColor", "not a colour",
         [](const ChromeConfig& c) {
             return c.surfaceTintColor == ChromeConfig::defaultSurfaceTintColor;
         }},
    };
    for (const auto& c : cases) {
        // The store is emptied for each case, since a value left from the case before, such as a
        // valid "content-hugging", could decide the next result.
        settings->clear();
        settle(settings->writer()->setString(c.text, c.key, c.id));
        EXPECT_TRUE(c.holds(coordinator->chromeConfig())) << c.key << " = " << c.text;
    }
}

TEST_F(ChromeCoordinatorTest, LoadsTheChromeFeatureWithTheStoredConfiguration) {
    seedChrome({{"edge", "right"}, {"icon-size", "40"}});
    coordinator->loadChromeExtension();
    ASSERT_EQ(host->loaded.size(), 1U);
    EXPECT_EQ(host->loaded.front(), coordinator->chromeConfig());
    // Checks one stored value directly, so that the test does not rest solely on the coordinator
    // agreeing with itself about the configuration.
    EXPECT_EQ(host->loaded.front().itemSize, 40);
}

TEST_F(ChromeCoordinatorTest, AppliesTheStrategysChromeToThePanel) {
    // Vertical with cross side start means the left edge. Nothing is stored in this test, so all
    // the values checked below can only have come from the strategy.
    strategy->config.orientation = Orientation::vertical;
    strategy->config.crossSide = CrossSide::start;
    strategy->config.panelCastsShadow = false;
    strategy->config.surfaceOpacity = 0.4;
    strategy->config.surfaceTintStrength = 0.25;
    EXPECT_TRUE(coordinator->applyChrome(std::nullopt));
    EXPECT_EQ(host->edgeValue, (DockEdge{Orientation::vertical, CrossSide::start}));
    // The width is the host's bar thickness of 50 and the height is that of the visible frame,
    // 875, as the default sizing fills the whole axis.
    EXPECT_EQ(substrate->currentFrame(), (platform::Rect{{0, 0}, {50, 875}}));
    EXPECT_EQ(substrate->appliedEdge(), PhysicalEdge::left);
    EXPECT_FALSE(substrate->castsShadow());
    EXPECT_EQ(substrate->surfaceOpacity(), 0.4);
    EXPECT_EQ(substrate->surfaceTintStrength(), 0.25);
    // The expected shape comes from the same function with the same thickness and edge, so this
    // checks that the panel received the right inputs, not what the curve looks like.
    EXPECT_EQ(substrate->cornerShape(), panelCornerShape(strategy->config, 50, PhysicalEdge::left));
}

TEST_F(ChromeCoordinatorTest, TheBarIsToldOfEachChangeOfTheDockedFrameAndOnlyThen) {
    // What the chrome is applied over, and how many frame changes the bar heard of in all.
    struct Case {
        std::string what;
        std::function<void()> change;
        int told;
    };
    // The cases build on each other and must stay in this order: the total goes 0, 1, 1, 1, 2.
    // Thickness 72 moves the frame once, repeating it adds nothing, a shadow change leaves the
    // frame alone, and cross side start takes the bar from the bottom to the opposite edge.
    const std::vector<Case> cases{
        {"the frame the panel already has", [] {}, 0},
        {"a thicker bar", [this] { host->thickness = 72; }, 1},
        {"the same frame again", [] {}, 1},
        {"the shadow only", [this] { strategy->config.panelCastsShadow = false; }, 1},
        {"another edge", [this] { strategy->config.crossSide = CrossSide::start; }, 2},
    };
    for (const auto& c : cases) {
        c.change();
        coordinator->applyChrome(std::nullopt);
        EXPECT_EQ(host->frameChanges, c.told) << c.what;
    }
}

TEST_F(ChromeCoordinatorTest, ContentHuggingWithoutASettledLengthTakesTheItemAndItsEndPads) {
    // The host has no settled length here and this coordinator was given no length memory, so the
    // length falls back to one item with its end pads, 56 with the default configuration. The
    // second value of the span transition has to agree with the width the panel really got.
    strategy->config.sizing = ChromeSizing::contentHugging;
    coordinator->applyChrome(std::nullopt);
    EXPECT_EQ(substrate->currentFrame().size.width, 56);
    const auto span = coordinator->spanTransition();
    ASSERT_TRUE(span);
    EXPECT_EQ(span->second, 56);
}

// Lengths kept in memory, under the names the coordinator gives their layouts.
class KeptLengths final : public BarLengthMemory {
public:
    // An unknown layout gives no value rather than zero, so the coordinator can tell a length
    // never kept from one that was.
    std::optional<double> recall(const std::string& layout) const override {
        const auto found = lengths.find(layout);
        return found == lengths.end() ? std::nullopt : std::optional<double>(found->second);
    }
    // A later length for the same layout replaces the earlier one, so the latest settled length is
    // what the next start recalls.
    void keep(const std::string& layout, double length) override { lengths[layout] = length; }

    std::map<std::string, double> lengths;
};

class ChromeCoordinatorLengthMemoryTest : public ChromeCoordinatorTest {
protected:
    // The base fixture has already made a coordinator without a memory, which startAgain replaces.
    // Content hugging has to be set because a full-axis bar takes its length from the screen and
    // would hide whatever the memory returns.
    void SetUp() override {
        ChromeCoordinatorTest::SetUp();
        strategy->config.sizing = ChromeSizing::contentHugging;
        startAgain();
    }
    // The coordinator a start makes, over the lengths kept so far.
    void startAgain(std::shared_ptr<BarLengthMemory> memory = nullptr) {
        // Imitates a new launch by replacing the coordinator alone: the panel, settings and kept
        // lengths live on. Without an argument the shared memory is used; passing another one
        // shows what a start does without the shared lengths. The host must be set again, because
        // the new coordinator does nothing without it.
        ChromeCoordinatorDependencies dependencies{
            substrate, settings, registry, spaces, &executor, [this] { return pointerAt; }};
        dependencies.lengthMemory = memory ? memory : kept;
        coordinator = ChromeCoordinator::create(std::move(dependencies));
        coordinator->setHost(host);
    }
    // The panel's length along its edge once the chrome is applied.
    double laidLength() {
        // Applying the chrome is also what makes the coordinator keep a settled length, so calling
        // this does more than measure: with settled at 300 it both lays the bar out at 300 and
        // stores that for later starts.
        coordinator->applyChrome(std::nullopt);
        const auto frame = substrate->currentFrame();
        return strategy->config.orientation == Orientation::horizontal ? frame.size.width
                                                                       : frame.size.height;
    }

    std::shared_ptr<KeptLengths> kept = std::make_shared<KeptLengths>();
};

TEST_F(ChromeCoordinatorLengthMemoryTest, AStartLaysTheBarOutAtTheLengthItsItemsLastSettledAt) {
    host->settled = 300;
    EXPECT_EQ(laidLength(), 300);
    // The next start, before its first pass has measured an item.
    host->settled.reset();
    startAgain();
    EXPECT_EQ(laidLength(), 300);
    // Its items settle at another length, which wins and is kept for the start after.
    host->settled = 180;
    EXPECT_EQ(laidLength(), 180);
    host->settled.reset();
    startAgain();
    EXPECT_EQ(laidLength(), 180);
}

// Each round keeps 300 for the base layout, changes one property that affects length, and then
// compares two starts without a settled length: one with an empty memory and one with the shared
// memory. Equal results mean the 300 was not recalled for the changed layout.
TEST_F(ChromeCoordinatorLengthMemoryTest, ALengthKeptForAnotherLayoutIsNotThisBars) {
    const ChromeConfig base = strategy->config;
    const std::vector<std::pair<std::string, std::function<void(ChromeConfig&)>>> others{
        {"along a side", [](ChromeConfig& c) { c.orientation = Orientation::vertical; }},
        {"larger items", [](ChromeConfig& c) { c.itemSize = 64; }},
        {"a wider gap", [](ChromeConfig& c) { c.gapModifier = 2; }},
        {"other end pads", [](ChromeConfig& c) { c.endPad = 4; }},
    };
    for (const auto& [what, change] : others) {
        // Goes back to the base first, so that each round differs from the kept layout in one
        // property and the changes do not pile up.
        strategy->config = base;
        host->settled = 300;
        startAgain();
        ASSERT_EQ(laidLength(), 300) << what;
        change(strategy->config);
        host->settled.reset();
        startAgain(std::make_shared<KeptLengths>());
        // The expected length is measured, not written down, because it differs with the change:
        // larger items or other end pads alter the fallback length too. The separate memory also
        // keeps this measurement out of the shared one.
        const double empty = laidLength();
        startAgain();
        EXPECT_EQ(laidLength(), empty) << what << ": laid out at the length kept for another";
    }
}

TEST_F(ChromeCoordinatorTest, WithoutAStrategyLogsAndLeavesThePanelAlone) {
    // Gives the panel a laid-out frame before the strategy goes, so that the comparison further
    // down has something to hold on to.
    coordinator->applyChrome(std::nullopt);
    const platform::Rect frame = substrate->currentFrame();
    strategyToken->dispose();
    CapturedDebugLog log;
    EXPECT_FALSE(coordinator->applyChrome(std::nullopt));
    // The second call shows that the message is logged on each attempt and is not suppressed after
    // the first, hence two equal lines below.
    EXPECT_FALSE(coordinator->applyChrome(std::nullopt));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>(
                  2, "[vorlane] no active chrome strategy, panel keeps its docked frame")));
    EXPECT_EQ(substrate->currentFrame(), frame);
    EXPECT_FALSE(coordinator->spanTransition());
    EXPECT_FALSE(coordinator->reservedScreenZone(host->screenValue));
}

TEST_F(ChromeCoordinatorTest, WithoutAHostNothingHappensAndNothingIsLogged) {
    // An empty host is an ordinary state and stays silent, unlike a missing strategy, which logs.
    // The log is captured after the host is removed, so it covers just the calls that follow.
    coordinator->setHost({});
    CapturedDebugLog log;
    EXPECT_FALSE(coordinator->applyChrome(std::nullopt));
    coordinator->applyPresence();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(coordinator->reservedScreenZone(host->screenValue));
}

TEST_F(ChromeCoordinatorTest, PresenceModesFollowTheStoredModesThenTheSwitches) {
    struct Case {
        std::map<std::string, std::string> stored;
        BarPresenceMode normal;
        BarPresenceMode fullscreen;
    };
    using M = BarPresenceMode;
    // A valid stored mode wins over the switches: "neverShown" holds even with "auto-hide" on.
    // Without one, "auto-hide" picks the normal mode. Fullscreen is never shown by default, and
    // "show-in-fullscreen" makes it follow the normal mode, so both switches together give
    // auto-hide in both places. "Autohide" is not a valid form and is ignored.
    const std::vector<Case> cases{
        {{}, M::alwaysShown, M::neverShown},
        {{{"auto-hide", "true"}}, M::autoHide, M::neverShown},
        {{{"auto-hide", "true"}, {"show-in-fullscreen", "true"}}, M::autoHide, M::autoHide},
        {{{"show-in-fullscreen", "true"}}, M::alwaysShown, M::alwaysShown},
        {{{"normal-presence", "Autohide"}}, M::alwaysShown, M::neverShown},
        {{{"normal-presence", "neverShown"}, {"auto-hide", "true"}}, M::neverShown, M::neverShown},
        {{{"fullscreen-presence", "alwaysShown"}}, M::alwaysShown, M::alwaysShown},
    };
    for (const auto& c : cases) {
        settings->clear();
        seedChrome(c.stored);
        EXPECT_EQ(coordinator->normalPresenceMode(), c.normal) << c.stored.size();
        EXPECT_EQ(coordinator->fullscreenPresenceMode(), c.fullscreen) << c.stored.size();
    }
}

TEST_F(ChromeCoordinatorTest, EachPresenceLeavesThePanelAndTheWatchesAsItSays) {
    coordinator->applyChrome(std::nullopt);
    // The panel as "withdrawn", "slid off", "transparent" or "shown"; the watch that runs.
    const auto panelState = [this] {
        // The order matters: withdrawn is tested first, then slid off, then transparent, so a
        // panel with several flags set is named by the first that applies.
        const auto& concealment = substrate->concealment();
        return concealment.isWithdrawn     ? "withdrawn"
               : concealment.isSlidOffEdge ? "slid off"
               : concealment.isAlphaHidden ? "transparent"
                                           : "shown";
    };
    const auto runningWatch = [this] {
        return coordinator->isRevealWatchRunning()             ? "reveal"
               : coordinator->isFullscreenRevealWatchRunning() ? "fullscreen reveal"
                                                               : "none";
    };
    struct Case {
        std::map<std::string, std::string> stored;
        bool fullscreen;
        std::string panel;
        std::string watch;
        bool showsInFullscreen;
        std::string log;
    };
    // Never shown has two forms. In a normal space the panel is withdrawn and no watch runs; in a
    // fullscreen space it stays in place but transparent, still allowed in fullscreen, with a
    // watch that can bring it back. Auto-hide in fullscreen slides off and uses the ordinary
    // reveal watch.
    const std::vector<Case> cases{
        {{},
         false,
         "shown",
         "none",
         false,
         "presence always shown, bar revealed at its docked frame, every pointer watch stopped"},
        {{{"normal-presence", "neverShown"}},
         false,
         "withdrawn",
         "none",
         false,
         "presence never shown, bar withdrawn, every pointer watch stopped"},
        {{},
         true,
         "transparent",
         "fullscreen reveal",
         true,
         "presence never shown (fullscreen), bar alpha-hidden, edge dwell reveal armed"},
        {{{"auto-hide", "true"}, {"show-in-fullscreen", "true"}},
         true,
         "slid off",
         "reveal",
         true,
         "auto-hide enabled, bar slid off the horizontal edge, edge band watched"},
    };
    for (const auto& c : cases) {
        // Settings and fullscreen windows are reset, but the panel is not. Each case therefore
        // starts from the state the one before left, so the third also checks that a withdrawn
        // panel turns into a transparent one.
        settings->clear();
        seedChrome(c.stored);
        spaces->fullscreen.clear();
        if (c.fullscreen) {
            enterFullscreenSpace();
        }
        CapturedDebugLog log;
        coordinator->applyPresence();
        executor.runUntilIdle();
        EXPECT_EQ(panelState(), c.panel) << c.log;
        EXPECT_EQ(runningWatch(), c.watch) << c.log;
        EXPECT_EQ(substrate->showsInFullscreen(), c.showsInFullscreen) << c.log;
        EXPECT_EQ(coordinator->autoHideActive(), c.watch == "reveal") << c.log;
        ASSERT_FALSE(log.lines.empty());
        // Just the first line is compared, since auto-hide goes on to log its profile as well.
        EXPECT_EQ(log.lines.front(), "[vorlane] " + c.log);
    }
}

TEST_F(ChromeCoordinatorTest, AutoHideLogsItsProfile) {
    CapturedDebugLog log;
    // The stored linger is in milliseconds and the band in percent of the bar's depth: "250"
    // appears as linger=0.25 and "50" as holdBand=0.5 in the profile line. The values not stored
    // show their defaults, among them the half-second reveal debounce.
    startAutoHidden({{"auto-hide-linger", "250"}, {"auto-hide-band", "50"}});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "[vorlane] auto-hide enabled, bar slid off the horizontal edge, edge band "
                  "watched",
                  "[vorlane] auto-hide profile for normal: slideDuration=0.0 revealDistance=0.0 "
                  "holdReach=0.0 holdBand=0.5 linger=0.25 revealDebounce=0.5"}));
    EXPECT_EQ(substrate->concealment().isSlidOffEdge, true);
    EXPECT_EQ(coordinator->autoHideLeaveTracker()->superview(),
              substrate->contentContainerView().get());
}

TEST_F(ChromeCoordinatorTest, DefaultTimelineRevealsAfterHalfASecondAtTheEdgeAndHidesAtOnce) {
    startAutoHidden({});
    // Captured from here on, so the lines logged while auto-hide was being enabled do not appear
    // in the comparison.
    CapturedDebugLog log;
    // Sampled from the moment the pointer reaches the edge, every 16 ms; back on the first
    // sample half a second later.
    movePointer({700, 1});
    // 496 ms is 31 samples of 16 ms, still short of the half second. The 32nd sample falls at 512
    // ms and is the first to find the dwell complete.
    executor.advanceBy(496ms);
    EXPECT_TRUE(slidOff());
    executor.advanceBy(16ms);
    EXPECT_FALSE(slidOff());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[vorlane] pointer reached the edge band, "
                                                   "revealing the auto-hidden bar"}));
    EXPECT_EQ(host->canvasConcealed.back(), false);

    // Onto the bar: the reveal watch gives way to the leave tracker.
    movePointer({700, 30});
    executor.advanceBy(16ms);
    EXPECT_FALSE(coordinator->isRevealWatchRunning());
    EXPECT_FALSE(coordinator->isHoldWatchRunning());
    EXPECT_FALSE(slidOff());

    // Off the bar and out of its hold band: the first sample hides it.
    movePointer({700, 300});
    // The tracker's exit is called by hand, as no real window reports it here. With the default
    // linger of zero the hide happens within this call, which is why the next check needs no clock
    // time.
    std::dynamic_pointer_cast<BarLeaveTrackingView>(coordinator->autoHideLeaveTracker())->onExit();
    EXPECT_TRUE(slidOff());
    EXPECT_EQ(host->canvasConcealed.back(), true);
    // The reveal watch is checked after the queued work has run, since the hide may still have
    // steps waiting on the executor.
    executor.runUntilIdle();
    EXPECT_TRUE(coordinator->isRevealWatchRunning());
}

TEST_F(ChromeCoordinatorTest, LeavingTheRevealBandBeforeTheDwellStartsItAnew) {
    startAutoHidden({});
    movePointer({700, 1});
    executor.advanceBy(400ms);
    // y = 100 is outside the 2-point band, and 32 ms gives two samples in which to notice. The
    // pointer is then in the band for 400 ms twice; had the two been added together, the bar would
    // already be back. A further 128 ms brings the second stay to 528 ms and completes the dwell.
    movePointer({700, 100});
    executor.advanceBy(32ms);
    movePointer({700, 1});
    executor.advanceBy(400ms);
    EXPECT_TRUE(slidOff());
    executor.advanceBy(128ms);
    EXPECT_FALSE(slidOff());
}

TEST_F(ChromeCoordinatorTest, AHiddenBarWaitsOnNothingWhileThePointerIsAwayAndPollsInTheBand) {
    auto& monitors = platform::EventMonitors::shared();
    // The monitors are shared by the whole process, so the test compares with the counts from
    // before auto-hide started and does not assume zero.
    const auto locals = monitors.localMonitorCount();
    const auto globals = monitors.globalMonitorCount();
    startAutoHidden({});
    ASSERT_TRUE(slidOff());
    EXPECT_TRUE(coordinator->isRevealWatchRunning());
    EXPECT_FALSE(anythingScheduled()) << "the pointer is away: no sample is due";
    executor.advanceBy(10s);
    EXPECT_FALSE(anythingScheduled());

    // Moves elsewhere change nothing; a move into the band, over another program's window or
    // over the bar's own, starts the samples, and the bar comes back after the dwell.
    for (const Over over : {Over::otherProgram, Over::ownWindow}) {
        movePointer({300, 200}, over);
        EXPECT_FALSE(anythingScheduled());
        movePointer({700, 1}, over);
        ASSERT_TRUE(anythingScheduled());
        // The move itself starts the poll, and its first sample is due one full period later.
        EXPECT_EQ(executor.nextDueTime(), executor.now() + PointerPoll::period);
        // Out of the band before the dwell: the next sample sees it, and the watch waits again.
        executor.advanceBy(200ms);
        movePointer({700, 200}, over);
        executor.advanceBy(16ms);
        EXPECT_FALSE(anythingScheduled());
        EXPECT_TRUE(slidOff());
    }
    movePointer({700, 1});
    executor.advanceBy(512ms);
    EXPECT_FALSE(slidOff());

    // Once the presence is always shown, motion is no longer followed.
    seedChrome({{"auto-hide", "false"}});
    // Applying the always-shown presence has to remove the motion monitors as well as the poll, or
    // the bar would go on being woken by every pointer move.
    coordinator->applyPresence();
    EXPECT_FALSE(coordinator->followsPointerMotion());
    EXPECT_EQ(monitors.localMonitorCount(), locals);
    EXPECT_EQ(monitors.globalMonitorCount(), globals);
    EXPECT_FALSE(anythingScheduled());

    // A coordinator that goes takes them with it.
    startAutoHidden({});
    // Auto-hide holds one global monitor. Dropping the coordinator must remove it, since the
    // shared monitor list would otherwise keep a callback for an object that is gone.
    EXPECT_EQ(monitors.globalMonitorCount(), globals + 1);
    coordinator.reset();
    EXPECT_EQ(monitors.localMonitorCount(), locals);
    EXPECT_EQ(monitors.globalMonitorCount(), globals);
}

TEST_F(ChromeCoordinatorTest, ABarHiddenWhileThePointerRestsAtTheEdgeComesBackWithoutAMove) {
    // The pointer already in the band when auto-hide applies: no motion ever comes.
    pointerAt = {700, 1};
    startAutoHidden({});
    EXPECT_TRUE(slidOff());
    executor.advanceBy(512ms);
    EXPECT_FALSE(slidOff());
}

TEST_F(ChromeCoordinatorTest, ATransparentFullscreenBarPollsOnlyWhileThePointerIsInItsBand) {
    coordinator->applyChrome(std::nullopt);
    // Nothing is stored, so the fullscreen mode is never shown and the bar is transparent here,
    // not slid off.
    enterFullscreenSpace();
    coordinator->applyPresence();
    ASSERT_TRUE(substrate->concealment().isAlphaHidden);
    EXPECT_TRUE(coordinator->isFullscreenRevealWatchRunning());
    EXPECT_FALSE(anythingScheduled());
    // Ten points up would be outside the 2-point band of an auto-hidden bar but is inside the
    // 24-point band used here. The dwell is the same half second.
    movePointer({700, 10});
    executor.advanceBy(512ms);
    EXPECT_FALSE(substrate->concealment().isAlphaHidden);
    // Shown, it samples while the pointer stays in the band, and waits again once it left.
    EXPECT_TRUE(anythingScheduled());
    movePointer({700, 300});
    executor.advanceBy(16ms);
    EXPECT_TRUE(substrate->concealment().isAlphaHidden);
    EXPECT_FALSE(anythingScheduled());
    EXPECT_TRUE(coordinator->isFullscreenRevealWatchRunning());
}

TEST_F(ChromeCoordinatorTest, ThreeSecondLingerRestartsWhenThePointerComesBackInside) {
    // The hold region reaches a bar's depth (50 points) beyond the bar.
    startAutoHidden({{"auto-hide-linger", "3000"}, {"auto-hide-reach", "100"}});
    revealAt();
    movePointer({700, 300});
    executor.advanceBy(2000ms);
    EXPECT_FALSE(slidOff());
    EXPECT_TRUE(coordinator->isHoldWatchRunning());
    movePointer({700, 80});
    executor.advanceBy(496ms);
    EXPECT_FALSE(anythingScheduled()) << "held inside the hold region, nothing is counted";
    EXPECT_TRUE(coordinator->isHoldWatchRunning());
    movePointer({700, 300});
    // The earlier two seconds outside must not count. Had the linger resumed where it stopped, the
    // bar would hide after one more second; counted afresh it is still there at 2990 ms and gone
    // by 3040 ms.
    executor.advanceBy(2990ms);
    EXPECT_FALSE(slidOff());
    executor.advanceBy(50ms);
    EXPECT_TRUE(slidOff());
}

TEST_F(ChromeCoordinatorTest, AnOpenTowerDefersTheHideToItsDismissal) {
    startAutoHidden({});
    revealAt();
    host->openTower = ItemIdentity{"group:work"};
    CapturedDebugLog log;
    movePointer({700, 300});
    // With a linger of zero the bar would normally hide at once, so a full second shows that the
    // open tower is what holds it. The hold watch has stopped as well, which leaves the dismissal
    // to trigger the hide.
    executor.advanceBy(1000ms);
    EXPECT_FALSE(slidOff());
    EXPECT_FALSE(coordinator->isHoldWatchRunning());
    // The host stops reporting an open tower before the coordinator is told of the dismissal, so
    // the re-test finds none. The pointer is still at y = 300, outside the hold region, and the
    // bar hides within the call.
    host->openTower.reset();
    coordinator->towerDismissed();
    EXPECT_TRUE(slidOff());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "[vorlane] pointer left the bar but a tower is open, deferring auto-hide to "
                  "the tower dismiss",
                  "[vorlane] tower dismissed, re-testing the pointer against the hold region",
                  "[vorlane] pointer outside the hold region for the linger, re-hiding"}));
}

TEST_F(ChromeCoordinatorTest, ApplyingTheChromeWhileSlidOffKeepsTheBarHiddenAtItsNewFrame) {
    startAutoHidden({});
    host->thickness = 70;
    coordinator->applyChrome(std::nullopt);
    executor.runUntilIdle();
    EXPECT_TRUE(slidOff());
    EXPECT_EQ(substrate->currentFrame().size.height, 70);
    // currentFrame is the docked frame, while panelFrame is where the panel really is. A panel now
    // 70 deep must still lie entirely below y = 0; a slide offset kept from the 50-point bar would
    // leave 20 points showing.
    EXPECT_LE(substrate->panelFrame().maxY(), 0);
    EXPECT_TRUE(coordinator->isRevealWatchRunning());
}

TEST_F(ChromeCoordinatorTest, FullscreenBarTurnsVisibleOnlyInTheTwentyFourPointBand) {
    coordinator->applyChrome(std::nullopt);
    enterFullscreenSpace();
    struct Case {
        double y;
        bool revealed;
    };
    for (const Case c : {Case{23, true}, Case{25, false}}) {
        // Conceals the bar again before each case, so the reveal at y = 23 cannot make the case at
        // y = 25 look revealed.
        coordinator->applyPresence();
        movePointer({700, c.y});
        executor.advanceBy(600ms);
        EXPECT_EQ(substrate->concealment().isAlphaHidden, !c.revealed) << c.y;
    }
    coordinator->applyPresence();
    CapturedDebugLog log;
    movePointer({700, 1});
    executor.advanceBy(600ms);
    EXPECT_EQ(host->canvasConcealed.back(), false);
    // Still over the bar, but out of the band: transparent on the next sample.
    movePointer({700, 30});
    executor.advanceBy(16ms);
    EXPECT_TRUE(substrate->concealment().isAlphaHidden);
    EXPECT_EQ(host->canvasConcealed.back(), true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[vorlane] fullscreen reveal dwell elapsed, bar alpha-revealed",
                             "[vorlane] pointer left the fullscreen-hidden bar's edge band, "
                             "re-hiding"}));
}

// An edge watch as a window system offers it: it keeps the strip it is asked to watch, and the
// test says when the pointer came into it.
class RecordedEdgeWatch final : public platform::EdgeWatch {
public:
    explicit RecordedEdgeWatch(std::function<void()> entered) : entered_(std::move(entered)) {}
    // An empty strip means the watch is lifted, which the tests tell apart from a strip of some
    // size.
    void watch(const std::optional<platform::Rect>& strip) override { strip_ = strip; }
    std::optional<platform::Rect> watched() const override { return strip_; }
    void enter() { entered_(); }

private:
    std::function<void()> entered_;
    std::optional<platform::Rect> strip_;
};

class ChromeCoordinatorEdgeWatchTest : public ChromeCoordinatorTest {
protected:
    void SetUp() override {
        ChromeCoordinatorTest::SetUp();
        ChromeCoordinatorDependencies dependencies{
            substrate, settings, registry, spaces, &executor, [this] { return pointerAt; }};
        // The coordinator owns the watch it is given, and the fixture keeps a plain pointer to
        // drive it. That pointer is good for as long as this coordinator holds the watch, so it
        // must not be used after the coordinator has been reset.
        dependencies.edgeWatch = [this](std::function<void()> entered) {
            auto made = std::make_unique<RecordedEdgeWatch>(std::move(entered));
            watch = made.get();
            return made;
        };
        coordinator = ChromeCoordinator::create(std::move(dependencies));
        coordinator->setHost(host);
    }
    // The pointer put at `point` with no motion after it, as a program that warps it leaves it,
    // and the window system telling that it came into the strip.
    void restPointerInStrip(platform::Point point) {
        // The position is set before the entry is reported, so the coordinator finds the pointer
        // in the strip when it looks. The strip has to be watched at that moment, because a window
        // system would report nothing for one that was lifted.
        pointerAt = point;
        ASSERT_NE(watch, nullptr);
        ASSERT_TRUE(watch->watched().has_value());
        watch->enter();
    }
    std::optional<platform::Rect> strip() const { return watch ? watch->watched() : std::nullopt; }

    RecordedEdgeWatch* watch = nullptr;
};

TEST_F(ChromeCoordinatorEdgeWatchTest,
       AFullscreenBarWaitsOnAThinEdgeStripAndARestingPointerBringsItBack) {
    coordinator->applyChrome(std::nullopt);
    enterFullscreenSpace();
    coordinator->applyPresence();
    ASSERT_TRUE(substrate->concealment().isAlphaHidden);
    // The least band along the bottom of the visible frame, and nothing else awake: no motion
    // followed, nothing on the clock.
    EXPECT_EQ(strip(), (platform::Rect{{0, 0}, {host->screenValue.visibleFrame.width(), 2}}));
    EXPECT_FALSE(coordinator->followsPointerMotion());
    EXPECT_FALSE(anythingScheduled());

    restPointerInStrip({700, 1});
    // 450 ms stays below the half-second dwell even with sampling, and the next 100 ms takes the
    // total past it.
    executor.advanceBy(450ms);
    EXPECT_TRUE(substrate->concealment().isAlphaHidden) << "revealed before its dwell";
    executor.advanceBy(100ms);
    EXPECT_FALSE(substrate->concealment().isAlphaHidden);
    // Shown, the strip is lifted (it would keep the bar's clicks) and the poll follows the
    // pointer until it leaves the 24-point band.
    EXPECT_EQ(strip(), std::nullopt);
    // Written to the field without an event, so just the running poll can notice it. y = 20 is
    // outside the 2-point strip but within the 24-point band, so the bar stays; 300 is outside
    // both and hides it on the next sample.
    pointerAt = {700, 20};
    executor.advanceBy(100ms);
    EXPECT_FALSE(substrate->concealment().isAlphaHidden);
    pointerAt = {700, 300};
    executor.advanceBy(16ms);
    EXPECT_TRUE(substrate->concealment().isAlphaHidden);
    EXPECT_TRUE(strip().has_value());
    EXPECT_FALSE(anythingScheduled());
}

TEST_F(ChromeCoordinatorEdgeWatchTest,
       AnAutoHiddenBarWaitsOnItsRevealBandUnlessAReachLeadsBesideIt) {
    struct Case {
        std::map<std::string, std::string> values;
        double stripDepth;
        bool followsMotion;
    };
    // The bar is 50 deep: a reveal distance of 10 % is 5, under the least band 2 it is 2; a
    // reveal reach lets the pointer beside the docked frame bring it back, which motion tells.
    for (const Case& c :
         {Case{{}, 2, false}, Case{{{"auto-hide-reveal-threshold", "10"}}, 5, false},
          Case{{{"auto-hide-reveal-reach", "50"}}, 2, true}}) {
        settings->clear();
        startAutoHidden(c.values);
        ASSERT_TRUE(slidOff());
        if (c.followsMotion) {
            // With a reveal reach the strip along the edge cannot cover the places beside the bar,
            // so no strip is watched and the coordinator follows motion in its place.
            EXPECT_EQ(strip(), std::nullopt);
        } else {
            EXPECT_EQ(
                strip(),
                (platform::Rect{{0, 0}, {host->screenValue.visibleFrame.width(), c.stripDepth}}));
        }
        EXPECT_EQ(coordinator->followsPointerMotion(), c.followsMotion);
    }
    // Removes the reveal reach left by the last case, which would keep the strip from being
    // watched. The pointer then rests at y = 0, the outermost position, which must count as inside
    // the band.
    settings->clear();
    startAutoHidden({});
    restPointerInStrip({700, 0});
    executor.advanceBy(600ms);
    EXPECT_FALSE(slidOff());
    EXPECT_EQ(strip(), std::nullopt);
}

TEST_F(ChromeCoordinatorTest, FullscreenNeverShownAfterAutoHideReturnsThePanelToItsDock) {
    coordinator->applyChrome(std::nullopt);
    seedChrome({{"auto-hide", "true"}});
    coordinator->reapplyPresenceIfNeeded();
    ASSERT_TRUE(slidOff());
    enterFullscreenSpace();
    coordinator->reapplyPresenceIfNeeded();
    EXPECT_FALSE(slidOff());
    EXPECT_TRUE(substrate->concealment().isAlphaHidden);
    // The two kinds of hiding use different means, so the slide has to be undone when transparency
    // takes over. Otherwise the fullscreen reveal would make the bar opaque while it was still off
    // the screen.
    EXPECT_EQ(substrate->panelFrame(), substrate->currentFrame());
    EXPECT_FALSE(coordinator->isRevealWatchRunning());
}

TEST_F(ChromeCoordinatorTest, TheSameModeInANewContextIsNotAppliedAgainUnlessNeverShown) {
    // Both switches together give auto-hide in the normal and in the fullscreen context, so
    // entering fullscreen changes the context but not the mode. Never shown is the exception
    // because it withdraws the panel in one context and makes it transparent in the other.
    seedChrome({{"auto-hide", "true"}, {"show-in-fullscreen", "true"}});
    CapturedDebugLog log;
    coordinator->reapplyPresenceIfNeeded();
    enterFullscreenSpace();
    coordinator->reapplyPresenceIfNeeded();
    // Counted by prefix, because each enabling also logs a profile line, and what matters is how
    // often auto-hide was enabled.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("[vorlane] auto-hide enabled");
                            }),
              1);
}

// The rectangles of one layer of the preview.
std::vector<platform::Rect> rectsOf(const RegionPreviewLayer& layer) {
    // Keeps the order of the regions, and the preview test depends on it: in the hold layer the
    // bar's own frame comes first and the hold band second.
    std::vector<platform::Rect> rects;
    for (const auto& region : layer.regions) {
        rects.push_back(region.rect);
    }
    return rects;
}

TEST_F(ChromeCoordinatorTest, TheRegionPreviewShowsWhereThePointerRevealsAndHoldsTheBar) {
    // A bottom bar 50 deep on a 1440 × 900 screen whose visible frame starts at the bottom.
    struct Case {
        std::string what;
        std::map<std::string, std::string> stored;
        bool fullscreen;
        std::vector<platform::Rect> reveal;
        std::vector<platform::Rect> hold;
    };
    // Depths are percentages of the 50-point bar: a threshold of 50 gives a 25-point reveal band,
    // a band of 150 gives 75 and one of 40 gives 20. A reveal band never gets thinner than 2
    // points, which is what an unset threshold shows.
    const std::vector<Case> cases{
        {"nothing stored: a 2-point reveal band, the bar's own depth held",
         {},
         false,
         {{{0, 0}, {1440, 2}}},
         {{{0, 0}, {1440, 50}}, {{0, 0}, {1440, 50}}}},
        {"a deeper reveal band and a hold band of one and a half depths",
         {{"auto-hide-reveal-threshold", "50"}, {"auto-hide-band", "150"}},
         false,
         {{{0, 0}, {1440, 25}}},
         {{{0, 0}, {1440, 50}}, {{0, 0}, {1440, 75}}}},
        {"the full-screen profile in a full-screen context",
         {{"auto-hide-band", "150"}, {"fullscreen-auto-hide-band", "40"}},
         true,
         {{{0, 0}, {1440, 2}}},
         {{{0, 0}, {1440, 50}}, {{0, 0}, {1440, 20}}}},
    };
    for (const auto& c : cases) {
        // The store is not cleared between cases. In the last one the normal threshold of 50 is
        // still stored, yet the reveal band is 2 points deep, which shows that the fullscreen
        // profile does not borrow the normal one's values.
        seedChrome(c.stored);
        if (c.fullscreen) {
            enterFullscreenSpace();
        }
        coordinator->applyChrome(std::nullopt);
        coordinator->showRegionPreview();
        const RegionPreview* preview = coordinator->regionPreview();
        ASSERT_NE(preview, nullptr) << c.what;
        const auto& layers = preview->paint()->layers();
        ASSERT_EQ(layers.size(), 2u) << c.what;
        EXPECT_EQ(layers[0].color, RegionPreview::tealColor()) << c.what;
        EXPECT_EQ(rectsOf(layers[0]), c.reveal) << c.what;
        EXPECT_EQ(layers[1].color, RegionPreview::accentColor()) << c.what;
        EXPECT_EQ(rectsOf(layers[1]), c.hold) << c.what;
        EXPECT_EQ(preview->paint()->screenOrigin(), (platform::Point{0, 0})) << c.what;
    }
}

TEST_F(ChromeCoordinatorTest, TheRegionPreviewGoesAfterOneAndAHalfSecondsCountedFromItsLastShow) {
    coordinator->applyChrome(std::nullopt);
    coordinator->showRegionPreview();
    // The cast is needed because the coordinator hands out its preview as const while panel() is
    // not. The reference is used again after the second show, so the test relies on the same
    // preview being reused.
    auto& panel = const_cast<RegionPreview*>(coordinator->regionPreview())->panel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), host->screenValue.frame) << "the preview covers the screen";
    executor.advanceBy(1000ms);
    coordinator->showRegionPreview();
    // By now 2400 ms have passed since the first show but 1400 ms since the second, so a timer
    // left over from the first would already have closed the panel. The last 100 ms bring it to
    // exactly 1.5 s.
    executor.advanceBy(1400ms);
    EXPECT_TRUE(panel.isVisible()) << "shown again, it stays 1.5 s from then";
    executor.advanceBy(100ms);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(ChromeCoordinatorTest, NoRegionPreviewWhenItIsTurnedOffOrWithoutABar) {
    seedChrome({{"region-preview", "false"}});
    coordinator->showRegionPreview();
    // A null preview means none was created at all, not that one was created and hidden. That lets
    // the second half of the test use the same check with the setting on and the host removed.
    EXPECT_EQ(coordinator->regionPreview(), nullptr);
    seedChrome({{"region-preview", "true"}});
    coordinator->setHost({});
    coordinator->showRegionPreview();
    EXPECT_EQ(coordinator->regionPreview(), nullptr);
}

TEST_F(ChromeCoordinatorTest, LaunchValuesAreStoredOnlyInTheirExactForms) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::string> edge;
        std::optional<std::string> sizing;
        std::optional<std::string> previewMode;
    };
    // Edge and sizing must match exactly, so "Left" and "hug" store nothing. The live switch
    // ignores case and is translated: "Yes" is stored as "live" and "OFF" as "cached", while an
    // unknown word like "maybe" leaves the setting unset.
    const std::vector<Case> cases{
        {{{"VORLANE_EDGE", "left"}, {"VORLANE_SIZING", "content-hugging"}},
         "left",
         "content-hugging",
         std::nullopt},
        {{{"VORLANE_EDGE", "Left"}, {"VORLANE_SIZING", "hug"}},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {{{"VORLANE_LIVE", "Yes"}}, std::nullopt, std::nullopt, "live"},
        {{{"VORLANE_LIVE", "OFF"}}, std::nullopt, std::nullopt, "cached"},
        {{{"VORLANE_LIVE", "maybe"}}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        settings->clear();
        host->loaded.clear();
        // Looks names up in the case's own map, so the real process environment has no influence.
        // It holds the case by reference, which works because settle finishes both tasks inside
        // this round of the loop.
        const auto environment = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        };
        settle(coordinator->applyLaunchEnvironmentOverrides(environment));
        settle(coordinator->applyLivePreviewOverride(environment));
        EXPECT_EQ(stored(builtin::chrome, "edge"), c.edge);
        EXPECT_EQ(stored(builtin::chrome, "sizing"), c.sizing);
        EXPECT_EQ(stored(builtin::previews, "previewMode"), c.previewMode);
        // The two overrides together load the chrome once, even in the cases where no value was
        // accepted.
        ASSERT_EQ(host->loaded.size(), 1U);
        // The one edge accepted in the table is "left", so a stored edge means a vertical bar.
        // This shows that the chrome was loaded after the override had been written, not before.
        EXPECT_EQ(host->loaded.front().orientation,
                  c.edge ? Orientation::vertical : Orientation::horizontal);
    }
}

} // namespace
} // namespace vorlane
