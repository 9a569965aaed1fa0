// The badge probes' own rules: how an overhang is measured against a drawing and judged, the
// clip probe's verdict, the overhang sweep's search for an overlap and its captures, and a
// capture whose write fails counting as none.
#include "Probes/Rendering/BadgeClipBoundaryProbe.h"
#include "Probes/Rendering/BadgeOverhangProbe.h"

#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::Rect;
using End = BadgeCorner::AxisEnd;

constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t tint = 0xFFD91A8Cu; // (217, 26, 140)
constexpr double tintRed = 0.85;
constexpr double tintGreen = 0.1;
constexpr double tintBlue = 0.55;

// A white 100 x 100 bitmap with `painted` (bottom-left points) filled in `colour`.
platform::Bitmap drawing(const Rect& painted, std::uint32_t colour = tint) {
    platform::Bitmap bitmap = platform::Bitmap::blank(100, 100, 1);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), white);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const double px = x + 0.5;
            const double py = 100 - (y + 0.5);
            if (px >= painted.minX() && px <= painted.maxX() && py >= painted.minY() &&
                py <= painted.maxY()) {
                bitmap.setPixel(x, y, colour);
            }
        }
    }
    return bitmap;
}

BadgeOverhangMeasure measure(const BadgeCorner& corner, const platform::Bitmap& bitmap,
                             const Rect& item, const Rect& badge, double size = 100) {
    return measureBadgeOverhang(corner, bitmap, item, badge, size, size, tintRed, tintGreen,
                                tintBlue);
}

const Rect badgeItemRect{{30, 30}, {40, 40}};

