// Decoding and encoding of the entropy-coded LZ block kind.
#include "Platform/Archive/EntropyBlock.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ByteOrder.h"
#include "Platform/Archive/FseBitReader.h"
#include "Platform/Archive/FseBitWriter.h"
#include "Platform/Archive/FseTable.h"

#include <array>
#include <cstring>

namespace vorlane::platform {

namespace {

// Converts between LZ triples with their literals and one entropy-coded block. Decoding reads
// either header form into a BlockHeader, validates it, rebuilds four FSE tables from its
// frequencies, decodes all literals, and then replays the triples into the window. Encoding counts
// symbols, normalizes the counts, writes both payloads from the last symbol to the first and emits
// the packed header form. The two directions mirror each other: the order of tables, of state bits
// and extra bits, and of the L, M and D values must change on both sides or on neither.
constexpr std::uint32_t literalStates = 1024;
constexpr std::uint32_t lStates = 64;
constexpr std::uint32_t mStates = 64;
constexpr std::uint32_t dStates = 256;
constexpr std::size_t lSymbols = 20;
constexpr std::size_t mSymbols = 20;
constexpr std::size_t dSymbols = 64;
constexpr std::size_t literalSymbols = 256;
// 20 + 20 + 64 + 256 = 360 entries, stored in the order of this sum; decode slices them by the
// same running offsets.
constexpr std::size_t frequencyCount = lSymbols + mSymbols + dSymbols + literalSymbols;

// The fixed part of a packed header, before its variable-length frequencies.
constexpr std::size_t packedHeaderSize = 32;
// The unpacked header: eight 32-bit words, four 16-bit literal states, a 32-bit word, three
// 16-bit states and the 360 16-bit frequencies, padded to a whole 32-bit word.
constexpr std::size_t unpackedHeaderSize = 772;
// Zero bytes ahead of each entropy-coded payload, so that a decoder that refills its bit
// buffer a whole word at a time never reaches before the payload's start.
constexpr std::size_t payloadLeadIn = 8;

// Extra bits of each value symbol; bases follow from them, each symbol covering the values up
// to the next symbol's base.
constexpr std::array<std::uint8_t, lSymbols> lExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
// The first sixteen symbols stand for the values 0 to 15 themselves. The last four start at 16,
// 24, 56 and 312 and reach up to 2359.
constexpr std::array<std::uint8_t, mSymbols> mExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 3, 5, 8, 11};

// A value is coded as a symbol plus extra bits that give its offset from that symbol's base.
template <std::size_t N> struct ValueAlphabet {
    std::array<std::uint8_t, N> extraBits{};
    std::array<std::uint32_t, N> base{};
};

// Each base is the running sum of the ranges before it, which leaves no gap or overlap between
// symbols. In the L alphabet, symbol 16 has two extra bits and covers 16 to 19, so symbol 17
// starts at 20.
template <std::size_t N>
constexpr ValueAlphabet<N> makeAlphabet(const std::array<std::uint8_t, N>& extraBits) {
    ValueAlphabet<N> alphabet;
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < N; ++i) {
        alphabet.extraBits[i] = extraBits[i];
        alphabet.base[i] = next;
        next += std::uint32_t{1} << extraBits[i];
    }
    return alphabet;
}

// Every four symbols the range doubles: symbols 0 to 3 are the exact values 0 to 3, symbols 4 to 7
// cover two values each, from 4 to 11, and the last four cover 65,536 each.
constexpr std::array<std::uint8_t, dSymbols> makeDExtraBits() {
    std::array<std::uint8_t, dSymbols> bits{};
    for (std::size_t i = 0; i < dSymbols; ++i) {
        bits[i] = static_cast<std::uint8_t>(i / 4);
    }
    return bits;
}

constexpr auto lAlphabet = makeAlphabet(lExtraBits);
constexpr auto mAlphabet = makeAlphabet(mExtraBits);
constexpr auto dAlphabet = makeAlphabet(makeDExtraBits());

