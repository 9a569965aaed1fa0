// The panel item clip sample, the reserve floor's trimmed capture, the reserve claim's grown
// frame and verdict, and the lift clip's changed lines and verdict.
#include "Probes/Panel/PanelItemClipProbe.h"
#include "Probes/Panel/PanelLiftClipProbe.h"
#include "Probes/Panel/PanelNoMaterialReserveFloorProbe.h"
#include "Probes/Panel/PanelReserveClaimLiveProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(PanelItemClip, TheSampleFlipsTheViewsRowsAndScalesToThePixels) {
    // A 200 x 180 view drawn at scale 2: the point (100, 100) is pixel (200, 160).
    auto drawn = platform::Bitmap::blank(400, 360, 2.0);
    drawn.setPixel(200, 160, 0xFFD91A8C);
    EXPECT_EQ(PanelItemClipProbe::samplePixel(drawn, 100, 100, 200, 180),
              (std::array<int, 4>{0xD9, 0x1A, 0x8C, 0xFF}));
    // At scale 1 the same point is pixel (100, 80); the row counts from the top.
    auto single = platform::Bitmap::blank(200, 180, 1.0);
    single.setPixel(100, 80, 0xFFFFFFFF);
    EXPECT_EQ(PanelItemClipProbe::samplePixel(single, 100, 100, 200, 180)[0], 255);
    EXPECT_EQ(PanelItemClipProbe::samplePixel(single, 100, 80, 200, 180)[0], 0);
    // Points past the view are held to its edge pixels.
    single.setPixel(199, 0, 0xFF102030);
    EXPECT_EQ(PanelItemClipProbe::samplePixel(single, 500, 500, 200, 180),
              (std::array<int, 4>{0x10, 0x20, 0x30, 0xFF}));
}

TEST(PanelItemClip, TheItemShowsWithinFortyOfItsColorOnEachChannel) {
    // The item color's bytes: 0.85, 0.10 and 0.55 of 255, rounded: 217, 26, 140.
    EXPECT_TRUE(PanelItemClipProbe::showsItem({217, 26, 140, 255}));
    EXPECT_TRUE(PanelItemClipProbe::showsItem({177, 66, 100, 0}));
    EXPECT_FALSE(PanelItemClipProbe::showsItem({176, 26, 140, 255}));
    EXPECT_FALSE(PanelItemClipProbe::showsItem({255, 255, 255, 255}));
}

platform::CapturedImage clearFloorCapture(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
}

void paintFloorAlpha(platform::CapturedImage& image, int x, int y, std::uint8_t alpha) {
    image.rgba[(std::size_t(y) * image.width + x) * 4 + 3] = alpha;
}

TEST(PanelNoMaterialReserveFloor, OnlyFullyTransparentOuterRowsAndColumnsAreTrimmed) {
    using PanelNoMaterialReserveFloorProbe::trimmedSize;
    auto image = clearFloorCapture(10, 8);
    EXPECT_EQ(trimmedSize(image), (PanelNoMaterialReserveFloorProbe::TrimmedSize{0, 0}));
    // A nearly clear pixel counts: only alpha 0 is trimmed.
    paintFloorAlpha(image, 2, 3, 1);
    paintFloorAlpha(image, 6, 6, 255);
    EXPECT_EQ(trimmedSize(image), (PanelNoMaterialReserveFloorProbe::TrimmedSize{5, 4}));
    // A transparent row inside the kept rectangle stays.
    paintFloorAlpha(image, 0, 7, 9);
    EXPECT_EQ(trimmedSize(image), (PanelNoMaterialReserveFloorProbe::TrimmedSize{7, 5}));
}

