// Badge arbitration: dropped badges on corners that do not survive, the rotation for automatic
// badges, literal kinds that never move, and fields other than the corner passed through.
#include "Engine/Rendering/BadgeArbiter.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using End = BadgeCorner::AxisEnd;

using test_support::kEndEnd;
using test_support::kEndStart;
using test_support::kStartEnd;
using test_support::kStartStart;

CodableBadge badge(BadgeCorner corner, std::string kind, std::string text = "1") {
    return CodableBadge(corner, false, std::move(kind), CodableBadge::Value::text(std::move(text)),
                        BadgeLookDeclaration());
}

std::vector<BadgeCorner> cornersOf(const std::vector<CodableBadge>& badges) {
    std::vector<BadgeCorner> corners;
    for (const auto& b : badges) {
        corners.push_back(b.corner());
    }
    return corners;
}

std::vector<std::string> textsOf(const std::vector<CodableBadge>& badges) {
    std::vector<std::string> texts;
    for (const auto& b : badges) {
        texts.push_back(b.value().as<CodableBadge::Value::Text>()->text);
    }
    return texts;
}

TEST(BadgeArbiter, TheRotationAndTheSharedSurvivalSets) {
    const std::array<BadgeCorner, 4> rotation{kEndEnd, kEndStart, kStartEnd, kStartStart};
    EXPECT_EQ(BadgeArbiter::cornerRotation, rotation);
    EXPECT_EQ(BadgeCornerSurvival::all().corners.size(), 4u);
    EXPECT_TRUE(BadgeCornerSurvival::noneSurviving().corners.empty());
}

TEST(BadgeArbiter, AutomaticBadgesTakeTheNextFreeSurvivingCornerInRotation) {
    struct Case {
        const char* name;
        std::vector<CodableBadge> badges;
        BadgeCornerSurvival surviving;
        std::vector<BadgeCorner> corners;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"no corner survives",
         {badge(kEndEnd, "a"), badge(kStartStart, "b")},
         BadgeCornerSurvival::noneSurviving(),
         {},
         {}},
        {"second at the same corner moves on",
         {badge(kEndEnd, "a", "1"), badge(kEndEnd, "a", "2")},
         BadgeCornerSurvival::all(),
         {kEndEnd, kEndStart},
         {"1", "2"}},
        {"rotation wraps from the last corner",
         {badge(kStartStart, "a", "1"), badge(kStartStart, "a", "2"), badge(kStartStart, "a", "3")},
         BadgeCornerSurvival::all(),
         {kStartStart, kEndEnd, kEndStart},
         {"1", "2", "3"}},
        {"a fifth badge has no corner left",
         {badge(kStartEnd, "a", "1"), badge(kStartEnd, "a", "2"), badge(kStartEnd, "a", "3"),
          badge(kStartEnd, "a", "4"), badge(kStartEnd, "a", "5")},
         BadgeCornerSurvival::all(),
         {kStartEnd, kStartStart, kEndEnd, kEndStart},
         {"1", "2", "3", "4"}},
        {"never moved away from a corner that does not survive",
         {badge(kEndStart, "a", "1")},
         BadgeCornerSurvival{{kEndEnd, kStartEnd}},
         {},
         {}},
        {"moves only onto surviving corners",
         {badge(kEndEnd, "a", "1"), badge(kEndEnd, "a", "2")},
         BadgeCornerSurvival{{kEndEnd, kStartStart}},
         {kEndEnd, kStartStart},
         {"1", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = BadgeArbiter::arbitrate(c.badges, c.surviving, {});
        EXPECT_EQ(cornersOf(result), c.corners);
        EXPECT_EQ(textsOf(result), c.kept);
    }
}

TEST(BadgeArbiter, LiteralKindsKeepTheirCornerOrAreDropped) {
    const BadgeKinds literal{"pinned"};
    // The automatic badge comes first and takes the corner: the literal one is dropped.
    auto result =
        BadgeArbiter::arbitrate({badge(kEndEnd, "auto", "1"), badge(kEndEnd, "pinned", "2")},
                                BadgeCornerSurvival::all(), literal);
    EXPECT_EQ(textsOf(result), (std::vector<std::string>{"1"}));
    // In the other order the literal badge holds the corner and the automatic one moves on.
    result = BadgeArbiter::arbitrate({badge(kEndEnd, "pinned", "2"), badge(kEndEnd, "auto", "1")},
                                     BadgeCornerSurvival::all(), literal);
    EXPECT_EQ(textsOf(result), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(cornersOf(result), (std::vector<BadgeCorner>{kEndEnd, kEndStart}));
    // Two literal badges at one corner: the second never moves.
    result =
        BadgeArbiter::arbitrate({badge(kStartEnd, "pinned", "1"), badge(kStartEnd, "pinned", "2")},
                                BadgeCornerSurvival::all(), literal);
    EXPECT_EQ(textsOf(result), (std::vector<std::string>{"1"}));
    // Kinds compare as exact texts.
    result =
        BadgeArbiter::arbitrate({badge(kStartEnd, "pinned", "1"), badge(kStartEnd, "Pinned", "2")},
                                BadgeCornerSurvival::all(), literal);
    EXPECT_EQ(cornersOf(result), (std::vector<BadgeCorner>{kStartEnd, kStartStart}));
}

TEST(BadgeArbiter, OnlyTheCornerOfAMovedBadgeChanges) {
    const CodableBadge first(kEndEnd, false, "count",
                             CodableBadge::Value::text("7", CodableColor{1, 0, 0, 1}),
                             BadgeLookDeclaration(BadgeLook::dot, {BadgeLook::value}));
    const CodableBadge second(kEndEnd, true, "mail",
                              CodableBadge::Value::picture(ImageRef::systemSymbol("envelope")),
                              BadgeLookDeclaration(BadgeLook::picture));
    const auto result = BadgeArbiter::arbitrate({first, second}, BadgeCornerSurvival::all(), {});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], first);
    EXPECT_EQ(result[1], CodableBadge(kEndStart, true, "mail", second.value(), second.looks()));
}

} // namespace
} // namespace vorlane
