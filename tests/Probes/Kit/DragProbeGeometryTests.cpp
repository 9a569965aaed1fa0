// The drag readings of the probe kit: the bar order sorts by where views start along the bar's
// main axis (y on a side edge), keeping the stored order between equal starts; points and
// centres swap their coordinates on a side edge; the texts the verdicts print.
#include "Probes/Kit/DragProbeGeometry.h"

#include "Probes/Kit/ProbeMotionRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorlane::probes {
namespace {

platform::Rect rect(double x, double y, double w, double h) {
    return {{x, y}, {w, h}};
}

TEST(DragProbeGeometry, TheBarOrderFollowsTheMainAxisAndKeepsStoredOrderOnTies) {
    // Laid out so that x and y disagree: the order must come from the axis asked for.
    const std::vector<ProbeViewFrame> views{
        {"a", rect(100, 0, 10, 10)},
        {"b", rect(0, 50, 10, 10)},
        {"c", rect(100, 20, 10, 10)},
        {"d", rect(40, 50, 10, 10)},
    };
    EXPECT_EQ(probeBarOrderOf(views, false), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(probeBarOrderOf(views, true), (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_TRUE(probeBarOrderOf({}, false).empty());
}

TEST(DragProbeGeometry, OrdinalsNameTheFirstPlaceOrNothing) {
    const std::vector<std::string> order{"a", "b", "a"};
    EXPECT_EQ(probeOrdinalIn(order, "a"), std::optional<std::size_t>(0));
    EXPECT_EQ(probeOrdinalIn(order, "b"), std::optional<std::size_t>(1));
    EXPECT_EQ(probeOrdinalIn(order, "c"), std::nullopt);
    EXPECT_EQ(probeOrdinalText(std::nullopt), "nil");
    EXPECT_EQ(probeOrdinalText(std::size_t{3}), "3");
}

TEST(DragProbeGeometry, PointsAndCentresSwapOnASideEdge) {
    const auto frame = rect(10, 20, 40, 60);
    EXPECT_EQ(probeMainMin(frame, false), 10);
    EXPECT_EQ(probeMainMin(frame, true), 20);
    EXPECT_EQ(probeMainEnd(frame, false), 50);
    EXPECT_EQ(probeMainEnd(frame, true), 80);
    EXPECT_EQ(probeCrossMid(frame, false), 50);
    EXPECT_EQ(probeCrossMid(frame, true), 30);
    EXPECT_EQ(probeViewCentre(frame, false), (platform::Point{30, 50}));
    EXPECT_EQ(probeViewCentre(frame, true), (platform::Point{30, 50}));
    EXPECT_EQ(probeAxisPoint(7, 3, false), (platform::Point{7, 3}));
    EXPECT_EQ(probeAxisPoint(7, 3, true), (platform::Point{3, 7}));
    EXPECT_EQ(probeRectCentredOn({100, 40}, {20, 10}), rect(90, 35, 20, 10));
}

TEST(DragProbeGeometry, VerdictTexts) {
    EXPECT_EQ(probeQuotedList({}), "[]");
    EXPECT_EQ(probeQuotedList({"a", "b"}), "[\"a\", \"b\"]");
    EXPECT_EQ(probeOneDecimalRect(rect(1.26, -2, 58, 44.04)), "(1.3,-2.0,58.0,44.0)");
    EXPECT_EQ(probeOneDecimal(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(probeOneDecimal(std::numeric_limits<double>::quiet_NaN()), "inf");
}

TEST(DragProbeGeometry, ArmingTheGlideStartsKeepsOnlyTheGlidesAfterIt) {
    const std::string armed = "probe.drag.armed-glides";
    const std::string other = "probe.drag.unarmed-glides";
    ProbeMotionRecords records;
    const auto glide = [&](double x) {
        std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion> decisions;
        decisions.emplace(ItemIdentity{armed}, FrameMotionPolicy::Motion::move(rect(x, 0, 5, 5)));
        decisions.emplace(ItemIdentity{other}, FrameMotionPolicy::Motion::move(rect(x, 0, 5, 5)));
        records.noteDecisions(decisions);
    };
    armProbeGlideStarts(records, armed);
    glide(1);
    ASSERT_EQ(probeGlideStarts(records, armed).size(), 1u);
    // Arming again drops what the earlier passes recorded.
    armProbeGlideStarts(records, armed);
    EXPECT_TRUE(probeGlideStarts(records, armed).empty());
    glide(2);
    EXPECT_EQ(probeGlideStarts(records, armed), (std::vector<platform::Rect>{rect(2, 0, 5, 5)}));
    EXPECT_TRUE(probeGlideStarts(records, other).empty());
}

} // namespace
} // namespace vorlane::probes
