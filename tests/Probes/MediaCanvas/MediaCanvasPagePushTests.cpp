#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Duration;

// A page that records every call with its arguments and answers each with `answer` (none: the
// call failed); it loads while `loadingUntil` has not passed.
class RecordingPage final : public CanvasPage {
public:
    explicit RecordingPage(platform::ManualExecutor& executor) : executor_(&executor) {}

    Duration loadingUntil{0};
    std::optional<std::string> answer = std::string("null");
    struct Call {
        std::string source;
        nlohmann::json arguments;
    };
    std::vector<Call> calls;

    platform::Task<std::optional<std::string>> evaluate(std::string) override {
        return reply(std::nullopt);
    }
    platform::Task<std::optional<std::string>> call(std::string functionSource,
                                                    std::string argumentsJson) override {
        calls.push_back({std::move(functionSource), nlohmann::json::parse(argumentsJson)});
        return reply(answer);
    }
    bool isLoading() const override { return elapsed() < loadingUntil; }
    platform::Executor& executor() const override { return *executor_; }

    Duration elapsed() const { return executor_->now() - platform::ManualExecutor::kStart; }

private:
    static platform::Task<std::optional<std::string>> reply(std::optional<std::string> value) {
        co_return value;
    }

    platform::ManualExecutor* executor_;
};

class MediaCanvasPagePush : public vorlane::test_support::ExecutorFixture {
protected:
    // Whether the task ends exactly `after` from now on the virtual clock: not a millisecond
    // before, and by then.
    bool endsAfter(platform::Task<void> task, Duration after) {
        if (after > 0ms) {
            executor.advanceBy(after - 1ms);
            if (task.isReady()) {
                return false;
            }
            executor.advanceBy(1ms);
        } else {
            executor.runUntilIdle();
        }
        return task.isReady();
    }
};

TEST_F(MediaCanvasPagePush, TheLoadWaitEndsWithThePageOrTheLimitAndSettlesAfter) {
    struct Case {
        Duration loadingUntil;
        Duration limit;
        Duration ends;
    };
    for (const auto& c : {Case{0ms, 5s, 700ms}, Case{310ms, 5s, 1025ms}, Case{1h, 1s, 1700ms}}) {
        auto page = std::make_shared<RecordingPage>(executor);
        page->loadingUntil = page->elapsed() + c.loadingUntil;
        EXPECT_TRUE(endsAfter(waitWhileLoading(page, c.limit), c.ends)) << c.loadingUntil.count();
    }
}

TEST_F(MediaCanvasPagePush, ThePageMediaNamesTheStoredAssetAsAPageOverItsFloor) {
    auto page = std::make_shared<RecordingPage>(executor);
    EXPECT_TRUE(endsAfter(pushPageMedia(page, "abc123"), 700ms));
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].arguments,
              nlohmann::json::parse(
                  R"(["vorlane-asset://media/abc123","html","fill",0.12,0.12,0.12,1.0])"));
    EXPECT_NE(page->calls[0].source.find("window.__vorlaneSetMedia(url, kind, fill, r, g, b, a)"),
              std::string::npos);
}

TEST_F(MediaCanvasPagePush, AFailedPushIsIgnoredAndTheSpeedWaitsForNothing) {
    auto page = std::make_shared<RecordingPage>(executor);
    page->answer = std::nullopt;
    EXPECT_TRUE(endsAfter(pushPlaybackSpeed(page, 40), 0ms));
    EXPECT_TRUE(endsAfter(pushPageMedia(page, "abc123"), 700ms));
    ASSERT_EQ(page->calls.size(), 2u);
    EXPECT_EQ(page->calls[0].arguments, nlohmann::json::parse("[40]"));
    EXPECT_NE(page->calls[0].source.find("window.__vorlaneSetPlaybackSpeed(percent)"),
              std::string::npos);
}

TEST_F(MediaCanvasPagePush, NoPageMeansNoCallAndNoWait) {
    EXPECT_TRUE(endsAfter(waitWhileLoading(nullptr, 5s), 0ms));
    EXPECT_TRUE(endsAfter(pushPageMedia(nullptr, "abc123"), 0ms));
    EXPECT_TRUE(endsAfter(pushPlaybackSpeed(nullptr, 100), 0ms));
}

} // namespace
} // namespace vorlane::probes
