// The Space preview and member activation judgements: compaction under pressure, and what the
// doubles recorded for a click, an action and a scroll.
#include "Probes/Members/PreviewPressureProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using PreviewPressureChecks::PressureReading;

PressureReading compacted() {
    PressureReading reading;
    reading.itemSize = 40;
    reading.sides = {12.0, std::nullopt, 12.0};
    reading.memberCross = {12, 12, 12};
    reading.memberCrossOrigins = {4, 4, 4};
    reading.containerMain = 52;
    return reading;
}

TEST(PreviewPressure, WantsRealPressureCompactedMembersInOneRowAndAShorterContainer) {
    const auto sound = PreviewPressureChecks::judge(compacted());
    EXPECT_TRUE(sound.passed);
    // Three members of 40 with gaps of 4.
    EXPECT_EQ(sound.undegradedMain, 128);
    EXPECT_EQ(PreviewPressureChecks::detail(compacted(), sound),
              "pressureIsReal=true membersCompacted=true singleRow=true belowUndegraded=true "
              "containerMain=52.0 undegradedMain=128.0 itemSize=40.0 memberCross=[12.0, 12.0, "
              "12.0] blindSpot=synthetic-plain-run-one-window-per-app");

    auto roomy = compacted();
    roomy.sides = {std::nullopt, 40.0};
    EXPECT_FALSE(PreviewPressureChecks::judge(roomy).pressureIsReal);
    EXPECT_FALSE(PreviewPressureChecks::judge(roomy).passed);

    auto fullSize = compacted();
    fullSize.memberCross = {40, 39.5, 40};
    fullSize.containerMain = 128;
    const auto full = PreviewPressureChecks::judge(fullSize);
    EXPECT_FALSE(full.membersCompacted);
    EXPECT_FALSE(full.belowUndegraded);

    auto wrapped = compacted();
    wrapped.memberCrossOrigins = {4, 4, 20};
    EXPECT_FALSE(PreviewPressureChecks::judge(wrapped).singleRow);

    auto empty = compacted();
    empty.memberCross.clear();
    empty.memberCrossOrigins.clear();
    const auto none = PreviewPressureChecks::judge(empty);
    EXPECT_FALSE(none.membersCompacted);
    EXPECT_TRUE(none.singleRow);
    EXPECT_NE(PreviewPressureChecks::detail(empty, none).find(" memberCross=[] "),
              std::string::npos);
}

} // namespace
} // namespace vorlane::probes
