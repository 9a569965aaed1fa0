// The hover tower's geometry: decoding from the settings bag with its defaults and bands, the
// preview aspect, the derived sizes, and the tower's place against a bar on each screen edge and
// at the screen's corners.
#include "Strategies/Towers/HoverTowerGeometry.h"

#include "Engine/Configuration/SettingsReader.h"
#include "tests/Support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Geometry = HoverTowerGeometry;
using platform::Rect;
using platform::Size;

using test_support::inf;
using test_support::nan;

Geometry withValue(const std::string& key, SettingsValue value) {
    SettingsBag bag;
    bag.values.emplace(key, std::move(value));
    return Geometry::fromBag(bag);
}

SettingsValue text(const std::string& value) {
    return SettingsValue::text(value);
}

TEST(HoverTowerGeometry, AnEmptyBagGivesEveryDefault) {
    const Geometry geometry = Geometry::fromBag(SettingsBag{});
    EXPECT_EQ(geometry, Geometry::defaults());
    EXPECT_EQ(geometry.titleRow, 20);
    EXPECT_EQ(geometry.contentPad, 8);
    EXPECT_EQ(geometry.minContentWidth, 120);
    EXPECT_EQ(geometry.barOffset, 4);
    EXPECT_EQ(geometry.maxCaptureSize, (Size{220, 150}));
    EXPECT_EQ(geometry.iconSize, (Size{44, 44}));
    EXPECT_EQ(geometry.headerStyle, HoverTowerHeaderStyle::overlay);
    EXPECT_EQ(geometry.gridFill, HoverTowerGridFill::along);
    EXPECT_EQ(geometry.lineCap, 5);
    EXPECT_EQ(geometry.previewScale, 1);
    EXPECT_EQ(geometry.previewAspect, HoverTowerPreviewAspect::screen());
    EXPECT_EQ(geometry.previewAlignment, HoverTowerAlignment::start);
    EXPECT_EQ(geometry.towerAlignment, HoverTowerAlignment::center);
    EXPECT_EQ(geometry.lineAlignment, HoverTowerAlignment::start);
    EXPECT_EQ(geometry.nestedOpen, HoverTowerNestedOpen::beside);
    EXPECT_EQ(geometry.childOrder, HoverTowerChildOrder::none);
    EXPECT_EQ(geometry.orderDirection, HoverTowerOrderDirection::ascending);
    EXPECT_EQ(geometry.marqueeSpeed, 1);
}

struct NumberCase {
    std::string key;
    SettingsValue value;
    std::function<double(const Geometry&)> field;
    double expected;
};

TEST(HoverTowerGeometry, NumbersReadFromIntegersDoublesAndTextsWithinTheirBands) {
    const auto barOffset = [](const Geometry& g) { return g.barOffset; };
    const auto lineCap = [](const Geometry& g) { return static_cast<double>(g.lineCap); };
    const auto scale = [](const Geometry& g) { return g.previewScale; };
    const auto titleRow = [](const Geometry& g) { return g.titleRow; };
    const auto marquee = [](const Geometry& g) { return g.marqueeSpeed; };
    const auto captureWidth = [](const Geometry& g) { return g.maxCaptureSize.width; };
    const auto captureHeight = [](const Geometry& g) { return g.maxCaptureSize.height; };
    const std::vector<NumberCase> cases = {
        {"bar-offset", SettingsValue::integer(100), barOffset, 64},
        {"bar-offset", SettingsValue::integer(-50), barOffset, -32},
        {"bar-offset", SettingsValue::real(-8.5), barOffset, -8.5},
        {"bar-offset", text("12"), barOffset, 12},
        {"bar-offset", SettingsValue::boolean(true), barOffset, 4},
        {"line-cap", SettingsValue::real(7.5), lineCap, 8},
        {"line-cap", SettingsValue::real(2.5), lineCap, 3},
        {"line-cap", text("0"), lineCap, 1},
        {"line-cap", SettingsValue::integer(11), lineCap, 10},
        {"line-cap", SettingsValue::boolean(false), lineCap, 5},
        {"line-cap", text("7.5"), lineCap, 8},
        {"line-cap", SettingsValue::real(-2.5), lineCap, 1},
        {"line-cap", SettingsValue::real(1e300), lineCap, 10},
        {"line-cap", SettingsValue::real(nan), lineCap, 5},
        {"line-cap", text("inf"), lineCap, 5},
        {"preview-scale", text("1.2"), scale, 1.2},
        {"preview-scale", text(" 1.2"), scale, 1},
        {"preview-scale", text("1.2 "), scale, 1},
        {"preview-scale", text(""), scale, 1},
        {"preview-scale", SettingsValue::integer(2), scale, 1.5},
        {"preview-scale", SettingsValue::real(0.1), scale, 0.5},
        {"preview-scale", SettingsValue::real(-inf), scale, 1},
        {"title-row", SettingsValue::integer(-4), titleRow, 0},
        {"title-row", SettingsValue::real(9000), titleRow, 4096},
        {"title-row", text("nan"), titleRow, 20},
        {"marquee-speed", SettingsValue::real(0.1), marquee, 0.25},
        {"marquee-speed", text("5"), marquee, 3},
        {"max-capture-width", SettingsValue::integer(300), captureWidth, 300},
        {"max-capture-height", text("-1"), captureHeight, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + settingsValueText(c.value));
        EXPECT_DOUBLE_EQ(c.field(withValue(c.key, c.value)), c.expected);
    }
}

