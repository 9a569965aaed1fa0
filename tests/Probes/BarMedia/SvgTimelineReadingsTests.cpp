// The vector picture's timeline readings: the page's answer read as a reading only in its one
// shape, and the on-screen measurement on virtual time: nothing off the real screen without
// touching the panel, nothing after 20 s of a covered panel (and nothing at the first look of a
// later measurement on a panel the run already saw covered that long), two readings apart in
// time (told concealed or revealed first) while it shows, and a pair dropped and taken again when
// the panel stops showing between its readings.
#include "Probes/BarMedia/SvgTimelineReadings.h"

#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

TEST(SvgTimelineReadings, OnlyAnObjectWithAFlagAndAFiniteNumberIsAReading) {
    const struct {
        std::optional<std::string> answer;
        std::optional<SVGTimelineReading> reading;
    } cases[] = {
        {R"({"paused":false,"currentTime":1.25})", SVGTimelineReading{false, 1.25}},
        {R"({"currentTime":0,"paused":true})", SVGTimelineReading{true, 0}},
        {R"({"paused":false,"currentTime":3,"extra":"x"})", SVGTimelineReading{false, 3}},
        {std::nullopt, std::nullopt},
        {"null", std::nullopt},
        {"not json", std::nullopt},
        {R"([false,1])", std::nullopt},
        {R"({"paused":"false","currentTime":1})", std::nullopt},
        {R"({"paused":0,"currentTime":1})", std::nullopt},
        {R"({"paused":false,"currentTime":"1"})", std::nullopt},
        {R"({"paused":false})", std::nullopt},
        {R"({"currentTime":1})", std::nullopt},
        {R"({"paused":false,"currentTime":null})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseSVGTimelineAnswer(c.answer), c.reading) << c.answer.value_or("(none)");
    }
}

TEST(SvgTimelineReadings, AReadingsTextShowsItsFlagAndTimeAndAMissingOneSaysSo) {
    EXPECT_EQ(svgTimelineReadingText(SVGTimelineReading{true, 0.5}), "paused=true currentTime=0.5");
    EXPECT_EQ(svgTimelineReadingText(SVGTimelineReading{false, 12}), "paused=false currentTime=12");
    EXPECT_EQ(svgTimelineReadingText(std::nullopt), "none");
}

// A panel and page on virtual time: `shows` answers each look at the panel in turn (the last
// answer repeats), each read answers the next reading (its time the instant of the read, in
// milliseconds since the start) or nothing when `readsFail`.
struct TimelineStagedPanel {
    platform::Executor* executor = nullptr;
    bool allowed = true;
    std::vector<bool> shows{true};
    bool readsFail = false;
    std::size_t looks = 0;
    int frontings = 0;
    std::vector<bool> told;
    std::vector<double> readAt;

    double elapsedMs() const {
        return std::chrono::duration<double, std::milli>(executor->now() -
                                                         platform::ManualExecutor::kStart)
            .count();
    }
};

platform::Task<std::optional<SVGTimelineReading>>
stagedRead(std::shared_ptr<TimelineStagedPanel> staged) {
    staged->readAt.push_back(staged->elapsedMs());
    if (staged->readsFail) {
        co_return std::nullopt;
    }
    co_return SVGTimelineReading{false, staged->elapsedMs()};
}

PanelOnScreen panelOver(const std::shared_ptr<TimelineStagedPanel>& staged) {
    PanelOnScreen panel;
    panel.executor = staged->executor;
    panel.allowsOnscreen = staged->allowed;
    panel.bringFront = [staged] { ++staged->frontings; };
    panel.shows = [staged] {
        const auto index = std::min(staged->looks, staged->shows.size() - 1);
        ++staged->looks;
        return bool(staged->shows[index]);
    };
    return panel;
}

class SvgTimelineMeasurement : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<TimelineStagedPanel> stage() {
        auto staged = std::make_shared<TimelineStagedPanel>();
        staged->executor = &executor;
        return staged;
    }

    std::optional<SVGTimelinePair> measure(const std::shared_ptr<TimelineStagedPanel>& staged,
                                           SVGTimelineConcealment concealment) {
        return measureOn(panelOver(staged), staged, concealment);
    }
    std::optional<SVGTimelinePair> measureOn(PanelOnScreen panel,
                                             const std::shared_ptr<TimelineStagedPanel>& staged,
                                             SVGTimelineConcealment concealment) {
        auto task = measureSVGTimelineWhilePanelShows(
            std::move(panel), concealment,
            [staged](bool concealed) { staged->told.push_back(concealed); },
            [staged] { return stagedRead(staged); });
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady());
        return std::move(task.result());
    }
};

constexpr SVGTimelineConcealment allConcealments[] = {SVGTimelineConcealment::untouched,
                                                      SVGTimelineConcealment::concealed,
                                                      SVGTimelineConcealment::revealed};

TEST_F(SvgTimelineMeasurement, OffTheRealScreenItAnswersNothingAtOnceAndLeavesThePanelAlone) {
    for (const auto concealment : allConcealments) {
        auto staged = stage();
        staged->allowed = false;
        const auto start = executor.now();
        EXPECT_EQ(measure(staged, concealment), std::nullopt);
        EXPECT_EQ(executor.now(), start);
        EXPECT_EQ(staged->frontings, 0);
        EXPECT_EQ(staged->looks, 0u);
        EXPECT_TRUE(staged->told.empty());
        EXPECT_TRUE(staged->readAt.empty());
    }
}

