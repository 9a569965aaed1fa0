// The member probes' judgements: member reuse by object, the rename reading, the click intent
// verdict, the container size tolerance, and the member click fixture read through the router's
// own rule for a group.
#include "Probes/Members/FullscreenPlacementProbe.h"
#include "Probes/Members/MemberClickProbe.h"
#include "Probes/Members/MemberContainerProbe.h"
#include "Probes/Members/MemberCrossCenterProbe.h"
#include "Probes/Members/MemberDragSizeProbe.h"
#include "Probes/Members/MemberFlipProbe.h"
#include "Probes/Members/MemberMotionParityProbe.h"
#include "Probes/Members/MemberScaleProbe.h"
#include "Probes/Members/NestedGroupMemberProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(MemberFlipReuse, OnlyTheVeryObjectsBeforeCountAsKept) {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    struct Case {
        std::vector<const void*> before;
        std::vector<const void*> after;
        bool passed;
        const char* detail;
    };
    const Case cases[] = {
        {{&a, &b}, {&a, &b}, true, "persisting=2 rebuilt=0 count=2"},
        // The order of the members does not matter, only the objects.
        {{&a, &b}, {&b, &a}, true, "persisting=2 rebuilt=0 count=2"},
        {{&a, &b}, {&a, &c}, false, "persisting=1 rebuilt=1 count=2"},
        {{&a, &b}, {&c, &d}, false, "persisting=0 rebuilt=2 count=2"},
        // A third member, even beside the kept two, is no reuse of two.
        {{&a, &b}, {&a, &b, &c}, false, "persisting=2 rebuilt=1 count=3"},
        // A group view replaced holds none of them.
        {{&a, &b}, {}, false, "persisting=0 rebuilt=0 count=0"},
    };
    for (const auto& c : cases) {
        const auto reuse = MemberFlipChecks::compareMembers(c.before, c.after);
        EXPECT_EQ(MemberFlipChecks::reusePassed(reuse, c.before, c.after), c.passed) << c.detail;
        EXPECT_EQ(MemberFlipChecks::reuseDetail(reuse), c.detail);
    }
}

TEST(MemberFlipLabels, TextLeavesJoinWithoutTheEmptyOnes) {
    EXPECT_EQ(MemberFlipChecks::joinedLabel({"X", "", "Editor"}), "X/Editor");
    EXPECT_EQ(MemberFlipChecks::joinedLabel({"", ""}), "");
    EXPECT_EQ(MemberFlipChecks::joinedLabel({}), "");
}

TEST(MemberFlipRename, TheNewTitleShowsAndTheOldOneIsGone) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        bool renamed;
        bool staleGone;
        bool passed;
    };
    const Case cases[] = {
        {{"X", "Y"}, {"X", "Y RENAMED"}, true, true, true},
        // The members may come back in another order.
        {{"X", "Y"}, {"Y RENAMED", "X"}, true, true, true},
        // The old label left beside the new one is stale.
        {{"X", "Y"}, {"Y", "Y RENAMED"}, true, false, false},
        {{"X", "Y"}, {"X", "Y"}, false, false, false},
        // A member lost on the way fails even with the new title shown.
        {{"X", "Y"}, {"Y RENAMED"}, true, true, false},
        // A member drawing no text still counts as a label.
        {{"", "Y"}, {"", "Y RENAMED"}, true, true, true},
    };
    for (const auto& c : cases) {
        const auto reading = MemberFlipChecks::readRename(c.before, c.after);
        EXPECT_EQ(reading.renamed, c.renamed);
        EXPECT_EQ(reading.staleGone, c.staleGone);
        EXPECT_EQ(reading.passed, c.passed);
    }
    const auto reading = MemberFlipChecks::readRename({"X", "Y"}, {"X", "Y RENAMED"});
    EXPECT_EQ(MemberFlipChecks::renameDetail({"X", "Y"}, {"X", "Y RENAMED"}, reading),
              "before=[\"X\", \"Y\"] after=[\"X\", \"Y RENAMED\"] renamed=true staleGone=true");
    EXPECT_EQ(MemberFlipChecks::renameDetail({}, {}, MemberFlipChecks::readRename({}, {})),
              "before=[] after=[] renamed=false staleGone=true");
}

