// The pixel size of a video read straight from its container's headers, without decoding: the
// ISO base media format (MP4, QuickTime) and the EBML container of Matroska and WebM. The reading
// visits box and element headers, skipping payloads by their sizes, so a file is measured in time
// proportional to the headers it walks, wherever its index sits, and never read whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vorlane {

struct VideoPixelSize {
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;

    bool operator==(const VideoPixelSize&) const = default;
};

// Random access to a container's bytes (a buffer, or a file read piece by piece).
class ContainerBytes {
public:
    virtual ~ContainerBytes() = default;
    virtual std::int64_t size() const = 0;
    // Fills `out` with the bytes at `offset`; false when they are not all there.
    virtual bool read(std::int64_t offset, std::span<std::uint8_t> out) = 0;
};

class BufferContainerBytes final : public ContainerBytes {
public:
    explicit BufferContainerBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t size() const override;
    bool read(std::int64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> bytes_;
};

namespace VideoContainerDimensions {

// EBML elements are followed at most this deep (Segment, Tracks, TrackEntry, Video), so a
// crafted file of nested elements costs no more than a flat one.
inline constexpr int maximumNestingDepth = 4;

// The ISO base media reading first, then the EBML one. Truncated, malformed or unrecognised data,
// no video track, sizes that overflow and integers that do not fit 64 signed bits give none.
std::optional<VideoPixelSize> parse(std::span<const std::uint8_t> bytes);
std::optional<VideoPixelSize> parse(ContainerBytes& bytes);

} // namespace VideoContainerDimensions

} // namespace vorlane
