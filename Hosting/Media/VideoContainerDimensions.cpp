// Walking ISO base media boxes and EBML elements by their headers. Every offset is checked
// against the end of its enclosing range before it is added to, so no size overflows.
#include "Hosting/Media/VideoContainerDimensions.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

namespace vorlane {

std::int64_t BufferContainerBytes::size() const {
    return static_cast<std::int64_t>(bytes_.size());
}

bool BufferContainerBytes::read(std::int64_t offset, std::span<std::uint8_t> out) {
    const auto length = static_cast<std::int64_t>(out.size());
    // Once the offset is known to lie within the size, the subtraction cannot go negative, and
    // comparing with what is left avoids an offset plus length that could overflow. An empty read
    // exactly at the end succeeds.
    if (offset < 0 || offset > size() || length > size() - offset) {
        return false;
    }
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!out.empty()) {
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    }
    return true;
}

namespace VideoContainerDimensions {

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Half-open: end is the first offset past the range, so begin equal to end means an empty payload.
struct Range {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

// The bytes 00 00 01 E0 give 480. A ninth byte would push the first out of the value; the callers
// pass eight at most.
std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = (value << 8) | byte;
    }
    return value;
}

// `count` bytes at `offset` inside `range`, big-endian; none when they pass its end.
std::optional<std::uint64_t> readNumber(ContainerBytes& source, const Range& range,
                                        std::int64_t offset, int count) {
    if (offset < range.begin || offset > range.end || range.end - offset < count) {
        return std::nullopt;
    }
    // The buffer sets the limit on count: a caller asking for more than 8 would get a span running
    // past it.
    std::array<std::uint8_t, 8> buffer{};
    const std::span<std::uint8_t> out(buffer.data(), static_cast<std::size_t>(count));
    if (!source.read(offset, out)) {
        return std::nullopt;
    }
    return bigEndian(out);
}

// --- ISO base media ---

struct Box {
    std::array<char, 4> type{};
    Range payload;
};

std::optional<Box> readBox(ContainerBytes& source, const Range& range, std::int64_t offset) {
    // A box starts with a four-byte size and a four-byte type. An offset already past the end
    // gives a negative remainder and is refused by the same test.
    if (offset < range.begin || range.end - offset < 8) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 8> header{};
    if (!source.read(offset, header)) {
        return std::nullopt;
    }
    const std::uint64_t size32 = bigEndian(std::span(header).first(4));
    Box box;
    std::memcpy(box.type.data(), header.data() + 4, 4);
    std::int64_t headerLength = 8;
    std::int64_t end = 0;
    // A size of 1 means the real size follows the type as 64 bits. The header is then 16 bytes,
    // and a smaller size could not cover it.
    if (size32 == 1) {
        const auto size64 = readNumber(source, range, offset + 8, 8);
        if (!size64 || *size64 < 16 || *size64 > static_cast<std::uint64_t>(int64Max)) {
            return std::nullopt;
        }
        headerLength = 16;
        const auto size = static_cast<std::int64_t>(*size64);
        if (size > range.end - offset) {
            return std::nullopt;
        }
        end = offset + size;
    } else if (size32 == 0) {
        // A size of 0 means the box runs to the end of what encloses it.
        end = range.end;
    } else if (size32 < 8) {
        // The size counts the header, so 2 to 7 cannot be valid. Refusing them also means each box
        // read moves a walk forward by at least 8 bytes, which is what ends the loops that step
        // from box to box.
        return std::nullopt;
    } else {
        const auto size = static_cast<std::int64_t>(size32);
        if (size > range.end - offset) {
            return std::nullopt;
        }
        end = offset + size;
    }
    // For a box at offset 100 with a 32-bit size of 24, the payload is 108 to 124, and 124 is
    // where the next sibling starts.
    box.payload = Range{offset + headerLength, end};
    return box;
}

bool isType(const Box& box, std::string_view type) {
    return std::string_view(box.type.data(), box.type.size()) == type;
}

// Looks at siblings only and returns the first match without descending into other boxes. A
// malformed box ahead of the wanted one ends the search, since there is no telling where the next
// one starts.
std::optional<Range> findBox(ContainerBytes& source, const Range& range, std::string_view type) {
    std::int64_t offset = range.begin;
    while (offset < range.end) {
        const auto box = readBox(source, range, offset);
        if (!box) {
            return std::nullopt;
        }
        if (isType(*box, type)) {
            return box->payload;
        }
        offset = box->payload.end;
    }
    return std::nullopt;
}

