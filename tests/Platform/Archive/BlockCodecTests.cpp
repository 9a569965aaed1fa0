// The block codec: the limits of the blocks it writes, known-answer blocks built by hand from the
// format's rules, and hostile block streams that must be refused without decoding or allocating
// past what they are allowed.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/BlockCodec.h"
#include "tests/Platform/Archive/ArchiveTestSupport.h"
#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlane::platform::BlockCodec;

using vorlane::test_support::allocationsNotMeasured;
using vorlane::test_support::append;
using vorlane::test_support::appendLittle;
using vorlane::test_support::Bytes;
using vorlane::test_support::bytesOf;
using vorlane::test_support::concat;
using vorlane::test_support::endOfStream;
using vorlane::test_support::expectRefusal;
using vorlane::test_support::largestAllocationDuring;
using vorlane::test_support::rawBlock;
using vorlane::test_support::wordy;

// A block stream decoded into a buffer of the given size.
Bytes decodeBlocks(const Bytes& blocks, std::size_t size) {
    // The buffer is sized up front because decode fills the span it is given. `size` has to match
    // what the stream produces exactly, since both a block that needs more room and a stream that
    // yields less are refused elsewhere in these tests.
    Bytes out(size);
    BlockCodec::decode(blocks, out);
    return out;
}

// ---- hand-built entropy-coded blocks ---------------------------------------------------------

// Every field of a packed block header, written as the format lays it out, so a test states
// exactly what a block says.
struct PackedBlock {
    // This is the size the block claims to decode to. It is independent of the other fields, so a
    // test can make it disagree with what the triples really produce.
    std::uint32_t rawBytes = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t tripleCount = 0;
    // Both payloads default to eight zero bytes, the lead-in the format asks for because a payload
    // is read backwards from its end. Tests append their meaningful bytes after these eight.
    Bytes literalPayload = Bytes(8, 0);
    // Zero or negative: minus the number of unused top bits in the payload's last byte. The header
    // stores it plus 7 in three bits, so the range is -7 to 0; a value of -4 is written as 3.
    int literalBits = 0;
    // One starting state for each of the four interleaved literal streams. Each gets ten bits in
    // the header and is not masked when packed, so a value above 1023 would spill into its
    // neighbour.
    std::array<std::uint32_t, 4> literalState{};
    Bytes lmdPayload = Bytes(8, 0);
    int lmdBits = 0;
    // The starting states also get ten bits each, which is wider than their tables need. That
    // leaves room to state a value the table lacks, such as 64 for a table of 64 states.
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    // l (20), m (20), d (64), literal (256)
    std::array<std::uint32_t, 360> frequencies{};
    // Replaces the header size the fields add up to.
    std::optional<std::uint64_t> headerSizeOverride;
    // Bytes appended to the frequency table, inside the header.
    Bytes frequencyTrailer;

    // The four setters share one array, at offsets 0, 20, 40 and 104. Symbols are not
    // range-checked here: setL(20, f) would change the first M frequency instead of failing.
    void setL(std::size_t symbol, std::uint32_t f) { frequencies[symbol] = f; }
    void setM(std::size_t symbol, std::uint32_t f) { frequencies[20 + symbol] = f; }
    void setD(std::size_t symbol, std::uint32_t f) { frequencies[40 + symbol] = f; }
    // The eight-bit symbol type keeps this index within 104 to 359, the end of the array.
    void setLiteral(std::uint8_t symbol, std::uint32_t f) { frequencies[104 + symbol] = f; }
};