// Ties the tables to the public limits, so that changing one without the other fails to build.
// Here the last base is 60 with eight extra bits, and 60 + 256 - 1 = 315.
static_assert(lAlphabet.base[lSymbols - 1] + (1u << lExtraBits[lSymbols - 1]) - 1 ==
              EntropyBlock::maxLiteralCount);
static_assert(mAlphabet.base[mSymbols - 1] + (1u << mExtraBits[mSymbols - 1]) - 1 ==
              EntropyBlock::maxMatchLength);
static_assert(dAlphabet.base[dSymbols - 1] + (1u << (dSymbols - 1) / 4) - 1 ==
              EntropyBlock::maxDistance);

// Binary search for the last symbol whose base is not above the value. In the L alphabet, 25 gives
// symbol 17, since its base is 20 and the next one is 28. Base 0 is always zero, so there is
// always an answer.
template <std::size_t N>
std::uint32_t symbolOf(const ValueAlphabet<N>& alphabet, std::uint32_t value) {
    std::size_t low = 0;
    std::size_t high = N - 1;
    while (low < high) {
        // Rounding up matters: with low 17 and high 18, rounding down would pick 17 again and the
        // loop would never end.
        const std::size_t mid = (low + high + 1) / 2;
        if (alphabet.base[mid] <= value) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<std::uint32_t>(low);
}

// Both header forms are read into this one layout, so validation and decoding need not know which
// was used. The bit counts are zero or negative, from -7 to 0, once validated.
struct BlockHeader {
    std::uint32_t rawBytes = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t tripleCount = 0;
    std::uint32_t literalPayloadBytes = 0;
    std::uint32_t lmdPayloadBytes = 0;
    int literalBits = 0;
    int lmdBits = 0;
    std::array<std::uint32_t, 4> literalState{};
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    std::array<std::uint16_t, frequencyCount> frequencies{};
    std::size_t headerBytes = 0;
};

// The count must stay below 64, since shifting a 64-bit one by 64 is undefined.
std::uint64_t bitsOf(std::uint64_t word, unsigned first, unsigned count) {
    return (word >> first) & ((std::uint64_t{1} << count) - 1);
}

// Frequencies are packed as variable-length codes, least significant bits first: small values
// take two or three bits, larger ones five, eight or fourteen.
void unpackFrequencies(std::span<const std::uint8_t> bytes,
                       std::array<std::uint16_t, frequencyCount>& out) {
    std::uint32_t accumulator = 0;
    unsigned available = 0;
    std::size_t next = 0;
    for (auto& frequency : out) {
        // Tops the accumulator up to at least 25 bits while input lasts, enough for the longest
        // code of 14. Stopping above 24 keeps a whole new byte within the 32 bits.
        while (available <= 24 && next < bytes.size()) {
            accumulator |= std::uint32_t{bytes[next++]} << available;
            available += 8;
        }
        unsigned length = 0;
        std::uint32_t value = 0;
        // The low bits alone tell the code's length, so the tests run from the shortest pattern to
        // the longest.
        if ((accumulator & 3) == 0) {
            length = 2;
            value = 0;
        } else if ((accumulator & 3) == 2) {
            length = 2;
            value = 1;
        } else if ((accumulator & 7) == 1) {
            length = 3;
            value = 2;
        } else if ((accumulator & 7) == 5) {
            length = 3;
            value = 3;
        } else if ((accumulator & 7) == 3) {
            length = 5;
            value = 4 + ((accumulator >> 3) & 3);
        } else if ((accumulator & 15) == 7) {
            length = 8;
            value = 8 + ((accumulator >> 4) & 15);
        } else {
            // Low bits 1111 are what remains. A frequency of 30 is packed as 15 | (6 << 4) = 111,
            // and 24 + (111 >> 4) gives 30 again.
            length = 14;
            value = 24 + ((accumulator >> 4) & 1023);
        }
        // Past the end of the input the accumulator reads as zeros, which look like valid short
        // codes, so the length has to be compared with the bits really there.
        if (length > available) {
            throw ArchiveError("a compressed block's frequency table is cut off");
        }
        accumulator >>= length;
        available -= length;
        frequency = static_cast<std::uint16_t>(value);
    }
    // Fewer than eight bits may remain, as padding of the last byte; a whole unused byte means the
    // declared header size is wrong.
    if (next != bytes.size() || available >= 8) {
        throw ArchiveError("a compressed block's frequency table has stray bytes");
    }
}

// Exact inverse of the decoding in unpackFrequencies. The longest form reaches 24 + 1023 = 1047,
// enough for a symbol that takes all 1024 literal states.
void packFrequency(FseBitWriter& writer, std::uint32_t value) {
    if (value == 0) {
        writer.push(0, 2);
    } else if (value == 1) {
        writer.push(2, 2);
    } else if (value == 2) {
        writer.push(1, 3);
    } else if (value == 3) {
        writer.push(5, 3);
    } else if (value < 8) {
        writer.push(3 | ((value - 4) << 3), 5);
    } else if (value < 24) {
        writer.push(7 | ((value - 8) << 4), 8);
    } else {
        writer.push(15 | ((value - 24) << 4), 14);
    }
}

BlockHeader readPackedHeader(std::span<const std::uint8_t> input) {
    if (input.size() < packedHeaderSize) {
        throw ArchiveError("a compressed block header is cut off");
    }
    BlockHeader h;
    const std::uint8_t* p = input.data();
    h.rawBytes = byteorder::loadLittle<std::uint32_t>(p + 4);
    const auto f0 = byteorder::loadLittle<std::uint64_t>(p + 8);
    const auto f1 = byteorder::loadLittle<std::uint64_t>(p + 16);
    const auto f2 = byteorder::loadLittle<std::uint64_t>(p + 24);
    h.literalCount = static_cast<std::uint32_t>(bitsOf(f0, 0, 20));
    h.literalPayloadBytes = static_cast<std::uint32_t>(bitsOf(f0, 20, 20));
    h.tripleCount = static_cast<std::uint32_t>(bitsOf(f0, 40, 20));
    // The field holds 0 to 7 and stands for -7 to 0; encode adds the same 7 before storing it.
    h.literalBits = static_cast<int>(bitsOf(f0, 60, 3)) - 7;
    for (unsigned i = 0; i < 4; ++i) {
        h.literalState[i] = static_cast<std::uint32_t>(bitsOf(f1, 10 * i, 10));
    }
    h.lmdPayloadBytes = static_cast<std::uint32_t>(bitsOf(f1, 40, 20));
    h.lmdBits = static_cast<int>(bitsOf(f1, 60, 3)) - 7;
    const std::uint64_t headerBytes = bitsOf(f2, 0, 32);
    // These fields are ten bits wide although the tables have only 64, 64 and 256 states, so
    // validate still has to check them.
    h.lState = static_cast<std::uint32_t>(bitsOf(f2, 32, 10));
    h.mState = static_cast<std::uint32_t>(bitsOf(f2, 42, 10));
    h.dState = static_cast<std::uint32_t>(bitsOf(f2, 52, 10));
    if (headerBytes < packedHeaderSize || headerBytes > input.size()) {
        throw ArchiveError("a compressed block declares a header size its data cannot hold");
    }
    h.headerBytes = static_cast<std::size_t>(headerBytes);
    // A header of exactly 32 bytes carries no frequencies and leaves them all at zero.
    if (h.headerBytes > packedHeaderSize) {
        unpackFrequencies(input.subspan(packedHeaderSize, h.headerBytes - packedHeaderSize),
                          h.frequencies);
    }
    return h;
}

BlockHeader readUnpackedHeader(std::span<const std::uint8_t> input) {
    if (input.size() < unpackedHeaderSize) {
        throw ArchiveError("a compressed block header is cut off");
    }
    BlockHeader h;
    const std::uint8_t* p = input.data();
    h.rawBytes = byteorder::loadLittle<std::uint32_t>(p + 4);
    const auto payloadBytes = byteorder::loadLittle<std::uint32_t>(p + 8);
    h.literalCount = byteorder::loadLittle<std::uint32_t>(p + 12);
    h.tripleCount = byteorder::loadLittle<std::uint32_t>(p + 16);
    h.literalPayloadBytes = byteorder::loadLittle<std::uint32_t>(p + 20);
    h.lmdPayloadBytes = byteorder::loadLittle<std::uint32_t>(p + 24);
    // Stored as a full signed 32-bit value here, so anything can appear; validate narrows it to -7
    // to 0.
    h.literalBits = static_cast<std::int32_t>(byteorder::loadLittle<std::uint32_t>(p + 28));
    for (unsigned i = 0; i < 4; ++i) {
        h.literalState[i] = byteorder::loadLittle<std::uint16_t>(p + 32 + 2 * i);
    }
    h.lmdBits = static_cast<std::int32_t>(byteorder::loadLittle<std::uint32_t>(p + 40));
    h.lState = byteorder::loadLittle<std::uint16_t>(p + 44);
    h.mState = byteorder::loadLittle<std::uint16_t>(p + 46);
    h.dState = byteorder::loadLittle<std::uint16_t>(p + 48);
    for (std::size_t i = 0; i < frequencyCount; ++i) {
        h.frequencies[i] = byteorder::loadLittle<std::uint16_t>(p + 50 + 2 * i);
    }
    // Summed in 64 bits so that two large sizes cannot wrap round to match the declared total.
    if (std::uint64_t{h.literalPayloadBytes} + h.lmdPayloadBytes != payloadBytes) {
        throw ArchiveError("a compressed block's payload sizes disagree");
    }
    h.headerBytes = unpackedHeaderSize;
    return h;
}

// Checks every count and state against the block's own bounds before anything is decoded or
// allocated, so a hostile header costs no more than the output it is allowed to produce.
void validate(const BlockHeader& h, std::size_t inputSize, const LzWindow& window) {
    if (h.rawBytes > window.capacity() - window.position()) {
        throw ArchiveError("a compressed block declares more bytes than its stream holds");
    }
    // The count may exceed the output by up to three because encode pads literals to a multiple of
    // four: a block producing five bytes, all literals, declares eight, and 8 <= 5 + 3.
    if (h.literalCount > EntropyBlock::maxLiteralsPerBlock ||
        std::uint64_t{h.literalCount} > std::uint64_t{h.rawBytes} + 3) {
        throw ArchiveError("a compressed block declares more literals than it may hold");
    }
    // Bounds the triple loop by the output size, even for triples that would produce nothing.
    if (h.tripleCount > h.rawBytes) {
        throw ArchiveError("a compressed block declares more matches than it may hold");
    }
    if (h.literalBits < -7 || h.literalBits > 0 || h.lmdBits < -7 || h.lmdBits > 0) {
        throw ArchiveError("a compressed block declares an invalid final bit count");
    }
    // States index the tables directly, so one out of range would read beyond its table. The
    // 16-bit fields of the unpacked header can hold such values for all seven states.
    for (const std::uint32_t s : h.literalState) {
        if (s >= literalStates) {
            throw ArchiveError("a compressed block starts in a state its tables do not have");
        }
    }
    if (h.lState >= lStates || h.mState >= mStates || h.dState >= dStates) {
        throw ArchiveError("a compressed block starts in a state its tables do not have");
    }
    // Widened to 64 bits before adding, so the sum cannot wrap below the input size. Once this
    // holds, the payload spans cut out in decode stay inside the input.
    const std::uint64_t total =
        std::uint64_t{h.headerBytes} + h.literalPayloadBytes + h.lmdPayloadBytes;
    if (total > inputSize) {
        throw ArchiveError("a compressed block is cut off");
    }
}

std::span<const std::uint16_t> frequencySlice(const BlockHeader& h, std::size_t first,
                                              std::size_t count) {
    return std::span<const std::uint16_t>(h.frequencies).subspan(first, count);
}

// The current state names the symbol; the bits for the next state are pulled first and the value's
// extra bits after them. encode pushes the two in the opposite order, so swapping these pulls
// would misread every later value.
template <std::size_t N>
std::uint32_t decodeValue(const FseTable& table, const ValueAlphabet<N>& alphabet,
                          std::uint32_t& state, FseBitReader& reader) {
    const FseTable::Entry& e = table.entry(state);
    state = e.nextBase + reader.pull(e.bitCount);
    const unsigned extra = alphabet.extraBits[e.symbol];
    return alphabet.base[e.symbol] + reader.pull(extra);
}

template <std::size_t N> struct ValueCode {
    std::uint32_t symbol;
    std::uint32_t extra;
    unsigned extraBits;
};

// In the L alphabet, 100 becomes symbol 19 with base 60, extra 40 and eight extra bits. The value
// must lie within the alphabet, because a larger one would land on the last symbol with an extra
// too wide for its bits.
template <std::size_t N>
ValueCode<N> codeOf(const ValueAlphabet<N>& alphabet, std::uint32_t value) {
    const std::uint32_t symbol = symbolOf(alphabet, value);
    return {symbol, value - alphabet.base[symbol], alphabet.extraBits[symbol]};
}

} // namespace

