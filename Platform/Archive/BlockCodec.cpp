// Walking, decoding and producing block streams.
#include "Platform/Archive/BlockCodec.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ByteOrder.h"
#include "Platform/Archive/EntropyBlock.h"
#include "Platform/Archive/LzWindow.h"
#include "Platform/Archive/MatchFinder.h"
#include "Platform/Archive/OpcodeBlock.h"

#include <algorithm>
#include <cstring>

namespace vorlane::platform {

namespace {

// Turns a buffer into a chain of blocks, each opened by a four-byte magic and closed as a whole by
// "bvx$", and back again. Decoding picks a decoder by magic, with one output window and one
// previous distance carried across blocks. Encoding parses the input into matches, reshapes them
// into triples, packs these into entropy blocks, and falls back to raw blocks when that saves
// nothing.
constexpr std::size_t rawBlockLimit = std::size_t{1} << 30;
// Larger inputs are stored raw: match positions are kept in 32-bit form.
constexpr std::size_t compressibleLimit = std::size_t{1} << 30;

bool hasMagic(std::span<const std::uint8_t> bytes, const char* magic) {
    // Reads four bytes unchecked, so the caller must have made sure they exist.
    return std::memcmp(bytes.data(), magic, 4) == 0;
}

void appendMagic(std::vector<std::uint8_t>& out, const char* magic) {
    out.insert(out.end(), magic, magic + 4);
}

// Turns LZ sequences into triples within the block format's limits: long literal runs become
// literal-only triples (distance 1, always valid once a literal is out), long matches continue
// in further triples at the same distance.
std::vector<LzTriple> toTriples(const std::vector<LzSequence>& sequences) {
    std::vector<LzTriple> triples;
    triples.reserve(sequences.size());
    for (const LzSequence& s : sequences) {
        std::uint32_t literals = s.literalCount;
        std::uint32_t length = s.matchLength;
        // A run of exactly the limit needs no split. Were the limit 300, a run of 700 would give
        // 300, 300 and a last 100 that stays with the match.
        while (literals > EntropyBlock::maxLiteralCount) {
            triples.push_back({EntropyBlock::maxLiteralCount, 0, 1});
            literals -= EntropyBlock::maxLiteralCount;
        }
        // Without a match, only the remaining literals need a triple; a sequence with neither
        // yields none.
        if (length == 0) {
            if (literals > 0) {
                triples.push_back({literals, 0, 1});
            }
            continue;
        }
        while (length > 0) {
            const std::uint32_t part = std::min(length, EntropyBlock::maxMatchLength);
            triples.push_back({literals, part, s.distance});
            // The literals belong to the first part only. Repeating them would break the rule that
            // all triples together cover the input exactly once, on which encode's cursor depends.
            literals = 0;
            length -= part;
        }
    }
    return triples;
}

} // namespace

// Succeeds only when the end marker is the last thing in the input and the output is filled
// exactly. Bytes written before an error stay in the output.
void BlockCodec::decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    LzWindow window(output);
    std::uint32_t previousDistance = 0;
    std::size_t at = 0;
    for (;;) {
        const auto rest = input.subspan(at);
        if (rest.size() < 4) {
            throw ArchiveError("a compressed stream ends without its end marker");
        }
        if (hasMagic(rest, "bvx$")) {
            if (rest.size() != 4) {
                throw ArchiveError("a compressed stream has bytes after its end marker");
            }
            if (window.position() != output.size()) {
                throw ArchiveError("a compressed stream decodes to fewer bytes than declared");
            }
            return;
        }
        if (hasMagic(rest, "bvx-")) {
            if (rest.size() < 8) {
                throw ArchiveError("a raw block header is cut off");
            }
            const auto size = byteorder::loadLittle<std::uint32_t>(rest.data() + 4);
            // The header length was checked first, so the subtraction cannot wrap. A raw block of
            // 5 bytes takes 13 in the input.
            if (size > rest.size() - 8) {
                throw ArchiveError("a raw block is cut off");
            }
            window.beginBlock(size);
            window.literals(rest.subspan(8, size));
            window.endBlock();
            at += 8 + std::size_t{size};
        } else if (hasMagic(rest, "bvxn")) {
            if (rest.size() < 12) {
                throw ArchiveError("a compressed block header is cut off");
            }
            const auto size = byteorder::loadLittle<std::uint32_t>(rest.data() + 4);
            const auto payload = byteorder::loadLittle<std::uint32_t>(rest.data() + 8);
            // Two lengths are in play: size is what the block decodes to, payload what it occupies
            // in the input. Only payload may bound the read and advance the position.
            if (payload > rest.size() - 12) {
                throw ArchiveError("a compressed block is cut off");
            }
            window.beginBlock(size);
            OpcodeBlock::decode(rest.subspan(12, payload), window);
            window.endBlock();
            at += 12 + std::size_t{payload};
        } else if (hasMagic(rest, "bvx1") || hasMagic(rest, "bvx2")) {
            // Gets everything that is left, since the decoder itself reports how many bytes the
            // block took. Only this kind of block is handed the previous distance.
            at += EntropyBlock::decode(rest, window, previousDistance);
        } else {
            throw ArchiveError("a compressed stream has a block of unknown kind");
        }
    }
}