// The variable-length frequency code: 0 -> 00, 1 -> 10, 2 -> 001, 3 -> 101, 4..7 -> five bits
// ending 011, 8..23 -> eight bits ending 0111, 24 and up -> fourteen bits ending 1111 (least
// significant bit first throughout).
void putFrequency(std::uint64_t& accumulator, unsigned& count, Bytes& out, std::uint32_t value) {
    // The low bits of a code tell its length, and the bits above them hold the value less the
    // start of its range. For example 5 becomes 3 | (1 << 3) = 11 in five bits, and 1024 becomes
    // 15 | (1000 << 4) = 16015 in fourteen bits.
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
        // Ten bits remain above the 1111 marker, so the largest value that can be written is 24 +
        // 1023 = 1047. Anything larger would run into the bits of the next code.
        code = 15 | ((value - 24) << 4), length = 14;
    }
    // Fewer than eight bits are pending on entry and a code adds at most fourteen, so the
    // accumulator holds at most 21 bits. Codes may straddle bytes; the caller must flush whatever
    // is left after the last one.
    accumulator |= std::uint64_t{code} << count;
    count += length;
    while (count >= 8) {
        out.push_back(static_cast<std::uint8_t>(accumulator));
        accumulator >>= 8;
        count -= 8;
    }
}

