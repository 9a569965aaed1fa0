// The overlap hover: the raised item of an overlapping bar, the held member of overlapping
// members, the hover looks and lifts, and the canvas's pointer feed, over a bar whose panel
// stands at x 100 with a growth reserve of 20 points below its items.
#include "Platform/Logging/DebugLog.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace vorlane::input {
namespace {

using namespace std::chrono_literals;
using test_support::FakeItemView;
using test_support::FakeOverlapHover;
using test_support::viewFacts;

class OverlapHoverTest : public test_support::RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        // The items lie 20 points above the panel's bottom edge: the growth reserve.
        host->container->setFrame({{0, 20}, {600, 64}});
        auto ports = test_support::portsOf(host);
        ports.hover = hover;
        router = InputRouter::create(services(), ports);
        a = addView(viewFacts("a", {}), {{10, 10}, {44, 44}});
        b = addView(viewFacts("b", {}), {{50, 10}, {44, 44}});
        group = addView(viewFacts("g", {}, {}, true), {{120, 10}, {100, 44}});
        first = addMember(group, viewFacts("m1", {}), {{4, 0}, {44, 44}});
        second = addMember(group, viewFacts("m2", {}), {{34, 0}, {44, 44}});
    }

    // A screen point over the container's point.
    static platform::Point over(double x, double y) { return {100 + x, 20 + y}; }
    void move(platform::Point screen) { router->overlapHover().updateOverlapHover(screen); }
    std::optional<std::string> raisedToken() const {
        return hover->raised ? std::optional(hover->raised->token) : std::nullopt;
    }

    std::shared_ptr<FakeOverlapHover> hover = std::make_shared<FakeOverlapHover>();
    std::shared_ptr<FakeItemView> a, b, group, first, second;
};

