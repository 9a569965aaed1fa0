// The archive and compression layer: round trips through the compressed stream and the archive
// format, known-answer blocks built by hand from the format's rules, and hostile inputs that
// must be refused without decoding or allocating past what they are allowed.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/BlockCodec.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Archive/FseTable.h"
#include "tests/Support/Noise.h"

#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlane::platform::ArchiveError;
using vorlane::platform::ArchiveField;
using vorlane::platform::ArchiveHeader;
using vorlane::platform::ArchiveReader;
using vorlane::platform::ArchiveWriter;
using vorlane::platform::BlockCodec;
using vorlane::platform::CompressedStream;
using vorlane::platform::FseTable;

using vorlane::test_support::largestAllocationDuring;

using Bytes = std::vector<std::uint8_t>;

// ---- helpers ---------------------------------------------------------------------------------

// Runs `work`, which must throw an ArchiveError whose text contains `reason`.
void expectRefusal(const std::function<void()>& work, std::string_view reason) {
    try {
        work();
        ADD_FAILURE() << "no error; expected: " << reason;
    } catch (const ArchiveError& error) {
        EXPECT_NE(std::string_view(error.what()).find(reason), std::string_view::npos)
            << "error: " << error.what() << "\nexpected: " << reason;
    }
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void appendLittle(Bytes& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void appendBig(Bytes& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

using vorlane::test_support::noise;

// Text over a small alphabet with repeated words: compressible both by matches and by the
// entropy coding of its literals.
Bytes wordy(std::size_t size, std::uint64_t seed) {
    static constexpr std::string_view words[] = {
        "\"monitor\": ", "\"sections\": [",           "true, ", "\"justify\": \"start\"", "1.0, ",
        "}, {",          "\"affinity\": \"leading\"", "null"};
    const Bytes dice = noise(size, seed);
    Bytes out;
    out.reserve(size);
    std::size_t i = 0;
    while (out.size() < size) {
        if (dice[i % dice.size()] % 3 == 0) {
            append(out, words[dice[(i + 1) % dice.size()] % 8]);
        } else {
            out.push_back(static_cast<std::uint8_t>('a' + dice[(i + 2) % dice.size()] % 16));
        }
        ++i;
    }
    out.resize(size);
    return out;
}

// Everything a stream decodes to, read through the archive layer's byte source.
Bytes decompressAll(const Bytes& stream,
                    std::uint64_t limit = std::numeric_limits<std::uint32_t>::max()) {
    CompressedStream source(stream, limit);
    Bytes out;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const std::size_t got = source.read(chunk);
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (got < chunk.size()) {
            return out;
        }
    }
}

// A block stream decoded into a buffer of the given size.
Bytes decodeBlocks(const Bytes& blocks, std::size_t size) {
    Bytes out(size);
    BlockCodec::decode(blocks, out);
    return out;
}

// ---- hand-built entropy-coded blocks ---------------------------------------------------------

// Every field of a packed block header, written as the format lays it out, so a test states
// exactly what a block says.
struct PackedBlock {
    std::uint32_t rawBytes = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t tripleCount = 0;
    Bytes literalPayload = Bytes(8, 0);
    int literalBits = 0;
    std::array<std::uint32_t, 4> literalState{};
    Bytes lmdPayload = Bytes(8, 0);
    int lmdBits = 0;
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    // l (20), m (20), d (64), literal (256)
    std::array<std::uint32_t, 360> frequencies{};
    // Replaces the header size the fields add up to.
    std::optional<std::uint64_t> headerSizeOverride;
    // Bytes appended to the frequency table, inside the header.
    Bytes frequencyTrailer;

    void setL(std::size_t symbol, std::uint32_t f) { frequencies[symbol] = f; }
    void setM(std::size_t symbol, std::uint32_t f) { frequencies[20 + symbol] = f; }
    void setD(std::size_t symbol, std::uint32_t f) { frequencies[40 + symbol] = f; }
    void setLiteral(std::uint8_t symbol, std::uint32_t f) { frequencies[104 + symbol] = f; }
};

// The variable-length frequency code: 0 -> 00, 1 -> 10, 2 -> 001, 3 -> 101, 4..7 -> five bits
// ending 011, 8..23 -> eight bits ending 0111, 24 and up -> fourteen bits ending 1111 (least
// significant bit first throughout).
void putFrequency(std::uint64_t& accumulator, unsigned& count, Bytes& out, std::uint32_t value) {
    std::uint32_t code = 0;
    unsigned length = 0;
    if (value == 0) {
        code = 0, length = 2;
    } else if (value == 1) {
        code = 2, length = 2;
    } else if (value == 2) {
        code = 1, length = 3;
    } else if (value == 3) {
        code = 5, length = 3;
    } else if (value < 8) {
        code = 3 | ((value - 4) << 3), length = 5;
    } else if (value < 24) {
        code = 7 | ((value - 8) << 4), length = 8;
    } else {
        code = 15 | ((value - 24) << 4), length = 14;
    }
    accumulator |= std::uint64_t{code} << count;
    count += length;
    while (count >= 8) {
        out.push_back(static_cast<std::uint8_t>(accumulator));
        accumulator >>= 8;
        count -= 8;
    }
}

Bytes encodePacked(const PackedBlock& b) {
    Bytes frequencyBytes;
    std::uint64_t accumulator = 0;
    unsigned count = 0;
    for (const std::uint32_t f : b.frequencies) {
        putFrequency(accumulator, count, frequencyBytes, f);
    }
    if (count > 0) {
        frequencyBytes.push_back(static_cast<std::uint8_t>(accumulator));
    }
    frequencyBytes.insert(frequencyBytes.end(), b.frequencyTrailer.begin(),
                          b.frequencyTrailer.end());
    const std::uint64_t headerSize = b.headerSizeOverride.value_or(32 + frequencyBytes.size());
    const std::uint64_t f0 = std::uint64_t{b.literalCount} |
                             (std::uint64_t{b.literalPayload.size()} << 20) |
                             (std::uint64_t{b.tripleCount} << 40) |
                             (static_cast<std::uint64_t>(b.literalBits + 7) << 60);
    const std::uint64_t f1 =
        std::uint64_t{b.literalState[0]} | (std::uint64_t{b.literalState[1]} << 10) |
        (std::uint64_t{b.literalState[2]} << 20) | (std::uint64_t{b.literalState[3]} << 30) |
        (std::uint64_t{b.lmdPayload.size()} << 40) |
        (static_cast<std::uint64_t>(b.lmdBits + 7) << 60);
    const std::uint64_t f2 = headerSize | (std::uint64_t{b.lState} << 32) |
                             (std::uint64_t{b.mState} << 42) | (std::uint64_t{b.dState} << 52);
    Bytes out = bytesOf("bvx2");
    appendLittle(out, b.rawBytes, 4);
    appendLittle(out, f0, 8);
    appendLittle(out, f1, 8);
    appendLittle(out, f2, 8);
    out.insert(out.end(), frequencyBytes.begin(), frequencyBytes.end());
    out.insert(out.end(), b.literalPayload.begin(), b.literalPayload.end());
    out.insert(out.end(), b.lmdPayload.begin(), b.lmdPayload.end());
    return out;
}

Bytes rawBlock(const Bytes& content) {
    Bytes out = bytesOf("bvx-");
    appendLittle(out, content.size(), 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes lzvnBlock(std::uint32_t rawBytes, const Bytes& payload) {
    Bytes out = bytesOf("bvxn");
    appendLittle(out, rawBytes, 4);
    appendLittle(out, payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

const Bytes endOfStream = bytesOf("bvx$");

// A block that copies `literalCount` literals of a one-symbol literal table, then one match.
// Every table has a single symbol, so no state reads bits and the payload carries only the
// values' extra bits.
PackedBlock singleTripleBlock(std::uint8_t literal, std::uint32_t literalCount, std::size_t lSymbol,
                              std::size_t mSymbol, std::size_t dSymbol) {
    PackedBlock b;
    b.literalCount = (literalCount + 3) / 4 * 4;
    b.tripleCount = 1;
    b.setLiteral(literal, 1024);
    b.setL(lSymbol, 64);
    b.setM(mSymbol, 64);
    b.setD(dSymbol, 256);
    return b;
}

// ---- compressed stream round trips ---------------------------------------------------------

struct RoundTripCase {
    const char* name;
    std::function<Bytes()> content;
    bool compressible;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class CompressedStreamRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CompressedStreamRoundTrip, DecodesToTheSameBytesAndShrinksWhatCompresses) {
    const Bytes content = GetParam().content();
    const Bytes stream = CompressedStream::compress(content);
    ASSERT_EQ(0, std::memcmp(stream.data(), "pbze", 4));
    EXPECT_EQ(decompressAll(stream), content);
    if (GetParam().compressible) {
        EXPECT_LT(stream.size(), content.size() * 3 / 4);
        // The compressing block kind is what made it smaller.
        const Bytes magic = bytesOf("bvx2");
        EXPECT_NE(std::search(stream.begin(), stream.end(), magic.begin(), magic.end()),
                  stream.end());
    } else {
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
                          Bytes out = noise(262'000, 5);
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
    while (at < stream.size()) {
        std::uint64_t decoded = 0;
        std::uint64_t stored = 0;
        for (int i = 0; i < 8; ++i) {
            decoded = decoded << 8 | stream[at + i];
            stored = stored << 8 | stream[at + 8 + i];
        }
        sizes.push_back(decoded);
        at += 16 + stored;
    }
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{4096, 4096, 1808}));
    EXPECT_EQ(decompressAll(stream), content);
}

TEST(CompressedStream, StoresABlockThatDoesNotShrinkAsItIs) {
    const Bytes content = noise(1'000, 7);
    const Bytes stream = CompressedStream::compress(content);
    Bytes expected = bytesOf("pbze");
    appendBig(expected, CompressedStream::defaultBlockSize, 8);
    appendBig(expected, 1'000, 8);
    appendBig(expected, 1'000, 8);
    expected.insert(expected.end(), content.begin(), content.end());
    EXPECT_EQ(stream, expected);
}

TEST(CompressedStream, HandsOutAnUncompressedArchiveUnchanged) {
    const Bytes archive = concat({bytesOf("AA01"), Bytes{6, 0}});
    EXPECT_EQ(decompressAll(archive), archive);
}

TEST(CompressedStream, SkipsAcrossBlocks) {
    const Bytes content = wordy(50'000, 8);
    const Bytes stream = CompressedStream::compress(content, 8'192);
    CompressedStream source(stream, 1 << 20);
    EXPECT_EQ(source.skip(20'000), 20'000u);
    Bytes part(100);
    ASSERT_EQ(source.read(part), 100u);
    EXPECT_EQ(part, Bytes(content.begin() + 20'000, content.begin() + 20'100));
    EXPECT_EQ(source.skip(1'000'000), 50'000u - 20'100u);
    EXPECT_EQ(source.read(part), 0u);
}

TEST(BlockCodec, WritesBlocksWithinTheLimitsEveryDecoderOfTheFormatKeeps) {
    // Decoders of the format keep a fixed literal buffer per block and refill their bit buffers
    // a word at a time from the end, so blocks must stay within the per-block counts and each
    // payload must lead in with at least eight bytes.
    const Bytes blocks = BlockCodec::encode(wordy(600'000, 11));
    const auto word = [&blocks](std::size_t at) {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) {
            v = v << 8 | blocks[at + i];
        }
        return v;
    };
    std::size_t at = 0;
    int compressedBlocks = 0;
    while (std::string_view(reinterpret_cast<const char*>(&blocks[at]), 4) != "bvx$") {
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(&blocks[at]), 4), "bvx2");
        const std::uint64_t f0 = word(at + 8);
        const std::uint64_t f1 = word(at + 16);
        const std::uint64_t f2 = word(at + 24);
        const std::uint64_t literals = f0 & 0xFFFFF;
        const std::uint64_t literalPayload = (f0 >> 20) & 0xFFFFF;
        const std::uint64_t triples = (f0 >> 40) & 0xFFFFF;
        const std::uint64_t lmdPayload = (f1 >> 40) & 0xFFFFF;
        EXPECT_LE(literals, 40'000u);
        EXPECT_EQ(literals % 4, 0u);
        EXPECT_LE(triples, 10'000u);
        EXPECT_GE(literalPayload, 8u);
        EXPECT_GE(lmdPayload, 8u);
        at += (f2 & 0xFFFFFFFF) + literalPayload + lmdPayload;
        ++compressedBlocks;
    }
    EXPECT_EQ(at + 4, blocks.size());
    EXPECT_GT(compressedBlocks, 1);
}

// ---- known-answer blocks -------------------------------------------------------------------

TEST(BlockCodec, DecodesRawBlocks) {
    const Bytes blocks = concat(
        {rawBlock(bytesOf("hello, ")), rawBlock(bytesOf("world")), rawBlock({}), endOfStream});
    EXPECT_EQ(decodeBlocks(blocks, 12), bytesOf("hello, world"));
}

TEST(BlockCodec, DecodesEveryOpcodeOfTheByteOrientedKind) {
    Bytes payload;
    const auto add = [&payload](std::initializer_list<int> bytes) {
        for (const int b : bytes) {
            payload.push_back(static_cast<std::uint8_t>(b));
        }
    };
    add({0xE3, 'a', 'b', 'c'}); // three literals
    add({0x40, 0x03, 'd'});     // one literal, then 3 bytes from 3 back (small distance)
    add({0x0E});                // no operation
    add({0xF2});                // 2 bytes at the previous distance
    add({0xA0, 0x26, 0x00});    // 5 bytes from 9 back (medium distance)
    add({0x07, 0x02, 0x00});    // 3 bytes from 2 back (large distance)
    add({0x16});                // no operation
    add({0x46, 'x'});           // one literal, 3 bytes at the previous distance
    add({0xE0, 0x00});          // 16 literals
    append(payload, "0123456789ABCDEF");
    add({0xF0, 0x01});                // 17 bytes at the previous distance
    add({0x06, 0, 0, 0, 0, 0, 0, 0}); // end of stream
    const Bytes expected = bytesOf("abcdbcdbcabcdbdbdxdxd0123456789ABCDEFEFEFEFEFEFEFEFEFE");
    EXPECT_EQ(decodeBlocks(concat({lzvnBlock(54, payload), endOfStream}), 54), expected);
}

TEST(BlockCodec, ByteOrientedDistancesUseEveryBitOfTheirFields) {
    // 271 literals, then 34 bytes from 260 back (medium distance with both high parts set), then
    // 10 bytes from 0x0105 back (large distance) and 4 bytes from 0x0102 back (small distance).
    Bytes prefix(271);
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        prefix[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    Bytes payload{0xE0, 0xFF};
    payload.insert(payload.end(), prefix.begin(), prefix.end());
    payload.insert(payload.end(), {0xA7, static_cast<std::uint8_t>((260 & 63) << 2 | 3),
                                   static_cast<std::uint8_t>(260 >> 6)});
    payload.insert(payload.end(), {0x3F, 0x05, 0x01});
    payload.insert(payload.end(), {0x09, 0x02});
    payload.push_back(0x06);

    Bytes expected = prefix;
    const auto copy = [&expected](std::size_t distance, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            expected.push_back(expected[expected.size() - distance]);
        }
    };
    copy(260, 34);
    copy(0x0105, 10);
    copy(0x0102, 4);
    EXPECT_EQ(decodeBlocks(concat({lzvnBlock(static_cast<std::uint32_t>(expected.size()), payload),
                                   endOfStream}),
                           expected.size()),
              expected);
}

TEST(BlockCodec, ReadsTheExtraBitsOfEachValueInTheirOrder) {
    // After 256 raw bytes: L = 16 + 0b10, M = 24 + 0b10110, D = 124 + 0b00111, read from the
    // top of the payload in that order: 10 10110 00111.
    Bytes counting(256);
    std::iota(counting.begin(), counting.end(), 0);
    PackedBlock b = singleTripleBlock('q', 18, 16, 17, 20);
    b.rawBytes = 18 + 46;
    b.lmdPayload = Bytes(8, 0);
    b.lmdPayload.insert(b.lmdPayload.end(), {0xC7, 0x0A});
    b.lmdBits = -4;
    Bytes expected = counting;
    expected.insert(expected.end(), 18, 'q');
    for (int i = 0; i < 46; ++i) {
        expected.push_back(static_cast<std::uint8_t>(143 + i));
    }
    EXPECT_EQ(decodeBlocks(concat({rawBlock(counting), encodePacked(b), endOfStream}), 320),
              expected);
}

TEST(BlockCodec, InterleavesFourLiteralStatesThroughTheirTable) {
    // 'a' owns state 0 (ten bits to the next state), 'b' states 1..1023 (state 1 reads one bit,
    // the others none). From states 0, 3, 0, 1 and the bits 0000000000 1010111100 1
    // 1111111111 0 the literals are a b a b, then a b b b.
    PackedBlock b;
    b.rawBytes = 8;
    b.literalCount = 8;
    b.tripleCount = 1;
    b.setLiteral('a', 1);
    b.setLiteral('b', 1023);
    b.literalState = {0, 3, 0, 1};
    b.literalPayload = Bytes(8, 0);
    b.literalPayload.insert(b.literalPayload.end(), {0xFE, 0xCF, 0x2B, 0x00});
    b.setL(8, 64);
    b.setM(0, 64);
    b.setD(1, 256);
    EXPECT_EQ(decodeBlocks(concat({encodePacked(b), endOfStream}), 8), bytesOf("abababbb"));
}

TEST(BlockCodec, RepeatsThePreviousDistanceAcrossBlocks) {
    // The second block codes distance 0: the distance of the block before (3).
    Bytes counting{'x', 'y', 'z'};
    PackedBlock first = singleTripleBlock('w', 1, 1, 4, 3);
    first.rawBytes = 1 + 4;
    PackedBlock second = singleTripleBlock('v', 0, 0, 5, 0);
    second.rawBytes = 5;
    const Bytes out = decodeBlocks(
        concat({rawBlock(counting), encodePacked(first), encodePacked(second), endOfStream}), 13);
    EXPECT_EQ(out, bytesOf("xyzwyzwyzwyzw"));
}

// ---- entropy tables ----------------------------------------------------------------------------

TEST(FseTable, NormalizesCountsToTheExactStateCount) {
    struct Case {
        std::vector<std::uint32_t> counts;
        std::uint32_t states;
    };
    std::vector<std::uint32_t> skewed(256, 1);
    skewed[7] = 1'000'000;
    std::vector<std::uint32_t> flat(256, 5);
    std::vector<std::uint32_t> pair(20, 0);
    pair[3] = 1;
    pair[19] = 99'999;
    const Case cases[] = {{skewed, 1024},
                          {flat, 1024},
                          {pair, 64},
                          {{0, 0, 9}, 64},
                          {std::vector<std::uint32_t>(64, 1), 64}};
    for (const Case& c : cases) {
        const auto f = FseTable::normalize(c.counts, c.states);
        ASSERT_EQ(f.size(), c.counts.size());
        EXPECT_EQ(std::accumulate(f.begin(), f.end(), 0u), c.states);
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(c.counts[i] == 0, f[i] == 0) << "symbol " << i;
        }
        // Every state decodes to a symbol, and encoding any symbol from any state lands on a
        // state of that symbol whose bits lead back.
        const FseTable table(f, c.states);
        for (std::uint32_t symbol = 0; symbol < f.size(); ++symbol) {
            if (f[symbol] == 0) {
                continue;
            }
            for (std::uint32_t after = 0; after < c.states; ++after) {
                const auto step = table.encode(after, symbol);
                const auto& e = table.entry(step.state);
                ASSERT_EQ(e.symbol, symbol);
                ASSERT_EQ(e.bitCount, step.bitCount);
                ASSERT_EQ(e.nextBase + step.bits, after);
            }
        }
    }
    EXPECT_EQ(FseTable::normalize(std::vector<std::uint32_t>(20, 0), 64),
              std::vector<std::uint16_t>(20, 0));
}

// ---- hostile block streams -------------------------------------------------------------------

struct HostileBlocks {
    const char* name;
    std::function<Bytes()> blocks;
    std::size_t outputSize;
    // What the error says.
    std::string_view reason;
};

void PrintTo(const HostileBlocks& c, std::ostream* out) {
    *out << c.name;
}

class BlockCodecRefuses : public ::testing::TestWithParam<HostileBlocks> {};

TEST_P(BlockCodecRefuses, WithAnArchiveErrorAndNoLargeAllocation) {
    const Bytes blocks = GetParam().blocks();
    const std::size_t largest = largestAllocationDuring([&] {
        Bytes out(GetParam().outputSize);
        expectRefusal([&] { BlockCodec::decode(blocks, out); }, GetParam().reason);
    });
    EXPECT_LT(largest, std::size_t{256} << 10);
}

PackedBlock literalRun(std::uint32_t count) {
    // `count` literals 'k' in one literal-only triple.
    PackedBlock b = singleTripleBlock('k', count, count, 0, 1);
    b.rawBytes = count;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCodecRefuses,
    ::testing::Values(
        HostileBlocks{"empty", [] { return Bytes{}; }, 0,
                      "a compressed stream ends without its end marker"},
        HostileBlocks{"unknownBlockKind",
                      [] {
                          return concat({bytesOf("bvxZ"), endOfStream});
                      },
                      0, "a compressed stream has a block of unknown kind"},
        HostileBlocks{"noEndMarker", [] { return rawBlock(bytesOf("abc")); }, 3,
                      "a compressed stream ends without its end marker"},
        HostileBlocks{"bytesAfterEndMarker",
                      [] {
                          return concat({endOfStream, Bytes{0}});
                      },
                      0, "a compressed stream has bytes after its end marker"},
        HostileBlocks{"fewerBytesThanDeclared",
                      [] {
                          return concat({rawBlock(bytesOf("abc")), endOfStream});
                      },
                      5, "a compressed stream decodes to fewer bytes than declared"},
        HostileBlocks{"rawBlockLargerThanOutput",
                      [] {
                          return concat({rawBlock(bytesOf("abcdef")), endOfStream});
                      },
                      4, "a compressed block declares more bytes than its stream holds"},
        HostileBlocks{"rawBlockCutOff",
                      [] {
                          Bytes b = bytesOf("bvx-");
                          appendLittle(b, 0xFFFFFFFF, 4);
                          b.insert(b.end(), 100, 'x');
                          return b;
                      },
                      1 << 16, "a raw block is cut off"},
        HostileBlocks{"packedBlockDeclaresHugeOutput",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.rawBytes = 0xFFFFFFFF;
                          return concat({encodePacked(b), endOfStream});
                      },
                      16, "a compressed block declares more bytes than its stream holds"},
        HostileBlocks{"tooManyLiterals",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.literalCount = (1 << 20) - 4;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more literals than it may hold"},
        HostileBlocks{"moreLiteralsThanOutput",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.literalCount = 40'000;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more literals than it may hold"},
        HostileBlocks{"moreTriplesThanOutput",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.tripleCount = 5;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more matches than it may hold"},
        HostileBlocks{"frequenciesAddUpPastTheStates",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.setM(1, 1);
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy table's frequencies add up to more than its states"},
        HostileBlocks{"literalFrequencyLargerThanItsTable",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.setLiteral('k', 1047);
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy table's frequencies add up to more than its states"},
        HostileBlocks{"stateOutsideItsTable",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.lState = 64;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block starts in a state its tables do not have"},
        HostileBlocks{"stateBeyondTheFrequencies",
                      [] {
                          // 'k' owns states 0..511; state 700 is in no symbol's range.
                          PackedBlock b = literalRun(4);
                          b.setLiteral('k', 512);
                          b.literalState = {0, 0, 700, 0};
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy-coded stream reaches a state its table does not define"},
        HostileBlocks{"headerSizeTooSmall",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.headerSizeOverride = 31;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares a header size its data cannot hold"},
        HostileBlocks{"headerSizePastTheInput",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.headerSizeOverride = 0xFFFFFFFF;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares a header size its data cannot hold"},
        HostileBlocks{"frequencyTableWithStrayBytes",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.frequencyTrailer = {0, 0};
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block's frequency table has stray bytes"},
        HostileBlocks{"frequencyTableCutOff",
                      [] {
                          PackedBlock b = literalRun(4);
                          b.headerSizeOverride = 40;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block's frequency table is cut off"},
        HostileBlocks{"payloadCutOff",
                      [] {
                          PackedBlock b = literalRun(4);
                          Bytes block = encodePacked(b);
                          block.resize(block.size() - 3);
                          return block;
                      },
                      4, "a compressed block is cut off"},
        HostileBlocks{"invalidFinalBitCount",
                      [] {
                          // Stray bits above the stream's declared end.
                          PackedBlock b = literalRun(4);
                          b.lmdPayload.back() = 0x80;
                          b.lmdBits = -1;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy-coded stream has stray bits after its end"},
        HostileBlocks{"bitsRunOut",
                      [] {
                          // Every literal state reads a bit, but the payload has none.
                          PackedBlock b = literalRun(4);
                          b.setLiteral('k', 1);
                          b.setLiteral('j', 1023);
                          b.literalPayload = {};
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy-coded stream ends before its symbols do"},
        HostileBlocks{"distanceBeforeTheStart",
                      [] {
                          // Two literals, then 4 bytes from 3 back.
                          PackedBlock b = singleTripleBlock('k', 2, 2, 4, 3);
                          b.rawBytes = 6;
                          return concat({encodePacked(b), endOfStream});
                      },
                      6, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"repeatedDistanceWithNoneBefore",
                      [] {
                          PackedBlock b = singleTripleBlock('k', 2, 2, 4, 0);
                          b.rawBytes = 6;
                          return concat({encodePacked(b), endOfStream});
                      },
                      6, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"matchOverrunsTheDeclaredSize",
                      [] {
                          PackedBlock b = singleTripleBlock('k', 2, 2, 4, 1);
                          b.rawBytes = 5;
                          return concat({encodePacked(b), endOfStream});
                      },
                      64, "a compressed block decodes past the size it declares"},
        HostileBlocks{"usesMoreLiteralsThanCarried",
                      [] {
                          PackedBlock b = singleTripleBlock('k', 4, 8, 0, 1);
                          b.rawBytes = 8;
                          return concat({encodePacked(b), endOfStream});
                      },
                      8, "a compressed block uses more literals than it carries"},
        HostileBlocks{"unpackedHeaderCutOff",
                      [] {
                          return concat({bytesOf("bvx1"), Bytes(100, 0)});
                      },
                      4, "a compressed block header is cut off"},
        HostileBlocks{
            "byteOrientedUndefinedOpcodes",
            [] {
                return concat({lzvnBlock(3, {0xE3, 'a', 'b', 'c', 0x70, 0x06}), endOfStream});
            },
            3},
        HostileBlocks{"byteOrientedUndefinedOpcodeD",
                      [] {
                          return concat({lzvnBlock(1, {0xD5, 0x06}), endOfStream});
                      },
                      1, "a compressed block has an undefined opcode"},
        HostileBlocks{"byteOrientedUndefinedOpcode1E",
                      [] {
                          return concat({lzvnBlock(1, {0x1E, 0x06}), endOfStream});
                      },
                      1, "a compressed block has an undefined opcode"},
        HostileBlocks{"byteOrientedDistanceZero",
                      [] {
                          return concat({lzvnBlock(4, {0x40, 0x00, 'a', 0x06}), endOfStream});
                      },
                      4, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"byteOrientedDistanceBeforeTheStart",
                      [] {
                          return concat({lzvnBlock(5, {0x47, 0x09, 0x00, 'a', 0x06}), endOfStream});
                      },
                      5, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"byteOrientedMatchOverrunsTheBlock",
                      [] {
                          return concat({lzvnBlock(4, {0xE1, 'a', 0xF0, 0xFF, 0x06}), endOfStream});
                      },
                      1 << 12, "a compressed block decodes past the size it declares"},
        HostileBlocks{"byteOrientedNoPreviousDistance",
                      [] {
                          return concat({lzvnBlock(3, {0xE1, 'a', 0xF2, 0x06}), endOfStream});
                      },
                      3, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"byteOrientedOpcodeCutOff",
                      [] {
                          return concat({lzvnBlock(3, {0xE1, 'a', 0xE0}), endOfStream});
                      },
                      3, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedLiteralsPastThePayload",
                      [] {
                          return concat({lzvnBlock(3, {0xE5, 'a', 'b'}), endOfStream});
                      },
                      5, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedNoEndOpcode",
                      [] {
                          return concat({lzvnBlock(1, {0xE1, 'a'}), endOfStream});
                      },
                      1, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedPayloadPastTheInput",
                      [] {
                          Bytes b = bytesOf("bvxn");
                          appendLittle(b, 1, 4);
                          appendLittle(b, 0xFFFFFFFF, 4);
                          b.push_back(0x06);
                          return b;
                      },
                      1, "a compressed block is cut off"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- hostile compressed streams --------------------------------------------------------------

struct HostileStream {
    const char* name;
    std::function<Bytes()> stream;
    // Whether opening already fails (the framing or the first block), or only reading does.
    bool failsOnOpen;
    std::uint64_t limit;
    // What the error says.
    std::string_view reason;
};

void PrintTo(const HostileStream& c, std::ostream* out) {
    *out << c.name;
}

class CompressedStreamRefuses : public ::testing::TestWithParam<HostileStream> {};

TEST_P(CompressedStreamRefuses, WithAnArchiveErrorAndNoLargeAllocation) {
    const Bytes stream = GetParam().stream();
    const std::size_t largest = largestAllocationDuring([&] {
        if (GetParam().failsOnOpen) {
            expectRefusal([&] { CompressedStream{stream, GetParam().limit}; }, GetParam().reason);
        } else {
            CompressedStream source(stream, GetParam().limit);
            expectRefusal([&] { source.skip(std::numeric_limits<std::uint64_t>::max()); },
                          GetParam().reason);
        }
    });
    EXPECT_LT(largest, std::size_t{2} << 20);
}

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
                          return concat({bytesOf("pbzx"), Bytes(8, 0)});
                      },
                      true, 21'000'000,
                      "the compressed stream uses a compression this reader does not know"},
        HostileStream{"headerCutOff",
                      [] {
                          return concat({bytesOf("pbze"), Bytes(7, 0)});
                      },
                      true, 21'000'000, "the compressed stream's header is cut off"},
        HostileStream{"blockSizeZero", [] { return streamHeader(0); }, true, 21'000'000,
                      "the compressed stream declares a block size of zero"},
        HostileStream{"blockLargerThanBlockSize",
                      [] {
                          return concat(
                              {streamHeader(1024),
                               framedBlock(1025, concat({rawBlock(Bytes(1025, 1)), endOfStream}))});
                      },
                      true, 21'000'000,
                      "a compressed stream block declares more than the stream's block size"},
        HostileStream{"hugeDeclaredBlock",
                      [] {
                          return concat(
                              {streamHeader(std::uint64_t{1} << 63),
                               framedBlock(std::uint64_t{1} << 62,
                                           concat({rawBlock(Bytes(10, 1)), endOfStream}))});
                      },
                      true, 21'000'000, "the compressed stream expands beyond its limit"},
        HostileStream{"blockCutOff",
                      [] {
                          Bytes b = concat(
                              {streamHeader(1 << 20),
                               framedBlock(100, concat({rawBlock(Bytes(100, 1)), endOfStream}))});
                          b.resize(b.size() - 10);
                          return b;
                      },
                      true, 21'000'000, "a compressed stream block is cut off"},
        HostileStream{"blockHeaderCutOff",
                      [] {
                          return concat({streamHeader(1 << 20), Bytes(15, 0)});
                      },
                      true, 21'000'000, "a compressed stream block header is cut off"},
        HostileStream{"firstBlockDamaged",
                      [] {
                          return concat(
                              {streamHeader(1 << 20),
                               framedBlock(100, concat({rawBlock(Bytes(99, 1)), endOfStream}))});
                      },
                      true, 21'000'000, "a compressed stream decodes to fewer bytes than declared"},
        // Each block is within the block size, but together they pass the limit: the third
        // is refused before it is decoded.
        HostileStream{"blocksAddUpPastTheLimit",
                      [] {
                          const std::uint64_t size = 1 << 20;
                          const Bytes block = framedBlock(size, BlockCodec::encode(Bytes(size, 0)));
                          return concat({streamHeader(size), block, block, block});
                      },
                      false, 2'500'000, "the compressed stream expands beyond its limit"},
        HostileStream{"laterBlockDamaged",
                      [] {
                          return concat(
                              {streamHeader(1 << 20),
                               framedBlock(3, concat({rawBlock(Bytes(3, 1)), endOfStream})),
                               framedBlock(100, concat({bytesOf("bvx?"), endOfStream}))});
                      },
                      false, 21'000'000, "a compressed stream has a block of unknown kind"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- archive headers -------------------------------------------------------------------------

TEST(ArchiveHeader, WritesFieldsInTheArchiveLayout) {
    ArchiveHeader header;
    header.append(ArchiveField::unsignedInteger("TYP", 'F'));
    header.append(ArchiveField::string("PAT", "a"));
    header.append(ArchiveField::unsignedInteger("MOD", 0644));
    header.append(ArchiveField::blob("DAT", 3));
    Bytes expected = bytesOf("AA01");
    appendLittle(expected, 6 + 5 + 7 + 6 + 6, 2);
    append(expected, "TYP1F");
    append(expected, "PATP");
    appendLittle(expected, 1, 2);
    append(expected, "a");
    append(expected, "MOD2");
    appendLittle(expected, 0644, 2);
    append(expected, "DATA");
    appendLittle(expected, 3, 2);
    EXPECT_EQ(header.encode(), expected);
}

TEST(ArchiveHeader, ReadsAHeaderAsTheArchiveToolWritesIt) {
    // A directory entry with an empty path, owner, group, mode, flags and two times.
    const Bytes wire = {0x41, 0x41, 0x30, 0x31, 0x46, 0x00, 0x54, 0x59, 0x50, 0x31, 0x44, 0x50,
                        0x41, 0x54, 0x50, 0x00, 0x00, 0x55, 0x49, 0x44, 0x31, 0x00, 0x47, 0x49,
                        0x44, 0x31, 0x50, 0x4D, 0x4F, 0x44, 0x32, 0xED, 0x01, 0x46, 0x4C, 0x47,
                        0x31, 0x00, 0x4D, 0x54, 0x4D, 0x54, 0xBD, 0xAD, 0x61, 0x66, 0x00, 0x00,
                        0x00, 0x00, 0x63, 0x76, 0x91, 0x0C, 0x43, 0x54, 0x4D, 0x54, 0xA6, 0xA4,
                        0x61, 0x66, 0x00, 0x00, 0x00, 0x00, 0xD4, 0xBA, 0x2E, 0x03};
    const ArchiveHeader header = ArchiveHeader::decode(wire);
    ArchiveHeader expected;
    expected.append(ArchiveField::unsignedInteger("TYP", 'D'));
    expected.append(ArchiveField::string("PAT", ""));
    expected.append(ArchiveField::unsignedInteger("UID", 0));
    expected.append(ArchiveField::unsignedInteger("GID", 0x50));
    expected.append(ArchiveField::unsignedInteger("MOD", 0755));
    expected.append(ArchiveField::unsignedInteger("FLG", 0));
    expected.append(ArchiveField::timespec("MTM", 0x6661ADBD, 0x0C917663));
    expected.append(ArchiveField::timespec("CTM", 0x6661A4A6, 0x032EBAD4));
    EXPECT_EQ(header, expected);
    EXPECT_EQ(header.encode(), wire);
}

TEST(ArchiveHeader, CarriesEveryFieldTypeThroughItsWireForm) {
    ArchiveHeader header;
    header.append(ArchiveField::flag("FLA"));
    for (const std::uint64_t v : {0x00ull, 0xFFull, 0x100ull, 0xFFFFull, 0x10000ull, 0xFFFFFFFFull,
                                  0x100000000ull, ~0ull}) {
        header.append(ArchiveField::unsignedInteger("UIN", v));
    }
    header.append(ArchiveField::string("STR", std::string("with\0nul", 8)));
    for (const std::size_t size : {4, 20, 32, 48, 64}) {
        header.append(ArchiveField::hash("HSH", noise(size, size)));
    }
    header.append(ArchiveField::timespec("TMS", -5));
    header.append(ArchiveField::timespec("TMT", 1'700'000'000, 999'999'999));
    // Blob offsets count the blobs before, in field order.
    header.append(ArchiveField::blob("BLA", 0xFFFF, 0));
    header.append(ArchiveField::blob("BLB", 0x10000, 0xFFFF));
    header.append(ArchiveField::blob("BLC", 0x100000000ull, 0xFFFF + 0x10000));
    const Bytes wire = header.encode();
    EXPECT_EQ(ArchiveHeader::decode(wire), header);
    EXPECT_EQ(header.dataSize(), 0xFFFFull + 0x10000ull + 0x100000000ull);
    // The unsigned integers take the smallest width that holds them.
    const std::string text(wire.begin(), wire.end());
    EXPECT_NE(text.find("UIN1"), std::string::npos);
    EXPECT_NE(text.find("UIN2"), std::string::npos);
    EXPECT_NE(text.find("UIN4"), std::string::npos);
    EXPECT_NE(text.find("UIN8"), std::string::npos);
    EXPECT_NE(text.find("BLAA"), std::string::npos);
    EXPECT_NE(text.find("BLBB"), std::string::npos);
    EXPECT_NE(text.find("BLCC"), std::string::npos);
}

TEST(ArchiveHeader, RefusesWhatItCannotRead) {
    const auto withFields = [](std::string_view fields) {
        Bytes out = bytesOf("AA01");
        appendLittle(out, 6 + fields.size(), 2);
        append(out, fields);
        return out;
    };
    Bytes wrongSize = withFields("FLG*");
    wrongSize[4] = 11;
    Bytes overflowingBlobs = withFields(std::string("AAAC") + std::string(8, '\xFF') + "BBBC" +
                                        std::string("\x01\0\0\0\0\0\0\0", 8));
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"unknown type letter", withFields("ABCZ")},
        {"uint past the end", withFields("UID4\x01\x02")},
        {"string past the end", withFields(std::string("PATP\x09\0abc", 9))},
        {"hash past the end", withFields("SH2H0123")},
        {"key cut off", withFields("PA")},
        {"size disagrees", wrongSize},
        {"wrong magic", concat({bytesOf("ZZ01"), Bytes{6, 0}})},
        {"blob sizes past 64 bits", overflowingBlobs},
    };
    for (const auto& [name, wire] : cases) {
        EXPECT_THROW(ArchiveHeader::decode(wire), ArchiveError) << name;
    }
}

TEST(ArchiveHeader, RefusesToWriteWhatTheFormatCannotHold) {
    const std::vector<std::pair<const char*, ArchiveField>> cases = {
        {"short key", ArchiveField::flag("PA")},
        {"long key", ArchiveField::flag("PATH")},
        {"string over 64 KiB", ArchiveField::string("PAT", std::string(65'536, 'x'))},
        {"digest of no known length", ArchiveField::hash("SH2", Bytes(31, 0))},
    };
    for (const auto& [name, field] : cases) {
        ArchiveHeader header;
        header.append(field);
        EXPECT_THROW(header.encode(), ArchiveError) << name;
    }
    // The largest string fits alone, but not beside another field.
    ArchiveHeader full;
    full.append(ArchiveField::string("PAT", std::string(65'535 - 12, 'x')));
    EXPECT_EQ(full.encode().size(), 65'535u);
    full.append(ArchiveField::flag("FLG"));
    EXPECT_THROW(full.encode(), ArchiveError);
}

// ---- archive reading and writing -------------------------------------------------------------

ArchiveHeader entryHeader(const std::string& name, std::initializer_list<ArchiveField> more) {
    ArchiveHeader header;
    header.append(ArchiveField::string("PAT", name));
    header.append(ArchiveField::unsignedInteger("TYP", 'F'));
    for (const ArchiveField& f : more) {
        header.append(f);
    }
    return header;
}

TEST(ArchiveReader, ReadsHeadersAndTheBlobsAskedFor) {
    const Bytes one = wordy(70'000, 9);
    const Bytes two = noise(300, 10);
    const Bytes three = bytesOf("third");
    ArchiveWriter writer;
    writer.writeHeader(entryHeader(
        "first", {ArchiveField::blob("XAT", two.size()), ArchiveField::blob("DAT", one.size())}));
    writer.writeBlob("XAT", two);
    writer.writeBlob("DAT", one);
    writer.writeHeader(entryHeader("dir", {}));
    writer.writeHeader(entryHeader("last", {ArchiveField::blob("DAT", three.size())}));
    writer.writeBlob("DAT", three);
    const Bytes archive = writer.finish();

    // The same archive read as it is and through a stream of small blocks.
    for (const Bytes& stored : {archive, CompressedStream::compress(archive, 4'096)}) {
        CompressedStream source(stored, 1 << 20);
        ArchiveReader reader(source);
        auto header = reader.readHeader();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->field("PAT")->as<ArchiveField::String>()->value, "first");
        // The second blob is read without the first; the first is then behind the reader.
        Bytes data(one.size());
        reader.readBlob("DAT", data);
        EXPECT_EQ(data, one);
        Bytes passed(two.size());
        EXPECT_THROW(reader.readBlob("XAT", passed), ArchiveError);
        header = reader.readHeader();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->field("PAT")->as<ArchiveField::String>()->value, "dir");
        Bytes none;
        EXPECT_THROW(reader.readBlob("DAT", none), ArchiveError);
        // The last entry's data is passed over unread.
        header = reader.readHeader();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->field("PAT")->as<ArchiveField::String>()->value, "last");
        EXPECT_FALSE(reader.readHeader());
        EXPECT_FALSE(reader.readHeader());
    }
}

TEST(ArchiveReader, RefusesABlobBufferOfAnotherSize) {
    ArchiveWriter writer;
    writer.writeHeader(entryHeader("x", {ArchiveField::blob("DAT", 4)}));
    writer.writeBlob("DAT", bytesOf("abcd"));
    const Bytes archive = writer.finish();
    CompressedStream source(archive, 1 << 20);
    ArchiveReader reader(source);
    ASSERT_TRUE(reader.readHeader());
    Bytes small(3);
    EXPECT_THROW(reader.readBlob("DAT", small), ArchiveError);
}

TEST(ArchiveReader, RefusesDamagedArchives) {
    ArchiveWriter writer;
    writer.writeHeader(entryHeader("x", {ArchiveField::blob("DAT", 1000)}));
    writer.writeBlob("DAT", Bytes(1000, 7));
    writer.writeHeader(entryHeader("y", {}));
    const Bytes archive = writer.finish();
    const auto header = entryHeader("x", {ArchiveField::blob("DAT", 1000)}).encode();

    struct Case {
        const char* name;
        Bytes stored;
        bool failsOnOpen;
    };
    Bytes dataCutOff(archive.begin(),
                     archive.begin() + static_cast<std::ptrdiff_t>(header.size() + 10));
    Bytes secondHeaderCutOff(archive.begin(), archive.end() - 3);
    Bytes notAnArchive = bytesOf("{\"formatVersion\": 7}");
    Bytes badSecondMagic = archive;
    badSecondMagic[header.size() + 1000] = 'X';
    Bytes headerShorterThanItsStart = concat({bytesOf("AA01"), Bytes{5, 0}});
    const Case cases[] = {
        {"data cut off", CompressedStream::compress(dataCutOff), false},
        {"second header cut off", secondHeaderCutOff, false},
        {"bad magic of a later header", badSecondMagic, false},
        {"header shorter than its start", headerShorterThanItsStart, false},
        {"not an archive", CompressedStream::compress(notAnArchive), true},
        {"three bytes", CompressedStream::compress(bytesOf("AA0")), true},
    };
    for (const Case& c : cases) {
        CompressedStream source(c.stored, 1 << 20);
        if (c.failsOnOpen) {
            EXPECT_THROW(ArchiveReader{source}, ArchiveError) << c.name;
            continue;
        }
        ArchiveReader reader(source);
        EXPECT_THROW(
            {
                while (reader.readHeader()) {
                }
            },
            ArchiveError)
            << c.name;
    }
}

TEST(ArchiveWriter, RefusesBlobsOutOfOrderOrOfAnotherSize) {
    const auto twoBlobs =
        entryHeader("x", {ArchiveField::blob("AAA", 1), ArchiveField::blob("BBB", 2)});
    const std::vector<std::pair<const char*, std::function<void(ArchiveWriter&)>>> cases = {
        {"second blob first", [](ArchiveWriter& w) { w.writeBlob("BBB", Bytes(2)); }},
        {"wrong size", [](ArchiveWriter& w) { w.writeBlob("AAA", Bytes(2)); }},
        {"next header too early",
         [](ArchiveWriter& w) {
             w.writeBlob("AAA", Bytes(1));
             w.writeHeader(entryHeader("y", {}));
         }},
        {"finish too early", [](ArchiveWriter& w) { w.finish(); }},
        {"one blob too many",
         [](ArchiveWriter& w) {
             w.writeBlob("AAA", Bytes(1));
             w.writeBlob("BBB", Bytes(2));
             w.writeBlob("BBB", Bytes(2));
         }},
    };
    for (const auto& [name, misuse] : cases) {
        ArchiveWriter writer;
        writer.writeHeader(twoBlobs);
        EXPECT_THROW(misuse(writer), ArchiveError) << name;
    }
}

} // namespace
