#include "Probes/BarMedia/ProbeVideoFixture.h"

#include <cstddef>

namespace vorlane::embedded {
// Written by the build from Fixtures/probe-video.webm (Fixtures/EmbedBytes.cmake).
extern const unsigned char probeVideoFixture[];
extern const std::size_t probeVideoFixtureSize;
} // namespace vorlane::embedded

namespace vorlane::probes {

std::span<const std::uint8_t> probeVideoFixtureBytes() {
    return {reinterpret_cast<const std::uint8_t*>(embedded::probeVideoFixture),
            embedded::probeVideoFixtureSize};
}

} // namespace vorlane::probes
