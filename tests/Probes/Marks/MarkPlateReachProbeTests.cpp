// The mark plate reach check's judgements apart from the item views it builds: when a mark needs
// a plate, which placed plate counts as one below the mark, and its case and verdict lines.
#include "Probes/Marks/MarkPlateReachProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes::marks {
namespace {

TEST(MarkPlateReach, AMarkNeedsAPlateBelowItsFloorAndNoneFromTheSolversMarginOn) {
    struct Case {
        double ratio;
        PlateNeed need;
    };
    const Case cases[] = {
        {1.06, PlateNeed::plate},
        {2.999, PlateNeed::plate},
        {std::numeric_limits<double>::quiet_NaN(), PlateNeed::plate},
        {3.0, PlateNeed::either},
        {3.21, PlateNeed::either},
        {3.3, PlateNeed::none},
        {13.35, PlateNeed::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(plateNeed(c.ratio, 3.0), c.need);
    }
    EXPECT_TRUE(plateMeetsNeed(PlateNeed::plate, true));
    EXPECT_FALSE(plateMeetsNeed(PlateNeed::plate, false));
    EXPECT_TRUE(plateMeetsNeed(PlateNeed::none, false));
    EXPECT_FALSE(plateMeetsNeed(PlateNeed::none, true));
    EXPECT_TRUE(plateMeetsNeed(PlateNeed::either, true));
    EXPECT_TRUE(plateMeetsNeed(PlateNeed::either, false));
}

TEST(MarkPlateReach, AMarkAloneIsItsColourLaidOverTheSurfaceAtItsAlpha) {
    // Opaque white over black is 21 to 1; anything at alpha 0 shows the surface itself.
    EXPECT_NEAR(aloneRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0, 1e-9);
    EXPECT_NEAR(aloneRatio({1, 1, 1, 0}, {0.3, 0.3, 0.3, 1}), 1.0, 1e-9);
    // White at 0.35 over 0.93 grey shows 0.9545 grey: (0.8996 + 0.05) / (0.8481 + 0.05).
    EXPECT_NEAR(aloneRatio({1, 1, 1, 0.35}, {0.93, 0.93, 0.93, 1}), 1.057, 0.002);
}

TEST(MarkPlateReach, OnlyAPlateThatShowsBelowTheMarkInItsLayerAndMeetsItCounts) {
    struct Case {
        const char* name;
        bool plateFirst;
        double alpha;
        platform::Rect plateFrame;
        bool sameHost;
        std::optional<double> found;
    };
    const platform::Rect markFrame{{10, 10}, {40, 20}};
    const Case cases[] = {
        {"below and meeting", true, 0.6, {{8, 8}, {44, 24}}, true, 0.6},
        {"above the mark", false, 0.6, {{8, 8}, {44, 24}}, true, std::nullopt},
        {"of alpha 0", true, 0.0, {{8, 8}, {44, 24}}, true, std::nullopt},
        {"beside the mark", true, 0.6, {{60, 8}, {20, 24}}, true, std::nullopt},
        {"in another layer", true, 0.6, {{8, 8}, {44, 24}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto host = platform::Layer::make();
        const auto other = platform::Layer::make();
        const auto mark = platform::Layer::make();
        const auto plate = platform::Layer::make();
        mark->setFrame(markFrame);
        plate->setFrame(c.plateFrame);
        if (!c.sameHost) {
            host->addSublayer(mark);
            other->addSublayer(plate);
        } else if (c.plateFirst) {
            host->addSublayer(plate);
            host->addSublayer(mark);
        } else {
            host->addSublayer(mark);
            host->addSublayer(plate);
        }
        EXPECT_EQ(plateBelow(*mark, {{plate, c.alpha}}), c.found);
    }
    // A mark in no layer has nothing below it.
    const auto loose = platform::Layer::make();
    EXPECT_EQ(plateBelow(*loose, {{platform::Layer::make(), 1.0}}), std::nullopt);
}

TEST(MarkPlateReach, CaseDetailsSayWhatTheMarkNeedsAndWhatTheViewPlaced) {
    const MarkPlateCase& faint = markPlateCases()[4];
    ASSERT_EQ(faint.name, "group-light-surface-light-appearance");
    bool passed = true;
    EXPECT_EQ(markPlateCaseDetail(faint, {{{1, 1, 1, 0.35}}, std::nullopt, "/e/group.png"}, passed),
              "mark=group markColor=1.000,1.000,1.000,0.350 surface=0.93 alone=1.06 floor=3.0 "
              "needs=plate plated=no plateAlpha=none image=/e/group.png");
    EXPECT_FALSE(passed);
    EXPECT_TRUE(markPlateCaseDetail(faint, {{{1, 1, 1, 0.35}}, 1.0, "/e/group.png"}, passed)
                    .ends_with(" needs=plate plated=yes plateAlpha=1.000 image=/e/group.png"));
    EXPECT_TRUE(passed);
    // A picture that was not written fails the case whatever the plate.
    markPlateCaseDetail(faint, {{{1, 1, 1, 0.35}}, 1.0, std::nullopt}, passed);
    EXPECT_FALSE(passed);
    EXPECT_EQ(markPlateCaseDetail(faint, {}, passed), "mark=group markColor=none");
    EXPECT_FALSE(passed);
}

TEST(MarkPlateReach, TheVerdictNeedsEveryPictureAndEveryCase) {
    const std::vector<std::filesystem::path> six = {"/e/a.png", "/e/b.png", "/e/c.png",
                                                    "/e/d.png", "/e/e.png", "/e/f.png"};
    EXPECT_EQ(markPlateVerdictLine(six, 6),
              "OK MARK-PLATE-1 wrote=6/6 cases=6/6 "
              "paths=/e/a.png,/e/b.png,/e/c.png,/e/d.png,/e/e.png,/e/f.png");
    EXPECT_TRUE(markPlateVerdictLine(six, 4).starts_with("FAIL MARK-PLATE-1 wrote=6/6 cases=4/6 "));
    EXPECT_EQ(markPlateVerdictLine({}, 6), "FAIL MARK-PLATE-1 wrote=0/6 cases=6/6 paths=");
}

} // namespace
} // namespace vorlane::probes::marks
