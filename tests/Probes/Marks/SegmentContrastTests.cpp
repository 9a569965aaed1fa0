// The segmented mark contrast check's judgements on pictures made here: the pass floor below the
// printed one, the ratio lists' text, where a slot's halo is read, the share judged against its
// own halo, and the groups that cannot measure (a missing picture, fewer places than windows, a
// crowded run without its two slots).
#include "Probes/Marks/RawItemRender.h"
#include "Probes/Marks/SegmentContrastProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

TEST(SegmentContrastFloor, RatiosPassFromTwoPointEightEightThoughTheLinePrintsThree) {
    struct Case {
        std::vector<double> ratios;
        bool passes;
    };
    const Case cases[] = {
        {{}, true}, {{2.88}, true}, {{2.879}, false}, {{2.999, 7.4}, true}, {{5.1, 2.8799}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allMeetFloor(c.ratios), c.passes) << c.ratios.size();
    }
    // 2.8799 prints as a passing-looking 2.88; 2.999 as 3.00.
    EXPECT_EQ(ratioListText({2.8799, 2.999}), "[\"2.88\", \"3.00\"]");
    EXPECT_EQ(ratioListText({}), "[]");
}

TEST(SegmentContrastPoints, TheHaloIsReadOnePointBelowTheSlotsLowerEdge) {
    const platform::Rect slot{{40, 30}, {20, 4}};
    EXPECT_EQ(slotCentre(slot), (platform::Point{50, 32}));
    EXPECT_EQ(haloPoint(slot), (platform::Point{50, 29}));
}

// A 100 by 40 picture of one grey with a white band (the slot) at x 10...30, y 20...24.
SegmentPicture bandPicture() {
    platform::Bitmap bitmap = solidPicture({0.12, 0.12, 0.12, 1}, 100, 40);
    for (int x = 10; x < 30; ++x) {
        for (int row = 16; row < 20; ++row) {
            bitmap.setPixel(x, row, 0xFFFFFFFFu);
        }
    }
    return SegmentPicture{bitmap, {{0, 0}, {100, 40}}};
}

TEST(SegmentContrastPlaces, EachSlotIsWeighedAgainstItsHaloAndTooFewPlacesAreUnmeasured) {
    const SegmentPicture picture = bandPicture();
    const std::vector<platform::Rect> slot{{{10, 20}, {20, 4}}};
    const SegmentGroupResult measured = dividedPlaces(picture, slot, 1, {4, 20});
    // White against the 0.12 grey: (1.05) / (0.0137 + 0.05).
    EXPECT_EQ(measured.line, "AC1 places=1 vsOwnHalo=[\"16.48\"] vsUntouchedSurface=[\"16.48\"] "
                             "floor=3.00 pass=true");
    EXPECT_TRUE(measured.passed);

    const SegmentGroupResult few = dividedPlaces(picture, slot, 4, {4, 20});
    EXPECT_EQ(few.line, "AC1 unmeasured=[places=1]");
    EXPECT_FALSE(few.passed);
    const SegmentGroupResult none =
        dividedPlaces(SegmentPicture{std::nullopt, {}}, slot, 1, {4, 20});
    EXPECT_EQ(none.line, "AC1 unmeasured=[render]");
    EXPECT_FALSE(none.passed);

    const SegmentGroupResult after =
        placesAfterChange("AC4b", "appearanceChangeRatios", picture, {}, 4);
    EXPECT_EQ(after.line, "AC4b unmeasured=[places=0]");
    EXPECT_FALSE(after.passed);
    // A slot on the bare grey reads 1.00 against its halo and fails.
    const SegmentGroupResult flat =
        placesAfterChange("AC4", "surfaceChangeRatios", picture, {{{50, 20}, {20, 4}}}, 1);
    EXPECT_EQ(flat.line, "AC4 surfaceChangeRatios=[\"1.00\"] pass=false");
}

