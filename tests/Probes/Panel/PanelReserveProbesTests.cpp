// The panel item clip sample, the reserve floor's trimmed capture and the reserve claim's grown
// frame and verdict.
#include "Probes/Panel/PanelItemClipProbe.h"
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
