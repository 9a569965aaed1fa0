// The pointer feed probe's readings and verdict, and the feed it judges on a fixture bar staged on
// virtual time: a pointer move reaches the worn canvas page as its page point and over-bar flag,
// moves closer than 16 ms apart are coalesced away, and nothing is pushed while the setting is off
// or the panel is concealed any of its three ways.
#include "Probes/MediaCanvas/PointerFeedProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Probes/BarMedia/SvgBackgroundLeg.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Vorlane/Background/RecordingCanvasPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

struct PushCountCase {
    int calls;
    int pushCount;
    bool cadence;
    bool collapse;
};

TEST(PointerFeedReadings, TheCoalescingCriteriaJudgeTheCountAndTheCallsTogether) {
    const std::vector<PushCountCase> cases = {
        {3000, 12, true, true},
        {3000, 5, true, true},
        {3000, 22, true, true},
        {3000, 4, false, true},
        {3000, 23, false, true},
        // Nothing pushed: no cadence, though nothing is all the coalescing let through.
        {3000, 0, false, true},
        // Fifty calls to a push is not more than fifty.
        {600, 12, true, false},
        {601, 12, true, true},
        // Every move pushed, as with no gate at all.
        {3000, 3000, false, false},
        // A count nobody read holds neither.
        {3000, unreadablePushCount, false, false},
        {0, unreadablePushCount, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointerCadenceHolds(c.pushCount), c.cadence)
            << c.calls << " calls, " << c.pushCount << " pushes";
        EXPECT_EQ(pointerCollapseHolds(c.calls, c.pushCount), c.collapse)
            << c.calls << " calls, " << c.pushCount << " pushes";
    }
}

TEST(PointerFeedReadings, OnlyAWholeNonNegativeAnswerIsACount) {
    const std::vector<std::pair<std::optional<std::string>, int>> cases = {
        {"13", 13},
        {"0", 0},
        {"13.0", 13},
        {"2.5", unreadablePushCount},
        {"-3", unreadablePushCount},
        {"null", unreadablePushCount},
        {"\"13\"", unreadablePushCount},
        {"true", unreadablePushCount},
        {"not json", unreadablePushCount},
        {std::nullopt, unreadablePushCount},
    };
    for (const auto& [answer, count] : cases) {
        EXPECT_EQ(pointerPushCountFromAnswer(answer), count) << answer.value_or("(none)");
    }
}

TEST(PointerFeedReadings, TheFlagIsTheLastArgumentOfTheReading) {
    EXPECT_TRUE(pointerReadingEndsWithFlag("[720,35,true]", true));
    EXPECT_FALSE(pointerReadingEndsWithFlag("[720,35,true]", false));
    EXPECT_TRUE(pointerReadingEndsWithFlag("[720,-5000,false]", false));
    EXPECT_FALSE(pointerReadingEndsWithFlag("[720,-5000,false]", true));
    // A flag anywhere but at the end is no flag of the reading.
    EXPECT_FALSE(pointerReadingEndsWithFlag("[true,35,false]", true));
    EXPECT_FALSE(pointerReadingEndsWithFlag("[720,35,true] ", true));
    EXPECT_FALSE(pointerReadingEndsWithFlag("", false));
}

TEST(PointerFeedReadings, DetailsNameTheCallsThePushesAndAnUnreadCount) {
    EXPECT_EQ(pointerCadenceDetail(3000, unreadablePushCount),
              "calls=3000 pushCount=-1 expected~12 over 0.2s against a 16ms interval");
    EXPECT_EQ(pointerCollapseDetail(3000, 13), "calls=3000 pushCount=13");
    EXPECT_EQ(lastPushDetail(std::nullopt), "lastPointerFeedPush=nil");
    const auto detail = lastPushDetail(platform::MonotonicInstant(1500ms));
    EXPECT_EQ(detail, "lastPointerFeedPush=Optional(1.500000s)");
}

