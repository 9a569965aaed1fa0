// The motion step of a pass: which views glide, snap or fade in, a release gliding in from where
// it was let go, the panel's growth reserve around the motion, the drag gap's axis, the settle
// courier's flight and its endings, and the settle trace's lines.
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/MotionObserver.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Render/SettleTrace.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;
using Rect = platform::Rect;

constexpr double passDuration = 0.18;
constexpr double thickness = 44;

// The drag as the motion step reads it: its render summary, whether its drop was committed, and
// the release origins it was told are spent (removed from the summary, as the session does).
class MotionDrag final : public RenderDragPort {
public:
    bool isDragActive() const override { return live; }
    std::int64_t nextApplyTicket() override { return ++latest; }
    bool admitsApplyTicket(std::int64_t ticket) const override { return ticket == latest; }
    bool hasSettleOrigins() const override { return summary && !summary->settleOrigins.empty(); }
    bool hasDragRenderState() const override { return summary.has_value(); }
    void updateOverlapHover(platform::Point) override {}
    void performClick(const std::string&, BoxItemView&) override {}
    std::optional<DragRenderPlan> dragRenderSummary() const override { return summary; }
    std::int64_t latestApplyTicket() const override { return latest; }
    bool settleCommitted() const override { return committed; }
    void spendSettleOrigins(const std::unordered_set<ItemIdentity>& identities) override {
        for (const auto& identity : identities) {
            spent.insert(identity.token);
            if (summary) {
                summary->settleOrigins.erase(identity);
            }
        }
    }

    // Leaves only `origins` settling.
    void settling(FrameMotionPolicy::Frames origins) {
        summary = DragRenderPlan{};
        summary->settleOrigins = std::move(origins);
    }

    std::optional<DragRenderPlan> summary;
    bool committed = false;
    bool live = false;
    std::int64_t latest = 0;
    std::unordered_set<std::string> spent;
};

// Everything the motion step tells its observer, kept whole.
class RecordingMotionObserver final : public MotionObserver {
public:
    void noteDuration(double seconds) override { durations.push_back(seconds); }
    void noteDecisions(
        const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& latest) override {
        decisions = latest;
    }
    void noteGlideStart(const ItemIdentity& identity, std::optional<Rect> presented) override {
        glideStarts.insert_or_assign(identity, presented);
    }
    void noteReserveRelease() override { ++releases; }
    void noteMemberDecisions(
        const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>&) override {}

    std::vector<double> durations;
    std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion> decisions;
    std::unordered_map<ItemIdentity, std::optional<Rect>> glideStarts;
    std::int64_t releases = 0;
};

// Reduce motion for as long as it lives.
class ReducedMotion {
public:
    ReducedMotion() {
        source_->setReduceMotion(true);
        platform::SystemAppearance::shared().setSource(source_);
    }
    ~ReducedMotion() { platform::SystemAppearance::shared().setSource(nullptr); }
    ReducedMotion(const ReducedMotion&) = delete;
    ReducedMotion& operator=(const ReducedMotion&) = delete;

private:
    std::shared_ptr<platform::SimulatedAppearanceSource> source_ =
        std::make_shared<platform::SimulatedAppearanceSource>();
};

class ItemMotionTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        coordinator.reset();
        auto d = dependencies();
        d.inputRouter = motionDrag;
        d.stages = std::make_shared<BarRenderStages>();
        d.motionObserver = observer;
        coordinator = RenderCoordinator::create(d);
        coordinator->setHost(barHost);
    }

    // The items with these tokens, rendered once (the first pass sets every frame at once).
    void show(const std::vector<std::string>& tokens) {
        std::vector<SourceItem> items;
        for (const auto& token : tokens) {
            items.push_back(iconItem(token, token, ImageRef::systemSymbol("macwindow")));
        }
        source->setItems(items);
        ASSERT_TRUE(refresh());
    }

    std::shared_ptr<BoxItemView> view(const std::string& token) const {
        for (const auto& v : coordinator->itemViews()) {
            if (v->identity().token == token) {
                return v;
            }
        }
        return nullptr;
    }

    void step(FrameMotionPolicy::Frames frames) {
        ItemMotion::applyItemMotion(*coordinator, std::move(frames), passDuration, thickness);
    }

    // Puts the bar's content in a window at the screen's origin, so views have screen frames.
    void showInWindow() {
        window =
            std::make_unique<platform::Panel>(platform::PanelStyle{}, Rect{{0, 0}, {1440, 44}});
        window->contentView()->addSubview(substrate->content);
    }

    static ItemIdentity id(const std::string& token) { return ItemIdentity{token}; }

    std::shared_ptr<MotionDrag> motionDrag = std::make_shared<MotionDrag>();
    std::shared_ptr<RecordingMotionObserver> observer = std::make_shared<RecordingMotionObserver>();
    std::unique_ptr<platform::Panel> window;
};

// ---------------------------------------------------------------------------------------------
// Glide, snap and fade.

TEST_F(ItemMotionTest, TheFirstPassSetsEveryViewAtOnce) {
    show({"a", "b"});
    for (const auto& v : coordinator->itemViews()) {
        EXPECT_FALSE(v->layer()->hasAnimations()) << v->identity().token;
        EXPECT_EQ(v->layer()->presentation().frame, v->frame()) << v->identity().token;
        EXPECT_EQ(v->layer()->presentation().opacity, 1.0) << v->identity().token;
    }
}

TEST_F(ItemMotionTest, ChangedFramesGlideUnchangedOnesStayAndNewItemsFadeIn) {
    struct Case {
        const char* name;
        std::vector<std::string> next;
        bool reduceMotion;
        // Whether "a" glides and "c" fades in.
        bool aGlides;
        bool cFades;
    };
    const std::vector<Case> cases{
        {"nothing changes", {"a", "b"}, false, false, false},
        {"a swapped pair", {"b", "a"}, false, true, false},
        {"a new item", {"a", "b", "c"}, false, true, true},
        {"a swapped pair under reduce motion", {"b", "a"}, true, false, false},
        {"a new item under reduce motion", {"a", "b", "c"}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show({"a", "b"});
        executor.advanceBy(platform::seconds(1));
        const Rect aBefore = view("a")->frame();
        std::optional<ReducedMotion> reduced;
        if (c.reduceMotion) {
            reduced.emplace();
        }
        show(c.next);
        const auto a = view("a");
        EXPECT_EQ(a->layer()->hasAnimations(), c.aGlides);
        EXPECT_EQ(a->layer()->presentation().frame, c.aGlides ? aBefore : a->frame());
        if (const auto added = view("c")) {
            EXPECT_EQ(added->alpha(), 1.0);
            EXPECT_EQ(added->layer()->presentation().opacity, c.cFades ? 0.0 : 1.0);
        }
        // Every glide and fade of the pass ends with its duration.
        executor.advanceBy(platform::seconds(passDuration));
        for (const auto& v : coordinator->itemViews()) {
            EXPECT_EQ(v->layer()->presentation().frame, v->frame()) << v->identity().token;
            EXPECT_EQ(v->layer()->presentation().opacity, 1.0) << v->identity().token;
        }
    }
}

TEST_F(ItemMotionTest, AnyChangeOfFrameGlidesFromWhereTheViewWasShown) {
    show({"a"});
    const Rect placed = view("a")->frame();
    step({{id("a"), placed.offsetBy(0.25, 0)}});
    EXPECT_TRUE(view("a")->layer()->hasAnimations());
    EXPECT_EQ(observer->decisions.at(id("a")), FrameMotionPolicy::Motion::move(placed));
    EXPECT_EQ(observer->glideStarts.at(id("a")), placed);
}

// What the step keeps between passes (the placed table, its decisions, the frames shown) names
// the items on the bar alone, at the frames of this pass, whatever the passes before it placed:
// the same items at other places, an item gone, one new, the order changed.
TEST_F(ItemMotionTest, EachPassPlacesAndDecidesForTheItemsOnTheBarAlone) {
    struct Pass {
        const char* name;
        std::vector<std::string> tokens;
        // The length of screen the bar may use: too short for the items at rest condenses them.
        double width = 1440;
    };
    const std::vector<Pass> passes{
        {"three items", {"a", "b", "c"}},
        {"the same items condensed on a shorter screen", {"a", "b", "c"}, 120},
        {"and back", {"a", "b", "c"}},
        {"the middle one leaves", {"a", "c"}},
        {"one comes and the order changes", {"c", "a", "d"}},
        {"the same items again", {"c", "a", "d"}},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        if (barHost->metrics.visibleFrame.size.width != pass.width) {
            barHost->metrics.visibleFrame.size.width = pass.width;
            // As the bar does when its screen changes.
            coordinator->invalidateRenderGate();
        }
        show(pass.tokens);
        executor.advanceBy(platform::seconds(1));
        // Each view stands after the one before it by the gap the pass's layout gave them.
        const auto& layout = coordinator->settled().layout();
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->placementViews.size(), pass.tokens.size());
        for (std::size_t i = 1; i < layout->placementViews.size(); ++i) {
            const Rect before = layout->placementViews[i - 1]->frame();
            EXPECT_NEAR(layout->placementViews[i]->frame().origin.x,
                        before.maxX() + layout->walkPairGaps[i - 1], 1e-9)
                << i;
        }
        std::unordered_map<std::string, Rect> expected;
        for (const auto& v : coordinator->itemViews()) {
            expected.emplace(v->identity().token, v->frame());
        }
        ASSERT_EQ(expected.size(), pass.tokens.size());
        const auto tokens = [](const auto& table) {
            std::unordered_map<std::string, Rect> found;
            for (const auto& [identity, frame] : table) {
                found.emplace(identity.token, frame);
            }
            return found;
        };
        EXPECT_EQ(tokens(coordinator->placement().basePlacedFrames()), expected);
        EXPECT_EQ(tokens(coordinator->placement().shownFrames()), expected);
        std::unordered_set<std::string> decided;
        for (const auto& [identity, motion] : observer->decisions) {
            decided.insert(identity.token);
        }
        std::unordered_set<std::string> shown;
        for (const auto& [token, frame] : expected) {
            shown.insert(token);
        }
        EXPECT_EQ(decided, shown);
    }
}