TEST(PanelReserveClaimLive, TheGrownFrameGrowsOnTheBarsInnerSide) {
    const platform::Rect bar{{10, 20}, {300, 48}};
    struct Case {
        DockEdge edge;
        platform::Rect grown;
    };
    const Case cases[] = {
        {{Orientation::horizontal, CrossSide::end}, {{10, 20}, {300, 62}}},
        {{Orientation::horizontal, CrossSide::start}, {{10, 6}, {300, 62}}},
        {{Orientation::vertical, CrossSide::start}, {{10, 20}, {314, 48}}},
        {{Orientation::vertical, CrossSide::end}, {{-4, 20}, {314, 48}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelReserveClaimLiveProbe::expectedGrownFrame(bar, 14, c.edge), c.grown);
        EXPECT_EQ(PanelReserveClaimLiveProbe::expectedGrownFrame(bar, 0, c.edge), bar);
    }
}

TEST(PanelReserveClaimLive, TheDepthMatchesWithinAPointAndAHalf) {
    EXPECT_TRUE(PanelReserveClaimLiveProbe::depthMatches(15.49, 14));
    EXPECT_FALSE(PanelReserveClaimLiveProbe::depthMatches(15.5, 14));
    EXPECT_FALSE(PanelReserveClaimLiveProbe::depthMatches(0, 0));
}

TEST(PanelReserveClaimLive, EveryConditionDecidesTheVerdict) {
    PanelReserveClaimLiveProbe::Reading sound;
    sound.idleCoversTheBarAlone = true;
    sound.hoverReserve = 14;
    sound.expected = 14;
    sound.grewByItsOwnReserve = true;
    sound.releasedReserve = true;
    sound.returnedToIdleFrame = true;
    sound.reclaimed = true;
    sound.fullMagnitudeReserve = 36;
    sound.fullExpected = 36;
    sound.releaseChecks = 1;
    EXPECT_TRUE(PanelReserveClaimLiveProbe::passes(sound));
    auto uncounted = sound;
    uncounted.releaseChecks = 0;
    EXPECT_FALSE(PanelReserveClaimLiveProbe::passes(uncounted));
    auto idleHeld = sound;
    idleHeld.idleReserve = 0.25;
    EXPECT_FALSE(PanelReserveClaimLiveProbe::passes(idleHeld));
    auto flat = sound;
    flat.fullMagnitudeReserve = 14;
    flat.fullExpected = 14;
    EXPECT_FALSE(PanelReserveClaimLiveProbe::passes(flat));
    EXPECT_TRUE(PanelReserveClaimLiveProbe::facts(uncounted).ends_with(" releaseChecks=0"));
    EXPECT_TRUE(PanelReserveClaimLiveProbe::facts(sound).starts_with(
        "idleReserve=0.0 idleCoversTheBarAlone=true hoverReserve=14.0 expected=14.0 "));
}

} // namespace
} // namespace vorlane::probes

