// The compressed stream: round trips through it, its framing of blocks, and hostile streams that
// must be refused without decoding or allocating past what they are allowed.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/BlockCodec.h"
#include "Platform/Archive/CompressedStream.h"
#include "tests/Platform/Archive/ArchiveTestSupport.h"
#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlane::platform::BlockCodec;
using vorlane::platform::CompressedStream;

using vorlane::test_support::allocationsNotMeasured;
using vorlane::test_support::appendBig;
using vorlane::test_support::Bytes;
using vorlane::test_support::bytesOf;
using vorlane::test_support::concat;
using vorlane::test_support::endOfStream;
using vorlane::test_support::expectRefusal;
using vorlane::test_support::largestAllocationDuring;
using vorlane::test_support::noise;
using vorlane::test_support::rawBlock;
using vorlane::test_support::wordy;

// Everything a stream decodes to, read through the archive layer's byte source.
Bytes decompressAll(const Bytes& stream,
                    std::uint64_t limit = std::numeric_limits<std::uint32_t>::max()) {
    // The default limit is the largest 32-bit value, just under 4 GiB, so it never gets in the way
    // of the round trips here. Tests of the limit itself pass their own.
    CompressedStream source(stream, limit);
    Bytes out;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const std::size_t got = source.read(chunk);
        // Just the first `got` bytes are new. After a short read the rest of the chunk still holds
        // bytes of the read before.
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read is taken as the end, so this relies on `read` filling the chunk across
        // block borders while data remains. 10,000 bytes arrive as 4096, 4096 and 1808; content of
        // exactly 4096 bytes takes a second read that returns 0.
        if (got < chunk.size()) {
            return out;
        }
    }
}

// ---- compressed stream round trips ---------------------------------------------------------

