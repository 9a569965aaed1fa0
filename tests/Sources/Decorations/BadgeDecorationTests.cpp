// The badge decorations and the two decorations without a badge: where each applies, the badge it
// appends, and that it leaves everything else alone.
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Decorations/LaunchingMarkDecoration.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/SpaceBandDecoration.h"
#include "Sources/Decorations/TowerFullscreenBadge.h"
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using End = BadgeCorner::AxisEnd;

// A look that already carries another producer's badge, so appending is visible.
RenderAttributes lookWithBadge() {
    RenderAttributes look;
    look.label = "Mail";
    look.badges.push_back(CodableBadge(BadgeCorner{}, false, "other",
                                       CodableBadge::Value::text("x"), BadgeLookDeclaration()));
    return look;
}

class BadgeDecorationTest : public ExecutorFixture {};

TEST_F(BadgeDecorationTest, NotificationCountsOfOneOrMoreBadgeEveryItemOfTheApplication) {
    auto service = std::make_shared<FakeNotificationBadges>();
    service->answer = {{"org.mail", 1234}, {"org.zero", 0}, {"org.negative", -3}};
    NotificationBadgeDecoration decoration("app.vorlane.notifications.decoration", service);
    EXPECT_EQ(decoration.filter(), ItemFilter{});

    const RenderAttributes before = lookWithBadge();
    const auto after =
        decoration.decorate(before, facts("group:app:org.mail", {"app:org.mail", "windowcount:2"}));
    ASSERT_EQ(after.badges.size(), 2u);
    EXPECT_EQ(after.badges[0], before.badges[0]);
    EXPECT_EQ(after.badges[1],
              CodableBadge(BadgeCorner{End::end, End::end}, true, "notifications",
                           CodableBadge::Value::text("1234", CodableColor{1.0, 0.231, 0.188, 1.0}),
                           BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot})));
    EXPECT_EQ(after.label, before.label);

    for (const TextSet& traits :
         {TextSet{"app:org.zero"}, TextSet{"app:org.negative"}, TextSet{"app:org.unknown"},
          TextSet{"space:org.mail"}, TextSet{}}) {
        EXPECT_EQ(decoration.decorate(before, facts("window:x:1", traits)), before);
    }
}

TEST_F(BadgeDecorationTest, LaunchingAndUnresponsiveMarksAreDotsAtTheirCorners) {
    auto launching = std::make_shared<FakeLaunching>();
    launching->answer = {"org.starting"};
    auto unresponsive = std::make_shared<FakeUnresponsiveness>();
    unresponsive->answer = {"org.stuck"};
    LaunchingMarkDecoration launchingMark("x.decoration", launching);
    UnresponsiveMarkDecoration unresponsiveMark("y.decoration", unresponsive);

    const RenderAttributes plain;
    const auto starting =
        launchingMark.decorate(plain, facts("bundle:org.starting", {"app:org.starting"}));
    ASSERT_EQ(starting.badges.size(), 1u);
    EXPECT_EQ(starting.badges[0],
              CodableBadge(BadgeCorner{End::start, End::start}, true, "launching",
                           CodableBadge::Value::text("", CodableColor{0.0, 0.478, 1.0, 1.0}),
                           BadgeLookDeclaration(BadgeLook::dot)));
    EXPECT_EQ(LaunchingMarkDecoration::declaredLooks().permitted(), std::set{BadgeLook::dot});

    const auto stuck =
        unresponsiveMark.decorate(plain, facts("window:org.stuck:4", {"app:org.stuck"}));
    ASSERT_EQ(stuck.badges.size(), 1u);
    EXPECT_EQ(stuck.badges[0],
              CodableBadge(BadgeCorner{End::start, End::end}, true, "unresponsive",
                           CodableBadge::Value::text("", CodableColor{0.56, 0.56, 0.58, 1.0}),
                           BadgeLookDeclaration(BadgeLook::dot)));

    // Exact text, and an "app:" trait is needed.
    EXPECT_EQ(launchingMark.decorate(plain, facts("a", {"app:org.Starting"})), plain);
    EXPECT_EQ(launchingMark.decorate(plain, facts("org.starting")), plain);
    EXPECT_EQ(unresponsiveMark.decorate(plain, facts("a", {"app:org.starting"})), plain);
    EXPECT_EQ(unresponsiveMark.decorate(plain, facts("org.stuck", {"space:org.stuck"})), plain);
}