namespace vorlane::probes {
namespace {

platform::Bitmap liftDrawing(int width, int height) {
    auto drawn = platform::Bitmap::blank(width, height, 1.0);
    for (auto& pixel : drawn.pixels) {
        pixel = 0xFF404040;
    }
    return drawn;
}

TEST(PanelLiftClip, ALineChangesOnADifferenceOfTwentyFiveInAnEvenPixel) {
    const auto base = liftDrawing(6, 4);
    auto changed = base;
    changed.setPixel(2, 1, 0xFF404059); // blue 0x40 + 25
    changed.setPixel(2, 2, 0xFF404058); // blue 0x40 + 24
    changed.setPixel(3, 3, 0x00404040); // alpha, but in an odd column
    EXPECT_EQ(PanelLiftClipProbe::changedLines(base, changed, false), std::vector<int>{1});
    // By columns, every second row is read: row 1 is skipped, row 2 differs by 24 only.
    EXPECT_TRUE(PanelLiftClipProbe::changedLines(base, changed, true).empty());
    // Drawings of different sizes, or a missing one, change nothing.
    EXPECT_TRUE(PanelLiftClipProbe::changedLines(base, liftDrawing(6, 5), false).empty());
    EXPECT_TRUE(PanelLiftClipProbe::changedLines(base, std::nullopt, false).empty());
}

// A bottom bar 48 points thick with 40-point items 4 points in, lifted 40 points: the reserve is
// 44 + 40 - 48 = 36 points, and a 10-point mark makes it 46.
PanelLiftClipProbe::Readings soundLift(const DockEdge& edge) {
    PanelLiftClipProbe::Readings r;
    r.edge = edge;
    r.itemSize = 40;
    r.thickness = 48;
    r.peakLift = 40;
    r.liftedReserve = 36;
    r.itemTop = 44;
    r.contentExtent = 84;
    r.contentLength = 10;
    const bool vertical = edge.orientation == Orientation::vertical;
    r.rest = vertical ? liftDrawing(84, 10) : liftDrawing(10, 84);
    r.lifted = r.rest;
    r.noReserve = vertical ? liftDrawing(48, 10) : liftDrawing(10, 48);
    r.loopReserve = 46;
    r.reserveWithTheMark = 46;
    r.markOverhangReads = 10;
    return r;
}

void changeLine(platform::Bitmap& drawn, int line, bool byColumns) {
    for (int along = 0; along < (byColumns ? drawn.height : drawn.width); ++along) {
        drawn.setPixel(byColumns ? line : along, byColumns ? along : line, 0xFFFFFFFF);
    }
}

TEST(PanelLiftClip, TheReserveBandIsChosenByTheEdge) {
    struct Case {
        DockEdge edge;
        int bandLine;
        int stripLine;
    };
    // The band is the drawing's first 36 lines on a bottom or right bar, its last 36 on a top
    // or left one; the bar strip's own lines are the rest.
    const Case cases[] = {
        {{Orientation::horizontal, CrossSide::end}, 10, 60},
        {{Orientation::horizontal, CrossSide::start}, 70, 20},
        {{Orientation::vertical, CrossSide::start}, 70, 20},
        {{Orientation::vertical, CrossSide::end}, 10, 60},
    };
    for (const auto& c : cases) {
        const bool vertical = c.edge.orientation == Orientation::vertical;
        auto inBand = soundLift(c.edge);
        changeLine(*inBand.lifted, c.bandLine, vertical);
        const auto passed = PanelLiftClipProbe::judge(inBand);
        EXPECT_TRUE(passed.passed) << passed.detail;
        auto inStrip = soundLift(c.edge);
        changeLine(*inStrip.lifted, c.stripLine, vertical);
        const auto failed = PanelLiftClipProbe::judge(inStrip);
        EXPECT_FALSE(failed.passed);
        EXPECT_NE(failed.detail.find(" theLiftRedrawsTheReserveBand=false "), std::string::npos)
            << failed.detail;
    }
}

TEST(PanelLiftClip, EachConditionFailsTheVerdict) {
    const DockEdge bottom{Orientation::horizontal, CrossSide::end};
    auto sound = soundLift(bottom);
    changeLine(*sound.lifted, 5, false);
    ASSERT_TRUE(PanelLiftClipProbe::judge(sound).passed);
    auto held = sound;
    held.releasedReserve = 0.5;
    EXPECT_FALSE(PanelLiftClipProbe::judge(held).passed);
    auto tooShallow = sound;
    tooShallow.contentExtent = 83.5;
    EXPECT_FALSE(PanelLiftClipProbe::judge(tooShallow).passed);
    auto uncut = sound;
    uncut.noReserve = sound.lifted;
    EXPECT_FALSE(PanelLiftClipProbe::judge(uncut).passed);
    auto markLost = sound;
    markLost.markOverhangReads = 10.5;
    const auto lost = PanelLiftClipProbe::judge(markLost);
    EXPECT_FALSE(lost.passed);
    EXPECT_NE(lost.detail.find("unmeasured=the badge-shaped overhang"), std::string::npos);
    auto shallowMark = sound;
    shallowMark.reserveWithTheMark = 45;
    EXPECT_FALSE(PanelLiftClipProbe::judge(shallowMark).passed);
}

} // namespace
} // namespace vorlane::probes
