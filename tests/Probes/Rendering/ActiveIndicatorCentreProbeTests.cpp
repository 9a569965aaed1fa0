// The active indicator centre probe: the mark thickness and cross position it expects, the
// group check against a group's member marks (hidden ones, the half-point tolerance, the group's
// own band before the bar's), the standalone legs on real item views, and the joined verdict.
#include "Probes/Rendering/ActiveIndicatorCentreProbe.h"

#include "Platform/UI/Layer.h"
#include "Probes/Rendering/IndicatorProbeViews.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Band = inspection::IndicatorBand;
using platform::Rect;

Band bandOf(double thickness, double fraction, bool towardCenter = true,
            DockEdge edge = {Orientation::horizontal, CrossSide::end}) {
    Band band = indicatorProbeBand(edge, towardCenter);
    band.thickness = thickness;
    band.thicknessFraction = fraction;
    return band;
}

TEST(ActiveMarkExpectation, ThicknessIsAShareOfTheBandBetweenOneAndFourWholePoints) {
    struct Case {
        double thickness;
        double fraction;
        double mark;
    };
    for (const Case c : {Case{8, 0.25, 2}, Case{8, -0.5, 1}, Case{10, 1, 4}, Case{8, 1, 4},
                         Case{3, 0.5, 2}, Case{2, 1.5, 2}, Case{4, 0.7, 3}}) {
        EXPECT_EQ(activeMarkThickness(bandOf(c.thickness, c.fraction)), c.mark)
            << c.thickness << " x " << c.fraction;
    }
}

TEST(ActiveMarkExpectation, TheMarkGoesToTheSideTheEdgeAndTheFlagGive) {
    struct Case {
        DockEdge edge;
        bool towardCenter;
        double direction;
    };
    for (const Case c : {Case{{Orientation::horizontal, CrossSide::end}, true, 1},
                         Case{{Orientation::horizontal, CrossSide::end}, false, -1},
                         Case{{Orientation::horizontal, CrossSide::start}, true, -1},
                         Case{{Orientation::vertical, CrossSide::start}, true, 1},
                         Case{{Orientation::vertical, CrossSide::end}, true, -1},
                         Case{{Orientation::vertical, CrossSide::end}, false, 1}}) {
        EXPECT_EQ(activeMarkDirection(bandOf(8, 1, c.towardCenter, c.edge)), c.direction);
    }
    // Halfway between the icon's edge and the band's outer line, less half the mark.
    EXPECT_EQ(expectedMarkCross(bandOf(8, 1, true), 44, 40), (52 + 40) / 2.0 - 2);
    EXPECT_EQ(expectedMarkCross(bandOf(8, 1, false), 44, 4), (-8 + 4) / 2.0 - 2);
}

class GroupMemberMarkTest : public vorlane::test_support::GuiTestSuite {
protected:
    // A 60 × 44 container without leaves (its icon edge is its own side), holding two member
    // marks, both hidden.
    void SetUp() override {
        vorlane::test_support::GuiTestSuite::SetUp();
        group = std::make_shared<driving::FixtureItemView>(
            indicatorProbeItem("probe.group", std::nullopt));
        group->setFrame({{0, 0}, {60, 44}});
        for (int index = 0; index < 2; ++index) {
            auto mark = platform::Layer::make();
            mark->setHidden(true);
            marks.push_back(mark);
        }
        group->setMemberActiveMarks(marks);
    }

    void showMark(std::size_t index, double crossOrigin) {
        const auto& mark = marks[index];
        mark->setFrame({{28, crossOrigin}, {4, 4}});
        mark->setHidden(false);
    }

    std::shared_ptr<driving::FixtureItemView> group;
    std::vector<std::shared_ptr<platform::Layer>> marks;
};

TEST_F(GroupMemberMarkTest, NoVisibleMemberMarkFails) {
    const auto measure = checkGroupMemberMark(group->view(), bandOf(8, 1, true));
    EXPECT_FALSE(measure.passed);
    EXPECT_EQ(measure.detail, "group: no visible member mark drawn");
}