std::size_t EntropyBlock::decode(std::span<const std::uint8_t> input, LzWindow& window,
                                 std::uint32_t& previousDistance) {
    if (input.size() < 4 || std::memcmp(input.data(), "bvx", 3) != 0 ||
        (input[3] != '1' && input[3] != '2')) {
        throw ArchiveError("a compressed block has an unknown kind");
    }
    const BlockHeader h = input[3] == '2' ? readPackedHeader(input) : readUnpackedHeader(input);
    validate(h, input.size(), window);

    // The tables are not stored but rebuilt from the frequencies, so they come out the same as the
    // ones encode used.
    const FseTable lTable(frequencySlice(h, 0, lSymbols), lStates);
    const FseTable mTable(frequencySlice(h, lSymbols, mSymbols), mStates);
    const FseTable dTable(frequencySlice(h, lSymbols + mSymbols, dSymbols), dStates);
    const FseTable literalTable(frequencySlice(h, lSymbols + mSymbols + dSymbols, literalSymbols),
                                literalStates);

    // Literals come in groups of four, each of the four interleaved states decoding one.
    const std::size_t literalSlots = (std::size_t{h.literalCount} + 3) / 4 * 4;
    std::vector<std::uint8_t> literals(literalSlots);
    {
        FseBitReader reader(input.subspan(h.headerBytes, h.literalPayloadBytes), h.literalBits);
        std::array<std::uint32_t, 4> states = h.literalState;
        // All four states share one bit reader, so their turns must come in exactly this order.
        // The symbol is taken from the state before it moves on.
        for (std::size_t i = 0; i < literalSlots; i += 4) {
            for (std::size_t j = 0; j < 4; ++j) {
                const FseTable::Entry& e = literalTable.entry(states[j]);
                literals[i + j] = e.symbol;
                states[j] = e.nextBase + reader.pull(e.bitCount);
            }
        }
    }

    // The window learns the declared output size before the first triple, and endBlock closes the
    // block after the last.
    window.beginBlock(h.rawBytes);
    FseBitReader reader(input.subspan(h.headerBytes + h.literalPayloadBytes, h.lmdPayloadBytes),
                        h.lmdBits);
    std::uint32_t lState = h.lState;
    std::uint32_t mState = h.mState;
    std::uint32_t dState = h.dState;
    std::size_t literalsUsed = 0;
    for (std::uint32_t t = 0; t < h.tripleCount; ++t) {
        const std::uint32_t l = decodeValue(lTable, lAlphabet, lState, reader);
        const std::uint32_t m = decodeValue(mTable, mAlphabet, mState, reader);
        const std::uint32_t d = decodeValue(dTable, dAlphabet, dState, reader);
        // Zero means the same distance as before. The variable belongs to the caller, so a repeat
        // can also refer to a distance from an earlier block.
        if (d != 0) {
            previousDistance = d;
        }
        // literalsUsed never passes literalCount, so the subtraction cannot wrap. The buffer is at
        // least literalCount long, which keeps the slice below in range.
        if (l > h.literalCount - literalsUsed) {
            throw ArchiveError("a compressed block uses more literals than it carries");
        }
        window.literals(std::span<const std::uint8_t>(literals).subspan(literalsUsed, l));
        literalsUsed += l;
        window.match(previousDistance, m);
    }
    window.endBlock();
    // Everything this block took from the input, header included, which tells the caller where the
    // next block starts.
    return h.headerBytes + h.literalPayloadBytes + h.lmdPayloadBytes;
}

