// The presence tables: context, mode, action and when to apply again.
#include "Sources/Presence/PresenceRules.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

FullscreenWindow fullscreenOn(std::string space) {
    return FullscreenWindow{WindowInfo{ItemIdentity{"window:A:1"}, "A", "", true, false},
                            std::move(space), "1"};
}

TEST(PresenceRules, TheContextIsFullScreenOnlyOnTheOccupiedSpaceOnScreen) {
    EXPECT_EQ(presenceContext("9", {fullscreenOn("9")}), PresenceContext::fullscreen);
    EXPECT_EQ(presenceContext("1", {fullscreenOn("9")}), PresenceContext::normal);
    EXPECT_EQ(presenceContext(std::nullopt, {fullscreenOn("9")}), PresenceContext::normal);
    EXPECT_EQ(presenceContext("9", {}), PresenceContext::normal);
}

TEST(PresenceRules, ModesAndActions) {
    using Mode = BarPresenceMode;
    EXPECT_EQ(resolvedPresenceMode(PresenceContext::fullscreen, Mode::alwaysShown, Mode::autoHide),
              Mode::autoHide);
    EXPECT_EQ(resolvedPresenceMode(PresenceContext::normal, Mode::alwaysShown, Mode::autoHide),
              Mode::alwaysShown);
    struct Case {
        Mode mode;
        PresenceApplyAction normal;
        PresenceApplyAction fullscreen;
    };
    const std::vector<Case> table = {
        {Mode::alwaysShown, PresenceApplyAction::alwaysShown, PresenceApplyAction::alwaysShown},
        {Mode::autoHide, PresenceApplyAction::autoHide, PresenceApplyAction::autoHide},
        {Mode::neverShown, PresenceApplyAction::neverShownNormal,
         PresenceApplyAction::neverShownFullscreen},
    };
    for (const auto& row : table) {
        EXPECT_EQ(presenceApplyAction(PresenceContext::normal, row.mode), row.normal);
        EXPECT_EQ(presenceApplyAction(PresenceContext::fullscreen, row.mode), row.fullscreen);
    }
}

TEST(PresenceRules, ReapplyingAfterAChangeOfContextMattersOnlyForNeverShown) {
    using Mode = BarPresenceMode;
    const auto normal = PresenceContext::normal;
    const auto full = PresenceContext::fullscreen;
    EXPECT_FALSE(presenceShouldReapply(normal, Mode::autoHide, full, Mode::autoHide));
    EXPECT_TRUE(presenceShouldReapply(normal, Mode::neverShown, full, Mode::neverShown));
    EXPECT_FALSE(presenceShouldReapply(normal, Mode::neverShown, normal, Mode::neverShown));
    EXPECT_TRUE(presenceShouldReapply(normal, Mode::neverShown, std::nullopt, Mode::neverShown));
    EXPECT_TRUE(presenceShouldReapply(normal, Mode::autoHide, normal, Mode::alwaysShown));
    for (const auto mode : allBarPresenceModes()) {
        for (const auto context : {normal, full}) {
            EXPECT_TRUE(presenceShouldReapply(context, mode, std::nullopt, std::nullopt));
        }
    }
}

} // namespace
} // namespace vorlane
