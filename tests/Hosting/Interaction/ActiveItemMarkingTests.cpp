// Which item is active, which member of a window set is, and which mark an item draws.
#include "Hosting/Interaction/ActiveItemMarking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const std::string current = "current";

struct ActiveCase {
    const char* name;
    std::string identity;
    TextSet traits;
    std::optional<std::string> frontmost;
    std::optional<std::string> appTrait;
    bool active;
};

TEST(ActiveItemMarkingTest, AnItemIsActiveAsTheFrontmostWindowByItsOwnTraitOrByItsApplication) {
    const std::vector<ActiveCase> cases{
        {"frontmost itself", "window:a:1", {}, "window:a:1", std::nullopt, true},
        {"another window", "window:a:2", {}, "window:a:1", std::nullopt, false},
        {"marked current", "bundle:a", {"current"}, std::nullopt, std::nullopt, true},
        {"application trait", "group:a", {"app:a"}, "window:a:1", "app:a", true},
        {"other application", "group:b", {"app:b"}, "window:a:1", "app:a", false},
        {"trait without app mode", "group:a", {"app:a"}, "window:a:1", std::nullopt, false},
        {"token compared exactly", "window:A:1", {}, "window:a:1", std::nullopt, false},
        {"nothing frontmost", "window:a:1", {"app:a"}, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const std::optional<ItemIdentity> frontmost =
            c.frontmost ? std::optional(ItemIdentity{*c.frontmost}) : std::nullopt;
        EXPECT_EQ(ActiveItemMarking::isActive(ItemIdentity{c.identity}, c.traits, frontmost,
                                              current, c.appTrait),
                  c.active)
            << c.name;
    }
}

TEST(ActiveItemMarkingTest, AWindowSetCountsItsMembersAndPointsAtTheFirstActiveOne) {
    const std::vector<WindowSetOrdinal::Member> members{
        {ItemIdentity{"window:a:1"}, {}},
        {ItemIdentity{"window:a:2"}, {"current"}},
        {ItemIdentity{"window:a:3"}, {"current"}},
    };
    EXPECT_EQ(WindowSetOrdinal::resolve(members, std::nullopt, current, std::nullopt),
              (WindowSetOrdinal{3, 1}));
    EXPECT_EQ(WindowSetOrdinal::resolve(members, ItemIdentity{"window:a:1"}, current, std::nullopt),
              (WindowSetOrdinal{3, 0}));
    const std::vector<WindowSetOrdinal::Member> plain{{ItemIdentity{"window:a:1"}, {}},
                                                      {ItemIdentity{"window:a:2"}, {}}};
    EXPECT_EQ(WindowSetOrdinal::resolve(plain, ItemIdentity{"window:b:9"}, current, std::nullopt),
              (WindowSetOrdinal{2, std::nullopt}));
    EXPECT_EQ(WindowSetOrdinal::resolve({}, ItemIdentity{"window:a:1"}, current, std::nullopt),
              (WindowSetOrdinal{0, std::nullopt}));
}

TEST(ActiveItemMarkingTest, OnlyDotsAndSegmentsFromTheMinimumCountDrawARunAndARunHidesTheMark) {
    EXPECT_TRUE(WindowSetMark::drawsSlotRun(MultiplicityStyle::dots, 2, 2, false));
    EXPECT_FALSE(WindowSetMark::drawsSlotRun(MultiplicityStyle::dots, 1, 2, false));
    EXPECT_TRUE(WindowSetMark::drawsSlotRun(MultiplicityStyle::segments, 5, 2, false));
    EXPECT_FALSE(WindowSetMark::drawsSlotRun(MultiplicityStyle::segments, 5, 2, true));
    EXPECT_FALSE(WindowSetMark::drawsSlotRun(MultiplicityStyle::count, 5, 2, false));
    EXPECT_FALSE(WindowSetMark::drawsSlotRun(MultiplicityStyle::off, 5, 2, false));

    EXPECT_TRUE(WindowSetMark::drawsSingleMark(ActiveIndicatorStyle::dot, false, false));
    EXPECT_TRUE(WindowSetMark::drawsSingleMark(ActiveIndicatorStyle::bar, false, false));
    EXPECT_FALSE(WindowSetMark::drawsSingleMark(ActiveIndicatorStyle::hidden, false, false));
    EXPECT_FALSE(WindowSetMark::drawsSingleMark(ActiveIndicatorStyle::dot, true, false));
    EXPECT_FALSE(WindowSetMark::drawsSingleMark(ActiveIndicatorStyle::dot, false, true));
}

} // namespace
} // namespace vorlane