struct RoundTripCase {
    const char* name;
    // A maker rather than the bytes themselves, so megabytes of content are built only when their
    // case runs.
    std::function<Bytes()> content;
    // Picks the size check: a real shrink when true, a bound on the framing overhead when false.
    bool compressible;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class CompressedStreamRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CompressedStreamRoundTrip, DecodesToTheSameBytesAndShrinksWhatCompresses) {
    const Bytes content = GetParam().content();
    const Bytes stream = CompressedStream::compress(content);
    // Empty content is a case too, so this reads four bytes on the understanding that even then a
    // header is written.
    ASSERT_EQ(0, std::memcmp(stream.data(), "pbze", 4));
    EXPECT_EQ(decompressAll(stream), content);
    if (GetParam().compressible) {
        // Wordy text of 200,000 bytes has to end up below 150,000.
        EXPECT_LT(stream.size(), content.size() * 3 / 4);
        // The compressing block kind is what made it smaller.
        const Bytes magic = bytesOf("bvx2");
        // The search runs over the whole stream, so it shows that at least one block was
        // compressed, not that all were.
        EXPECT_NE(std::search(stream.begin(), stream.end(), magic.begin(), magic.end()),
                  stream.end());
    } else {
        // Content that does not compress may grow only by the framing: 12 bytes of header and 16
        // for each MiB begun. 300,000 bytes of noise give 300,000 / 1,048,576 = 0, plus 1, so at
        // most 300,028 bytes.
        EXPECT_LE(stream.size(), content.size() + 12 + 16 * (content.size() / (1 << 20) + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, CompressedStreamRoundTrip,
    ::testing::Values(
        RoundTripCase{"empty", [] { return Bytes{}; }, false},
        RoundTripCase{"oneByte", [] { return Bytes{0x42}; }, false},
        RoundTripCase{"shortText", [] { return bytesOf("{\"formatVersion\": 7}"); }, false},
        RoundTripCase{"noise", [] { return noise(300'000, 1); }, false},
        RoundTripCase{"wordyText", [] { return wordy(200'000, 2); }, true},
        // Far more literals than one block may carry, and more triples too.
        RoundTripCase{"wordyTextOverSeveralStreamBlocks", [] { return wordy(2'500'000, 3); }, true},
        // One match far longer than a triple may copy.
        RoundTripCase{"longRun", [] { return Bytes(3'000'000, 0); }, true},
        // Literal runs longer than a triple may carry, between long repeats.
        RoundTripCase{"noiseRepeated",
                      [] {
                          // Noise does not compress by itself, so the shrink has to come from
                          // matching the 39 later copies, each 5,000 bytes after the one before.
                          const Bytes part = noise(5'000, 4);
                          Bytes out;
                          for (int i = 0; i < 40; ++i) {
                              out.insert(out.end(), part.begin(), part.end());
                          }
                          return out;
                      },
                      true},
        // Matches at distances near the largest the format allows.
        RoundTripCase{"farRepeats",
                      [] {
                          // The repeat lies 262,000 bytes back. The total is 462,000 bytes and the
                          // test wants less than 346,500, which cannot be reached unless these far
                          // matches are found.
                          Bytes out = noise(262'000, 5);
                          // Copied out first, because a vector must not be given a range of its
                          // own elements to insert.
                          const Bytes again(out.begin(), out.begin() + 200'000);
                          out.insert(out.end(), again.begin(), again.end());
                          return out;
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompressedStream, SplitsContentIntoBlocksOfTheDeclaredSize) {
    const Bytes content = wordy(10'000, 6);
    const Bytes stream = CompressedStream::compress(content, 4'096);
    // Header, then blocks of 4096, 4096 and 1808 decoded bytes.
    std::size_t at = CompressedStream::prefixSize;
    std::vector<std::uint64_t> sizes;
    // Hops from block header to block header without decoding, so the sizes are checked
    // independently of the reader.
    while (at < stream.size()) {
        std::uint64_t decoded = 0;
        std::uint64_t stored = 0;
        for (int i = 0; i < 8; ++i) {
            // Both sizes are big-endian and eight bytes long, decoded size first. For 4096 the
            // last two bytes are 0x10 and 0x00, so the value goes from 0x10 to 0x1000.
            decoded = decoded << 8 | stream[at + i];
            stored = stored << 8 | stream[at + 8 + i];
        }
        sizes.push_back(decoded);
        // The step uses the stored size, since that is the length of the payload in the stream;
        // the decoded size would land in the wrong place once a block has shrunk.
        at += 16 + stored;
    }
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{4096, 4096, 1808}));
    EXPECT_EQ(decompressAll(stream), content);
}

TEST(CompressedStream, StoresABlockThatDoesNotShrinkAsItIs) {
    const Bytes content = noise(1'000, 7);
    const Bytes stream = CompressedStream::compress(content);
    // The whole stream is spelled out: 12 bytes of header, 16 of block header with 1,000 as both
    // decoded and stored size, then the noise itself with no block magic or end marker, 1,028
    // bytes in all.
    Bytes expected = bytesOf("pbze");
    appendBig(expected, CompressedStream::defaultBlockSize, 8);
    appendBig(expected, 1'000, 8);
    appendBig(expected, 1'000, 8);
    expected.insert(expected.end(), content.begin(), content.end());
    EXPECT_EQ(stream, expected);
}

TEST(CompressedStream, HandsOutAnUncompressedArchiveUnchanged) {
    // The leading magic has to come back too, as the result is compared with the whole input.
    const Bytes archive = concat({bytesOf("AA01"), Bytes{6, 0}});
    EXPECT_EQ(decompressAll(archive), archive);
}

TEST(CompressedStream, SkipsAcrossBlocks) {
    const Bytes content = wordy(50'000, 8);
    const Bytes stream = CompressedStream::compress(content, 8'192);
    CompressedStream source(stream, 1 << 20);
    // With blocks of 8,192 bytes this passes two whole blocks (16,384) and stops 3,616 bytes into
    // the third, so the next read starts in the middle of a block.
    EXPECT_EQ(source.skip(20'000), 20'000u);
    Bytes part(100);
    ASSERT_EQ(source.read(part), 100u);
    EXPECT_EQ(part, Bytes(content.begin() + 20'000, content.begin() + 20'100));
    // Asking for more than is left is no error: the skip returns what it could pass, here 29,900
    // bytes, and a read after that returns 0.
    EXPECT_EQ(source.skip(1'000'000), 50'000u - 20'100u);
    EXPECT_EQ(source.read(part), 0u);
}
// ---- hostile compressed streams --------------------------------------------------------------

struct HostileStream {
    const char* name;
    std::function<Bytes()> stream;
    // Whether opening already fails (the framing or the first block), or only reading does.
    bool failsOnOpen;
    // The most the stream may decode to, handed to the constructor. It also bounds an archive that
    // is stored uncompressed.
    std::uint64_t limit;
    // What the error says.
    std::string_view reason;
};

void PrintTo(const HostileStream& c, std::ostream* out) {
    *out << c.name;
}

class CompressedStreamRefuses : public ::testing::TestWithParam<HostileStream> {};

TEST_P(CompressedStreamRefuses, WithAnArchiveErrorAndNoLargeAllocation) {
    // Built before measuring starts, so the memory of the input itself does not count.
    const Bytes stream = GetParam().stream();
    const auto largest = largestAllocationDuring([&] {
        if (GetParam().failsOnOpen) {
            expectRefusal([&] { CompressedStream{stream, GetParam().limit}; }, GetParam().reason);
        } else {
            // Opened outside `expectRefusal`, so an error thrown this early is not mistaken for
            // the expected one.
            CompressedStream source(stream, GetParam().limit);
            // Skipping as far as possible drives the reader through block after block until one is
            // refused, with no output buffer needed.
            expectRefusal([&] { source.skip(std::numeric_limits<std::uint64_t>::max()); },
                          GetParam().reason);
        }
    });
    // The refusal has been checked by now; only the size check is dropped where allocations cannot
    // be measured.
    if (!largest) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
    // This bounds the largest single allocation, not the sum. Blocks of 1 MiB, the largest these
    // cases let through, fit below 2 MiB, while a buffer sized by a huge declared block or by the
    // 21,000,000 limit would not.
    EXPECT_LT(*largest, std::size_t{2} << 20);
}

// The decoded size is written as given, without comparing it to the payload, so a case can declare
// a false one. The stored size is always the true length.
Bytes framedBlock(std::uint64_t decodedSize, const Bytes& stored) {
    Bytes out;
    appendBig(out, decodedSize, 8);
    appendBig(out, stored.size(), 8);
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

Bytes streamHeader(std::uint64_t blockSize) {
    Bytes out = bytesOf("pbze");
    appendBig(out, blockSize, 8);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedStreamRefuses,
    ::testing::Values(
        HostileStream{"empty", [] { return Bytes{}; }, true, 21'000'000,
                      "the data is not a compressed stream"},
        HostileStream{"otherMagic", [] { return bytesOf("PK\x03\x04 and more"); }, true, 21'000'000,
                      "the data is not a compressed stream"},
        HostileStream{"otherCompression",
                      [] {
                          // All 12 header bytes are present, so the fourth letter is the reason
                          // for the refusal and not a short header.
                          return concat({bytesOf("pbzx"), Bytes(8, 0)});
                      },
                      true, 21'000'000,
                      "the compressed stream uses a compression this reader does not know"},
        HostileStream{"headerCutOff",
                      [] {
                          // Eleven bytes, one short of a full header.
                          return concat({bytesOf("pbze"), Bytes(7, 0)});
                      },
                      true, 21'000'000, "the compressed stream's header is cut off"},
        HostileStream{"blockSizeZero", [] { return streamHeader(0); }, true, 21'000'000,
                      "the compressed stream declares a block size of zero"},
        HostileStream{"blockLargerThanBlockSize",
                      [] {
                          // The payload carries the 1,025 bytes it declares, so the one thing
                          // wrong is exceeding the block size of 1,024.
                          return concat(
                              {streamHeader(1024),
                               framedBlock(1025, concat({rawBlock(Bytes(1025, 1)), endOfStream}))});
                      },
                      true, 21'000'000,
                      "a compressed stream block declares more than the stream's block size"},
        HostileStream{"hugeDeclaredBlock",
                      [] {
                          // The block's 2^62 is below the declared block size of 2^63, so that
                          // check passes and the limit has to catch it.
                          return concat(
                              {streamHeader(std::uint64_t{1} << 63),
                               framedBlock(std::uint64_t{1} << 62,
                                           concat({rawBlock(Bytes(10, 1)), endOfStream}))});
                      },
                      true, 21'000'000, "the compressed stream expands beyond its limit"},
        // Within the stream's block size and the limit, but more than is ever decoded at once:
        // refused before memory is given to it.
        HostileStream{"sixGibibyteBlock",
                      [] {
                          // Widened before the shift, because 6 << 30 does not fit in a 32-bit
                          // int.
                          const std::uint64_t size = std::uint64_t{6} << 30;
                          return concat(
                              {streamHeader(size),
                               framedBlock(size, concat({rawBlock(Bytes(10, 1)), endOfStream}))});
                      },
                      true, std::uint64_t{8} << 30,
                      "a compressed stream block declares more than a reader decodes at once"},
        HostileStream{"storedArchivePastTheLimit",
                      [] {
                          // 204 bytes with the magic, against a limit of 100.
                          return concat({bytesOf("AA01"), Bytes(200, 0)});
                      },
                      true, 100, "the stored archive is larger than its limit"},
        HostileStream{"blockCutOff",
                      [] {
                          Bytes b = concat(
                              {streamHeader(1 << 20),
                               framedBlock(100, concat({rawBlock(Bytes(100, 1)), endOfStream}))});
                          // The block header still states the full stored size, which now runs 10
                          // bytes past the end of the stream.
                          b.resize(b.size() - 10);
                          return b;
                      },
                      true, 21'000'000, "a compressed stream block is cut off"},
        HostileStream{"blockHeaderCutOff",
                      [] {
                          // One byte short of the 16 a block header takes.
                          return concat({streamHeader(1 << 20), Bytes(15, 0)});
                      },
                      true, 21'000'000, "a compressed stream block header is cut off"},
        HostileStream{"firstBlockDamaged",
                      [] {
                          // The framing is intact, but the block declares 100 bytes and carries
                          // 99. It is the first block, so opening already decodes it and fails.
                          return concat(
                              {streamHeader(1 << 20),
                               framedBlock(100, concat({rawBlock(Bytes(99, 1)), endOfStream}))});
                      },
                      true, 21'000'000, "a compressed stream decodes to fewer bytes than declared"},
        // Each block is within the block size, but together they pass the limit: the third
        // is refused before it is decoded.
        HostileStream{"blocksAddUpPastTheLimit",
                      [] {
                          // Two blocks make 2,097,152 bytes, within the limit of 2,500,000; a
                          // third would make 3,145,728.
                          const std::uint64_t size = 1 << 20;
                          const Bytes block = framedBlock(size, BlockCodec::encode(Bytes(size, 0)));
                          return concat({streamHeader(size), block, block, block});
                      },
                      false, 2'500'000, "the compressed stream expands beyond its limit"},
        HostileStream{"laterBlockDamaged",
                      [] {
                          // The sound first block of three bytes lets opening succeed, so the
                          // unknown magic of the second comes to light only while reading.
                          return concat(
                              {streamHeader(1 << 20),
                               framedBlock(3, concat({rawBlock(Bytes(3, 1)), endOfStream})),
                               framedBlock(100, concat({bytesOf("bvx?"), endOfStream}))});
                      },
                      false, 21'000'000, "a compressed stream has a block of unknown kind"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
