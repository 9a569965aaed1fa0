#include "Probes/BarMedia/CanvasPageScripts.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Duration;

// A page that answers from scripts: each kind of read takes the next answer of its queue (the
// last one repeats), and every read is logged with the virtual time it came at.
class ScriptedCapturePage final : public CanvasPage {
public:
    explicit ScriptedCapturePage(platform::ManualExecutor& executor) : executor_(&executor) {}

    std::deque<std::optional<std::string>> grids;
    std::deque<std::optional<std::string>> taints;
    std::deque<std::optional<std::string>> watchdog;
    std::deque<std::optional<std::string>> videoAnswers;
    std::function<bool(Duration)> loadingAt = [](Duration) { return false; };

    struct Read {
        std::string kind;
        Duration at;
    };
    std::vector<Read> reads;
    std::vector<std::string> videoScripts;
    std::vector<std::pair<std::string, std::string>> calls;

    platform::Task<std::optional<std::string>> evaluate(std::string expression) override {
        if (expression == framedSourceInstallScript()) {
            log("install");
            return answer(std::string("\"installed\""));
        }
        if (expression == pageGridScript()) {
            log("grid");
            return answer(next(grids));
        }
        if (expression == canvasTaintScript()) {
            log("taint");
            return answer(next(taints));
        }
        if (expression == watchdogReadScript) {
            log("watchdog");
            return answer(next(watchdog));
        }
        log("video");
        videoScripts.push_back(expression);
        return answer(next(videoAnswers));
    }
    platform::Task<std::optional<std::string>> call(std::string functionSource,
                                                    std::string argumentsJson) override {
        log("call");
        calls.emplace_back(std::move(functionSource), std::move(argumentsJson));
        return answer(std::string("true"));
    }
    bool isLoading() const override { return loadingAt(elapsed()); }
    platform::Executor& executor() const override { return *executor_; }

    Duration elapsed() const { return executor_->now() - platform::ManualExecutor::kStart; }
    int count(const std::string& kind) const {
        int total = 0;
        for (const auto& read : reads) {
            total += read.kind == kind ? 1 : 0;
        }
        return total;
    }
    std::vector<Duration> times(const std::string& kind) const {
        std::vector<Duration> result;
        for (const auto& read : reads) {
            if (read.kind == kind) {
                result.push_back(read.at);
            }
        }
        return result;
    }

private:
    static platform::Task<std::optional<std::string>> answer(std::optional<std::string> value) {
        co_return value;
    }
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        auto value = queue.front();
        if (queue.size() > 1) {
            queue.pop_front();
        }
        return value;
    }
    void log(std::string kind) { reads.push_back({std::move(kind), elapsed()}); }

    platform::ManualExecutor* executor_;
};

const std::string redGrid = "[[255,0,0,255],[255,0,0,255],[255,0,0,255],[255,0,0,255],"
                            "[255,0,0,255],[255,0,0,255],[255,0,0,255],[255,0,0,255],"
                            "[255,0,0,255]]";
const std::string blueCornerGrid = "[[0,0,255,255],[255,0,0,255],[255,0,0,255],[255,0,0,255],"
                                   "[255,0,0,255],[255,0,0,255],[255,0,0,255],[255,0,0,255],"
                                   "[255,0,0,255]]";

class CanvasCapturePageScripts : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainExecutor(&executor); }
    void TearDown() override { platform::setMainExecutor(nullptr); }
    template <class T> T drive(platform::Task<T> task) {
        executor.advanceBy(60s);
        if (!task.isReady()) {
            throw std::logic_error("the task did not finish");
        }
        return std::move(task.result());
    }
    void driveVoid(platform::Task<void> task) {
        executor.advanceBy(60s);
        ASSERT_TRUE(task.isReady());
    }

    platform::ManualExecutor executor;
    std::shared_ptr<ScriptedCapturePage> page = std::make_shared<ScriptedCapturePage>(executor);
};

