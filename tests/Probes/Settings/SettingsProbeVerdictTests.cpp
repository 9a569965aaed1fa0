// The verdicts of the settings, keymap and appearance checks that turn readings into lines: the
// thickness check's exact comparison and its number forms, the sidebar expansion check's two
// readings, the speed row check's choice of kinds, and which combinations hold control and
// option.
#include "Probes/Settings/ShippedKeymapProbe.h"
#include "Probes/Settings/SidebarExpansionProbe.h"
#include "Probes/Settings/SpeedRowVisibilityProbe.h"
#include "Probes/Settings/ThicknessProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlane::probes {
namespace {

TEST(ThicknessVerdictTest, OnlyFourExactlyEqualReadingsPass) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lastBit = std::nextafter(64.0, 65.0);
    struct Case {
        double derived, substrate, chrome, reserve;
        const char* line;
    };
    const Case cases[] = {
        {64, 64, 64, 64, "OK"},
        {44, 44.5, 44, 44,
         "FAIL: thickness diverged (derived=44.0 substrate=44.5 chrome=44.0 "
         "reserve=44.0)"},
        {64, 64, 63, 64,
         "FAIL: thickness diverged (derived=64.0 substrate=64.0 chrome=63.0 "
         "reserve=64.0)"},
        {64, 64, 64, 65.25,
         "FAIL: thickness diverged (derived=64.0 substrate=64.0 chrome=64.0 "
         "reserve=65.25)"},
        {nan, nan, nan, nan,
         "FAIL: thickness diverged (derived=nan substrate=nan chrome=nan "
         "reserve=nan)"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(thicknessVerdictLine(each.derived, each.substrate, each.chrome, each.reserve),
                  each.line);
    }
    // A difference in the last bit is a difference.
    EXPECT_NE(thicknessVerdictLine(64, lastBit, 64, 64), "OK");
}

TEST(SidebarExpansionVerdictTest, PassesOnlyWhenOpenBeforeAndAfter) {
    EXPECT_EQ(sidebarExpansionVerdictLine(true, true), "OK");
    EXPECT_EQ(sidebarExpansionVerdictLine(true, false), "FAIL: expanded before=true after=false");
    EXPECT_EQ(sidebarExpansionVerdictLine(false, true), "FAIL: expanded before=false after=true");
    EXPECT_EQ(sidebarExpansionVerdictLine(false, false), "FAIL: expanded before=false after=false");
}

TEST(SpeedRowKindPairTest, TakesTheFirstOfEachAnswerInTableOrder) {
    const auto kind = [](const char* token, bool grades) {
        MediaKind row;
        row.token = token;
        row.gradesItsOwnRate = grades;
        return row;
    };
    const auto shipped = speedRowKindPair(MediaKindToken::all());
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->gradable, "video");
    EXPECT_EQ(shipped->ungradable, "image");

    const auto later = speedRowKindPair({kind("a", false), kind("b", true), kind("c", false)});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->gradable, "b");
    EXPECT_EQ(later->ungradable, "a");
    EXPECT_FALSE(speedRowKindPair({kind("a", true), kind("b", true)}));
    EXPECT_FALSE(speedRowKindPair({kind("a", false)}));
    EXPECT_FALSE(speedRowKindPair({}));
}

TEST(ShippedKeymapCombosTest, ControlAndOptionTogetherAreTold) {
    EXPECT_TRUE(holdsControlAndOption(recordedOpenSettingsCombo));
    EXPECT_TRUE(holdsControlAndOption(retiredGroupStepCombo));
    EXPECT_EQ(recordedOpenSettingsCombo.description(), "control+option+escape");
    EXPECT_EQ(retiredGroupStepCombo.description(), "control+option+right");
    EXPECT_FALSE(holdsControlAndOption(KeyCombo{1u << 18, 53}));
    EXPECT_FALSE(holdsControlAndOption(KeyCombo{1u << 19, 53}));
    EXPECT_FALSE(holdsControlAndOption(KeyCombo{0x80000 | 0x20000 | 0x100000, 49}));
}

} // namespace
} // namespace vorlane::probes
