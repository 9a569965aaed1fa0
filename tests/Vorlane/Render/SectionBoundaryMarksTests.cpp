// The marks placement draws between neighbouring items of different sections: their size and
// place in the gap, the style and thickness settings, and the layer pool that follows the number
// of placed items.
#include "Platform/UI/Appearance.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewPlacement.h"
#include "Vorlane/Render/SectionBoundaryMarks.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;
using Rect = platform::Rect;

class SectionBoundaryMarksTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        barHost->metrics.visibleFrame = {{0, 0}, {400, 400}};
    }

    // One 36-point item per section name, in order, named after `name`.
    void showItems(const std::vector<std::string>& sections, const std::string& name = "i") {
        std::vector<SourceItem> items;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::string n = name + std::to_string(i);
            items.push_back(iconItem(n, "window:" + n + ":1", ImageRef::systemSymbol("macwindow"),
                                     std::nullopt, {}, sections[i]));
        }
        source->setItems(items);
        ASSERT_TRUE(refresh());
        ASSERT_EQ(coordinator->itemViews().size(), sections.size());
    }

    // Every view at 36 × 36 with `gap` between neighbours.
    void place(double gap) {
        SettledLayout layout;
        const auto& views = coordinator->itemViews();
        for (const auto& view : views) {
            layout.placementMains.push_back(36);
            layout.placementViews.push_back(view);
            layout.placementSizes.push_back({36, 36});
        }
        layout.walkGap = gap;
        layout.walkPairGaps.assign(views.size() - 1, gap);
        layout.contentExtent = 36 * double(views.size()) + gap * double(views.size() - 1) + 20;
        ItemViewPlacement::placeItemViews(*coordinator, layout, *substrate->container, 0);
    }

    Rect placedFrame(std::size_t index) const {
        return coordinator->placement().basePlacedFrames().at(
            coordinator->itemViews()[index]->identity());
    }

    std::vector<std::shared_ptr<platform::Layer>> marks() const {
        return SectionBoundaryMarks::layers(*coordinator);
    }

    bool inContainer(const std::shared_ptr<platform::Layer>& layer) const {
        const auto& sublayers = substrate->container->layer()->sublayers();
        return std::find(sublayers.begin(), sublayers.end(), layer) != sublayers.end();
    }
};

TEST_F(SectionBoundaryMarksTest,
       ALauncherBesideARunningApplicationGetsASevenPointMarkInATwelvePointGap) {
    showItems({"launchers", "primary"});
    place(12);
    ASSERT_EQ(marks().size(), 1u);
    const auto& mark = marks()[0]->model();
    ASSERT_FALSE(mark.hidden);
    EXPECT_TRUE(inContainer(marks()[0]));
    // 12 − 4 = 8 allowed, 7 asked for; centred in the gap; 60 % of 36 long, centred across the
    // bar 44 thick.
    const double end = std::round(placedFrame(0).minX()) + 36;
    EXPECT_EQ(placedFrame(1).minX() - placedFrame(0).maxX(), 12);
    EXPECT_DOUBLE_EQ(mark.frame.width(), 7);
    EXPECT_DOUBLE_EQ(mark.frame.minX(), end + 2.5);
    EXPECT_DOUBLE_EQ(mark.frame.height(), 0.6 * 36);
    EXPECT_DOUBLE_EQ(mark.frame.minY(), (44 - 0.6 * 36) / 2);
    EXPECT_DOUBLE_EQ(mark.cornerRadius, 3.5);
    platform::SRGBColor expected =
        platform::SystemAppearance::shared().color(platform::SystemColor::label);
    expected.alpha = 0.5;
    EXPECT_EQ(mark.backgroundColor, expected);
}

TEST_F(SectionBoundaryMarksTest, ItemsOfOneSectionKeepTheirLayerHidden) {
    showItems({"primary", "primary"});
    place(12);
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_TRUE(marks()[0]->model().hidden);
}

struct ThicknessCase {
    const char* name;
    double gap;
    std::optional<std::string> points;
    std::optional<std::string> percent;
    double itemSize;
    double thickness;
};