TEST(MemberFlipIntent, BothClicksRaiseTheOneTargetOnce) {
    const std::string target = "probe.drag.intent-target";
    MemberFlipChecks::IntentReading sound{"Intent Target", "Intent Target", {target},
                                          {target},        false,           false};
    EXPECT_TRUE(MemberFlipChecks::intentPassed(sound, target));
    EXPECT_EQ(MemberFlipChecks::intentDetail(sound),
              "plainLabel=Intent Target memberLabel=Intent Target "
              "plainRaised=[probe.drag.intent-target] memberRaised=[probe.drag.intent-target] "
              "plainIsContainer=false memberIsContainer=false");

    auto twice = sound;
    twice.memberRaised = {target, target};
    auto whole = sound;
    whole.memberRaised = {target, "probe.drag.intent-partner"};
    auto none = sound;
    none.plainRaised = {};
    auto unlabelled = sound;
    unlabelled.plainLabel = "";
    unlabelled.memberLabel = "";
    auto otherLabel = sound;
    otherLabel.memberLabel = "Intent Partner";
    auto container = sound;
    container.memberIsContainer = true;
    for (const auto& reading : {twice, whole, none, unlabelled, otherLabel, container}) {
        EXPECT_FALSE(MemberFlipChecks::intentPassed(reading, target))
            << MemberFlipChecks::intentDetail(reading);
    }
    EXPECT_EQ(MemberFlipChecks::intentDetail(whole).find(
                  "memberRaised=[probe.drag.intent-target,probe.drag.intent-partner]") !=
                  std::string::npos,
              true);
}

TEST(MemberContainerSize, TheDeclaredFootprintDecidesWithinATolerance) {
    using MemberContainerChecks::SizeReading;
    struct Case {
        SizeReading reading;
        bool baselineReal;
        bool overrideExact;
        bool restoredExact;
    };
    const Case cases[] = {
        {{{44, 44}, {137, 29}, {44, 44}}, true, true, true},
        {{{44, 44}, {137.0009, 28.9991}, {44.0009, 44}}, true, true, true},
        // The item kept its own size: the footprint was passed over.
        {{{44, 44}, {44, 44}, {44, 44}}, true, false, true},
        {{{44, 44}, {137.002, 29}, {44, 44}}, true, false, true},
        // The footprint stayed after it was cleared.
        {{{44, 44}, {137, 29}, {137, 29}}, true, true, false},
        {{{0, 44}, {137, 29}, {0, 44}}, false, true, true},
    };
    for (const auto& c : cases) {
        const auto verdict = MemberContainerChecks::judgeSizes(c.reading);
        EXPECT_EQ(verdict.baselineReal, c.baselineReal);
        EXPECT_EQ(verdict.overrideExact, c.overrideExact);
        EXPECT_EQ(verdict.restoredExact, c.restoredExact);
        EXPECT_EQ(verdict.passed(), c.baselineReal && c.overrideExact && c.restoredExact);
    }
    const SizeReading plain{{50.5, 44}, {137, 29}, {50.5, 44}};
    EXPECT_EQ(MemberContainerChecks::sizeDetail(plain, MemberContainerChecks::judgeSizes(plain)),
              "baseline=(50.5, 44.0) overridden=(137.0, 29.0) restored=(50.5, 44.0) "
              "baselineReal=true overrideExact=true restoredExact=true");
}

TEST(MemberClick, TheMemberFindsItsContainerAndTheLooseViewNone) {
    const auto reading = MemberClickChecks::readFixtureGroups();
    EXPECT_EQ(reading.memberGroup, std::optional<std::string>("probe.group.container"));
    EXPECT_EQ(reading.topLevelGroup, std::nullopt);
    EXPECT_TRUE(MemberClickChecks::clickPassed(reading));
    EXPECT_EQ(MemberClickChecks::clickDetail(reading),
              "memberGroup=probe.group.container expected=probe.group.container "
              "topLevelGroup=nil memberResolves=true topLevelIsNil=true");
}