std::optional<VideoPixelSize> trackHeaderSize(ContainerBytes& source, const Range& trak) {
    const auto tkhd = findBox(source, trak, "tkhd");
    if (!tkhd || tkhd->end - tkhd->begin < 8) {
        return std::nullopt;
    }
    // Width and height are the last two fields of the track header, so they are read back from its
    // end. The times and duration before them are wider in version 1, and this way the version
    // need not be known.
    const auto width = readNumber(source, *tkhd, tkhd->end - 8, 4);
    const auto height = readNumber(source, *tkhd, tkhd->end - 4, 4);
    if (!width || !height) {
        return std::nullopt;
    }
    // The fields are 16.16 fixed point, so the shift drops the fraction: 0x07800000 becomes 1920.
    const auto wholeWidth = static_cast<std::int64_t>(*width >> 16);
    const auto wholeHeight = static_cast<std::int64_t>(*height >> 16);
    // A track without a picture, such as sound, normally carries zeros here. Giving none lets
    // parseISOMedia go on to the next track.
    if (wholeWidth == 0 || wholeHeight == 0) {
        return std::nullopt;
    }
    return VideoPixelSize{wholeWidth, wholeHeight};
}

std::optional<VideoPixelSize> parseISOMedia(ContainerBytes& source) {
    const Range whole{0, source.size()};
    const auto moov = findBox(source, whole, "moov");
    if (!moov) {
        return std::nullopt;
    }
    // findBox would stop at the first track, so the children are walked here until one of them
    // yields a size.
    std::int64_t offset = moov->begin;
    while (offset < moov->end) {
        const auto box = readBox(source, *moov, offset);
        if (!box) {
            return std::nullopt;
        }
        if (isType(*box, "trak")) {
            if (const auto size = trackHeaderSize(source, box->payload)) {
                return size;
            }
        }
        offset = box->payload.end;
    }
    return std::nullopt;
}

// --- EBML ---

constexpr std::uint64_t segmentID = 0x18538067;
// These identifiers are written with their length marker included, the form readVariableInteger
// returns when keepMarker is true. Dropping the marker on one side only would make the comparisons
// fail.
constexpr std::uint64_t tracksID = 0x1654AE6B;
constexpr std::uint64_t trackEntryID = 0xAE;
constexpr std::uint64_t videoID = 0xE0;
constexpr std::uint64_t pixelWidthID = 0xB0;
constexpr std::uint64_t pixelHeightID = 0xBA;

struct VariableInteger {
    std::uint64_t value = 0;
    int length = 0;
};

// keepMarker: identifiers keep their length marker; sizes drop it. An open-ended size (every
// value bit set) reads as none, since the reading never follows one.
std::optional<VariableInteger> readVariableInteger(ContainerBytes& source, const Range& range,
                                                   std::int64_t offset, bool keepMarker) {
    const auto first = readNumber(source, range, offset, 1);
    // The position of the first set bit gives the length, so a first byte of 0 would mean more
    // than the 8 bytes supported here.
    if (!first || *first == 0) {
        return std::nullopt;
    }
    // A first byte of 0x82 has no leading zero and stands alone; 0x40 has one, so the number takes
    // two bytes.
    const int length = std::countl_zero(static_cast<std::uint8_t>(*first)) + 1;
    const auto whole = readNumber(source, range, offset, length);
    if (!whole) {
        return std::nullopt;
    }
    if (keepMarker) {
        return VariableInteger{*whole, length};
    }
    // Each byte of the length gives up one bit to the marker, leaving 7 for the value. The bytes
    // 40 05 are masked with 0x3FFF and give 5; at the longest, 56 bits, the shift below is still
    // defined.
    const int valueBits = 7 * length;
    const std::uint64_t mask = (std::uint64_t{1} << valueBits) - 1;
    const std::uint64_t value = *whole & mask;
    if (value == mask) {
        return std::nullopt;
    }
    return VariableInteger{value, length};
}

struct Element {
    std::uint64_t id = 0;
    Range payload;
};