TEST_F(GroupMemberMarkTest, TheFirstVisibleMarkIsJudgedWithinHalfAPoint) {
    // Toward the centre at the bottom: (44 + 8 + 44) / 2 - 2 = 46.
    struct Case {
        double crossOrigin;
        bool passed;
    };
    for (const Case c : {Case{46, true}, Case{46.5, true}, Case{45.5, true}, Case{46.51, false},
                         Case{45.49, false}, Case{-6, false}}) {
        showMark(1, c.crossOrigin);
        const auto measure = checkGroupMemberMark(group->view(), bandOf(8, 1, true));
        EXPECT_EQ(measure.passed, c.passed) << measure.detail;
    }
    showMark(1, 46);
    EXPECT_EQ(checkGroupMemberMark(group->view(), bandOf(8, 1, true)).detail,
              "group expectedCross=46.0 actualCross=46.0 mark=(28.0, 46.0, 4.0, 4.0)");
    // The first visible mark decides, not a later one in its place.
    showMark(0, 40);
    EXPECT_FALSE(checkGroupMemberMark(group->view(), bandOf(8, 1, true)).passed);
}

TEST_F(GroupMemberMarkTest, TheGroupsOwnBandDecidesBeforeTheBars) {
    showMark(0, -6);
    EXPECT_FALSE(checkGroupMemberMark(group->view(), bandOf(8, 1, true)).passed);
    // Away from the centre the expected position moves to the other side of the icon.
    EXPECT_TRUE(checkGroupMemberMark(group->view(), bandOf(8, 1, false)).passed);
    group->setBand(bandOf(8, 1, true));
    EXPECT_FALSE(checkGroupMemberMark(group->view(), bandOf(8, 1, false)).passed);
    showMark(0, 46);
    EXPECT_TRUE(checkGroupMemberMark(group->view(), bandOf(8, 1, false)).passed);
}

class ActiveCenterLegTest : public vorlane::test_support::GuiTestSuite {};

TEST_F(ActiveCenterLegTest, EveryStandaloneItemCentresItsMarkUnderItsContent) {
    struct Case {
        FlexBox box;
        double width;
        const char* prefix;
    };
    const std::vector<Case> cases = {{activeCenterIconOnlyBox(), 72, "iconOnly delta="},
                                     {activeCenterIconLabelBox(), 160, "iconLabel delta="},
                                     {activeCenterIconOnlyBox(), 30, "narrow delta="}};
    for (const auto& c : cases) {
        const auto view = makeActiveCenterItemView(c.box, c.width, 44);
        EXPECT_TRUE(inspection::factsOf(view->view()).active);
        EXPECT_FALSE(inspection::layersOf(view->view()).activeIndicator->model().hidden)
            << c.prefix;
        const auto measure = activeCenterLeg(view->view(), c.prefix);
        EXPECT_TRUE(measure.passed) << measure.detail;
        EXPECT_EQ(measure.detail.rfind(c.prefix, 0), 0u) << measure.detail;
        EXPECT_NE(measure.detail.find(" content=("), std::string::npos) << measure.detail;
        EXPECT_NE(measure.detail.find(" mark=("), std::string::npos) << measure.detail;
    }
}

TEST_F(ActiveCenterLegTest, AMarkHalfAPointOffCentrePassesAndOneMoreHundredthFails) {
    const auto view = makeActiveCenterItemView(activeCenterIconOnlyBox(), 72, 44);
    const auto mark = view->activeMarkLayer();
    // The box holds one leaf, the icon.
    const double centre = inspection::leafUnionFrame(view->view()).midX();
    struct Case {
        double offset;
        bool passed;
    };
    for (const Case c : {Case{0.5, true}, Case{-0.5, true}, Case{0.51, false}, Case{-3, false}}) {
        Rect frame = mark->model().frame;
        frame.origin.x = centre + c.offset - frame.width() / 2;
        mark->setFrame(frame);
        EXPECT_EQ(activeCenterLeg(view->view(), "iconOnly delta=").passed, c.passed) << c.offset;
    }
    mark->setHidden(true);
    EXPECT_FALSE(activeCenterLeg(view->view(), "iconOnly delta=").passed) << "a mark not drawn";
}

TEST(ActiveCenterOutcome, EveryMeasureMustPassAndTheDetailsJoinInOrder) {
    const std::vector<ActiveCenterMeasure> passing = {{true, "a"}, {true, "b"}, {true, "c"}};
    EXPECT_TRUE(activeCenterOutcome(passing).passed);
    EXPECT_EQ(activeCenterOutcome(passing).detail, "a; b; c");
    const std::vector<ActiveCenterMeasure> groupFails = {
        {true, "a"}, {true, "b"}, {true, "c"}, {false, "group: no visible member mark drawn"}};
    EXPECT_FALSE(activeCenterOutcome(groupFails).passed);
    EXPECT_EQ(activeCenterOutcome(groupFails).detail,
              "a; b; c; group: no visible member mark drawn");
    EXPECT_FALSE(activeCenterOutcome({}).passed) << "nothing measured";
}

} // namespace
} // namespace vorlane::probes
