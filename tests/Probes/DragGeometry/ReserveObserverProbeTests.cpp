// The reserve observer probe's pure rules: a resize notice counts only when the window's size
// moved off the size read before the write, and the texts of its details and verdict.
#include "Probes/DragGeometry/ReserveObserverProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes::ReserveObserverChecks {
namespace {

TEST(ReserveObserverSignal, CountsOnlyANoticeThatChangedTheSize) {
    struct Case {
        const char* what;
        std::vector<std::optional<platform::Size>> notices;
        bool fired;
    };
    const std::vector<Case> cases{
        {"no notice", {}, false},
        {"the window manager's placement at the same size", {platform::Size{500, 400}}, false},
        {"a notice whose size could not be read", {std::nullopt}, false},
        {"the written size", {platform::Size{500, 400}, platform::Size{560, 460}}, true},
        {"any other size", {platform::Size{501, 400}}, true},
    };
    for (const auto& c : cases) {
        ResizeSignalBox box{platform::Size{500, 400}};
        for (const auto& notice : c.notices) {
            box.notice(notice);
        }
        EXPECT_EQ(box.fired, c.fired) << c.what;
    }
}

TEST(ReserveObserverSignal, IgnoresNoticesToldBeforeTheWritesStartingSizeIsKnown) {
    ResizeSignalBox box;
    box.notice(platform::Size{640, 480});
    EXPECT_FALSE(box.fired) << "the window manager's placement, told before the write";
    box.before = platform::Size{640, 480};
    box.notice(platform::Size{640, 480});
    EXPECT_FALSE(box.fired);
    box.notice(platform::Size{700, 540});
    EXPECT_TRUE(box.fired);
}

TEST(ReserveObserverTexts, WriteSizesAsDoublesAndTheOptionalFullScreenState) {
    EXPECT_EQ(callbackDetail(0, {500, 400}, {560, 460}),
              "resize write error 0, before (500.0, 400.0) target (560.0, 460.0)");
    EXPECT_EQ(callbackDetail(-25200, {500.5, 400}, {560.5, 460}),
              "resize write error -25200, before (500.5, 400.0) target (560.5, 460.0)");
    EXPECT_EQ(optionalTruthText(true), "Optional(true)");
    EXPECT_EQ(optionalTruthText(false), "Optional(false)");
    EXPECT_EQ(optionalTruthText(std::nullopt), "nil");
}

TEST(ReserveObserverTexts, TheVerdictListsEveryFailedCriterion) {
    EXPECT_EQ(verdictLine({}), "RESERVE-OBSERVER PROBE: OK");
    EXPECT_EQ(verdictLine({"reserve-observer-callback"}),
              "RESERVE-OBSERVER PROBE: FAIL reserve-observer-callback");
    EXPECT_EQ(verdictLine({"reserve-observer-subrole", "reserve-observer-callback"}),
              "RESERVE-OBSERVER PROBE: FAIL reserve-observer-subrole,reserve-observer-callback");
}

} // namespace
} // namespace vorlane::probes::ReserveObserverChecks