TEST(MemberClick, AGroupOtherThanTheContainerFails) {
    const MemberClickChecks::GroupReading elsewhere{std::string("probe.other"), std::nullopt};
    EXPECT_FALSE(MemberClickChecks::clickPassed(elsewhere));
    const MemberClickChecks::GroupReading loose{std::string("probe.group.container"),
                                                std::string("probe.group.container")};
    EXPECT_FALSE(MemberClickChecks::clickPassed(loose));
    EXPECT_EQ(MemberClickChecks::clickDetail({std::nullopt, std::nullopt}),
              "memberGroup=nil expected=probe.group.container topLevelGroup=nil "
              "memberResolves=false topLevelIsNil=true");
}

TEST(MemberScale, ContentMustStayNaturalInsideTheSmallerFrame) {
    using MemberScaleChecks::ScaleReading;
    // A natural 100 x 44 row shrunk to 80 x 35.2, its icon 39.6 high.
    const ScaleReading sound{{100, 44}, 39.6, {100, 44}, {80, 35.2}, {100, 44}, 39.6, true};
    const auto verdict = MemberScaleChecks::judgeScale(sound);
    EXPECT_TRUE(verdict.passed(true));
    // Content laid out again at the frame: the icon follows the frame down.
    auto relaid = sound;
    relaid.iconSide = 31.7;
    relaid.contentAfter = {80, 35.2};
    EXPECT_FALSE(MemberScaleChecks::judgeScale(relaid).contentNatural);
    // The tolerance is half a point, inclusive.
    auto edge = sound;
    edge.bounds = {100.5, 43.5};
    EXPECT_TRUE(MemberScaleChecks::judgeScale(edge).boundsNatural);
    edge.bounds = {100.51, 44};
    EXPECT_FALSE(MemberScaleChecks::judgeScale(edge).boundsNatural);
    auto unscaled = sound;
    unscaled.frame = {100, 44};
    EXPECT_FALSE(MemberScaleChecks::judgeScale(unscaled).frameScaled);
    EXPECT_FALSE(verdict.passed(false));

    EXPECT_TRUE(MemberScaleChecks::naturalResolved({44.5, 44}, 39.6));
    EXPECT_FALSE(MemberScaleChecks::naturalResolved({44, 44}, 39.6));
    EXPECT_FALSE(MemberScaleChecks::naturalResolved({100, 44}, 0));
    EXPECT_EQ(MemberScaleChecks::unresolvedDetail({44, 0}, 0),
              "natural content did not resolve: (44.0, 0.0) icon=0.0");
}

TEST(MemberMotionParity, TheSoundPathsAgreeInEveryScenario) {
    const auto outcome = MemberMotionParityChecks::runScenarios();
    ASSERT_FALSE(outcome.early);
    EXPECT_TRUE(outcome.passed);
    EXPECT_EQ(outcome.lines, "reorderDecisionsEqual=true count=3; "
                             "movedFrom=(0.0,0.0,44.0,44.0) movedTo=(100.0,0.0,44.0,44.0); "
                             "joinAppearsBothPaths=true; reduceMotionBothSnap=true; "
                             "settleOriginBothPaths=move(40.0,0.0,44.0,44.0)");
}

TEST(MemberMotionParity, TheGlideStartsAndEndsOnTheCurve) {
    EXPECT_NEAR(MemberMotionParityChecks::glideProgress(0), 0, 1e-9);
    EXPECT_NEAR(MemberMotionParityChecks::glideProgress(1), 1, 1e-9);
    // The member glide eases out: past half way at half the time.
    EXPECT_GT(MemberMotionParityChecks::glideProgress(0.5), 0.5);
    EXPECT_LT(MemberMotionParityChecks::glideProgress(0.5), 1);
    EXPECT_EQ(MemberMotionParityChecks::motionText(std::nullopt), "nil");
    EXPECT_EQ(MemberMotionParityChecks::motionText(FrameMotionPolicy::Motion::snap()), "snap");
    EXPECT_EQ(MemberMotionParityChecks::rectText({{1.25, 0}, {44, 44}}), "(1.2,0.0,44.0,44.0)");
}