std::vector<std::uint8_t> BlockCodec::encode(std::span<const std::uint8_t> input) {
    // Empty input comes out of encodeRaw as the end marker alone.
    if (input.empty() || input.size() > compressibleLimit) {
        return encodeRaw(input);
    }
    const std::vector<LzTriple> triples =
        toTriples(MatchFinder::parse(input, EntropyBlock::maxDistance));

    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> literals;
    std::size_t at = 0;
    std::size_t first = 0;
    while (first < triples.size()) {
        // As many triples as the block limits allow; every triple fits an empty block.
        literals.clear();
        std::size_t last = first;
        std::size_t cursor = at;
        while (last < triples.size() && last - first < EntropyBlock::maxTriplesPerBlock &&
               literals.size() + triples[last].literalCount <= EntropyBlock::maxLiteralsPerBlock) {
            const LzTriple& t = triples[last];
            literals.insert(literals.end(), input.begin() + static_cast<std::ptrdiff_t>(cursor),
                            input.begin() + static_cast<std::ptrdiff_t>(cursor + t.literalCount));
            // The cursor passes matched bytes as well: 3 literals and a match of 5 move it by 8,
            // though only 3 bytes are collected.
            cursor += std::size_t{t.literalCount} + t.matchLength;
            ++last;
        }
        EntropyBlock::encode(literals,
                             std::span<const LzTriple>(triples).subspan(first, last - first), out);
        first = last;
        // Moves together with first, so that it stays the input offset at which the next block's
        // first triple begins.
        at = cursor;
    }
    appendMagic(out, "bvx$");
    const std::size_t rawBlocks = (input.size() + rawBlockLimit - 1) / rawBlockLimit;
    // Raw form costs 8 bytes per block and 4 for the marker, so 100 bytes of input need 112. A
    // compressed result of 112 or more is dropped, which caps the output at the raw size.
    if (out.size() >= input.size() + 8 * rawBlocks + 4) {
        return encodeRaw(input);
    }
    return out;
}

std::vector<std::uint8_t> BlockCodec::encodeRaw(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> out;
    out.reserve(input.size() + 16);
    std::size_t at = 0;
    while (at < input.size()) {
        // Splitting at the limit keeps each size within its four-byte field.
        const std::size_t size = std::min(input.size() - at, rawBlockLimit);
        appendMagic(out, "bvx-");
        byteorder::appendLittle(out, size, 4);
        out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(at),
                   input.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    appendMagic(out, "bvx$");
    return out;
}

} // namespace vorlane::platform
