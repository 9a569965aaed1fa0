// The launch restore race's numbers and verdict: the shortest decimal that reads back, a whole
// number with ".0", and "survived" only when both readings (at the start's return and after its
// save) hold what was written.
#include "Probes/Launch/LaunchRestoreRaceProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(LaunchRestoreRaceNumbers, ShortestDecimalThatReadsBack) {
    EXPECT_EQ(shortestDecimal(48.0), "48.0");
    EXPECT_EQ(shortestDecimal(0.35), "0.35");
    EXPECT_EQ(shortestDecimal(-3.5), "-3.5");
    EXPECT_EQ(shortestDecimal(0.1 + 0.2), "0.30000000000000004");
}

TEST(LaunchRestoreRaceVerdict, BothReadingsMustHold) {
    const ChromeGeometry written{1, 40, 0, 4, 1};
    auto lost = written;
    lost.itemSize = 36;
    auto lastBit = written;
    lastBit.gapModifier = 1.0000000000000002;
    EXPECT_EQ(restoreRaceDetail(written, written, written).substr(0, 44),
              "the developer's own chrome geometry survived");
    for (const auto& [atStart, afterSave] : std::vector<std::pair<ChromeGeometry, ChromeGeometry>>{
             {written, lost}, {lost, written}, {written, lastBit}}) {
        EXPECT_EQ(restoreRaceDetail(written, atStart, afterSave).substr(0, 44),
                  "the developer's own chrome geometry was lost");
    }
    EXPECT_EQ(restoreRaceDetail(written, std::nullopt, written),
              "the developer's own chrome geometry was lost an ordinary launch restore, the "
              "persisted config could not be read back");
    EXPECT_EQ(geometryText(lost),
              "cornerRoundness=1.0 itemSize=36.0 edgeInset=0.0 crossPad=4.0 gapModifier=1.0");
}

} // namespace
} // namespace vorlane::probes