// ---------------------------------------------------------------------------------------------
// A released item.

TEST_F(ItemMotionTest, AReleasedItemGlidesFromWhereItWasLetGoOnlyFromTwoPointsAway) {
    struct Case {
        const char* name;
        double dx;
        double dy;
        bool reduceMotion;
        bool glides;
    };
    const std::vector<Case> cases{
        {"1.9 points on both axes", 1.9, 1.9, false, false},
        {"2.0 points along x", 2.0, 0, false, true},
        {"2.0 points along y", 0, 2.0, false, true},
        {"2.0 points back along x", -2.0, 0, false, true},
        {"far, under reduce motion", 40, 0, true, false},
    };
    show({"a", "b"});
    const Rect placed = view("a")->frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ReducedMotion> reduced;
        if (c.reduceMotion) {
            reduced.emplace();
        }
        const Rect origin = placed.offsetBy(c.dx, c.dy);
        motionDrag->settling({{id("a"), origin}});
        motionDrag->spent.clear();
        step({{id("a"), placed}, {id("b"), view("b")->frame()}});
        EXPECT_EQ(view("a")->frame(), placed);
        EXPECT_EQ(view("a")->layer()->presentation().frame, c.glides ? origin : placed);
        // A glide spends the origin; an origin that led to none stays.
        EXPECT_EQ(motionDrag->spent.contains("a"), c.glides);
        EXPECT_EQ(motionDrag->summary->settleOrigins.contains(id("a")), !c.glides);
        executor.advanceBy(platform::seconds(1));
    }
}

