// How a size reads in the updater's texts: a small size in bytes or kilobytes, never "0.0 MB",
// and a download's progress in kilobytes at the least, with what has come in a unit that shows
// it.
#include "Platform/Update/UpdateFetcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::platform::update {
namespace {

TEST(SizeWords, ASizeReadsInTheLargestUnitItReachesOneOf) {
    struct Case {
        std::uint64_t bytes;
        std::string reads;
    };
    const std::vector<Case> cases{
        {0, "0 bytes"},      {1, "1 byte"},           {999, "999 bytes"},
        {1'000, "1.0 KB"},   {4'096, "4.1 KB"},       {999'949, "999.9 KB"},
        {999'950, "1.0 MB"}, {18'500'000, "18.5 MB"}, {3'221'225'472, "3221.2 MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeOf(c.bytes), c.reads) << c.bytes;
    }
}

TEST(SizeWords, ADownloadsProgressShowsWhatHasComeInAUnitThatShowsIt) {
    struct Case {
        std::uint64_t received;
        std::uint64_t whole;
        std::string reads;
    };
    const std::vector<Case> cases{
        // Nothing yet, in the whole's unit.
        {0, 18'500'000, "0.0 of 18.5 MB"},
        // At 1 kB/s for a few seconds, then for some minutes.
        {3'000, 18'500'000, "3.0 KB of 18.5 MB"},
        {240'000, 18'500'000, "240.0 KB of 18.5 MB"},
        // Below a kilobyte, still in kilobytes.
        {512, 18'500'000, "0.5 KB of 18.5 MB"},
        {40, 18'500'000, "0.0 KB of 18.5 MB"},
        // Once what has come reaches the whole's unit, the unit is said once.
        {6'100'000, 17'000'000, "6.1 of 17.0 MB"},
        {18'500'000, 18'500'000, "18.5 of 18.5 MB"},
        {12'000, 64'000, "12.0 of 64.0 KB"},
        {300, 64'000, "0.3 of 64.0 KB"},
        {300, 800, "0.3 of 0.8 KB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(portionOf(c.received, c.whole), c.reads) << c.received << " of " << c.whole;
    }
}

} // namespace
} // namespace vorlane::platform::update
