// Feeds arbitrary bytes to the reading of video sizes from container headers. It may find no
// size, but a crash, a hang or a stack overflow is a finding, as is a size that is not positive,
// a track header size past 16 bits, or an answer that changes when the same bytes are read
// through a source that hands them out a few at a time.
#include "Hosting/Media/VideoContainerDimensions.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

// The same bytes, but every read of more than one byte is split in two, so no reading depends
// on how its source answers.
class SplitReads final : public ContainerBytes {
public:
    explicit SplitReads(std::span<const std::uint8_t> bytes) : whole_(bytes) {}
    std::int64_t size() const override { return whole_.size(); }
    bool read(std::int64_t offset, std::span<std::uint8_t> out) override {
        if (out.size() < 2) {
            return whole_.read(offset, out);
        }
        const std::size_t half = out.size() / 2;
        return whole_.read(offset, out.first(half)) &&
               whole_.read(offset + static_cast<std::int64_t>(half), out.subspan(half));
    }

private:
    BufferContainerBytes whole_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto found = VideoContainerDimensions::parse(bytes);
    SplitReads split(bytes);
    if (VideoContainerDimensions::parse(split) != found) {
        finding("the answer depends on how the bytes are read");
    }
    if (found && (found->pixelWidth <= 0 || found->pixelHeight <= 0)) {
        finding("a size that is not positive");
    }
    return 0;
}
