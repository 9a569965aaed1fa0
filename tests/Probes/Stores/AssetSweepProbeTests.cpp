// The sweep probe's fixtures and texts: three distinct 6 x 6 PNGs of the colours it names, made
// the same way every time, and a sweep status written as its case with its counts.
#include "Probes/Stores/AssetSweepProbe.h"

#include "Hosting/Stores/AssetStore.h"

#include <gtest/gtest.h>

#include <set>

namespace vorlane::probes {
namespace {

TEST(AssetSweepProbe, TheFixtureImagesAreDistinctStablePNGs) {
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::set<std::string> hashes;
    for (const double red : {0.2, 0.6, 0.4}) {
        const auto image = sweepFixtureImage(red);
        ASSERT_TRUE(image) << red;
        ASSERT_GT(image->size(), signature.size());
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), image->begin())) << red;
        // Width and height from the header chunk: 6 by 6.
        EXPECT_EQ((*image)[19], 6) << red;
        EXPECT_EQ((*image)[23], 6) << red;
        EXPECT_EQ(sweepFixtureImage(red), image) << red;
        hashes.insert(AssetStore::hash(*image));
    }
    EXPECT_EQ(hashes.size(), 3u);
}

TEST(AssetSweepProbe, AStatusIsWrittenAsItsCaseWithItsCounts) {
    const struct {
        AssetSweepStatus status;
        std::string text;
    } cases[] = {
        {AssetSweepStatus::nothingToReclaim(), "nothingToReclaim"},
        {AssetSweepStatus::reclaimed(1, 8), "reclaimed(count: 1, byteCount: 8)"},
        {AssetSweepStatus::reclaimable(3, 4096), "reclaimable(count: 3, byteCount: 4096)"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(sweepStatusText(entry.status), entry.text);
    }
}

} // namespace
} // namespace vorlane::probes
