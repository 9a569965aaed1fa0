// How the hit test's readings settle: on five equal readings in a row that meet the wanted
// condition, else on the last reading once the attempts run out.
#include "Probes/Spaces/FullscreenHide.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlane::probes {
namespace {

// Feeds the readings in order, the last repeated for as long as the settler reads; what it
// settled on and how many readings it took.
std::pair<std::optional<std::uint64_t>, int> settle(std::vector<std::uint64_t> readings,
                                                    std::uint64_t wanted) {
    HitReadingSettler settler([wanted](std::uint64_t reading) { return reading == wanted; });
    for (int taken = 1; taken <= 1000; ++taken) {
        const auto reading = readings[std::min<std::size_t>(taken - 1, readings.size() - 1)];
        if (const auto settled = settler.feed(reading)) {
            return {settled, taken};
        }
    }
    return {std::nullopt, 1000};
}

TEST(FullscreenHide, AReadingSettlesOnFiveEqualWantedReadingsInARow) {
    // The first reading is thrown away; the seed and four equal readings after it settle.
    EXPECT_EQ(settle({9, 7}, 7), (std::pair<std::optional<std::uint64_t>, int>{7, 6}));
    // A change starts the count again.
    EXPECT_EQ(settle({9, 7, 7, 7, 5, 7}, 7), (std::pair<std::optional<std::uint64_t>, int>{7, 10}));
}

TEST(FullscreenHide, AReadingThatNeverMeetsTheConditionStopsAfterSixtyOneReadings) {
    EXPECT_EQ(settle({3}, 7), (std::pair<std::optional<std::uint64_t>, int>{3, 61}));
    // Still changing at the end: it stops on the last reading taken, the 61st (3, as every
    // odd-numbered one).
    std::vector<std::uint64_t> flickering;
    for (int index = 0; index < 100; ++index) {
        flickering.push_back(index % 2 == 0 ? 3 : 4);
    }
    EXPECT_EQ(settle(flickering, 7), (std::pair<std::optional<std::uint64_t>, int>{3, 61}));
}

} // namespace
} // namespace vorlane::probes