// Serialises the fields as they stand, without checking or masking them, so that inconsistent
// blocks can be written too. Payload sizes are the exception: they are taken from the vectors, and
// a test that wants a truncated payload has to cut the finished bytes.
Bytes encodePacked(const PackedBlock& b) {
    Bytes frequencyBytes;
    std::uint64_t accumulator = 0;
    unsigned count = 0;
    for (const std::uint32_t f : b.frequencies) {
        putFrequency(accumulator, count, frequencyBytes, f);
    }
    // The last partial byte is padded with zero bits. A block with four frequencies of 24 or more
    // and 356 zeros needs 4 * 14 + 356 * 2 = 768 bits, which is exactly 96 bytes and takes no
    // padding.
    if (count > 0) {
        frequencyBytes.push_back(static_cast<std::uint8_t>(accumulator));
    }
    frequencyBytes.insert(frequencyBytes.end(), b.frequencyTrailer.begin(),
                          b.frequencyTrailer.end());
    // The 32 fixed bytes are the four-byte magic, the four-byte raw size and three eight-byte
    // words. An override changes the declared number only; the bytes that follow stay the same.
    const std::uint64_t headerSize = b.headerSizeOverride.value_or(32 + frequencyBytes.size());
    // Three 20-bit counts followed by the three-bit final bit count at bit 60. Counts must stay
    // below 1 << 20, or they would be ORed into the field above.
    const std::uint64_t f0 = std::uint64_t{b.literalCount} |
                             (std::uint64_t{b.literalPayload.size()} << 20) |
                             (std::uint64_t{b.tripleCount} << 40) |
                             (static_cast<std::uint64_t>(b.literalBits + 7) << 60);
    const std::uint64_t f1 =
        std::uint64_t{b.literalState[0]} | (std::uint64_t{b.literalState[1]} << 10) |
        (std::uint64_t{b.literalState[2]} << 20) | (std::uint64_t{b.literalState[3]} << 30) |
        (std::uint64_t{b.lmdPayload.size()} << 40) |
        (static_cast<std::uint64_t>(b.lmdBits + 7) << 60);
    // The header size fills the low 32 bits, so the whole range up to 0xFFFFFFFF can be declared
    // without disturbing the three states above it.
    const std::uint64_t f2 = headerSize | (std::uint64_t{b.lState} << 32) |
                             (std::uint64_t{b.mState} << 42) | (std::uint64_t{b.dState} << 52);
    Bytes out = bytesOf("bvx2");
    appendLittle(out, b.rawBytes, 4);
    appendLittle(out, f0, 8);
    appendLittle(out, f1, 8);
    appendLittle(out, f2, 8);
    // The order is fixed: frequency table, literal payload, then the payload of the triples. A
    // reader finds each one by adding up the sizes declared in the header.
    out.insert(out.end(), frequencyBytes.begin(), frequencyBytes.end());
    out.insert(out.end(), b.literalPayload.begin(), b.literalPayload.end());
    out.insert(out.end(), b.lmdPayload.begin(), b.lmdPayload.end());
    return out;
}
// The payload length is taken from the vector and is therefore true, while `rawBytes` is whatever
// the caller claims. The payload must include its own end opcode, as none is added.
Bytes lzvnBlock(std::uint32_t rawBytes, const Bytes& payload) {
    Bytes out = bytesOf("bvxn");
    appendLittle(out, rawBytes, 4);
    appendLittle(out, payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
// A block that copies `literalCount` literals of a one-symbol literal table, then one match.
// Every table has a single symbol, so no state reads bits and the payload carries only the
// values' extra bits.
PackedBlock singleTripleBlock(std::uint8_t literal, std::uint32_t literalCount, std::size_t lSymbol,
                              std::size_t mSymbol, std::size_t dSymbol) {
    // `rawBytes` stays 0 and must be set by the caller. `literalCount` and `lSymbol` are separate
    // on purpose, so that a block can carry fewer literals than its triple uses.
    PackedBlock b;
    // Literals are decoded by four states in turn, so their count is rounded up to a multiple of
    // four: 18 becomes 20, 1 becomes 4 and 0 stays 0. The surplus literals are decoded but not
    // copied to the output.
    b.literalCount = (literalCount + 3) / 4 * 4;
    b.tripleCount = 1;
    // Each frequency equals the size of its table: 1024 literal states, 64 for L, 64 for M and 256
    // for D. The symbol then owns the starting state 0, and a transition needs no bits.
    b.setLiteral(literal, 1024);
    b.setL(lSymbol, 64);
    b.setM(mSymbol, 64);
    b.setD(dSymbol, 256);
    return b;
}
TEST(BlockCodec, WritesBlocksWithinTheLimitsEveryDecoderOfTheFormatKeeps) {
    // Decoders of the format keep a fixed literal buffer per block and refill their bit buffers
    // a word at a time from the end, so blocks must stay within the per-block counts and each
    // payload must lead in with at least eight bytes.
    const Bytes blocks = BlockCodec::encode(wordy(600'000, 11));
    // Reads eight little-endian bytes, going from the highest address down so that the last byte
    // read ends up least significant. It does not check bounds, so it relies on a whole header
    // being present at `at`.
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
        // The assertion stops the test at a block of another kind, because the offsets below hold
        // for the packed header only and the walk would otherwise jump to a meaningless position.
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(&blocks[at]), 4), "bvx2");
        const std::uint64_t f0 = word(at + 8);
        const std::uint64_t f1 = word(at + 16);
        const std::uint64_t f2 = word(at + 24);
        const std::uint64_t literals = f0 & 0xFFFFF;
        const std::uint64_t literalPayload = (f0 >> 20) & 0xFFFFF;
        const std::uint64_t triples = (f0 >> 40) & 0xFFFFF;
        const std::uint64_t lmdPayload = (f1 >> 40) & 0xFFFFF;
        EXPECT_LE(literals, 40'000u);
        // The four interleaved literal states each yield one literal per round, so a count that is
        // not a multiple of four would leave a round unfinished.
        EXPECT_EQ(literals % 4, 0u);
        EXPECT_LE(triples, 10'000u);
        EXPECT_GE(literalPayload, 8u);
        EXPECT_GE(lmdPayload, 8u);
        // The low half of the third word is the header size, which already covers the fixed fields
        // and the frequency table. Adding the two payload sizes lands on the magic of the next
        // block.
        at += (f2 & 0xFFFFFFFF) + literalPayload + lmdPayload;
        ++compressedBlocks;
    }
    // The four-byte end marker must be the last thing in the stream. This also shows that the
    // sizes declared by the blocks add up to the bytes written.
    EXPECT_EQ(at + 4, blocks.size());
    // With a single block, the per-block limits would say nothing about how the encoder splits its
    // input.
    EXPECT_GT(compressedBlocks, 1);
}

// ---- known-answer blocks -------------------------------------------------------------------

TEST(BlockCodec, DecodesRawBlocks) {
    // The sizes are 7 + 5 + 0 = 12. The empty block adds nothing and must not be taken for the end
    // of the stream.
    const Bytes blocks = concat(
        {rawBlock(bytesOf("hello, ")), rawBlock(bytesOf("world")), rawBlock({}), endOfStream});
    EXPECT_EQ(decodeBlocks(blocks, 12), bytesOf("hello, world"));
}

// Each opcode builds on the output and the remembered distance left by the ones before it, so
// their order matters. The distance goes 3, 9, 2, and the no-operations in between must leave it
// untouched.
TEST(BlockCodec, DecodesEveryOpcodeOfTheByteOrientedKind) {
    Bytes payload;
    const auto add = [&payload](std::initializer_list<int> bytes) {
        for (const int b : bytes) {
            payload.push_back(static_cast<std::uint8_t>(b));
        }
    };
    add({0xE3, 'a', 'b', 'c'}); // three literals
    // 0x40 is 01 000 000 in bits: one literal, a match length of 0 + 3, and zero high distance
    // bits above the 0x03 that follows. The literal is written before the match, which therefore
    // copies "bcd".
    add({0x40, 0x03, 'd'});     // one literal, then 3 bytes from 3 back (small distance)
    add({0x0E});                // no operation
    add({0xF2});                // 2 bytes at the previous distance
    // The match length is split over two bytes: three zero bits in 0xA0 and the low two bits of
    // 0x26, which are 2, give 2 + 3 = 5. The other six bits of 0x26 are the low part of the
    // distance, 9.
    add({0xA0, 0x26, 0x00});    // 5 bytes from 9 back (medium distance)
    add({0x07, 0x02, 0x00});    // 3 bytes from 2 back (large distance)
    add({0x16});                // no operation
    add({0x46, 'x'});           // one literal, 3 bytes at the previous distance
    // The long form adds 16 to its count byte, so a count of 0 means 16 literals.
    add({0xE0, 0x00});          // 16 literals
    append(payload, "0123456789ABCDEF");
    // The length is 16 + 1 = 17 at distance 2, so the match overlaps its own output and has to be
    // copied forwards, reading bytes it has just written. That repeats "EF" up to the 54th byte.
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
        // Neighbouring bytes differ by 7 modulo 256, so a copy that starts one byte off gives a
        // different result.
        prefix[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    // The long literal form again: 16 + 255 = 271, the most that one such opcode can carry.
    Bytes payload{0xE0, 0xFF};
    payload.insert(payload.end(), prefix.begin(), prefix.end());
    // 0xA7 holds the high length bits 111 and the next byte ends in 11, so the length is 31 + 3 =
    // 34. The distance 260 is split into its low six bits, 4, and the rest, also 4: 4 * 64 + 4 =
    // 260.
    payload.insert(payload.end(), {0xA7, static_cast<std::uint8_t>((260 & 63) << 2 | 3),
                                   static_cast<std::uint8_t>(260 >> 6)});
    // The length bits 111 give 7 + 3 = 10, and the distance follows as two little-endian bytes,
    // 0x0105.
    payload.insert(payload.end(), {0x3F, 0x05, 0x01});
    // In 0x09 the length bits 001 give 1 + 3 = 4, and the low three bits, 001, are the high part
    // of the distance: 0x100 + 0x02 = 0x0102.
    payload.insert(payload.end(), {0x09, 0x02});
    payload.push_back(0x06);

    Bytes expected = prefix;
    // A plain model of a match, appending one byte at a time. The source is measured from the
    // growing end, so it moves forward with each byte, and overlapping matches would come out
    // right as well.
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
    // The symbols 16, 17 and 20 stand for ranges starting at 16, 24 and 124, so the extra bits
    // make L = 18, M = 46 and D = 131. The block carries 20 literals because of the rounding, and
    // two of them go unused.
    PackedBlock b = singleTripleBlock('q', 18, 16, 17, 20);
    b.rawBytes = 18 + 46;
    b.lmdPayload = Bytes(8, 0);
    // The twelve bits 1010 1100 0111 are 0xAC7, stored with the low byte first. The last byte,
    // 0x0A, uses only its low four bits, hence a final bit count of -4.
    b.lmdPayload.insert(b.lmdPayload.end(), {0xC7, 0x0A});
    b.lmdBits = -4;
    Bytes expected = counting;
    expected.insert(expected.end(), 18, 'q');
    for (int i = 0; i < 46; ++i) {
        // After 256 + 18 = 274 bytes, a distance of 131 reaches back to position 143, where the
        // counting bytes start at the value 143.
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
    // The first round reads one literal from each state in turn, giving a b a b. The bits read
    // then move the first state back to 0, another 'a', and the third to 1010111100 = 700, which
    // is one of the states of 'b'.
    b.literalState = {0, 3, 0, 1};
    b.literalPayload = Bytes(8, 0);
    // The listed bits come to 10 + 10 + 1 + 10 + 1 = 32, or 0x002BCFFE, stored with the low byte
    // first and read from the top. No bit is left over, so the final bit count stays at 0.
    b.literalPayload.insert(b.literalPayload.end(), {0xFE, 0xCF, 0x2B, 0x00});
    // One triple uses all eight literals: L is 8 and M is 0, so nothing is copied from the output
    // and the distance of 1 has no effect.
    b.setL(8, 64);
    b.setM(0, 64);
    b.setD(1, 256);
    EXPECT_EQ(decodeBlocks(concat({encodePacked(b), endOfStream}), 8), bytesOf("abababbb"));
}

TEST(BlockCodec, RepeatsThePreviousDistanceAcrossBlocks) {
    // The second block codes distance 0: the distance of the block before (3).
    Bytes counting{'x', 'y', 'z'};
    // After "xyzw", four bytes from 3 back give "yzwy", for eight bytes in total. The second block
    // then adds five more at the same distance, so the remembered distance must outlive the block
    // that set it.
    PackedBlock first = singleTripleBlock('w', 1, 1, 4, 3);
    first.rawBytes = 1 + 4;
    PackedBlock second = singleTripleBlock('v', 0, 0, 5, 0);
    second.rawBytes = 5;
    const Bytes out = decodeBlocks(
        concat({rawBlock(counting), encodePacked(first), encodePacked(second), endOfStream}), 13);
    EXPECT_EQ(out, bytesOf("xyzwyzwyzwyzw"));
}
// ---- hostile block streams -------------------------------------------------------------------

struct HostileBlocks {
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and made of characters that GoogleTest accepts in a name.
    const char* name;
    // A function rather than the bytes themselves, so each stream is built when its test runs and
    // not while the suite is being registered.
    std::function<Bytes()> blocks;
    std::size_t outputSize;
    // What the error says.
    std::string_view reason;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// HostileBlocks. Failure messages then show the name of the case.
void PrintTo(const HostileBlocks& c, std::ostream* out) {
    *out << c.name;
}

class BlockCodecRefuses : public ::testing::TestWithParam<HostileBlocks> {};

TEST_P(BlockCodecRefuses, WithAnArchiveErrorAndNoLargeAllocation) {
    // Built before the measurement starts, so that the allocations made while assembling the
    // stream are not charged to the decoder.
    const Bytes blocks = GetParam().blocks();
    const auto largest = largestAllocationDuring([&] {
        // The output buffer is allocated inside the measured region, so the output size of a case
        // has to stay below the limit checked at the end. The largest one here is 1 << 16, or 64
        // KiB.
        Bytes out(GetParam().outputSize);
        expectRefusal([&] { BlockCodec::decode(blocks, out); }, GetParam().reason);
    });
    // The refusal has been checked by this point, so where allocations cannot be measured only the
    // size check is skipped.
    if (!largest) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
    // The limit is 256 KiB. A decoder that allocated by a declared size such as 0xFFFFFFFF before
    // comparing it with the input or the output would exceed it.
    EXPECT_LT(*largest, std::size_t{256} << 10);
}

// A well-formed block that the cases below damage, mostly one field at a time, so that the
// expected reason can be pinned to that field. `count` doubles as the L symbol, so it must stay
// below 16, where symbols start to take extra bits.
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
                          // The end marker follows so that the unknown kind is the first thing
                          // wrong with the stream, not a missing marker.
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
                          // The declared size exceeds both the 100 bytes present and the 64 KiB
                          // output. The expected reason is the cut-off, so the input has to be
                          // checked before the output.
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
                          // 1,048,572 is the largest multiple of four that fits the 20-bit field,
                          // so it neither spills into the payload size nor fails for not being a
                          // multiple of four.
                          b.literalCount = (1 << 20) - 4;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more literals than it may hold"},
        HostileBlocks{"moreLiteralsThanOutput",
                      [] {
                          PackedBlock b = literalRun(4);
                          // 40'000 is a count the encoder's own limit allows, so the refusal has
                          // to come from comparing it with the four bytes the block decodes to.
                          b.literalCount = 40'000;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more literals than it may hold"},
        HostileBlocks{"moreTriplesThanOutput",
                      [] {
                          PackedBlock b = literalRun(4);
                          // Five triples for four bytes of output: the number of triples is
                          // bounded by the output as well.
                          b.tripleCount = 5;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block declares more matches than it may hold"},
        HostileBlocks{"frequenciesAddUpPastTheStates",
                      [] {
                          PackedBlock b = literalRun(4);
                          // Symbol 0 already owns all 64 states of the M table, so a single extra
                          // state brings the sum to 65.
                          b.setM(1, 1);
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy table's frequencies add up to more than its states"},
        HostileBlocks{"literalFrequencyLargerThanItsTable",
                      [] {
                          PackedBlock b = literalRun(4);
                          // The largest frequency the code can express, so this single symbol
                          // overflows the table of 1024 states on its own.
                          b.setLiteral('k', 1047);
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy table's frequencies add up to more than its states"},
        HostileBlocks{"stateOutsideItsTable",
                      [] {
                          PackedBlock b = literalRun(4);
                          // The table has states 0 to 63, so this is the first value outside it,
                          // although the ten-bit field can hold it.
                          b.lState = 64;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block starts in a state its tables do not have"},
        HostileBlocks{"stateBeyondTheFrequencies",
                      [] {
                          // 'k' owns states 0..511; state 700 is in no symbol's range.
                          PackedBlock b = literalRun(4);
                          b.setLiteral('k', 512);
                          // The table adds up to less than 1024, which is not refused by itself;
                          // the error is due when the third literal is looked up in state 700.
                          b.literalState = {0, 0, 700, 0};
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy-coded stream reaches a state its table does not define"},
        HostileBlocks{"headerSizeTooSmall",
                      [] {
                          PackedBlock b = literalRun(4);
                          // One less than the 32 bytes of fixed fields.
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
                          // The 360 codes end exactly on a byte boundary here, so both added bytes
                          // lie wholly beyond the table.
                          b.frequencyTrailer = {0, 0};
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block's frequency table has stray bytes"},
        HostileBlocks{"frequencyTableCutOff",
                      [] {
                          PackedBlock b = literalRun(4);
                          // Leaves eight bytes for a table that needs 96, so the codes run out
                          // before all 360 symbols have a frequency.
                          b.headerSizeOverride = 40;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "a compressed block's frequency table is cut off"},
        HostileBlocks{"payloadCutOff",
                      [] {
                          PackedBlock b = literalRun(4);
                          Bytes block = encodePacked(b);
                          // No end marker is appended: its four bytes would stand in for the three
                          // removed ones, and the payload would no longer be short.
                          block.resize(block.size() - 3);
                          return block;
                      },
                      4, "a compressed block is cut off"},
        HostileBlocks{"invalidFinalBitCount",
                      [] {
                          // Stray bits above the stream's declared end.
                          PackedBlock b = literalRun(4);
                          // A final bit count of -1 declares the top bit of the last byte unused,
                          // yet 0x80 sets exactly that bit.
                          b.lmdPayload.back() = 0x80;
                          b.lmdBits = -1;
                          return concat({encodePacked(b), endOfStream});
                      },
                      4, "an entropy-coded stream has stray bits after its end"},
        HostileBlocks{"bitsRunOut",
                      [] {
                          // Every literal state reads a bit, but the payload has none.
                          PackedBlock b = literalRun(4);
                          // States are handed out in symbol order, so 'j' comes before 'k' and
                          // owns state 0, where all four literal streams start.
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
                          // 2 + 4 = 6 matches the output size, so the distance is the one thing
                          // wrong: only two bytes exist when the match reaches 3 back.
                          b.rawBytes = 6;
                          return concat({encodePacked(b), endOfStream});
                      },
                      6, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"repeatedDistanceWithNoneBefore",
                      [] {
                          // Distance symbol 0 repeats the previous distance, but this is the first
                          // match of the stream, so there is none to repeat.
                          PackedBlock b = singleTripleBlock('k', 2, 2, 4, 0);
                          b.rawBytes = 6;
                          return concat({encodePacked(b), endOfStream});
                      },
                      6, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"matchOverrunsTheDeclaredSize",
                      [] {
                          PackedBlock b = singleTripleBlock('k', 2, 2, 4, 1);
                          // The triple produces 2 + 4 = 6 bytes. The output has room for 64, so
                          // the limit that must hold is the five bytes the block declares.
                          b.rawBytes = 5;
                          return concat({encodePacked(b), endOfStream});
                      },
                      64, "a compressed block decodes past the size it declares"},
        HostileBlocks{"usesMoreLiteralsThanCarried",
                      [] {
                          // Four literals are carried and the L symbol asks for eight. The raw
                          // size of 8 agrees with the triple, so the sizes alone would not reveal
                          // the shortage.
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
                          // 0x0E and 0x16 are no-operations in the decoding test above, but 0x1E,
                          // the next value of the same pattern, is not defined.
                          return concat({lzvnBlock(1, {0x1E, 0x06}), endOfStream});
                      },
                      1, "a compressed block has an undefined opcode"},
        HostileBlocks{"byteOrientedDistanceZero",
                      [] {
                          // One literal, then three bytes at distance 0. Unlike in the packed
                          // kind, an explicit 0 here does not mean the previous distance.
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
                          // The match asks for 16 + 255 = 271 bytes in a block of four, while the
                          // output of 4096 has room for them. No distance has been set either, so
                          // the expected reason requires the size to be checked first.
                          return concat({lzvnBlock(4, {0xE1, 'a', 0xF0, 0xFF, 0x06}), endOfStream});
                      },
                      1 << 12, "a compressed block decodes past the size it declares"},
        HostileBlocks{"byteOrientedNoPreviousDistance",
                      [] {
                          // 1 + 2 = 3 bytes fit the block, which leaves the missing previous
                          // distance as the reason for refusal.
                          return concat({lzvnBlock(3, {0xE1, 'a', 0xF2, 0x06}), endOfStream});
                      },
                      3, "a compressed block refers to bytes before the start of its output"},
        HostileBlocks{"byteOrientedOpcodeCutOff",
                      [] {
                          // 0xE0 needs a count byte, but the payload ends after the opcode. The
                          // next byte in the stream belongs to the end marker and must not be read
                          // as the count.
                          return concat({lzvnBlock(3, {0xE1, 'a', 0xE0}), endOfStream});
                      },
                      3, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedLiteralsPastThePayload",
                      [] {
                          // Five literals are announced and two are present. The end marker behind
                          // the payload could supply the rest, so the read has to be bounded by
                          // the payload and not by the whole input.
                          return concat({lzvnBlock(3, {0xE5, 'a', 'b'}), endOfStream});
                      },
                      5, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedNoEndOpcode",
                      [] {
                          // The output is already complete after one byte, but the payload must
                          // still finish with its end opcode.
                          return concat({lzvnBlock(1, {0xE1, 'a'}), endOfStream});
                      },
                      1, "a compressed block's opcodes are cut off"},
        HostileBlocks{"byteOrientedPayloadPastTheInput",
                      [] {
                          // Written by hand because lzvnBlock would record the true payload
                          // length, whereas this block has to claim 0xFFFFFFFF bytes and hold one.
                          Bytes b = bytesOf("bvxn");
                          appendLittle(b, 1, 4);
                          appendLittle(b, 0xFFFFFFFF, 4);
                          b.push_back(0x06);
                          return b;
                      },
                      1, "a compressed block is cut off"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