TEST_F(ItemMotionTest, OnceADropIsCommittedOnlyTheReleasedItemsGlide) {
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "not committed");
        show({"a", "b"});
        executor.advanceBy(platform::seconds(1));
        const Rect a = view("a")->frame();
        const Rect b = view("b")->frame();
        motionDrag->settling({{id("a"), a.offsetBy(100, 0)}});
        motionDrag->committed = committed;
        step({{id("a"), a}, {id("b"), b.offsetBy(10, 0)}});
        EXPECT_TRUE(view("a")->layer()->hasAnimations());
        EXPECT_EQ(view("b")->layer()->hasAnimations(), !committed);
        EXPECT_EQ(view("b")->frame(), b.offsetBy(10, 0));
        motionDrag->summary.reset();
        executor.advanceBy(platform::seconds(1));
    }
}

// ---------------------------------------------------------------------------------------------
// The drag gap.

TEST_F(ItemMotionTest, GapOffsetsShiftAlongTheBarsMainAxis) {
    struct Case {
        const char* name;
        std::optional<DockEdge> edge;
        double offset;
        double dx;
        double dy;
    };
    const std::vector<Case> cases{
        {"horizontal", DockEdge{Orientation::horizontal, CrossSide::start}, 30, 30, 0},
        // Towards the end of a vertical bar is down, against y.
        {"vertical", DockEdge{Orientation::vertical, CrossSide::end}, 30, 0, -30},
        {"without a bar", std::nullopt, -12, -12, 0},
        {"no offset", DockEdge{Orientation::vertical, CrossSide::end}, 0, 0, 0},
    };
    show({"a", "b"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.edge) {
            barHost->dockEdge = *c.edge;
            coordinator->setHost(barHost);
        } else {
            coordinator->setHost({});
        }
        const Rect target{{100, 4}, {36, 36}};
        DragRenderPlan plan;
        plan.shiftOffsets = {{id("b"), c.offset}};
        motionDrag->summary = plan;
        step({{id("a"), view("a")->frame()}, {id("b"), target}});
        EXPECT_EQ(view("b")->frame(), target.offsetBy(c.dx, c.dy));
        executor.advanceBy(platform::seconds(1));
    }
}

// ---------------------------------------------------------------------------------------------
// The growth reserve.

TEST_F(ItemMotionTest, TheReserveStaysRaisedWhileAPassAnimatesAndFallsAtOnceWhenNothingDoes) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "nothing animates" : "a glide");
        show({"a"});
        const Rect placed = view("a")->frame();
        // Reaching 6 points past the bar's thickness toward the screen.
        const Rect overhanging{{placed.minX(), thickness - 4}, {36, 10}};
        step({{id("a"), overhanging}});
        EXPECT_EQ(substrate->reserve, 6);
        executor.advanceBy(platform::seconds(1));
        EXPECT_EQ(substrate->reserve, 6);

        std::optional<ReducedMotion> reduced;
        if (reduceMotion) {
            reduced.emplace();
        }
        const auto releasesBefore = observer->releases;
        step({{id("a"), placed}});
        if (!reduceMotion) {
            executor.advanceBy(platform::seconds(passDuration - 0.01));
            EXPECT_EQ(substrate->reserve, 6);
            executor.advanceBy(platform::seconds(0.02));
        }
        EXPECT_EQ(substrate->reserve, 0);
        EXPECT_EQ(observer->releases, releasesBefore + 1);
        substrate->reserve = 0;
    }
}