TEST(BadgeOverhangMeasureTest, EachCornerMeasuresWhatIsDrawnPastTheItemsEdgeOnItsOwnSide) {
    struct Case {
        const char* name;
        BadgeCorner corner;
        Rect badge;
    };
    // Each badge is 10 points square and reaches 4 points past both edges of its corner.
    const std::vector<Case> cases = {
        {"end-end", {End::end, End::end}, {{64, 64}, {10, 10}}},
        {"end-start", {End::end, End::start}, {{64, 26}, {10, 10}}},
        {"start-end", {End::start, End::end}, {{26, 64}, {10, 10}}},
        {"start-start", {End::start, End::start}, {{26, 26}, {10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = measure(c.corner, drawing(c.badge), badgeItemRect, c.badge);
        EXPECT_DOUBLE_EQ(whole.geometricOverhangX, 4);
        EXPECT_DOUBLE_EQ(whole.geometricOverhangY, 4);
        // The last step read lands on the badge's last pixel column (row), short of its edge.
        EXPECT_GE(whole.measuredOverhangX, 3);
        EXPECT_GE(whole.measuredOverhangY, 3);
        EXPECT_TRUE(badgeOverhangKept(whole));

        // The same badge cut off at the item's bounds shows no overhang at all.
        const Rect cut = c.badge.intersection(badgeItemRect);
        const auto clipped = measure(c.corner, drawing(cut), badgeItemRect, c.badge);
        EXPECT_DOUBLE_EQ(clipped.geometricOverhangX, 4);
        EXPECT_LE(clipped.measuredOverhangX, 0.5);
        EXPECT_LE(clipped.measuredOverhangY, 0.5);
        EXPECT_FALSE(badgeOverhangKept(clipped));
        EXPECT_TRUE(badgeOverhangAsksAnything(clipped));
    }
}

TEST(BadgeOverhangMeasureTest, ABadgeInsideItsItemsCornerOverhangsNothingAndAsksNothing) {
    // A dot smaller than the corner's pull: its edge lies 4 points inside the item's.
    const Rect badge{{60, 60}, {6, 6}};
    const auto inside = measure({End::end, End::end}, drawing(badge), badgeItemRect, badge);
    EXPECT_EQ(inside, BadgeOverhangMeasure{});
    EXPECT_FALSE(badgeOverhangAsksAnything(inside));
    EXPECT_TRUE(badgeOverhangKept(inside));
}

TEST(BadgeOverhangMeasureTest, OnlyPixelsWithin40OfTheTintOnEveryChannelCount) {
    const Rect badge{{64, 64}, {10, 10}};
    // 40 off on red passes, 41 off on blue does not.
    const auto near =
        measure({End::end, End::end}, drawing(badge, 0xFFB11A8Cu), badgeItemRect, badge);
    EXPECT_GE(near.measuredOverhangX, 3);
    const auto far =
        measure({End::end, End::end}, drawing(badge, 0xFFD91A63u), badgeItemRect, badge);
    EXPECT_DOUBLE_EQ(far.measuredOverhangX, 0);
    EXPECT_DOUBLE_EQ(far.measuredOverhangY, 0);
}

TEST(BadgeOverhangMeasureTest, AViewWithoutASizeMeasuresOnlyTheGeometry) {
    const Rect badge{{64, 64}, {10, 10}};
    const auto unsized = measure({End::end, End::end}, drawing(badge), badgeItemRect, badge, 0);
    EXPECT_DOUBLE_EQ(unsized.geometricOverhangX, 4);
    EXPECT_DOUBLE_EQ(unsized.measuredOverhangX, 0);
    EXPECT_DOUBLE_EQ(unsized.measuredOverhangY, 0);
}

TEST(BadgeOverhangRuleTest, HalfAPointAsksNothingAndHalfTheOverhangIsEnough) {
    struct Case {
        BadgeOverhangMeasure measure;
        bool kept;
        bool asks;
    };
    const std::vector<Case> cases = {
        {{0.5, 0.5, 0, 0}, true, false},
        {{0.51, 0, 0, 0}, false, true},
        {{4, 4, 2, 2}, true, true},
        {{4, 4, 1.99, 2}, false, true},
        {{4, 4, 2, 1.99}, false, true},
        // Tint just past the badge may read further out than the geometry; that still passes.
        {{4, 0, 5, 0}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(badgeOverhangKept(c.measure), c.kept) << badgeCornerLine("", "x", c.measure);
        EXPECT_EQ(badgeOverhangAsksAnything(c.measure), c.asks);
    }
}

TEST(BadgeClipVerdictTest, AFailedLegFailsAMeasuredOneDecidesAndNeitherMeasuresNothing) {
    using V = BadgeClipVerdict;
    EXPECT_EQ(badgeClipVerdict(std::nullopt, true), V::ok);
    EXPECT_EQ(badgeClipVerdict(true, std::nullopt), V::ok);
    EXPECT_EQ(badgeClipVerdict(std::nullopt, false), V::fail);
    EXPECT_EQ(badgeClipVerdict(false, std::nullopt), V::fail);
    EXPECT_EQ(badgeClipVerdict(false, true), V::fail);
    EXPECT_EQ(badgeClipVerdict(std::nullopt, std::nullopt), V::unmeasured);
    EXPECT_EQ(badgeClipVerdictLine(V::unmeasured),
              "BADGE-CLIP PROBE: UNMEASURED no badge overhangs by more than 0.5 pt");
    EXPECT_EQ(badgeCornerLine("BADGE-CLIP ITEM ", "end-start", {4.386, 0.5, 0.125, 5}),
              "BADGE-CLIP ITEM end-start: geometricOverhangX=4.39 geometricOverhangY=0.50 "
              "measuredOverhangX=0.12 measuredOverhangY=5.00");
}

class BadgeOverhangProbeTest : public vorlane::test_support::GuiTestSuite {};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool badgeLinesHold(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(BadgeOverhangProbeTest, BadgesThatNeverMeetFailTheSweepAfterEveryLineWithoutACapture) {
    vorlane::test_support::ScratchFolder folder;
    std::ostringstream out;
    const ClearanceFunction never = [](const std::string&, double, double) {
        return std::numeric_limits<double>::infinity();
    };
    EXPECT_FALSE(runOverhangSweep(out, folder.path(), never));
    const auto lines = linesOf(out.str());
    // The baseline, 69 gaps, 15 sizes and 13 sizes at gap 0, then the failure.
    ASSERT_EQ(lines.size(), 1u + 69u + 15u + 13u + 1u);
    EXPECT_EQ(lines.back(), "BADGE-OVERHANG SWEEP: FAIL no overlap reached across the swept range");
    EXPECT_EQ(lines[69], "BADGE-OVERHANG SWEEP: itemSide=36 gap=-60 clearance=infpt");
    EXPECT_EQ(lines[lines.size() - 2], "BADGE-OVERHANG SWEEP: itemSide=12 gap=0 clearance=infpt");
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(BadgeOverhangProbeTest, TheFirstOverlapSetsTheFloorAndItsThreeCapturesAreWritten) {
    vorlane::test_support::ScratchFolder folder;
    std::ostringstream out;
    // Badges 2.5 points apart at gap 0, whatever the side: they meet at a gap of -2.5.
    const ClearanceFunction linear = [](const std::string&, double, double gap) {
        return gap + 2.5;
    };
    EXPECT_TRUE(runOverhangSweep(out, folder.path(), linear));
    const auto lines = linesOf(out.str());
    EXPECT_TRUE(badgeLinesHold(lines, "BADGE-OVERHANG SWEEP: first overlap at itemSide=36 gap=-3"));
    EXPECT_TRUE(badgeLinesHold(lines, "BADGE-OVERHANG SWEEP: floor=-2.5pt flooredGap=-2.5pt "
                                      "flooredClearance=0.0pt"));
    EXPECT_TRUE(badgeLinesHold(lines, "BADGE-OVERHANG SWEEP: default gap=8 defaultFloor=-2.5pt "
                                      "defaultFlooredGap=8.0pt (equal means the shipped default is "
                                      "untouched)"));
    // The gap sweep found the overlap, so the sizes were never swept at gap 0: the one line at
    // gap 0 is the gap sweep's own.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find(" gap=0 clearance=") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"defaults-through-floor.png", "sweep-after-floor.png",
                                        "sweep-before-overlap.png"}));
}

TEST_F(BadgeOverhangProbeTest, ACaptureWhoseWriteFailsIsNoCapture) {
    vorlane::test_support::ScratchFolder folder;
    auto view = std::make_shared<platform::View>(Rect{{0, 0}, {20, 10}});
    view->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});

    std::ostringstream written;
    EXPECT_TRUE(writeOverhangCapture(written, *view, folder.path(), "a.png"));
    EXPECT_EQ(written.str(),
              "BADGE-OVERHANG: image=" + (folder.path() / "a.png").string() + " size=20x10\n");

    std::ostringstream missing;
    EXPECT_FALSE(writeOverhangCapture(missing, *view, folder.path() / "absent", "b.png"));
    EXPECT_EQ(missing.str(), "BADGE-OVERHANG: image=none (b.png, write failed)\n");

    std::ostringstream empty;
    view->setFrame(Rect{{0, 0}, {0, 10}});
    EXPECT_FALSE(writeOverhangCapture(empty, *view, folder.path(), "c.png"));
    EXPECT_EQ(empty.str(), "BADGE-OVERHANG: image=none (c.png)\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.png"});
}

TEST_F(BadgeOverhangProbeTest, FacingBadgesCloseByTheGapAndMeetOnceItIsSmallEnough) {
    const double wide = facingBadgeClearance("3", 36, 8);
    const double narrow = facingBadgeClearance("3", 36, 2);
    EXPECT_NEAR(wide - narrow, 6, 1e-9);
    EXPECT_GT(wide, 0);
    EXPECT_LT(facingBadgeClearance("3", 36, -20), 0);
    // Two characters make a wider badge, which meets its neighbour sooner.
    EXPECT_LT(facingBadgeClearance("12", 36, 8), wide);
}

} // namespace
} // namespace vorlane::probes