TEST(HoverTowerGeometry, TheIconSideSetsBothSides) {
    EXPECT_EQ(withValue("icon-side", SettingsValue::integer(5000)).iconSize, (Size{4096, 4096}));
    EXPECT_EQ(withValue("icon-side", SettingsValue::integer(-3)).iconSize, (Size{0, 0}));
    EXPECT_EQ(withValue("icon-side", text("32")).iconSize, (Size{32, 32}));
}

TEST(HoverTowerGeometry, OptionsReadOnlyTheirExactTokensFromText) {
    EXPECT_EQ(withValue("grid-fill", text("Along")).gridFill, HoverTowerGridFill::along);
    EXPECT_EQ(withValue("grid-fill", text("away")).gridFill, HoverTowerGridFill::away);
    EXPECT_EQ(withValue("grid-fill", text("auto")).gridFill, HoverTowerGridFill::automatic);
    EXPECT_EQ(withValue("header-style", text("stacked")).headerStyle,
              HoverTowerHeaderStyle::stacked);
    EXPECT_EQ(withValue("header-style", SettingsValue::integer(1)).headerStyle,
              HoverTowerHeaderStyle::overlay);
    EXPECT_EQ(withValue("nested-open", text("in-place")).nestedOpen, HoverTowerNestedOpen::inPlace);
    EXPECT_EQ(withValue("nested-open", text("inPlace")).nestedOpen, HoverTowerNestedOpen::beside);
    EXPECT_EQ(withValue("tower-align", text("center-first-column")).towerAlignment,
              HoverTowerAlignment::centerFirstColumn);
    EXPECT_EQ(withValue("line-align", text("end")).lineAlignment, HoverTowerAlignment::end);
    EXPECT_EQ(withValue("preview-align", text("center")).previewAlignment,
              HoverTowerAlignment::center);
    EXPECT_EQ(withValue("tower-order", text("window-name")).childOrder,
              HoverTowerChildOrder::windowName);
    EXPECT_EQ(withValue("tower-order", text("Window-Name")).childOrder, HoverTowerChildOrder::none);
    EXPECT_EQ(withValue("tower-order-direction", text("descending")).orderDirection,
              HoverTowerOrderDirection::descending);
    EXPECT_EQ(withValue("tower-order-direction", SettingsValue::boolean(true)).orderDirection,
              HoverTowerOrderDirection::ascending);
}