TEST_F(ItemMotionTest, TheReserveIsCountedAcrossTheBarTowardTheScreenOnEveryEdge) {
    struct Case {
        const char* name;
        DockEdge edge;
        Rect frame;
        double reserve;
    };
    const std::vector<Case> cases{
        {"bottom, reaching above",
         {Orientation::horizontal, CrossSide::end},
         {{0, 40}, {36, 9.2}},
         6},
        {"top, reaching below",
         {Orientation::horizontal, CrossSide::start},
         {{0, -3}, {36, 36}},
         3},
        {"left, reaching right", {Orientation::vertical, CrossSide::start}, {{10, 0}, {36, 36}}, 2},
        {"right, reaching left", {Orientation::vertical, CrossSide::end}, {{-1, 0}, {36, 36}}, 1},
        {"inside the bar", {Orientation::horizontal, CrossSide::end}, {{0, 4}, {36, 36}}, 0},
    };
    show({"a"});
    for (const auto& c : cases) {
        barHost->dockEdge = c.edge;
        EXPECT_EQ(ItemMotion::requiredGrowthReserve(*coordinator, {c.frame}, thickness), c.reserve)
            << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The settle courier.

class SettleFlightTest : public ItemMotionTest {
protected:
    void SetUp() override {
        ItemMotionTest::SetUp();
        showInWindow();
        show({"a", "b"});
        executor.advanceBy(platform::seconds(1));
        placed = view("a")->frame();
        release = placed.offsetBy(60, 7);
    }

    // The release of "a": its view put where it was let go and its flight started.
    void releaseA() {
        const auto prepared = coordinator->prepareSettleView(id("a"), release);
        ASSERT_EQ(prepared, view("a"));
        EXPECT_EQ(prepared->frame(), release);
        coordinator->launchSettleFlight(prepared, id("a"));
        motionDrag->settling({{id("a"), release}});
    }

    const SettleCourier& courier() const { return coordinator->settleCourier(); }

    Rect placed;
    Rect release;
};

TEST_F(SettleFlightTest, TheFlierStandsInForTheReleasedItemAboveTheWholeScreenWithoutTakingClicks) {
    releaseA();
    EXPECT_EQ(courier().flyingIdentity(), id("a"));
    EXPECT_TRUE(view("a")->isHidden());
    ASSERT_TRUE(courier().panel());
    EXPECT_TRUE(courier().panel()->isVisible());
    EXPECT_EQ(courier().panel()->frame(), barHost->metrics.frame);
    EXPECT_TRUE(courier().panel()->style().ignoresMouse);
    EXPECT_FALSE(courier().panel()->style().opaque);
    // The window and the screen share their origin, so the release frame is the flier's.
    EXPECT_EQ(courier().flier()->frame(), release);
    ASSERT_TRUE(courier().flier()->image());
    EXPECT_EQ(courier().flier()->image()->size(), release.size);
    EXPECT_EQ(courier().flier()->hitTest({release.midX(), release.midY()}), nullptr);
}

TEST_F(SettleFlightTest, AFlightNoGlidePicksUpEndsAfterTwoSeconds) {
    releaseA();
    // Landing where it was let go: no glide, the flier stays put.
    motionDrag->settling({{id("a"), placed.offsetBy(1, 1)}});
    step({{id("a"), placed}, {id("b"), view("b")->frame()}});
    EXPECT_TRUE(view("a")->isHidden());
    executor.advanceBy(platform::seconds(1.99));
    EXPECT_EQ(courier().flyingIdentity(), id("a"));
    EXPECT_TRUE(view("a")->isHidden());
    EXPECT_EQ(courier().flier()->frame(), release);
    executor.advanceBy(platform::seconds(0.01));
    EXPECT_FALSE(courier().flyingIdentity());
    EXPECT_FALSE(view("a")->isHidden());
    EXPECT_FALSE(courier().panel()->isVisible());
    EXPECT_FALSE(courier().flier()->image());
}

TEST_F(SettleFlightTest, AGlidingReleaseTakesTheFlierToTheSameTargetAndShowsTheViewOnArrival) {
    releaseA();
    step({{id("a"), placed}, {id("b"), view("b")->frame()}});
    // The view glides from the release frame, hidden behind the flier gliding with it.
    EXPECT_TRUE(view("a")->isHidden());
    EXPECT_EQ(view("a")->layer()->presentation().frame, release);
    EXPECT_EQ(courier().flier()->frame(), placed);
    EXPECT_EQ(courier().flier()->layer()->presentation().frame, release);
    executor.advanceBy(platform::seconds(passDuration / 2));
    EXPECT_EQ(courier().flier()->layer()->presentation().frame,
              view("a")->layer()->presentation().frame);
    EXPECT_EQ(courier().flyingIdentity(), id("a"));
    executor.advanceBy(platform::seconds(passDuration / 2));
    EXPECT_FALSE(courier().flyingIdentity());
    EXPECT_FALSE(view("a")->isHidden());
    EXPECT_EQ(view("a")->layer()->presentation().frame, placed);
    // The safety arrival was replaced, so nothing happens at two seconds.
    view("a")->setHidden(true);
    executor.advanceBy(platform::seconds(3));
    EXPECT_TRUE(view("a")->isHidden());
}

TEST_F(SettleFlightTest, ANewDragEndsTheFlightAtOnceAndNoStaleArrivalFollows) {
    releaseA();
    coordinator->endSettleFlight();
    EXPECT_FALSE(courier().flyingIdentity());
    EXPECT_FALSE(view("a")->isHidden());
    EXPECT_FALSE(courier().panel()->isVisible());
    EXPECT_FALSE(courier().hasPendingArrival());
    // A later glide of the item no longer moves the flier, and the old arrival never reveals.
    view("a")->setHidden(true);
    coordinator->retargetSettleFlight(id("a"), placed, passDuration);
    EXPECT_EQ(courier().flier()->frame(), release);
    executor.advanceBy(platform::seconds(3));
    EXPECT_TRUE(view("a")->isHidden());
}

TEST_F(SettleFlightTest, APassDuringTheFlightKeepsTheViewHidden) {
    releaseA();
    motionDrag->summary.reset();
    show({"a", "b"});
    EXPECT_TRUE(view("a")->isHidden());
    EXPECT_FALSE(view("b")->isHidden());
}

TEST_F(SettleFlightTest, WithoutAWindowNothingFliesAndTheViewStaysAtTheReleaseFrame) {
    substrate->content->removeFromSuperview();
    const auto prepared = coordinator->prepareSettleView(id("a"), release);
    coordinator->launchSettleFlight(prepared, id("a"));
    EXPECT_FALSE(courier().flyingIdentity());
    EXPECT_FALSE(view("a")->isHidden());
    EXPECT_EQ(view("a")->frame(), release);
    EXPECT_FALSE(coordinator->prepareSettleView(id("nobody"), release));
}

// ---------------------------------------------------------------------------------------------
// The settle trace.

class SettleTraceTest : public ItemMotionTest {
protected:
    void SetUp() override {
        ItemMotionTest::SetUp();
        if (const char* value = std::getenv("VORLANE_SETTLE_TRACE")) {
            saved_ = value;
        }
        previous_ =
            platform::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        platform::setDebugLogSink(previous_);
        tracing(saved_.has_value());
        if (saved_) {
            ::setenv("VORLANE_SETTLE_TRACE", saved_->c_str(), 1);
        }
        platform::rereadLoggingEnvironment();
        ItemMotionTest::TearDown();
    }
    static void tracing(bool on) {
        if (on) {
            ::setenv("VORLANE_SETTLE_TRACE", "", 1);
        } else {
            ::unsetenv("VORLANE_SETTLE_TRACE");
        }
        platform::rereadLoggingEnvironment();
    }

    std::vector<std::string> lines;

private:
    std::optional<std::string> saved_;
    platform::DebugLogSink previous_;
};

TEST_F(SettleTraceTest, AReleasePassIsTracedLineByLineOnlyWhileTracingIsOn) {
    tracing(false);
    show({"a", "b"});
    executor.advanceBy(platform::seconds(1));
    const Rect a = view("a")->frame();
    const Rect b = view("b")->frame();
    ASSERT_EQ(a, (Rect{{680, 4}, {36, 36}}));
    ASSERT_EQ(b, (Rect{{724, 4}, {36, 36}}));
    const auto durationsBefore = observer->durations.size();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(coordinator->motionTrace().settleLines(), 0);
    EXPECT_TRUE(coordinator->motionTrace().visibility().empty());

    tracing(true);
    motionDrag->latest = 7;
    motionDrag->settling({{id("a"), Rect{{300.4, 12.6}, {36, 36}}}});
    step({{id("a"), a}, {id("b"), b.offsetBy(-20, 0)}});
    // Wall time on the manual executor starts at 2024-01-01T00:00:00Z and one second passed.
    const std::vector<std::string> expected{
        "[vorlane][settle] t=1704067201000 reveal pass=1 ticket=7 dragLive=false "
        "settling=[\"a\"] [a enters visible at (680,4) | b enters visible at (724,4)]",
        "[vorlane][settle] pass=1 ticket=7 dragLive=false pending=[a{origin=(300,13) move "
        "from=(300,13) to=(680,4) spent=YES}] glidedWithoutOrigin=[b{from=(724,4) to=(704,4)}]",
        "[vorlane][settle] t=1704067201000 placed pass=1 ticket=7 dragLive=false settling=[] "
        "[b reframed (724,4) -> (704,4)]",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(coordinator->motionTrace().settleLines(), 1);

    // The spent origin is gone; a pass with nothing settling and nothing gliding writes nothing,
    // and a hidden view is told.
    lines.clear();
    executor.advanceBy(platform::seconds(1));
    view("b")->setHidden(true);
    step({{id("a"), a}});
    EXPECT_EQ(lines, std::vector<std::string>{"[vorlane][settle] t=1704067202000 reveal pass=2 "
                                              "ticket=7 dragLive=false settling=[] [b HIDE at "
                                              "(704,4)]"});
    EXPECT_EQ(coordinator->motionTrace().settleLines(), 1);
    EXPECT_EQ(observer->durations.size(), durationsBefore + 2);
}

TEST(SettleTraceLines, TheDropsAnswerIsWrittenAsItsOwnLine) {
    EXPECT_EQ(SettleTrace::dropLine(1704067200123, true),
              "t=1704067200123 performDragOperation returned true");
    EXPECT_EQ(SettleTrace::dropLine(5, false), "t=5 performDragOperation returned false");
}

TEST(SettleTraceLines, VisibilityChangesSayWhatChangedSinceTheLastTrace) {
    using Visibility = SettleTrace::Visibility;
    const Rect here{{10.6, 4}, {36, 36}};
    const Rect there{{-20.4, 4.7}, {36, 36}};
    const std::unordered_map<ItemIdentity, Visibility> last{
        {ItemIdentity{"shown"}, {false, here}}, {ItemIdentity{"hidden"}, {true, here}},
        {ItemIdentity{"moved"}, {false, here}}, {ItemIdentity{"still"}, {false, here}},
        {ItemIdentity{"gone"}, {false, here}},  {ItemIdentity{"hiddenMoved"}, {true, here}},
    };
    const auto changes = SettleTrace::visibilityChanges({{ItemIdentity{"shown"}, true, there},
                                                         {ItemIdentity{"hidden"}, false, there},
                                                         {ItemIdentity{"moved"}, false, there},
                                                         {ItemIdentity{"still"}, false, here},
                                                         {ItemIdentity{"hiddenMoved"}, true, there},
                                                         {ItemIdentity{"new"}, false, there},
                                                         {ItemIdentity{"newHidden"}, true, there}},
                                                        last);
    EXPECT_EQ(changes.lines, (std::vector<std::string>{
                                 "shown HIDE at (-20,5)",
                                 "hidden UNHIDE at (-20,5) (was at (11,4))",
                                 "moved reframed (11,4) -> (-20,5)",
                                 "new enters visible at (-20,5)",
                             }));
    EXPECT_EQ(changes.states.size(), 7u);
    EXPECT_FALSE(changes.states.contains(ItemIdentity{"gone"}));
    EXPECT_EQ(changes.states.at(ItemIdentity{"shown"}), (Visibility{true, there}));
}

} // namespace
} // namespace vorlane