TEST(FullscreenPlacementRows, EachModeGivesItsOrderAndTheRowItsPlaces) {
    for (const auto mode : allFullscreenPlacements()) {
        EXPECT_EQ(FullscreenPlacementChecks::arrangedIdentities(mode),
                  FullscreenPlacementChecks::expectedIdentities(mode))
            << rawValue(mode);
    }
    const auto row = FullscreenPlacementChecks::layOutRow({{"a", 44}, {"c", 30}, {"b", 44}});
    ASSERT_EQ(row.placed.size(), 3u);
    EXPECT_EQ(row.placed[1].second, 50);
    EXPECT_EQ(row.placed[2].second, 86);
    EXPECT_EQ(row.extent, 130);
    EXPECT_EQ(FullscreenPlacementChecks::layOutRow({}).extent, 0);
}

TEST(NestedGroupMember, EveryMemberDrawnInsideAFootprintOfSomeWidth) {
    using NestedGroupMemberChecks::NestedReading;
    const NestedReading sound{{118.5, 40}, 3};
    EXPECT_TRUE(sound.reservesWidth());
    EXPECT_TRUE(sound.drawsEveryMember());
    EXPECT_EQ(NestedGroupMemberChecks::nestedDetail(sound),
              "footprint=(118.5, 40.0) drawnMembers=3 memberCount=3 reservesWidth=true "
              "drawsEveryMember=true");
    // Three members in a view with no container geometry reserve nothing.
    EXPECT_FALSE((NestedReading{{0, 0}, 3}).reservesWidth());
    EXPECT_FALSE((NestedReading{{118.5, 40}, 2}).drawsEveryMember());
    EXPECT_FALSE((NestedReading{{118.5, 40}, 4}).drawsEveryMember());
}

TEST(MemberDragSize, TheDragViewMustMatchTheLooseItemOnBothSides) {
    using MemberDragSizeChecks::DragSizeReading;
    const DragSizeReading sound{{44, 44}, {30, 30}, {44, 44}};
    EXPECT_TRUE(MemberDragSizeChecks::reductionIsReal(sound));
    EXPECT_TRUE(MemberDragSizeChecks::matchesLoose(sound));
    EXPECT_EQ(MemberDragSizeChecks::dragSizeDetail(sound),
              "reductionIsReal=true looseSize=(44.0, 44.0) memberSize=(30.0, 30.0) "
              "dragSize=(44.0, 44.0) matchesLoose=true");
    // Half a point wider still matches; 0.6 does not, nor a drag view of another height.
    EXPECT_TRUE(MemberDragSizeChecks::matchesLoose({{44, 44}, {30, 30}, {44.5, 44}}));
    EXPECT_FALSE(MemberDragSizeChecks::matchesLoose({{44, 44}, {30, 30}, {44.6, 44}}));
    EXPECT_FALSE(MemberDragSizeChecks::matchesLoose({{44, 44}, {30, 30}, {44, 30}}));
    // A member drawn at full size inside its group was never reduced.
    EXPECT_FALSE(MemberDragSizeChecks::reductionIsReal({{44, 44}, {43.6, 44}, {44, 44}}));
}

TEST(MemberCrossCenter, OffsetsWithinHalfAPointAreCentredUnderRealPressure) {
    using MemberCrossCenterChecks::CrossReading;
    const CrossReading sound{true, 22, {22.5, 21.5}};
    EXPECT_TRUE(MemberCrossCenterChecks::centered(MemberCrossCenterChecks::offsetsOf(sound)));
    EXPECT_EQ(MemberCrossCenterChecks::crossDetail(sound),
              "pressureIsReal=true containerCrossMid=22.0 memberCrossMids=[22.5, 21.5] "
              "offsets=[0.5, -0.5] centered=true");
    EXPECT_FALSE(MemberCrossCenterChecks::centered({0.51, 0}));
    EXPECT_TRUE(MemberCrossCenterChecks::pressureIsReal({std::nullopt, 30.0}, 44));
    // An item without an icon side counts at the item size: no pressure by itself.
    EXPECT_FALSE(MemberCrossCenterChecks::pressureIsReal({std::nullopt, 44.0}, 44));
    EXPECT_FALSE(MemberCrossCenterChecks::pressureIsReal({}, 44));
}

} // namespace
} // namespace vorlane::probes