TEST(PointerFeedReadings, TheVerdictListsEveryFailureInOrder) {
    const auto failed = pointerFeedVerdict({"leg-c-a", "leg-f-b"});
    EXPECT_FALSE(failed.passed);
    EXPECT_EQ(failed.failureSummary, "PROBE POINTER-FEED FAILURES: leg-c-a, leg-f-b");
    EXPECT_EQ(failed.detail, "failed: leg-c-a, leg-f-b");

    const auto passed = pointerFeedVerdict({});
    EXPECT_TRUE(passed.passed);
    EXPECT_FALSE(passed.failureSummary);
    EXPECT_EQ(passed.detail.rfind("the pointer feed pushed a real coordinate", 0), 0u);
}

class PageCanvas final : public HostedCanvas, public vorlane::test_support::RecordingCanvasPage {
public:
    bool isLoading() const override { return false; }
    platform::Task<std::optional<double>> readNumber(std::string) override { return none(); }

private:
    static platform::Task<std::optional<double>> none() { co_return std::nullopt; }
};

class RecordingPort final : public CanvasPort {
public:
    std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest&) override {
        canvases.push_back(std::make_shared<PageCanvas>());
        return canvases.back();
    }
    std::vector<std::shared_ptr<PageCanvas>> canvases;
};

class PointerFeedBar : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        ProbeKitSuite::TearDown();
    }

    void build() {
        controller = settle(makeProbeBarController(fixture.windows, fixture.spaces, false,
                                                   stageWearing(assets, port)));
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(inspection::panelFrame(*controller));
        ASSERT_TRUE(inspection::dragSession(*controller)) << "the program's input router";
        ASSERT_TRUE(inspection::wearsProgramMedia(*controller));
    }

    // A picture picked and worn as the bar's background; the page it is drawn in, the last one
    // the bar made.
    std::shared_ptr<PageCanvas> wearPicture() {
        const auto file = scratch.path() / "quadrant.svg";
        std::ofstream(file) << SvgLeg::quadrantFixture();
        const auto picked = settle(driving::pickMedia(*controller, file.string()));
        if (picked.kind != BarMediaPickOutcome::Kind::adopted || port->canvases.empty() ||
            !inspection::wearsBackgroundSurface(*controller)) {
            return nullptr;
        }
        return port->canvases.back();
    }

    // The pointer pushes the page was asked to run, each answered.
    static std::vector<std::string> pointerScripts(PageCanvas& page) {
        while (!page.pending.empty()) {
            page.answer(std::string("true"));
        }
        std::vector<std::string> pushes;
        for (const auto& script : page.scripts) {
            if (script.find("__vorlaneSetPointer") != std::string::npos) {
                pushes.push_back(script);
            }
        }
        return pushes;
    }

    // What the bar pushes to its page for a page point and over-bar flag.
    static std::string pointerPush(double x, double y, bool overBar) {
        return inspection::canvasCallScript("__vorlaneSetPointer", {x, y, overBar});
    }

    // One move at the point, long enough after any earlier push that it is not coalesced into
    // it; whether the bar took it as a push.
    bool moveOnce(platform::Point point) {
        executor.advanceBy(20ms);
        const auto before = inspection::lastPointerFeedPush(*controller);
        driving::movePointer(*controller, point);
        const auto after = inspection::lastPointerFeedPush(*controller);
        return after && after != before;
    }

    void writePointerFeed(std::string value) {
        const std::string key(BundledMaterialExtension::pointerFeedConfigKey);
        EXPECT_TRUE(settle(
            driving::writeSettingAsWindow(*controller, builtin::materials, key, std::move(value))));
        executor.runUntilIdle();
    }

    platform::Rect panelFrame() const {
        return inspection::panelTargetFrame(*controller).value_or(platform::Rect{});
    }
    platform::Point middle() const {
        const auto frame = panelFrame();
        return {frame.midX(), frame.midY()};
    }

    test_support::FixtureServices fixture;
    std::shared_ptr<AssetStore> assets =
        std::make_shared<AssetStore>(scratch.path() / "media", worker);
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
    std::shared_ptr<BarController> controller;
};

