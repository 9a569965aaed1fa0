// The Space preview and member activation judgements: compaction under pressure, and what the
// doubles recorded for a click, an action and a scroll.
#include "Probes/Members/MemberActivateProbe.h"
#include "Probes/Members/PreviewClickProbe.h"
#include "Probes/Members/PreviewPressureProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using PreviewPressureChecks::PressureReading;

PressureReading compacted() {
    PressureReading reading;
    reading.itemSize = 40;
    reading.sides = {12.0, std::nullopt, 12.0};
    reading.memberCross = {12, 12, 12};
    reading.memberCrossOrigins = {4, 4, 4};
    reading.containerMain = 52;
    return reading;
}

TEST(PreviewPressure, WantsRealPressureCompactedMembersInOneRowAndAShorterContainer) {
    const auto sound = PreviewPressureChecks::judge(compacted());
    EXPECT_TRUE(sound.passed);
    // Three members of 40 with gaps of 4.
    EXPECT_EQ(sound.undegradedMain, 128);
    EXPECT_EQ(PreviewPressureChecks::detail(compacted(), sound),
              "pressureIsReal=true membersCompacted=true singleRow=true belowUndegraded=true "
              "containerMain=52.0 undegradedMain=128.0 itemSize=40.0 memberCross=[12.0, 12.0, "
              "12.0] blindSpot=synthetic-plain-run-one-window-per-app");

    auto roomy = compacted();
    roomy.sides = {std::nullopt, 40.0};
    EXPECT_FALSE(PreviewPressureChecks::judge(roomy).pressureIsReal);
    EXPECT_FALSE(PreviewPressureChecks::judge(roomy).passed);

    auto fullSize = compacted();
    fullSize.memberCross = {40, 39.5, 40};
    fullSize.containerMain = 128;
    const auto full = PreviewPressureChecks::judge(fullSize);
    EXPECT_FALSE(full.membersCompacted);
    EXPECT_FALSE(full.belowUndegraded);

    auto wrapped = compacted();
    wrapped.memberCrossOrigins = {4, 4, 20};
    EXPECT_FALSE(PreviewPressureChecks::judge(wrapped).singleRow);

    auto empty = compacted();
    empty.memberCross.clear();
    empty.memberCrossOrigins.clear();
    const auto none = PreviewPressureChecks::judge(empty);
    EXPECT_FALSE(none.membersCompacted);
    EXPECT_TRUE(none.singleRow);
    EXPECT_NE(PreviewPressureChecks::detail(empty, none).find(" memberCross=[] "),
              std::string::npos);
}

TEST(MemberActivate, WantsExactlyOneSwitchAwayAndExactlyTheMemberRaised) {
    const std::string member = "probe.drag.away.a";
    struct Case {
        MemberActivateChecks::Recorded recorded;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases{
        {{{"probe.space.s2"}, {member}},
         true,
         "[scope=child switches=[\"probe.space.s2\"] raised=[\"probe.drag.away.a\"] "
         "switched=true raisedMember=true]"},
        {{{}, {member}},
         false,
         "[scope=child switches=[] raised=[\"probe.drag.away.a\"] switched=false "
         "raisedMember=true]"},
        {{{"probe.space.s2", "probe.space.s2"}, {member}}, false, ""},
        {{{"probe.space.s1"}, {member}}, false, ""},
        {{{"probe.space.s2"}, {"probe.drag.away.b"}}, false, ""},
        {{{"probe.space.s2"}, {member, member}}, false, ""},
        {{{}, {}}, false, "[scope=child switches=[] raised=[] switched=false raisedMember=false]"},
    };
    for (const auto& c : cases) {
        const auto outcome =
            MemberActivateChecks::judgeActivation(c.recorded, member, "scope=child");
        EXPECT_EQ(outcome.passed, c.passed) << outcome.detail;
        if (!c.detail.empty()) {
            EXPECT_EQ(outcome.detail, c.detail);
        }
    }
    const auto click = MemberActivateChecks::judgeActivation({{"probe.space.s2"}, {member}}, member,
                                                             "scope=child");
    const auto tower = MemberActivateChecks::judgeActivation({}, member, "bareIdentity");
    EXPECT_EQ(MemberActivateChecks::verdictDetail(click, tower),
              "click=" + click.detail + " menuRaise=" + tower.detail +
                  " blindSpot=recorded-switch-no-real-Space");
}

TEST(PreviewClick, PassesOnlyWhenEveryCheckPassedAndNamesItsBlindSpotsLast) {
    using PreviewClickChecks::Outcome;
    const Outcome good{true, "[a]"};
    const Outcome bad{false, "[b]"};
    EXPECT_TRUE(PreviewClickChecks::verdict(good, good, good, good).passed);
    for (int failing = 0; failing < 4; ++failing) {
        const auto pick = [&](int index) { return index == failing ? bad : good; };
        EXPECT_FALSE(PreviewClickChecks::verdict(pick(0), pick(1), pick(2), pick(3)).passed);
    }
    EXPECT_EQ(PreviewClickChecks::verdict(good, bad, good, good).detail,
              "member=[a] container=[b] cycle=[a] scroll=[a] "
              "blindSpots=recorded-switch-no-real-Space,scope-entered-below-the-hit-test");
    EXPECT_EQ(PreviewClickChecks::bracketed({"chrome:x", "member:y"}), "[chrome:x member:y]");
    EXPECT_EQ(PreviewClickChecks::bracketed({}), "[]");
}

} // namespace
} // namespace vorlane::probes