TEST(SegmentContrastTrack, ACrowdedRunNeedsExactlyItsTrackAndShare) {
    const SegmentPicture picture = bandPicture();
    const SegmentGroupResult one = trackAndShare(picture, {{{10, 20}, {20, 4}}}, {4, 20});
    EXPECT_EQ(one.line, "AC2/AC3 unmeasured=[crowdedLayers=1]");
    EXPECT_FALSE(one.passed);
    const SegmentGroupResult missing = trackAndShare(
        SegmentPicture{std::nullopt, {}}, {{{10, 20}, {60, 4}}, {{10, 20}, {5, 4}}}, {4, 20});
    EXPECT_EQ(missing.line, "AC2/AC3 unmeasured=[crowdedLayers=2]");
    // The share white on a white track beside it: the strict reading fails, the track passes.
    const SegmentGroupResult same =
        trackAndShare(picture, {{{10, 20}, {20, 4}}, {{12, 20}, {4, 4}}}, {4, 20});
    EXPECT_EQ(same.line, "AC2 trackVsOwnHalo=16.48 trackVsUntouchedSurface=16.48 pass=true AC3 "
                         "shareVsOwnHalo=1.00 passHaloReading=false shareVsUntouchedTrack=1.00 "
                         "passStrictReading=false floor=3.00");
    EXPECT_FALSE(same.passed);
}

// A grey track (0.6) at x 10...70, y 20...24 over the 0.12 grey, a white share at x 20...24 on
// it, and, when plated, a black plate under the share reaching 2 points around it.
SegmentPicture trackPicture(bool sharePlated) {
    platform::Bitmap bitmap = solidPicture({0.12, 0.12, 0.12, 1}, 100, 40);
    const auto paint = [&bitmap](int fromX, int toX, int fromRow, int toRow, std::uint32_t argb) {
        for (int x = fromX; x < toX; ++x) {
            for (int row = fromRow; row < toRow; ++row) {
                bitmap.setPixel(x, row, argb);
            }
        }
    };
    paint(10, 70, 16, 20, 0xFF999999u);
    if (sharePlated) {
        paint(18, 26, 14, 22, 0xFF000000u);
    }
    paint(20, 24, 16, 20, 0xFFFFFFFFu);
    return SegmentPicture{bitmap, {{0, 0}, {100, 40}}};
}

TEST(SegmentContrastTrack, TheShareIsJudgedAgainstItsOwnHaloAndOnlyReportedAgainstTheTrack) {
    const std::vector<platform::Rect> slots{{{10, 20}, {60, 4}}, {{20, 20}, {4, 4}}};
    struct Case {
        bool sharePlated;
        std::string ac3;
        bool passes;
    };
    // The track (0.6) against the 0.12 grey below it: 0.3685 / 0.0639. White against the track:
    // 1.05 / 0.3685, under the floor; against the black plate beside it 21.
    const Case cases[] = {
        {true,
         "AC3 shareVsOwnHalo=21.00 passHaloReading=true shareVsUntouchedTrack=2.85 "
         "passStrictReading=false",
         true},
        {false,
         "AC3 shareVsOwnHalo=2.85 passHaloReading=false shareVsUntouchedTrack=2.85 "
         "passStrictReading=false",
         false},
    };
    for (const Case& c : cases) {
        const SegmentGroupResult result =
            trackAndShare(trackPicture(c.sharePlated), slots, {4, 20});
        EXPECT_EQ(result.line, "AC2 trackVsOwnHalo=5.79 trackVsUntouchedSurface=5.79 pass=true " +
                                   c.ac3 + " floor=3.00")
            << c.sharePlated;
        EXPECT_EQ(result.passed, c.passes) << c.sharePlated;
    }
}

TEST(SegmentContrastVerdict, TheLineJoinsTheGroupsAndThePaths) {
    EXPECT_EQ(segmentContrastVerdict(true, {"AC1 a", "AC4 b"}, {"/x/1.png", "nil"}),
              "OK SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 a; AC4 b paths=/x/1.png,nil");
}

} // namespace
} // namespace vorlane::probes::marks