TEST(HoverTowerGeometry, PreviewAspectsReadAsRatiosWithinTheirBand) {
    EXPECT_EQ(withValue("preview-aspect", text("16:9")).previewAspect,
              HoverTowerPreviewAspect::ratio(16.0 / 9.0));
    EXPECT_EQ(withValue("preview-aspect", text("auto")).previewAspect,
              HoverTowerPreviewAspect::automatic());
    for (const auto* refused : {"1:20", "0:1", "16:", ":9", "1:1:1", "16/9", "-16:-9", "inf:1",
                                "nan:1", " 16:9", "16 :9", "AUTO"}) {
        EXPECT_EQ(withValue("preview-aspect", text(refused)).previewAspect,
                  HoverTowerPreviewAspect::screen())
            << refused;
    }
    EXPECT_EQ(withValue("preview-aspect", SettingsValue::real(1.5)).previewAspect,
              HoverTowerPreviewAspect::screen());
    EXPECT_EQ(HoverTowerPreviewAspect::parse("16:10"), HoverTowerPreviewAspect::ratio(1.6));
    EXPECT_EQ(HoverTowerPreviewAspect::parse("1:1"), HoverTowerPreviewAspect::ratio(1));
    // Both ends of the band are inclusive.
    EXPECT_EQ(HoverTowerPreviewAspect::parse("1:10"), HoverTowerPreviewAspect::ratio(0.1));
    EXPECT_EQ(HoverTowerPreviewAspect::parse("10:1"), HoverTowerPreviewAspect::ratio(10));
    EXPECT_EQ(HoverTowerPreviewAspect::parse("10.5:1"), std::nullopt);
    EXPECT_NE(HoverTowerPreviewAspect::ratio(1), HoverTowerPreviewAspect::ratio(2));
    EXPECT_NE(HoverTowerPreviewAspect::automatic(), HoverTowerPreviewAspect::screen());
}

TEST(HoverTowerGeometry, GivenValuesAreBandedAndMissingOnesDefault) {
    Geometry::Values values;
    values.titleRow = nan;
    values.barOffset = inf;
    values.lineCap = 0;
    values.marqueeSpeed = nan;
    values.maxCaptureWidth = 10000;
    values.previewAspect = HoverTowerPreviewAspect::ratio(1);
    const Geometry geometry = Geometry::make(values);
    EXPECT_EQ(geometry.titleRow, 0);
    EXPECT_EQ(geometry.barOffset, 64);
    EXPECT_EQ(geometry.lineCap, 1);
    EXPECT_EQ(geometry.marqueeSpeed, 0.25);
    EXPECT_EQ(geometry.maxCaptureSize, (Size{4096, 150}));
    EXPECT_EQ(geometry.previewAspect, HoverTowerPreviewAspect::ratio(1));
    EXPECT_EQ(geometry.contentPad, 8);
}

TEST(HoverTowerGeometry, DerivedSizesFollowTheScaledCapture) {
    const Geometry& geometry = Geometry::defaults();
    EXPECT_EQ(geometry.uniformCellBox(16.0 / 9.0), (Size{220, 123.75}));
    EXPECT_EQ(geometry.uniformCellBox(1), (Size{150, 150}));
    EXPECT_EQ(geometry.uniformCellBox(0), (Size{220, 150}));
    EXPECT_EQ(geometry.uniformCellBox(-1), (Size{220, 150}));
    EXPECT_EQ(geometry.uniformCellBox(nan), (Size{220, 150}));
    EXPECT_EQ(geometry.uniformCellBox(inf), (Size{220, 150}));
    EXPECT_EQ(geometry.verticalTowerBreadth(), 236);
    EXPECT_EQ(geometry.horizontalTowerBreadth(), 186);
    EXPECT_EQ(geometry.headerIconSide(), 16);
    EXPECT_EQ(geometry.captionPad(), 4);

    Geometry::Values values;
    values.previewScale = 0.5;
    values.titleRow = 10;
    const Geometry small = Geometry::make(values);
    EXPECT_EQ(small.scaledCaptureSize(), (Size{110, 75}));
    EXPECT_EQ(small.uniformCellBox(2), (Size{110, 55}));
    EXPECT_EQ(small.headerIconSide(), 12);
    EXPECT_EQ(small.horizontalTowerBreadth(), 75 + 10 + 16);
}

// A screen whose visible frame is 1440 by 875 points, and a bar 60 points thick on each edge.
constexpr double screenWidth = 1440;
constexpr double screenHeight = 875;

