// The fold click probe: its roster size, its pipeline text, its judgement of the raised windows,
// its three failure details, and its wait for the raise on virtual time.
#include "Probes/Layout/FoldClickProbe.h"

#include "Hosting/Interaction/CompactionExtension.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vorlane::probes::FoldClickChecks {
namespace {

using namespace std::chrono_literals;

TEST(FoldClickRoster, SixteenMoreThanFitAtTheTightestPitch) {
    struct Case {
        double width;
        double gapMinimum;
        std::size_t roster;
    };
    const Case cases[] = {
        // The default gap minimum gives a pitch of 9 points: 160 fit on 1440.
        {1440, CompactionExtension::defaultGapMinimum, 176},
        // A partial pitch still counts as one more item.
        {1441, CompactionExtension::defaultGapMinimum, 177},
        {1435, CompactionExtension::defaultGapMinimum, 176},
        // No overlap at all: the pitch is the whole 36 points.
        {1440, 0, 56},
        // A pitch that would be zero or negative counts as one point.
        {100, -4.5, 116},
        {100, -10, 116},
        {0, CompactionExtension::defaultGapMinimum, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rosterSizeFor(c.width, c.gapMinimum), c.roster) << c.width << " " << c.gapMinimum;
    }
}

TEST(FoldClickRoster, EveryWindowBelongsToAnApplicationOfItsOwn) {
    const auto roster = foldClickRoster(3);
    ASSERT_EQ(roster.size(), 3u);
    for (std::size_t index = 0; index < roster.size(); ++index) {
        const auto number = std::to_string(index);
        EXPECT_EQ(roster[index].identity.token, "probe.drag.fold" + number);
        EXPECT_EQ(roster[index].title, "Fold " + number);
        EXPECT_EQ(roster[index].ownerBundleID, "app.vorlane.probe.fold" + number);
    }
    EXPECT_TRUE(foldClickRoster(0).empty());
}

TEST(FoldClickPipeline, AStepIsItsLastNamePartAndItsFlag) {
    struct Case {
        CompactionPipelineEntry step;
        const char* text;
    };
    const Case cases[] = {
        {{"app.vorlane.compaction.hard-item-cap", true}, "hard-item-cap=true"},
        {{"app.vorlane.compaction.overlap", false}, "overlap=false"},
        {{"plain", false}, "plain=false"},
        {{"", true}, "=true"},
        {{"ends.with.", true}, "=true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describePipelineStep(c.step), c.text);
    }
}

TEST(FoldClickJudgement, OnlyTheClickedMembersWindowAloneIsRaised) {
    const std::string clicked = "probe.drag.fold161";
    struct Case {
        std::vector<std::string> raised;
        bool passed;
    };
    const Case cases[] = {
        {{clicked}, true},
        {{}, false},
        // The host's own window, the first member's, a neighbour's.
        {{"probe.drag.fold159"}, false},
        {{"probe.drag.fold160"}, false},
        {{clicked, "probe.drag.fold162"}, false},
        {{"probe.drag.fold160", clicked}, false},
        {{clicked, clicked}, false},
    };
    for (const auto& c : cases) {
        ClickReading reading{176, 17, "probe.drag.fold159", clicked, c.raised};
        EXPECT_EQ(clickPassed(reading), c.passed) << clickDetail(reading);
    }
}

TEST(FoldClickDetails, MainDetailListsTheRaisedWindowsInOrder) {
    EXPECT_EQ(clickDetail({176,
                           17,
                           "probe.drag.fold159",
                           "probe.drag.fold161",
                           {"probe.drag.fold161", "probe.drag.fold160"}}),
              "roster=176 foldedRun=17 host=probe.drag.fold159 clicked=probe.drag.fold161 "
              "raised=[probe.drag.fold161,probe.drag.fold160]");
    EXPECT_EQ(clickDetail({176, 17, "h", "c", {}}),
              "roster=176 foldedRun=17 host=h clicked=c raised=[]");
}

TEST(FoldClickDetails, TheNoFoldDiagnosticShowsTheBarsMeasuresAndItsPipeline) {
    NoFoldReading reading;
    reading.roster = 176;
    reading.rendered = 176;
    reading.screenWidth = 1440;
    reading.containerWidth = 1424.5;
    reading.sizing = "fullAxis";
    reading.itemSize = 44;
    reading.naturals = {44, 44, 12.5};
    reading.pipeline = {{"app.vorlane.compaction.overlap", true},
                        {"app.vorlane.compaction.hard-item-cap", false}};
    EXPECT_EQ(noFoldDetail(reading),
              "no fold fired: roster=176 rendered=176 screen=1440.0pt container=1424.5pt "
              "sizing=fullAxis itemSize=44.0 naturals=3 naturalSum=100.5 "
              "pipeline=overlap=true,hard-item-cap=false");
    // No content container left: the width reads -1.
    reading.containerWidth.reset();
    reading.naturals.clear();
    reading.pipeline.clear();
    EXPECT_EQ(noFoldDetail(reading),
              "no fold fired: roster=176 rendered=176 screen=1440.0pt container=-1.0pt "
              "sizing=fullAxis itemSize=44.0 naturals=0 naturalSum=0.0 pipeline=");
}

TEST(FoldClickDetails, TheHostLineCountsVisibleMembersAndTellsTheWindow) {
    EXPECT_EQ(foldHostDetail("probe.drag.fold159", 1, true),
              "fold host probe.drag.fold159 hosts 1 visible subviews, window=true");
    EXPECT_EQ(foldHostDetail("h", 5, false), "fold host h hosts 5 visible subviews, window=false");
}

class FoldClickWaitTest : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<DragProbeWindowService> windows = std::make_shared<DragProbeWindowService>();

    static platform::Task<void> waitOn(platform::Executor* on,
                                       std::shared_ptr<DragProbeWindowService> service) {
        co_await waitForFoldClickRaise(*on, std::move(service));
    }

    // Starts the wait as a task and answers the virtual time it ended after.
    platform::Duration waitEnds() {
        const auto start = executor.now();
        auto handle = platform::spawn(executor, &FoldClickWaitTest::waitOn, &executor, windows);
        const auto completion = handle.completion();
        handle.detach();
        for (int step = 0; step < 1000 && !completion.isFinished(); ++step) {
            executor.runUntilIdle();
            if (!completion.isFinished()) {
                executor.advanceBy(1ms);
            }
        }
        EXPECT_TRUE(completion.isFinished());
        return executor.now() - start;
    }
    void raiseAfter(platform::Duration delay, std::string identity) {
        auto target = windows;
        executor.schedule(delay,
                          [target, identity] { target->raised.push_back(ItemIdentity{identity}); });
    }
};

TEST_F(FoldClickWaitTest, ASecondRaiseRightAfterTheFirstIsStillSeen) {
    raiseAfter(30ms, "probe.drag.fold160");
    raiseAfter(45ms, "probe.drag.fold161");
    const auto waited = waitEnds();
    ASSERT_EQ(windows->raised.size(), 2u);
    EXPECT_EQ(waited, 60ms);
}

TEST_F(FoldClickWaitTest, NothingRaisedEndsAfterTwentyPolls) {
    EXPECT_EQ(waitEnds(), 400ms);
    EXPECT_TRUE(windows->raised.empty());
}

TEST_F(FoldClickWaitTest, ARaiseBeforeTheWaitStillWaitsOnePoll) {
    windows->raised.push_back(ItemIdentity{"probe.drag.fold161"});
    raiseAfter(10ms, "probe.drag.fold160");
    EXPECT_EQ(waitEnds(), 20ms);
    EXPECT_EQ(windows->raised.size(), 2u);
}

class FoldClickRunTest : public test_support::ProbeKitSuite {};

TEST_F(FoldClickRunTest, AClickOnTheSecondFoldedMemberRaisesThatWindowAlone) {
    auto outcome = settle(measureFoldClick(stage()));
    ASSERT_TRUE(outcome.bar);
    tearDownProbeBar(outcome.bar);
    EXPECT_TRUE(outcome.passed) << outcome.detail;
    EXPECT_TRUE(outcome.detail.starts_with("roster=176 foldedRun=")) << outcome.detail;
}

} // namespace
} // namespace vorlane::probes::FoldClickChecks