TEST_F(BadgeDecorationTest, WindowCountBadgesExpandableItemsOfTwoOrMoreWindows) {
    WindowCountBadgeDecoration decoration("w.decoration", BadgeCorner{End::end, End::start});
    EXPECT_EQ(decoration.filter(), (ItemFilter{.capabilityKeys = TextSet{"expandable"}}));
    EXPECT_FALSE(decoration.filter().matches(facts("g", {"windowcount:5"}, {"activate"})));

    const RenderAttributes plain;
    const auto two = decoration.decorate(plain, facts("g", {"windowcount:2"}, {"expandable"}));
    ASSERT_EQ(two.badges.size(), 1u);
    EXPECT_EQ(two.badges[0],
              CodableBadge(BadgeCorner{End::end, End::start}, true, "windowcount",
                           CodableBadge::Value::text("2", CodableColor{0.0, 0.478, 1.0, 1.0}),
                           BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot})));
    for (const TextSet& traits : {TextSet{"windowcount:1"}, TextSet{"windowcount:"},
                                  TextSet{"windowcount:two"}, TextSet{}}) {
        EXPECT_EQ(decoration.decorate(plain, facts("g", traits, {"expandable"})), plain);
    }
}

TEST_F(BadgeDecorationTest, BrowserProfileMarksGoByIdentityToken) {
    auto service = std::make_shared<FakeBrowserProfiles>();
    const CodableColor work{0.2, 0.4, 0.6, 1.0};
    service->answer = {{"window:org.browser:7", BrowserProfileMark{"W", work}}};
    BrowserProfileBadgeDecoration decoration("b.decoration", service);

    const RenderAttributes plain;
    const auto marked = decoration.decorate(plain, facts("window:org.browser:7"));
    ASSERT_EQ(marked.badges.size(), 1u);
    EXPECT_EQ(marked.badges[0],
              CodableBadge(BadgeCorner{End::start, End::start}, true, "browser-profile",
                           CodableBadge::Value::text("W", work),
                           BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot})));
    EXPECT_EQ(decoration.decorate(plain, facts("window:org.browser:8", {"app:org.browser"})),
              plain);
}

TEST_F(BadgeDecorationTest, WindowStateMarksDimVisibleStatesOnly) {
    TextSet hidden;
    FullscreenSignifierDecoration decoration("f.decoration", [&hidden] { return hidden; });
    RenderAttributes look;
    look.opacity = 0.3;
    look.label = "x";

    struct Case {
        TextSet hidden;
        TextSet traits;
        double opacity;
    };
    const std::vector<Case> cases{
        {{}, {"signify:fullscreen"}, 0.72},
        {{}, {"signify:minimized"}, 0.72},
        {{"signify:minimized"}, {"signify:minimized"}, 0.3},
        {{"signify:minimized"}, {"signify:fullscreen"}, 0.72},
        {{"signify:minimized"}, {"signify:minimized", "signify:fullscreen"}, 0.72},
        {{"signify:minimized"}, {"signify:shaded"}, 0.72},
        {{"signify:shaded"}, {"signify:shaded"}, 0.3},
        {{}, {"app:x", "minimized"}, 0.3},
    };
    for (const auto& c : cases) {
        hidden = c.hidden;
        const auto after = decoration.decorate(look, facts("window:x:1", c.traits));
        EXPECT_EQ(after.opacity, c.opacity) << *c.traits.begin();
        EXPECT_EQ(after.label, look.label);
        EXPECT_TRUE(after.badges.empty());
    }
}

TEST_F(BadgeDecorationTest, TheSpaceBandTintsSpaceGroupsAndInjectsTheirSpaceTrait) {
    SpaceBandDecoration band("s.band", SpaceBandDecoration::defaultBand());
    EXPECT_EQ(band.filter(), (ItemFilter{.traits = TextSet{"group-flavour:overlap"}}));
    EXPECT_EQ(SpaceBandDecoration::defaultBand(), (CodableColor{1.0, 1.0, 1.0, 0.06}));

    RenderAttributes look;
    look.background = CodableColor{0, 0, 0, 1};
    const auto group = facts("group:space:3", {"group-flavour:overlap", "space:3", "space:4"});
    EXPECT_EQ(band.decorate(look, group).background, SpaceBandDecoration::defaultBand());
    EXPECT_EQ(band.traits(group), (TextSet{"space:3"}));

    const auto other = facts("group:app:x", {"group-flavour:overlap", "space:3"});
    EXPECT_EQ(band.decorate(look, other), look);
    EXPECT_TRUE(band.traits(other).empty());
    EXPECT_TRUE(band.traits(facts("group:space:3", {"group-flavour:overlap"})).empty());
}

TEST(TowerFullscreenBadge, APictureBadgeForFullScreenMembersOnly) {
    const auto badge = TowerFullscreenBadge::badge({"app:x", "signify:fullscreen"});
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(*badge, CodableBadge(BadgeCorner{End::end, End::end}, true, "towerfullscreen",
                                   CodableBadge::Value::picture(
                                       ImageRef::systemSymbol("arrow.up.forward.app")),
                                   BadgeLookDeclaration(BadgeLook::picture, {BadgeLook::dot})));
    EXPECT_EQ(TowerFullscreenBadge::badge({"signify:minimized"}), std::nullopt);
}

} // namespace
} // namespace vorlane
