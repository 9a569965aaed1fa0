// Badge placement: the settings tokens and pinning badges of registered kinds to their corners.
#include "Engine/Rendering/BadgePlacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using End = BadgeCorner::AxisEnd;

CodableBadge dotBadge(BadgeCorner corner, std::string kind, std::string text) {
    return CodableBadge(corner, true, std::move(kind), CodableBadge::Value::text(std::move(text)),
                        BadgeLookDeclaration(BadgeLook::dot));
}

TEST(BadgePlacement, TokensReadBackAndDamagedOnesMeanAutomatic) {
    EXPECT_EQ(BadgePlacement::fromSettingsToken("end-start"),
              BadgePlacement::placed({End::end, End::start}));
    EXPECT_EQ(BadgePlacement::fromSettingsToken("start-end"),
              BadgePlacement::placed({End::start, End::end}));
    for (const std::optional<std::string>& token :
         {std::optional<std::string>(), std::optional<std::string>("automatic"),
          std::optional<std::string>(""), std::optional<std::string>("End-start"),
          std::optional<std::string>("end"), std::optional<std::string>("end-start-end"),
          std::optional<std::string>("end--start"), std::optional<std::string>("-end"),
          std::optional<std::string>("corner")}) {
        EXPECT_EQ(BadgePlacement::fromSettingsToken(token), BadgePlacement::automatic())
            << token.value_or("(nothing)");
    }
    std::vector<BadgePlacement> all{BadgePlacement::automatic()};
    for (const auto main : {End::start, End::end}) {
        for (const auto cross : {End::start, End::end}) {
            all.push_back(BadgePlacement::placed({main, cross}));
        }
    }
    for (const auto& placement : all) {
        EXPECT_EQ(BadgePlacement::fromSettingsToken(placement.settingsToken()), placement);
    }
    EXPECT_EQ(BadgePlacement::automatic().settingsToken(), "automatic");
    EXPECT_EQ(BadgePlacement::placed({End::end, End::start}).settingsToken(), "end-start");
    EXPECT_NE(BadgePlacement::placed({End::end, End::start}),
              BadgePlacement::placed({End::start, End::end}));
    EXPECT_EQ(std::hash<BadgePlacement>{}(BadgePlacement::placed({End::end, End::end})),
              std::hash<BadgePlacement>{}(BadgePlacement::placed({End::end, End::end})));
}

TEST(BadgePlacementPolicy, PinsBadgesOfRegisteredPlacedKindsOnly) {
    const BadgeCorner declared{End::start, End::start};
    const BadgeCorner pin{End::end, End::end};
    const std::vector<CodableBadge> badges{
        dotBadge(declared, "other", "1"), dotBadge(declared, "pinned", "2"),
        dotBadge(declared, "auto", "3"), dotBadge(declared, "pinned", "4"),
        dotBadge(declared, "unregistered", "5")};
    const std::unordered_map<std::string, BadgePlacement> placements{
        {"pinned", BadgePlacement::placed(pin)},
        {"auto", BadgePlacement::automatic()},
        {"unregistered", BadgePlacement::placed(pin)},
    };
    const auto resolved =
        BadgePlacementPolicy::apply(badges, {"other", "pinned", "auto"}, placements);
    EXPECT_EQ(resolved.badges, (std::vector<CodableBadge>{
                                   dotBadge(declared, "other", "1"), dotBadge(pin, "pinned", "2"),
                                   dotBadge(declared, "auto", "3"), dotBadge(pin, "pinned", "4"),
                                   dotBadge(declared, "unregistered", "5")}));
    EXPECT_EQ(resolved.literalKinds, (BadgeKinds{"pinned"}));

    // Nothing registered: nothing moves and nothing is literal.
    const auto none = BadgePlacementPolicy::apply(badges, {}, placements);
    EXPECT_EQ(none.badges, badges);
    EXPECT_TRUE(none.literalKinds.empty());

    // A pin to the declared corner changes no badge but makes the kind literal.
    const auto same =
        BadgePlacementPolicy::apply({dotBadge(pin, "pinned", "x")}, {"pinned"}, placements);
    EXPECT_EQ(same.badges, (std::vector<CodableBadge>{dotBadge(pin, "pinned", "x")}));
    EXPECT_EQ(same.literalKinds, (BadgeKinds{"pinned"}));

    // No badges of the kind: not literal.
    const auto empty = BadgePlacementPolicy::apply({}, {"pinned"}, placements);
    EXPECT_TRUE(empty.badges.empty());
    EXPECT_TRUE(empty.literalKinds.empty());
}

TEST(BadgePlacementPolicy, ResolvedComparesLiteralKindsAsASet) {
    BadgePlacementPolicy::Resolved a{{}, {}};
    a.literalKinds.insert("x");
    a.literalKinds.insert("y");
    BadgePlacementPolicy::Resolved b{{}, {}};
    b.literalKinds.insert("y");
    b.literalKinds.insert("x");
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace vorlane