// The bytes B0 82 07 80 at offset 50 read as identifier 0xB0, size 2 and payload 52 to 54, which
// readUnsigned turns into 1920. Identifier and size take at least one byte each, so a walk
// advances even over empty elements.
std::optional<Element> readElement(ContainerBytes& source, const Range& range,
                                   std::int64_t offset) {
    const auto id = readVariableInteger(source, range, offset, true);
    if (!id) {
        return std::nullopt;
    }
    const auto size = readVariableInteger(source, range, offset + id->length, false);
    if (!size) {
        return std::nullopt;
    }
    const std::int64_t begin = offset + id->length + size->length;
    // At most 2^56 - 2, so it fits; the payload must stay inside the range.
    const auto length = static_cast<std::int64_t>(size->value);
    if (length > range.end - begin) {
        return std::nullopt;
    }
    return Element{id->value, Range{begin, begin + length}};
}

std::optional<Range> findElement(ContainerBytes& source, const Range& range, std::uint64_t id) {
    std::int64_t offset = range.begin;
    while (offset < range.end) {
        const auto element = readElement(source, range, offset);
        if (!element) {
            return std::nullopt;
        }
        if (element->id == id) {
            return element->payload;
        }
        offset = element->payload.end;
    }
    return std::nullopt;
}

std::optional<std::int64_t> readUnsigned(ContainerBytes& source, const Range& payload) {
    const std::int64_t length = payload.end - payload.begin;
    // The upper bound matches readNumber's buffer, and an empty payload counts as no value, not as
    // 0.
    if (length < 1 || length > 8) {
        return std::nullopt;
    }
    const auto value = readNumber(source, payload, payload.begin, static_cast<int>(length));
    if (!value || *value > static_cast<std::uint64_t>(int64Max)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

// `depth` is how deep the range's element sits: a TrackEntry's payload is at depth 3.
std::optional<VideoPixelSize> readDimensions(ContainerBytes& source, const Range& range,
                                             int depth) {
    // Both belong to this level only: a width found here is not paired with a height found inside
    // a nested element.
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    std::int64_t offset = range.begin;
    while (offset < range.end) {
        const auto element = readElement(source, range, offset);
        if (!element) {
            // Damage ends the walk but does not discard what was read before it, so a width and
            // height already found are still returned.
            break;
        }
        // From a track entry at depth 3 this enters Video at depth 4. Another Video inside that
        // one matches none of the branches and is stepped over.
        if (element->id == videoID && depth < maximumNestingDepth) {
            if (const auto size = readDimensions(source, element->payload, depth + 1)) {
                return size;
            }
        } else if (element->id == pixelWidthID) {
            // A repeated element replaces the earlier value, even when the later one cannot be
            // read and leaves none.
            width = readUnsigned(source, element->payload);
        } else if (element->id == pixelHeightID) {
            height = readUnsigned(source, element->payload);
        }
        offset = element->payload.end;
    }
    if (width && height && *width > 0 && *height > 0) {
        return VideoPixelSize{*width, *height};
    }
    return std::nullopt;
}

std::optional<VideoPixelSize> parseEBML(ContainerBytes& source) {
    const Range whole{0, source.size()};
    // The EBML header comes first in the file as a sibling of the segment, and findElement steps
    // over it by its size.
    const auto segment = findElement(source, whole, segmentID);
    if (!segment) {
        return std::nullopt;
    }
    const auto tracks = findElement(source, *segment, tracksID);
    if (!tracks || tracks->begin == tracks->end) {
        return std::nullopt;
    }
    std::int64_t offset = tracks->begin;
    while (offset < tracks->end) {
        const auto child = readElement(source, *tracks, offset);
        if (!child) {
            return std::nullopt;
        }
        if (child->id == trackEntryID) {
            // An entry without usable dimensions, such as a sound track, gives none and the loop
            // tries the next.
            if (const auto size = readDimensions(source, child->payload, 3)) {
                return size;
            }
        }
        offset = child->payload.end;
    }
    return std::nullopt;
}

} // namespace

std::optional<VideoPixelSize> parse(std::span<const std::uint8_t> bytes) {
    BufferContainerBytes source(bytes);
    return parse(source);
}

std::optional<VideoPixelSize> parse(ContainerBytes& bytes) {
    if (bytes.size() <= 0) {
        return std::nullopt;
    }
    // The second reading also runs when ISO boxes were found but held no usable size. Both start
    // again from offset 0, so neither depends on where the other stopped.
    if (auto size = parseISOMedia(bytes)) {
        return size;
    }
    return parseEBML(bytes);
}

} // namespace VideoContainerDimensions

} // namespace vorlane
