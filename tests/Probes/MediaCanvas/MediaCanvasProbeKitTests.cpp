#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"

#include "Probes/Kit/ProbeReport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;

// A picture of the size whose every pixel is (index, index + 1, index + 2, 255), index counting
// pixels row by row from the top, so each position reads differently.
platform::CapturedImage numberedImage(int width, int height) {
    platform::CapturedImage image;
    image.width = width;
    image.height = height;
    for (int index = 0; index < width * height; ++index) {
        image.rgba.push_back(std::uint8_t(index % 250));
        image.rgba.push_back(std::uint8_t(index % 250 + 1));
        image.rgba.push_back(std::uint8_t(index % 250 + 2));
        image.rgba.push_back(255);
    }
    return image;
}

TEST(MediaCanvasProbeKit, TheRecordTakesTheDetailOnlyWhenThereIsOne) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    reportProbeCriterionWithRecord(report, "leg-a", true, "accepted=[\"public.html\"]");
    reportProbeCriterionWithRecord(report, "leg-b", false);
    reportProbeCriterionWithRecord(report, "leg-c", false, "src=x");

    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{"PROBE leg-a: OK (accepted=[\"public.html\"])",
                                        "PROBE leg-b: FAIL", "PROBE leg-c: FAIL (src=x)"}));
    EXPECT_EQ(report.failures(), (std::vector<std::string>{"leg-b", "leg-c"}));
    EXPECT_EQ(joinedProbeRecords(report),
              "leg-a=true (accepted=[\"public.html\"]); leg-b=false; leg-c=false (src=x)");
}

TEST(MediaCanvasProbeKit, AnUnmeasuredCriterionIsNeitherARecordNorAFailure) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    reportProbeCriterionWithRecord(report, "leg-a", true);
    reportProbeCriterionUnmeasured(report, "leg-i", "no-onscreen-opt-in");

    EXPECT_EQ(recorded.lines().back(), "PROBE leg-i: UNMEASURED (no-onscreen-opt-in)");
    EXPECT_TRUE(report.failures().empty());
    EXPECT_EQ(report.unmeasuredCriteria(), (std::vector<std::string>{"leg-i"}));
    EXPECT_EQ(joinedProbeRecords(report), "leg-a=true");
}

TEST(MediaCanvasProbeKit, TheMediaAddressIsTheBaseAndTheHash) {
    EXPECT_EQ(mediaCanvasBaseAddress(), "vorlane-asset://media/");
    EXPECT_EQ(mediaAssetAddress("ab12"), "vorlane-asset://media/ab12");
}

TEST(MediaCanvasProbeKit, TheCentrePixelLiesAtHalfTheHeightAndHalfTheWidth) {
    struct Case {
        int width;
        int height;
        int index; // the pixel expected, counted row by row from the top
    };
    for (const auto& c : {Case{1, 1, 0}, Case{4, 2, 6}, Case{5, 3, 7}, Case{2, 5, 5}}) {
        const auto image = numberedImage(c.width, c.height);
        EXPECT_EQ(centrePixel(image), (PixelTriple{c.index, c.index + 1, c.index + 2}))
            << c.width << "x" << c.height;
    }
}

TEST(MediaCanvasProbeKit, APictureWithoutItsPixelsReadsAsNothing) {
    const PixelTriple nothing{-1, -1, -1};
    EXPECT_EQ(centrePixel(platform::CapturedImage{}), nothing);
    auto empty = numberedImage(4, 4);
    empty.rgba.clear();
    EXPECT_EQ(centrePixel(empty), nothing);
    auto shortOne = numberedImage(4, 4);
    shortOne.rgba.resize(shortOne.rgba.size() - 4);
    EXPECT_EQ(centrePixel(shortOne), nothing);
    auto noWidth = numberedImage(4, 4);
    noWidth.width = 0;
    EXPECT_EQ(centrePixel(noWidth), nothing);
}

TEST(MediaCanvasProbeKit, TwentyThreeIsWithinToleranceAndTwentyFourIsNot) {
    const PixelTriple expected{51, 153, 229};
    EXPECT_TRUE(channelsWithinTolerance({51, 153, 229}, expected));
    EXPECT_TRUE(channelsWithinTolerance({74, 130, 252}, expected));
    EXPECT_FALSE(channelsWithinTolerance({75, 153, 229}, expected));
    EXPECT_FALSE(channelsWithinTolerance({51, 129, 229}, expected));
    EXPECT_FALSE(channelsWithinTolerance({51, 153, 253}, expected));
    EXPECT_FALSE(channelsWithinTolerance({-1, -1, -1}, expected));
}

TEST(MediaCanvasProbeKit, TheChannelDifferenceSumsEveryChannel) {
    EXPECT_EQ(channelDifference({10, 20, 30}, {14, 15, 33}), 12);
    EXPECT_EQ(channelDifference({0, 0, 0}, {0, 0, 0}), 0);
    EXPECT_EQ(pixelTripleText({51, 153, 229}), "(51, 153, 229)");
    EXPECT_EQ(pixelTripleText({}), "(-1, -1, -1)");
}

} // namespace
} // namespace vorlane::probes