TEST_F(SvgTimelineMeasurement, APanelCoveredThroughoutGivesNothingAfterTwentySecondsOfLooks) {
    for (const auto concealment : allConcealments) {
        auto staged = stage();
        staged->shows = {false};
        const double start = staged->elapsedMs();
        EXPECT_EQ(measure(staged, concealment), std::nullopt);
        EXPECT_DOUBLE_EQ(staged->elapsedMs() - start, 20000);
        // One bringing front every 400 ms, from the start until the deadline.
        EXPECT_EQ(staged->frontings, 50);
        EXPECT_TRUE(staged->readAt.empty());
        EXPECT_TRUE(staged->told.empty());
    }
}

TEST_F(SvgTimelineMeasurement, AfterACoveredDeadlineTheRunsNextMeasurementsEndAtTheirFirstLook) {
    auto staged = stage();
    staged->shows = {false};
    const auto panel = panelOver(staged);
    const double covered = staged->elapsedMs();
    EXPECT_EQ(measureOn(panel, staged, SVGTimelineConcealment::untouched), std::nullopt);
    EXPECT_DOUBLE_EQ(staged->elapsedMs() - covered, 20000);
    for (const auto concealment : allConcealments) {
        const double start = staged->elapsedMs();
        const int frontings = staged->frontings;
        EXPECT_EQ(measureOn(panel, staged, concealment), std::nullopt);
        EXPECT_DOUBLE_EQ(staged->elapsedMs(), start);
        EXPECT_EQ(staged->frontings, frontings + 1);
    }
    EXPECT_TRUE(staged->readAt.empty());
    EXPECT_TRUE(staged->told.empty());

    // A look that finds the panel showing again takes the pair as ever.
    staged->shows = {true};
    const auto pair = measureOn(panel, staged, SVGTimelineConcealment::untouched);
    ASSERT_TRUE(pair);
    EXPECT_EQ(staged->readAt.size(), 2u);
}

TEST_F(SvgTimelineMeasurement, AShowingPanelGivesTwoReadingsApartInTimeAfterWhatTheCanvasIsTold) {
    const struct {
        SVGTimelineConcealment concealment;
        std::vector<bool> told;
        double firstAt;
        double secondAt;
    } cases[] = {
        {SVGTimelineConcealment::untouched, {}, 0, 900},
        {SVGTimelineConcealment::concealed, {true}, 300, 1000},
        {SVGTimelineConcealment::revealed, {false}, 300, 1000},
    };
    for (const auto& c : cases) {
        auto staged = stage();
        const double start = staged->elapsedMs();
        const auto pair = measure(staged, c.concealment);
        ASSERT_TRUE(pair);
        ASSERT_TRUE(pair->first && pair->second);
        EXPECT_DOUBLE_EQ(pair->first->currentTime - start, c.firstAt);
        EXPECT_DOUBLE_EQ(pair->second->currentTime - start, c.secondAt);
        EXPECT_EQ(staged->told, c.told);
        EXPECT_EQ(staged->frontings, 1);
    }
}

TEST_F(SvgTimelineMeasurement, APanelCoveredBetweenItsReadingsIsReadAgainOnceItShows) {
    for (const auto concealment : allConcealments) {
        auto staged = stage();
        // Shows, covered by the second reading; then a look 400 ms later finds it again.
        staged->shows = {true, false, false, true, true};
        const double start = staged->elapsedMs();
        const auto pair = measure(staged, concealment);
        ASSERT_TRUE(pair);
        ASSERT_EQ(staged->readAt.size(), 4u);
        // The answer is the later pair, never the one taken while the panel was covered.
        EXPECT_EQ(pair->first->currentTime, staged->readAt[2]);
        EXPECT_EQ(pair->second->currentTime, staged->readAt[3]);
        EXPECT_GT(pair->first->currentTime - start, staged->readAt[1] - start);
        // A retry tells the canvas again before its readings.
        const std::size_t tellings = concealment == SVGTimelineConcealment::untouched ? 0 : 2;
        EXPECT_EQ(staged->told.size(), tellings);
    }
}

TEST_F(SvgTimelineMeasurement, APanelThatNeverStaysShowingThroughAPairGivesNothingByTheDeadline) {
    auto staged = stage();
    // Every pair starts on a showing panel and ends on a covered one.
    staged->shows.clear();
    for (int i = 0; i < 200; ++i) {
        staged->shows.push_back(i % 2 == 0);
    }
    const double start = staged->elapsedMs();
    EXPECT_EQ(measure(staged, SVGTimelineConcealment::untouched), std::nullopt);
    EXPECT_GE(staged->elapsedMs() - start, 20000);
    EXPECT_LT(staged->elapsedMs() - start, 20000 + 900);
    EXPECT_GT(staged->readAt.size(), 2u);
}

TEST_F(SvgTimelineMeasurement, FailedReadsGiveAPairOfNothingsNotNothing) {
    auto staged = stage();
    staged->readsFail = true;
    const auto pair = measure(staged, SVGTimelineConcealment::untouched);
    ASSERT_TRUE(pair);
    EXPECT_EQ(*pair, (SVGTimelinePair{std::nullopt, std::nullopt}));
    EXPECT_EQ(staged->readAt.size(), 2u);
}

} // namespace
} // namespace vorlane::probes