void EntropyBlock::encode(std::span<const std::uint8_t> literals, std::span<const LzTriple> triples,
                          std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> padded(literals.begin(), literals.end());
    // Five literals become eight. The header declares the padded count, while the triples use only
    // the real ones.
    padded.resize((padded.size() + 3) / 4 * 4, 0);

    // Symbols of each triple; a distance equal to the previous one in this block is coded 0.
    struct Coded {
        ValueCode<lSymbols> l;
        ValueCode<mSymbols> m;
        ValueCode<dSymbols> d;
    };
    std::vector<Coded> coded;
    coded.reserve(triples.size());
    std::array<std::uint32_t, lSymbols> lCounts{};
    std::array<std::uint32_t, mSymbols> mCounts{};
    std::array<std::uint32_t, dSymbols> dCounts{};
    std::array<std::uint32_t, literalSymbols> literalCounts{};
    std::uint64_t rawBytes = 0;
    std::uint32_t previous = 0;
    for (const LzTriple& t : triples) {
        // Starting from zero in each block means the first nonzero distance is written out in
        // full, so the block does not rely on what an earlier one left behind.
        const std::uint32_t d = t.distance == previous ? 0 : t.distance;
        previous = t.distance;
        const Coded c{codeOf(lAlphabet, t.literalCount), codeOf(mAlphabet, t.matchLength),
                      codeOf(dAlphabet, d)};
        ++lCounts[c.l.symbol];
        ++mCounts[c.m.symbol];
        ++dCounts[c.d.symbol];
        coded.push_back(c);
        rawBytes += std::uint64_t{t.literalCount} + t.matchLength;
    }
    // Counts the padded bytes rather than the original literals, since the padding zeros are
    // encoded too and their symbol needs a share of the table.
    for (const std::uint8_t b : padded) {
        ++literalCounts[b];
    }

    // The same normalized frequencies build the tables here and go into the header below; the raw
    // counts are never sent.
    const auto lFrequencies = FseTable::normalize(lCounts, lStates);
    const auto mFrequencies = FseTable::normalize(mCounts, mStates);
    const auto dFrequencies = FseTable::normalize(dCounts, dStates);
    const auto literalFrequencies = FseTable::normalize(literalCounts, literalStates);
    const FseTable lTable(lFrequencies, lStates);
    const FseTable mTable(mFrequencies, mStates);
    const FseTable dTable(dFrequencies, dStates);
    const FseTable literalTable(literalFrequencies, literalStates);

    // Both payloads are written back to front, so the decoder meets the first symbol first.
    std::vector<std::uint8_t> literalPayload(payloadLeadIn, 0);
    // Encoding starts from state 0 and runs backwards, so the states left at the end are the ones
    // the decoder starts with. They go into the header.
    std::array<std::uint32_t, 4> literalState{};
    int literalBits = 0;
    {
        FseBitWriter writer(literalPayload);
        // With eight literals the order is 7 down to 0, and decode then yields 0 to 7. The padded
        // size is a multiple of four, so no literal is left over.
        for (std::size_t i = padded.size(); i >= 4; i -= 4) {
            for (std::size_t j = 4; j-- > 0;) {
                const auto step = literalTable.encode(literalState[j], padded[i - 4 + j]);
                writer.push(step.bits, step.bitCount);
                literalState[j] = step.state;
            }
        }
        literalBits = writer.finish();
    }

    std::vector<std::uint8_t> lmdPayload(payloadLeadIn, 0);
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    int lmdBits = 0;
    {
        FseBitWriter writer(lmdPayload);
        // Extra bits go in before the state bits because the reader returns the last bits written
        // first, and decodeValue wants the state bits first.
        const auto put = [&writer](const FseTable& table, std::uint32_t& state, auto code) {
            writer.push(code.extra, code.extraBits);
            const auto step = table.encode(state, code.symbol);
            writer.push(step.bits, step.bitCount);
            state = step.state;
        };
        // Walks the triples from last to first and each one as D, M, L, so that decode meets them
        // from first to last as L, M, D.
        for (std::size_t i = coded.size(); i-- > 0;) {
            put(dTable, dState, coded[i].d);
            put(mTable, mState, coded[i].m);
            put(lTable, lState, coded[i].l);
        }
        lmdBits = writer.finish();
    }

    std::vector<std::uint8_t> frequencyBytes;
    {
        // Unlike the payloads, this table is read forwards, so it is written in reading order and
        // needs no lead-in. The final bit count can be dropped because the reader accepts up to
        // seven padding bits.
        FseBitWriter writer(frequencyBytes);
        for (const auto* table :
             {&lFrequencies, &mFrequencies, &dFrequencies, &literalFrequencies}) {
            for (const std::uint16_t f : *table) {
                packFrequency(writer, f);
            }
        }
        writer.finish();
    }

    const std::uint64_t headerBytes = packedHeaderSize + frequencyBytes.size();
    // Fields are joined without masking, so the literal count, the triple count and each payload
    // size, lead-in included, must stay below 1,048,576 or they would spill into the next field. A
    // final bit count of -3 is stored as 4.
    const std::uint64_t f0 =
        std::uint64_t{padded.size()} | (std::uint64_t{literalPayload.size()} << 20) |
        (std::uint64_t{coded.size()} << 40) | (static_cast<std::uint64_t>(literalBits + 7) << 60);
    const std::uint64_t f1 =
        std::uint64_t{literalState[0]} | (std::uint64_t{literalState[1]} << 10) |
        (std::uint64_t{literalState[2]} << 20) | (std::uint64_t{literalState[3]} << 30) |
        (std::uint64_t{lmdPayload.size()} << 40) | (static_cast<std::uint64_t>(lmdBits + 7) << 60);
    const std::uint64_t f2 = headerBytes | (std::uint64_t{lState} << 32) |
                             (std::uint64_t{mState} << 42) | (std::uint64_t{dState} << 52);

    // The order is fixed by how decode finds its parts: the frequencies fill the header up to its
    // declared size, the literal payload follows, and the triple payload comes last.
    out.insert(out.end(), {'b', 'v', 'x', '2'});
    byteorder::appendLittle(out, rawBytes, 4);
    byteorder::appendLittle(out, f0, 8);
    byteorder::appendLittle(out, f1, 8);
    byteorder::appendLittle(out, f2, 8);
    out.insert(out.end(), frequencyBytes.begin(), frequencyBytes.end());
    out.insert(out.end(), literalPayload.begin(), literalPayload.end());
    out.insert(out.end(), lmdPayload.begin(), lmdPayload.end());
}

} // namespace vorlane::platform