TEST_F(PointerFeedBar, AMoveReachesTheWornPageAsItsPagePointAndFlag) {
    build();
    const auto page = wearPicture();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(inspection::canvasTakesPointerFeed(*controller));
    const std::size_t before = pointerScripts(*page).size();

    // The panel's frame is read right before each move: a move over the bar may lay it out again.
    executor.advanceBy(20ms);
    const auto over = panelFrame();
    driving::movePointer(*controller, {over.midX(), over.midY()});
    executor.runUntilIdle();
    executor.advanceBy(20ms);
    const auto away = panelFrame();
    driving::movePointer(*controller, {away.midX(), away.maxY() + 5000.0});
    executor.runUntilIdle();

    const auto pushes = pointerScripts(*page);
    ASSERT_EQ(pushes.size(), before + 2);
    // Page points count from the panel's top left: half its height over it, 5000 above its top
    // edge off it.
    EXPECT_EQ(pushes[before], pointerPush(over.midX() - over.origin.x,
                                          over.size.height - (over.midY() - over.origin.y), true));
    EXPECT_EQ(pushes[before + 1], pointerPush(away.midX() - away.origin.x, -5000, false));
}

TEST_F(PointerFeedBar, MovesCloserThanSixteenMillisecondsApartPushOnce) {
    build();
    const auto page = wearPicture();
    ASSERT_NE(page, nullptr);
    executor.advanceBy(20ms);
    const std::size_t before = pointerScripts(*page).size();

    for (int move = 0; move < 50; ++move) {
        driving::movePointer(*controller, middle());
    }
    executor.advanceBy(10ms);
    driving::movePointer(*controller, middle());
    executor.runUntilIdle();
    EXPECT_EQ(pointerScripts(*page).size(), before + 1);

    executor.advanceBy(6ms);
    driving::movePointer(*controller, middle());
    executor.runUntilIdle();
    EXPECT_EQ(pointerScripts(*page).size(), before + 2);
}

TEST_F(PointerFeedBar, WithoutAWornSurfaceTheFeedCostsNothing) {
    build();
    const auto page = wearPicture();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(moveOnce(middle()));
    auto held = driving::takeOffBackgroundSurface(*controller);
    EXPECT_TRUE(held.holds());
    EXPECT_FALSE(inspection::wearsBackgroundSurface(*controller));
    EXPECT_FALSE(inspection::canvasTakesPointerFeed(*controller));
    EXPECT_FALSE(moveOnce(middle()));

    driving::putBackBackgroundSurface(*controller, std::move(held));
    EXPECT_TRUE(inspection::canvasTakesPointerFeed(*controller));
    EXPECT_TRUE(moveOnce(middle()));
}

TEST_F(PointerFeedBar, TheSettingOffStopsTheFeedAndOnAgainResumesIt) {
    build();
    const auto page = wearPicture();
    ASSERT_NE(page, nullptr);
    const std::size_t before = pointerScripts(*page).size();

    writePointerFeed("false");
    EXPECT_FALSE(inspection::canvasTakesPointerFeed(*controller));
    EXPECT_FALSE(moveOnce(middle()));
    executor.runUntilIdle();
    EXPECT_EQ(pointerScripts(*page).size(), before);

    writePointerFeed("true");
    EXPECT_TRUE(inspection::canvasTakesPointerFeed(*controller));
    EXPECT_TRUE(moveOnce(middle()));
}

TEST_F(PointerFeedBar, EachConcealmentStopsTheFeedUntilThePanelIsBack) {
    build();
    const auto page = wearPicture();
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<const char*, driving::PanelConcealPath>> concealments = {
        {"withdrawn", driving::PanelConcealPath::withdrawn},
        {"alpha-hidden", driving::PanelConcealPath::alphaHidden},
        {"slid-off-edge", driving::PanelConcealPath::slidOffEdge},
    };
    for (const auto& [mode, path] : concealments) {
        const auto point = middle();
        driving::concealPanel(*controller, path);
        EXPECT_FALSE(inspection::canvasTakesPointerFeed(*controller)) << mode;
        EXPECT_FALSE(moveOnce(point)) << mode;
        driving::revealPanel(*controller, path);
        EXPECT_TRUE(inspection::canvasTakesPointerFeed(*controller)) << mode;
        EXPECT_TRUE(moveOnce(point)) << mode;
    }
}

} // namespace
} // namespace vorlane::probes
