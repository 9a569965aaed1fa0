// Feeds arbitrary bytes to the service link's frame reader, whose peer is another process that
// may host an untrusted extension. The reader must never fail otherwise than by saying so, must
// hand out the same frames however the bytes are cut, and every frame it hands out must write
// and read back the same.
#include "Platform/Ipc/ServiceFrame.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace vorlane::platform;

using vorlane::fuzz::finding;

struct Reading {
    std::vector<ServiceFrame> frames;
    bool failed = false;
};

// The frames of `bytes` fed in pieces of `piece` bytes (all at once for zero).
Reading readInPieces(std::span<const std::uint8_t> bytes, std::size_t piece) {
    ServiceFrameReader reader;
    Reading reading;
    std::size_t offset = 0;
    do {
        const std::size_t count =
            piece == 0 ? bytes.size() : std::min(piece, bytes.size() - offset);
        reader.feed(bytes.subspan(offset, count));
        offset += count;
        while (auto frame = reader.take()) {
            reading.frames.push_back(std::move(*frame));
        }
    } while (offset < bytes.size());
    reading.failed = reader.failed();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Reading whole = readInPieces(bytes, 0);
    // The first byte picks how finely the bytes are cut the second time.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
    const Reading cut = readInPieces(bytes, piece);
    if (!(whole.frames == cut.frames) || whole.failed != cut.failed) {
        finding("the frames depend on how the bytes were cut");
    }
    for (const auto& frame : whole.frames) {
        const auto written = encodeServiceFrame(frame);
        if (!written) {
            finding("a frame that was read cannot be written");
        }
        ServiceFrameReader again;
        again.feed(*written);
        const auto back = again.take();
        if (!back || !(*back == frame) || again.buffered() != 0) {
            finding("a frame reads back differently once written");
        }
    }
    return 0;
}