TEST_F(CanvasCapturePageScripts, GridAnswersParseOnlyAsArraysOfNumberArrays) {
    struct Case {
        std::optional<std::string> answer;
        std::optional<PageGrid> grid;
    };
    const std::vector<Case> cases = {
        {"[[1,2,3,4],[5,6,7,8]]", PageGrid{{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"[]", PageGrid{}},
        {"[[254.9,0,0,255]]", PageGrid{{254, 0, 0, 255}}},
        {"null", std::nullopt},
        {std::nullopt, std::nullopt},
        {"[[1,\"2\",3,4]]", std::nullopt},
        {"[1,2,3,4]", std::nullopt},
        {"{\"0\":[1,2,3,4]}", std::nullopt},
        {"[[1,2,3,4],null]", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(parsePageGrid(item.answer), item.grid) << item.answer.value_or("(none)");
    }
}

TEST_F(CanvasCapturePageScripts, ReadingTheGridInstallsTheFramedSourceFirst) {
    page->grids = {redGrid};
    const auto grid = drive(readPageGrid(page));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->size(), 9u);
    ASSERT_EQ(page->reads.size(), 2u);
    EXPECT_EQ(page->reads[0].kind, "install");
    EXPECT_EQ(page->reads[1].kind, "grid");
}

TEST_F(CanvasCapturePageScripts, OnlyPlainPropertyNamesAreWrittenIntoTheScript) {
    struct Case {
        std::string name;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"muted", true},        {"currentTime", true}, {"_private9", true},
        {"9lives", false},      {"", false},           {"muted;alert(1)", false},
        {"a.b", false},         {"a b", false},        {"x\"]);throw 1;//", false},
        {"caf\xc3\xa9", false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(isPlainPropertyName(item.name), item.plain) << item.name;
        const auto script = wrappedVideoPropertyScript(item.name);
        if (item.plain) {
            EXPECT_NE(script.find("return video." + item.name + ";"), std::string::npos) << script;
        } else {
            // The name travels as a JSON string subscript and never as script text.
            EXPECT_EQ(script.find("video." + item.name), std::string::npos) << script;
            EXPECT_NE(script.find("return video["), std::string::npos) << script;
        }
    }
    EXPECT_NE(wrappedVideoPropertyScript("x\"]);throw 1;//").find(R"(video["x\"]);throw 1;//"])"),
              std::string::npos);
}

TEST_F(CanvasCapturePageScripts, VideoPropertyAndTimeReadsGiveNoValueForNullOrNonNumbers) {
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> property;
        std::optional<double> time;
    };
    const std::vector<Case> cases = {
        {"true", "true", std::nullopt},       {"1.25", "1.25", 1.25},
        {"null", std::nullopt, std::nullopt}, {std::nullopt, std::nullopt, std::nullopt},
        {"\"3\"", "\"3\"", std::nullopt},
    };
    for (const auto& item : cases) {
        page->videoAnswers = {item.answer};
        EXPECT_EQ(drive(readWrappedVideoProperty("muted", page)), item.property);
        EXPECT_EQ(drive(readWrappedVideoCurrentTime(page)), item.time);
    }
}

TEST_F(CanvasCapturePageScripts, TaintReadHandsTextOnAndNothingElse) {
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> taint;
    };
    const std::vector<Case> cases = {
        {"\"SecurityError: The operation is insecure.\"",
         "SecurityError: The operation is insecure."},
        {"\"no context\"", "no context"},
        {"null", std::nullopt},
        {"7", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& item : cases) {
        page->taints = {item.answer};
        EXPECT_EQ(drive(readCanvasTaint(page)), item.taint);
    }
    EXPECT_EQ(page->count("install"), int(cases.size()));
}

TEST_F(CanvasCapturePageScripts, SettersHandTheirValuesOverAsLiterals) {
    driveVoid(pushTaintLegMedia("ab\"c", "image", page));
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(
        page->calls[0].second,
        R"(["vorlane-asset://bar-media-canvas-taint-leg/ab\"c","image","fill",0.0,0.0,0.0,1.0])");
    EXPECT_NE(page->calls[0].first.find("window.__vorlaneSetMedia("), std::string::npos);
}

TEST_F(CanvasCapturePageScripts, VideoAdvanceIsTheDifferenceOfTwoTimesAWindowApart) {
    page->videoAnswers = {"2.0", "2.45"};
    const auto advance = drive(measureVideoAdvance(page, 900ms, 50));
    ASSERT_TRUE(advance);
    EXPECT_DOUBLE_EQ(*advance, 0.45);
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].second, "[50.0]");
    // The speed is pushed first, the first time read 300 ms later, the second a window after.
    EXPECT_EQ(page->times("call"), std::vector<Duration>{0ms});
    EXPECT_EQ(page->times("video"), (std::vector<Duration>{300ms, 1200ms}));

    for (const auto& answers : std::vector<std::deque<std::optional<std::string>>>{
             {std::nullopt, "2.0"}, {"2.0", "null"}}) {
        page->videoAnswers = answers;
        EXPECT_FALSE(drive(measureVideoAdvance(page, 900ms, 100)));
    }
}

