// Badge look declarations keep their preferred look permitted and compare as sets; badge
// visibility declarations compare by case and claim.
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vorlane {
namespace {

TEST(BadgeLookDeclaration, ThePreferredLookIsAlwaysPermitted) {
    EXPECT_EQ(BadgeLookDeclaration().permitted(), std::set<BadgeLook>{BadgeLook::value});
    EXPECT_EQ(BadgeLookDeclaration().preferred(), BadgeLook::value);
    const BadgeLookDeclaration dot(BadgeLook::dot, {BadgeLook::picture});
    EXPECT_EQ(dot.permitted(), (std::set<BadgeLook>{BadgeLook::dot, BadgeLook::picture}));
    EXPECT_TRUE(dot.permits(BadgeLook::dot));
    EXPECT_FALSE(dot.permits(BadgeLook::value));

    const BadgeLookDeclaration same(BadgeLook::dot, {BadgeLook::picture, BadgeLook::dot});
    EXPECT_EQ(dot, same);
    EXPECT_EQ(std::hash<BadgeLookDeclaration>{}(dot), std::hash<BadgeLookDeclaration>{}(same));
    // Same permitted set, other preferred look.
    EXPECT_NE(dot, BadgeLookDeclaration(BadgeLook::picture, {BadgeLook::dot}));
}

TEST(BadgeLook, TextsAreExactAndListedInOrder) {
    const std::vector<BadgeLook> expected{BadgeLook::value, BadgeLook::dot, BadgeLook::picture};
    EXPECT_EQ(allBadgeLooks(), expected);
    for (const auto look : allBadgeLooks()) {
        EXPECT_EQ(parseBadgeLook(toString(look)), look);
    }
    EXPECT_EQ(toString(BadgeLook::picture), "picture");
    EXPECT_EQ(parseBadgeLook("Dot"), std::nullopt);
}

TEST(BadgeVisibilityDeclaration, ComparesCaseIdentifierAndCondition) {
    const SettingsCondition countStyle("multiplicity-style", {"count"});
    const auto claim = BadgeVisibilityDeclaration::claimedBy("app.vorlane.chrome", countStyle);
    EXPECT_EQ(claim, BadgeVisibilityDeclaration::claimedBy("app.vorlane.chrome", countStyle));
    EXPECT_NE(claim, BadgeVisibilityDeclaration::claimedBy("app.vorlane.other", countStyle));
    EXPECT_NE(claim, BadgeVisibilityDeclaration::claimedBy(
                         "app.vorlane.chrome", SettingsCondition("multiplicity-style", {"dots"})));
    EXPECT_NE(claim, BadgeVisibilityDeclaration::ownRow());
    EXPECT_EQ(BadgeVisibilityDeclaration(), BadgeVisibilityDeclaration::ownRow());
}

} // namespace
} // namespace vorlane