void PrintTo(const ThicknessCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionBoundaryThicknessTest : public SectionBoundaryMarksTest,
                                     public ::testing::WithParamInterface<ThicknessCase> {};

TEST_P(SectionBoundaryThicknessTest, TheMarkIsAsThickAsAskedWithinWhatTheGapAllows) {
    const ThicknessCase& c = GetParam();
    chromeStrategy->config.itemSize = c.itemSize;
    if (c.points) {
        setChromeSetting("section-boundary-thickness-points", *c.points);
    }
    if (c.percent) {
        setChromeSetting("section-boundary-thickness", *c.percent);
    }
    showItems({"launchers", "primary"});
    place(c.gap);
    ASSERT_EQ(marks().size(), 1u);
    const auto& mark = marks()[0]->model();
    ASSERT_FALSE(mark.hidden);
    EXPECT_NEAR(mark.frame.width(), c.thickness, 1e-9);
    // Centred on the middle of the gap, a negative gap counting as none.
    const double end = std::round(placedFrame(0).minX()) + 36;
    EXPECT_NEAR(mark.frame.midX(), end + std::max(c.gap, 0.0) / 2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, SectionBoundaryThicknessTest,
    ::testing::Values(ThicknessCase{"ThreePointGap", 3, std::nullopt, std::nullopt, 36, 1},
                      ThicknessCase{"Overlapping", -4, std::nullopt, std::nullopt, 36, 1},
                      ThicknessCase{"HugeRequest", 12, "5000", std::nullopt, 36, 8},
                      ThicknessCase{"PointsBeforePercent", 20, "3", "50", 36, 3},
                      ThicknessCase{"TenPercentOfFortyEight", 12, std::nullopt, "10", 48, 4.8},
                      ThicknessCase{"UnreadablePoints", 20, "thick", "nan", 36, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionBoundaryMarksTest, OnlyTheStyleNoneHidesTheMarks) {
    showItems({"launchers", "primary"});
    for (const auto& [style, hidden] : std::vector<std::pair<std::string, bool>>{
             {"none", true}, {"line", false}, {"dashed", false}, {"None", false}}) {
        setChromeSetting("section-boundary-style", style);
        place(12);
        ASSERT_EQ(marks().size(), 1u);
        EXPECT_EQ(marks()[0]->model().hidden, hidden) << style;
    }
}

TEST_F(SectionBoundaryMarksTest, OnAVerticalBarTheMarkLiesAcrossTheGapAlongY) {
    barHost->dockEdge = DockEdge{Orientation::vertical, CrossSide::start};
    showItems({"launchers", "primary"});
    place(12);
    ASSERT_EQ(marks().size(), 1u);
    const auto& mark = marks()[0]->model();
    // The bar runs from the top: the second item stands below the first, and the mark in the
    // gap above the second item's top.
    ASSERT_GT(placedFrame(0).minY(), placedFrame(1).minY());
    const double end = std::round(placedFrame(1).minY()) + 36;
    EXPECT_EQ(mark.frame, (Rect{{(44 - 0.6 * 36) / 2, end + 2.5}, {0.6 * 36, 7}}));
}

TEST_F(SectionBoundaryMarksTest, ThePoolFollowsThePlacedItemsAndGoesWithoutALayout) {
    showItems({"launchers", "launchers", "primary", "primary", "trailing"});
    place(12);
    const auto five = marks();
    ASSERT_EQ(five.size(), 4u);
    std::vector<bool> hidden;
    for (const auto& layer : five) {
        hidden.push_back(layer->model().hidden);
        EXPECT_TRUE(inContainer(layer));
    }
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false}));

    showItems({"launchers", "primary", "primary"}, "j");
    place(12);
    const auto three = marks();
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0], five[0]);
    EXPECT_EQ(three[1], five[1]);
    EXPECT_FALSE(inContainer(five[2]));
    EXPECT_FALSE(inContainer(five[3]));
    EXPECT_FALSE(three[0]->model().hidden);
    EXPECT_TRUE(three[1]->model().hidden);

    ItemViewPlacement::placeItemViews(*coordinator, std::nullopt, *substrate->container, 0);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(inContainer(three[0]));
    EXPECT_FALSE(inContainer(three[1]));
}

TEST_F(SectionBoundaryMarksTest, AMarkMovesAtOnceWhenTheItemsMove) {
    showItems({"launchers", "primary"});
    place(12);
    place(20);
    ASSERT_EQ(marks().size(), 1u);
    const auto& layer = *marks()[0];
    EXPECT_FALSE(layer.hasAnimations());
    EXPECT_EQ(layer.presentation().frame, layer.model().frame);
    EXPECT_DOUBLE_EQ(layer.model().frame.width(), 7);
}

} // namespace
} // namespace vorlane
