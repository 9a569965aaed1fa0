// The probes' video as the program carries it: the very bytes checked in, a WebM file the store
// types as video and whose container names the upright size the probes rely on, small enough to
// ship, and a pick the bar takes as a video with that size.
#include "Probes/BarMedia/ProbeVideoFixture.h"

#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/VideoContainerDimensions.h"
#include "Hosting/Stores/AssetStore.h"
#include "Vorlane/Background/MediaFacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace vorlane::probes {
namespace {

std::vector<std::uint8_t> checkedInFixture() {
    std::ifstream in(VORLANE_PROBE_VIDEO_FIXTURE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProbeVideoFixture, TheProgramCarriesTheCheckedInBytesUnchanged) {
    const auto file = checkedInFixture();
    ASSERT_FALSE(file.empty()) << VORLANE_PROBE_VIDEO_FIXTURE_FILE;
    const auto carried = probeVideoFixtureBytes();
    ASSERT_EQ(carried.size(), file.size());
    EXPECT_TRUE(std::equal(carried.begin(), carried.end(), file.begin()));
    EXPECT_EQ(AssetStore::hash(carried), AssetStore::hash(file));
}

TEST(ProbeVideoFixture, IsASmallUprightWebMVideoThePickTakesAsVideo) {
    const auto bytes = probeVideoFixtureBytes();
    EXPECT_LT(bytes.size(), 100u * 1024u);
    EXPECT_EQ(AssetContentType::detect(bytes), "video/webm");
    const auto size = VideoContainerDimensions::parse(bytes);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, (VideoPixelSize{probeVideoFixtureWidth, probeVideoFixtureHeight}));
    // Upright, so no fill mode of a wide bar draws it the way another does.
    EXPECT_GT(probeVideoFixtureHeight, probeVideoFixtureWidth);
    EXPECT_EQ(mediaKindToken(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), "video");
    EXPECT_EQ(mediaNaturalSize(bytes),
              (MediaDimensions{probeVideoFixtureWidth, probeVideoFixtureHeight}));
}

} // namespace
} // namespace vorlane::probes
