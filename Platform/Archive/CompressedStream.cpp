// Reading and writing the block-compressed stream.
#include "Platform/Archive/CompressedStream.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/BlockCodec.h"
#include "Platform/Archive/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vorlane::platform {

// Turns a framed stream back into plain bytes block by block, and builds such streams. Both read
// and skip consume available_, a view of the current block's undelivered bytes, and call
// loadNextBlock only once that view is empty. The view points into the input for bytes stored as
// they are and into block_ for decoded ones. Opening checks the prefix and loads the first block.
// The position only moves forward, and the stream ends where its input ends, with no end marker.
CompressedStream::CompressedStream(std::span<const std::uint8_t> bytes, std::uint64_t decodedLimit)
    : bytes_(bytes), decodedLimit_(decodedLimit) {
    if (bytes.size() >= 4 && ArchiveHeader::isMagic(bytes.first(4))) {
        if (bytes.size() > decodedLimit_) {
            throw ArchiveError("the stored archive is larger than its limit");
        }
        // The whole archive becomes one ready view, and the flag keeps loadNextBlock from parsing
        // archive bytes as block headers once that view is used up.
        passThrough_ = true;
        available_ = bytes;
        return;
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "pbz", 3) != 0) {
        throw ArchiveError("the data is not a compressed stream");
    }
    if (bytes[3] != 'e') {
        throw ArchiveError("the compressed stream uses a compression this reader does not know");
    }
    if (bytes.size() < prefixSize) {
        throw ArchiveError("the compressed stream's header is cut off");
    }
    blockSize_ = byteorder::loadBig<std::uint64_t>(bytes.data() + 4);
    if (blockSize_ == 0) {
        throw ArchiveError("the compressed stream declares a block size of zero");
    }

    inputPosition_ = prefixSize;
    // A stream of just the twelve-byte prefix holds no content, so the false returned for it here
    // is not an error.
    loadNextBlock();
}

bool CompressedStream::loadNextBlock() {
    // The view may point into block_, so both are dropped before the buffer is refilled.
    block_.clear();
    available_ = {};
    if (passThrough_ || inputPosition_ == bytes_.size()) {
        return false;
    }
    const auto rest = bytes_.subspan(inputPosition_);
    if (rest.size() < blockPrefixSize) {
        throw ArchiveError("a compressed stream block header is cut off");
    }
    const auto decodedSize = byteorder::loadBig<std::uint64_t>(rest.data());
    const auto storedSize = byteorder::loadBig<std::uint64_t>(rest.data() + 8);
    if (decodedSize > blockSize_) {
        throw ArchiveError("a compressed stream block declares more than the stream's block size");
    }
    // decodedTotal_ never passes decodedLimit_, so this subtraction cannot wrap, whereas adding a
    // huge declared size to the total could.
    if (decodedSize > decodedLimit_ - decodedTotal_) {
        throw ArchiveError("the compressed stream expands beyond its limit");
    }
    if (decodedSize > largestBlockSize) {
        throw ArchiveError("a compressed stream block declares more than a reader decodes at once");
    }
    if (storedSize > rest.size() - blockPrefixSize) {
        throw ArchiveError("a compressed stream block is cut off");
    }
    const auto stored = rest.subspan(blockPrefixSize, static_cast<std::size_t>(storedSize));
    inputPosition_ += blockPrefixSize + stored.size();
    decodedTotal_ += decodedSize;
    // Equal sizes mark a block stored as it is: it is handed out straight from the input, without
    // a copy.
    if (storedSize == decodedSize) {
        available_ = stored;
        return true;
    }
    block_.resize(static_cast<std::size_t>(decodedSize));
    BlockCodec::decode(stored, block_);
    available_ = block_;
    return true;
}

std::size_t CompressedStream::read(std::span<std::uint8_t> into) {
    std::size_t filled = 0;
    while (filled < into.size()) {
        if (available_.empty() && !loadNextBlock()) {
            break;
        }
        const std::size_t count = std::min(available_.size(), into.size() - filled);
        std::memcpy(into.data() + filled, available_.data(), count);
        available_ = available_.subspan(count);
        filled += count;
    }
    return filled;
}

std::uint64_t CompressedStream::skip(std::uint64_t count) {
    std::uint64_t skipped = 0;
    while (skipped < count) {
        // Passed-over blocks are still loaded in full, so they count towards the limit and a
        // damaged one throws here just as in read.
        if (available_.empty() && !loadNextBlock()) {
            break;
        }
        const auto step =
            static_cast<std::size_t>(std::min<std::uint64_t>(available_.size(), count - skipped));
        available_ = available_.subspan(step);
        skipped += step;
    }
    return skipped;
}

std::vector<std::uint8_t> CompressedStream::compress(std::span<const std::uint8_t> content,
                                                     std::uint64_t blockSize) {
    if (blockSize == 0 || blockSize > largestBlockSize) {
        throw ArchiveError("a compressed stream's block size must be above zero and at most " +
                           std::to_string(largestBlockSize));
    }
    std::vector<std::uint8_t> out{'p', 'b', 'z', 'e'};
    byteorder::appendBig(out, blockSize, 8);
    std::size_t at = 0;
    while (at < content.size()) {
        // The last block takes what is left: 2,500,000 bytes at the default size give two blocks
        // of 1,048,576 and one of 402,848. Empty content gives the prefix alone.
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(content.size() - at, blockSize));
        const auto block = content.subspan(at, size);
        const std::vector<std::uint8_t> encoded = BlockCodec::encode(block);
        byteorder::appendBig(out, size, 8);
        // A block that does not shrink is stored as it is, its two sizes then being equal.
        if (encoded.size() < size) {
            byteorder::appendBig(out, encoded.size(), 8);
            out.insert(out.end(), encoded.begin(), encoded.end());
        } else {
            // An encoding exactly as long as the block must also end up here, because a reader
            // that sees equal sizes takes the bytes as they are.
            byteorder::appendBig(out, size, 8);
            out.insert(out.end(), block.begin(), block.end());
        }
        at += size;
    }
    return out;
}

} // namespace vorlane::platform