TEST_F(OverlapHoverTest, TheRaisedItemFollowsThePointerAndStaysAsTheModeSays) {
    struct Case {
        const char* name;
        bool overlap;
        bool rise;
        // After moving onto "a", onto the gap between "a" and "b" (x 100, past both), and off
        // the bar.
        std::optional<std::string> onItem, onGap, offBar;
    };
    const Case cases[] = {
        {"overlapping bar keeps it across gaps and off the bar", true, false, "a", "a", "a"},
        {"hover rise keeps it over gaps, clears it off the bar", false, true, "a", "a", {}},
        {"neither raises nothing", false, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        hover->overlap = c.overlap;
        hover->rise = c.rise;
        hover->raised.reset();
        move(over(20, 30));
        EXPECT_EQ(raisedToken(), c.onItem) << c.name;
        move(over(100, 30));
        EXPECT_EQ(raisedToken(), c.onGap) << c.name;
        move({50, 400});
        EXPECT_EQ(raisedToken(), c.offBar) << c.name;
    }
}

TEST_F(OverlapHoverTest, HitsTakeThePointInTheItemContainerSoTheReserveNeverCounts) {
    // 15 points above the panel's bottom lies in the reserve, under no item; 35 lies on "a".
    move({100 + 20, 15});
    EXPECT_FALSE(a->hovered);
    move({100 + 20, 35});
    EXPECT_TRUE(a->hovered);
    ASSERT_TRUE(hover->cursors.back());
    EXPECT_EQ(*hover->cursors.back(), (platform::Point{20, 15}));
    // Off the panel and with the panel slid off its edge the bar is told the pointer is away.
    move({50, 400});
    EXPECT_EQ(hover->cursors.back(), std::nullopt);
    hover->slidOff = true;
    move(over(20, 30));
    EXPECT_EQ(hover->cursors.back(), std::nullopt);
    EXPECT_FALSE(a->hovered);
}

TEST_F(OverlapHoverTest, WhereAShownTowerOverlapsThePanelThePointerIsOnTheTowerNotTheBar) {
    hover->rise = true;
    // A tower standing on the panel's upper part, from 60 points up: it covers the top of "a"
    // (container y 10 to 54, the screen's 30 to 74).
    move(over(20, 45));
    ASSERT_TRUE(a->hovered);
    EXPECT_EQ(raisedToken(), "a");
    towers->shownTower = platform::Rect{{80, 60}, {200, 140}};
    move(over(20, 45));
    EXPECT_FALSE(a->hovered) << "the item under the tower kept its hover look";
    EXPECT_EQ(hover->cursors.back(), std::nullopt) << "the bar still follows the pointer";
    EXPECT_EQ(raisedToken(), std::nullopt);
    // Below the tower the pointer is on the bar again.
    move(over(20, 30));
    EXPECT_TRUE(a->hovered);
    ASSERT_TRUE(hover->cursors.back());
    EXPECT_EQ(*hover->cursors.back(), (platform::Point{20, 30}));
}

TEST_F(OverlapHoverTest, OnlyTheItemUnderThePointerIsHoveredAndAStillPointerTouchesNothing) {
    hover->rise = true;
    move(over(20, 30));
    EXPECT_TRUE(a->hovered);
    EXPECT_FALSE(b->hovered);
    move(over(70, 30));
    EXPECT_FALSE(a->hovered);
    EXPECT_TRUE(b->hovered);
    const int writes = a->hoverWrites + b->hoverWrites + group->hoverWrites + first->hoverWrites +
                       second->hoverWrites;
    const int raises = hover->raises;
    move(over(71, 30));
    EXPECT_EQ(a->hoverWrites + b->hoverWrites + group->hoverWrites + first->hoverWrites +
                  second->hoverWrites,
              writes);
    EXPECT_EQ(hover->raises, raises);
    move({50, 400});
    EXPECT_FALSE(b->hovered);
}

TEST_F(OverlapHoverTest, OverlappingMembersHoldTheLastOneAndOnlyTheHoveredMemberLifts) {
    hover->rise = true;
    hover->overlappingContainers = {"g"};
    // Over the second member (container x 120 + 34 + 20), then empty space in the container.
    move(over(174, 30));
    EXPECT_TRUE(group->hovered);
    EXPECT_TRUE(second->hovered);
    EXPECT_FALSE(first->hovered);
    EXPECT_EQ(second->lift, 9.0);
    EXPECT_EQ(first->lift, 0.0);
    ASSERT_TRUE(group->raisedMember);
    EXPECT_EQ(group->raisedMember->token, "m2");
    move(over(210, 30));
    EXPECT_FALSE(second->hovered);
    EXPECT_EQ(second->lift, 0.0);
    ASSERT_TRUE(group->raisedMember) << "the last member stays held inside the container";
    EXPECT_EQ(group->raisedMember->token, "m2");
    // Members that do not overlap hold nothing.
    hover->overlappingContainers.clear();
    move(over(174, 30));
    EXPECT_EQ(group->raisedMember, std::nullopt);
    // Over another item, the container's members are all unhovered.
    move(over(20, 30));
    EXPECT_FALSE(second->hovered);
    EXPECT_FALSE(group->hovered);
}

TEST_F(OverlapHoverTest, TheCanvasIsFedAtMostOnceEvery16MillisecondsOnTheMonotonicClock) {
    move(over(20, 30));
    EXPECT_TRUE(hover->feeds.empty()) << "no canvas wants the pointer";
    hover->wantsFeed = true;
    move(over(20, 30));
    executor.advanceBy(10ms);
    move(over(22, 30));
    ASSERT_EQ(hover->feeds.size(), 1u);
    executor.advanceBy(10ms);
    move(over(24, 30));
    EXPECT_EQ(hover->feeds.size(), 2u);
    // The canvas lies under the whole panel: its page point counts the reserve.
    EXPECT_TRUE(hover->feeds.back().overBar);
    // Slid off its edge, the bar still feeds the canvas.
    hover->slidOff = true;
    executor.advanceBy(20ms);
    move(over(24, 30));
    EXPECT_EQ(hover->feeds.size(), 3u);
}

TEST_F(OverlapHoverTest, EveryEvaluationCountsAndTheHoverLineIsWrittenOnlyOverAContainer) {
    const auto before = OverlapHover::overlapHoverEvaluations();
    std::vector<std::string> lines;
    std::mutex mutex;
    ::setenv("VORLANE_DEBUG", "1", 1);
    platform::rereadLoggingEnvironment();
    const auto previous = platform::setDebugLogSink([&](std::string_view line) {
        const std::lock_guard lock(mutex);
        if (line.find("HOVER:") != std::string_view::npos) {
            lines.emplace_back(line);
        }
    });
    move(over(20, 30));
    move(over(174, 30));
    platform::setDebugLogSink(previous);
    ::unsetenv("VORLANE_DEBUG");
    platform::rereadLoggingEnvironment();
    EXPECT_EQ(OverlapHover::overlapHoverEvaluations(), before + 2);
    EXPECT_THAT(lines,
                testing::ElementsAre("[vorlane] HOVER:point=174,30>top=g>member=m2>held=none"));
}

} // namespace
} // namespace vorlane::input