TEST(HoverTowerPlacement, ATowerSitsOffTheBarOnTheScreensSideOfEachEdge) {
    struct Case {
        const char* edge;
        double barLow;
        double barHigh;
        double innerSign;
        double visibleHigh;
        double origin;
        double room;
    };
    const std::vector<Case> cases = {
        {"bottom", 0, 60, 1, screenHeight, 64, screenHeight - 64},
        {"top", screenHeight - 60, screenHeight, -1, screenHeight, screenHeight - 60 - 4 - 200,
         screenHeight - 60 - 4},
        {"left", 0, 60, 1, screenWidth, 64, screenWidth - 64},
        {"right", screenWidth - 60, screenWidth, -1, screenWidth, screenWidth - 60 - 4 - 200,
         screenWidth - 60 - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(Geometry::towerCrossOrigin(c.barLow, c.barHigh, 200, 4, c.innerSign), c.origin);
        EXPECT_EQ(
            Geometry::towerStackingRoom(c.barLow, c.barHigh, 4, c.innerSign, 0, c.visibleHigh),
            c.room);
    }
    // A zero sign counts as the interior lying on the high side; a negative offset overlaps.
    EXPECT_EQ(Geometry::towerCrossOrigin(0, 60, 200, -8, 0), 52);
}

TEST(HoverTowerPlacement, TheRoomToStackNeverGoesNegative) {
    EXPECT_EQ(Geometry::towerStackingRoom(0, 860, 64, 1, 0, screenHeight), 0);
    EXPECT_EQ(Geometry::towerStackingRoom(10, 70, 64, -1, 0, screenHeight), 0);
    EXPECT_EQ(Geometry::towerStackingRoom(0, 60, nan, 1, 0, screenHeight), 0);
}

TEST(HoverTowerPlacement, AlongTheBarTheTowerAlignsToItsItemAndStaysOnScreen) {
    const auto along = [](Rect anchor, Orientation axis, double extent,
                          HoverTowerAlignment alignment, double high,
                          std::optional<double> firstColumn = std::nullopt) {
        return Geometry::towerAlongOrigin(anchor, axis, extent, alignment, 0, high, firstColumn);
    };
    const auto H = Orientation::horizontal;
    const auto V = Orientation::vertical;
    using A = HoverTowerAlignment;
    // An item in the middle of a bottom bar.
    const Rect middle{{500, 4}, {50, 50}};
    EXPECT_EQ(along(middle, H, 300, A::center, screenWidth), 375);
    EXPECT_EQ(along(middle, H, 300, A::start, screenWidth), 500);
    EXPECT_EQ(along(middle, H, 300, A::end, screenWidth), 250);
    EXPECT_EQ(along(middle, H, 300, A::centerFirstColumn, screenWidth, 40.0), 485);
    EXPECT_EQ(along(middle, H, 300, A::centerFirstColumn, screenWidth), 375);
    // Items at the screen's left and right corners keep the tower on screen.
    EXPECT_EQ(along(Rect{{0, 4}, {50, 50}}, H, 300, A::center, screenWidth), 0);
    EXPECT_EQ(along(Rect{{1390, 4}, {50, 50}}, H, 300, A::center, screenWidth), 1140);
    EXPECT_EQ(along(Rect{{1390, 4}, {50, 50}}, H, 300, A::start, screenWidth), 1140);
    // On a vertical bar start is the item's top, end its bottom.
    const Rect side{{4, 400}, {50, 50}};
    EXPECT_EQ(along(side, V, 300, A::start, screenHeight), 150);
    EXPECT_EQ(along(side, V, 300, A::end, screenHeight), 400);
    // Items at the top and bottom corners of a side bar.
    EXPECT_EQ(along(Rect{{4, 825}, {50, 50}}, V, 300, A::end, screenHeight), 575);
    EXPECT_EQ(along(Rect{{4, 825}, {50, 50}}, V, 300, A::start, screenHeight), 575);
    EXPECT_EQ(along(Rect{{4, 0}, {50, 50}}, V, 300, A::start, screenHeight), 0);
    // A panel longer than the visible span starts at its low end whatever the alignment.
    for (A alignment : allHoverTowerAlignments()) {
        EXPECT_EQ(along(middle, H, 2000, alignment, screenWidth), 0);
        EXPECT_EQ(Geometry::towerAlongOrigin(side, V, 900, alignment, 25, screenHeight, 10.0), 25);
    }
}

} // namespace
} // namespace vorlane