TEST_F(CanvasCapturePageScripts, WatchdogCountsTheSecondReadOrMinusOne) {
    struct Case {
        std::optional<std::string> second;
        std::int64_t frames;
    };
    for (const auto& item : std::vector<Case>{
             {"12", 12}, {"0", 0}, {"-1", -1}, {"null", -1}, {"\"5\"", -1}, {std::nullopt, -1}}) {
        page->reads.clear();
        page->watchdog = {"99", item.second};
        EXPECT_EQ(drive(watchdogFramesInWindow(page, 400ms)), item.frames)
            << item.second.value_or("(none)");
        EXPECT_EQ(page->times("watchdog"),
                  (std::vector<Duration>{page->times("watchdog").front(),
                                         page->times("watchdog").front() + 400ms}));
    }
}

TEST_F(CanvasCapturePageScripts, PageLoadWaitEndsWhenLoadingStopsOrAtTheTimeOut) {
    page->loadingAt = [](Duration at) { return at < 130ms; };
    EXPECT_TRUE(drive(waitForCanvasPageLoad(page, 5s)));
    page->loadingAt = [](Duration) { return true; };
    EXPECT_FALSE(drive(waitForCanvasPageLoad(page, 5s)));
}

TEST_F(CanvasCapturePageScripts, HoldingStillNeedsEveryReadReadableAndEqual) {
    const auto baseline = parsePageGrid(redGrid);
    struct Case {
        const char* name;
        std::deque<std::optional<std::string>> reads;
        std::optional<PageGrid> baseline;
        GridStillness outcome;
    };
    const std::vector<Case> cases = {
        {"every read equal", {redGrid}, baseline, GridStillness::heldStill},
        {"one unreadable read",
         {redGrid, std::nullopt, redGrid},
         baseline,
         GridStillness::unreadable},
        {"every read unreadable", {std::nullopt}, baseline, GridStillness::unreadable},
        {"a tainted page answering null", {"null"}, baseline, GridStillness::unreadable},
        {"no baseline", {redGrid}, std::nullopt, GridStillness::unreadable},
        {"a change after a gap", {std::nullopt, blueCornerGrid}, baseline, GridStillness::changed},
    };
    for (const auto& item : cases) {
        page->reads.clear();
        page->grids = item.reads;
        EXPECT_EQ(drive(pageGridHoldsStill(item.baseline, page)), item.outcome) << item.name;
    }
}

TEST_F(CanvasCapturePageScripts, ChangeWaitReadsEveryFourHundredMillisecondsForThreeSeconds) {
    const auto baseline = parsePageGrid(redGrid);
    page->grids = {redGrid};
    EXPECT_FALSE(drive(waitForPageGridChange(baseline, page)));
    std::vector<Duration> expected;
    for (int read = 1; read <= 8; ++read) {
        expected.push_back(read * 400ms);
    }
    EXPECT_EQ(page->times("grid"), expected);

    struct Case {
        const char* name;
        std::deque<std::optional<std::string>> reads;
        std::optional<PageGrid> baseline;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"unreadable reads are no change", {std::nullopt}, baseline, false},
        {"a readable difference", {redGrid, std::nullopt, blueCornerGrid}, baseline, true},
        {"no baseline never changes", {blueCornerGrid}, std::nullopt, false},
    };
    for (const auto& item : cases) {
        page->grids = item.reads;
        EXPECT_EQ(drive(waitForPageGridChange(item.baseline, page)), item.changed) << item.name;
    }
}

TEST_F(CanvasCapturePageScripts, AReadBackVariesWithTwoDistinctSamples) {
    EXPECT_FALSE(pageGridVaries(*parsePageGrid(redGrid)));
    EXPECT_TRUE(pageGridVaries(*parsePageGrid(blueCornerGrid)));
    EXPECT_FALSE(pageGridVaries(PageGrid{}));

    page->grids = {redGrid, std::nullopt, blueCornerGrid};
    EXPECT_TRUE(drive(awaitCanvasReadbackVaries(page)));
    EXPECT_EQ(page->times("grid"), (std::vector<Duration>{0ms, 400ms, 800ms}));

    page->reads.clear();
    page->grids = {redGrid};
    const auto start = page->elapsed();
    EXPECT_FALSE(drive(awaitCanvasReadbackVaries(page)));
    EXPECT_EQ(page->times("grid").size(), 50u);
    EXPECT_EQ(page->times("grid").back() - start, 19600ms);
}

} // namespace
} // namespace vorlane::probes
