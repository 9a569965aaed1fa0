// The wire form of archive entry headers.
#include "Platform/Archive/ArchiveHeader.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ByteOrder.h"

#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace vorlane::platform {

namespace {

// Converts entry headers between a list of typed fields and their byte form. Encoding appends
// field after field behind the prefix and fills in the total size at the end; decoding checks the
// prefix, then walks the fields with a bounds-checked cursor until the bytes are used up. Both
// directions share one table of digest kinds, so that letter and length agree. Blob contents never
// pass through here: a header carries only their sizes, from which decoding derives offsets and
// dataSize the total.
struct HashKind {
    char letter;
    std::size_t size;
};
// Encoding searches by size and decoding by letter, so neither column may hold a duplicate. A new
// kind also needs its letter among the case labels in decode.
constexpr HashKind hashKinds[] = {{'F', 4}, {'G', 20}, {'H', 32}, {'I', 48}, {'J', 64}};

// Picks the smallest width that holds the value: 255 gives 1, 256 gives 2 and 65,536 gives 4. The
// result also becomes the type digit, so it must stay one of the widths decode has a case for.
std::size_t widthFor(std::uint64_t value) {
    if (value <= 0xFF) {
        return 1;
    }
    if (value <= 0xFFFF) {
        return 2;
    }
    if (value <= 0xFFFFFFFF) {
        return 4;
    }
    return 8;
}

void appendKey(std::vector<std::uint8_t>& out, const std::string& key, char type) {
    // Decode takes a fixed four bytes for key and type, so a key of any other length would shift
    // everything behind it.
    if (key.size() != 3) {
        throw ArchiveError("an archive field key must be three bytes: \"" + key + "\"");
    }
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(static_cast<std::uint8_t>(type));
}

// Keeps position_ at or below the size of the span, which is why the subtraction in take cannot
// wrap. The pointers it hands out point into the caller's bytes and live only as long as those do.
class FieldCursor {
public:
    explicit FieldCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ == bytes_.size(); }
    const std::uint8_t* take(std::size_t count) {
        // Comparing with what is left, instead of adding count to the position, keeps a huge count
        // from overflowing the test.
        if (bytes_.size() - position_ < count) {
            throw ArchiveError("an archive header field runs past the end of its header");
        }
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += count;
        return p;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

const ArchiveField* ArchiveHeader::field(std::string_view key) const {
    for (const ArchiveField& f : fields_) {
        if (f.key() == key) {
            return &f;
        }
    }
    return nullptr;
}

std::uint64_t ArchiveHeader::dataSize() const {
    std::uint64_t total = 0;
    for (const ArchiveField& f : fields_) {
        if (const auto* blob = f.as<ArchiveField::Blob>()) {
            // Tested before adding, because the unsigned sum would wrap silently. With a total 10
            // below the maximum, a blob of 10 still fits and one of 11 is refused.
            if (blob->size > std::numeric_limits<std::uint64_t>::max() - total) {
                throw ArchiveError("an archive entry declares more data than can be addressed");
            }
            total += blob->size;
        }
    }
    return total;
}

bool ArchiveHeader::isMagic(std::span<const std::uint8_t> fourBytes) {
    // The length test must come first, as it keeps both comparisons inside the span. Longer spans
    // are fine; decode passes the whole header.
    return fourBytes.size() >= 4 && (std::memcmp(fourBytes.data(), "AA01", 4) == 0 ||
                                     std::memcmp(fourBytes.data(), "YAA1", 4) == 0);
}

std::vector<std::uint8_t> ArchiveHeader::encode() const {
    // The two zero bytes hold the place of the total size, which is known only after the last
    // field.
    std::vector<std::uint8_t> out{'A', 'A', '0', '1', 0, 0};
    for (const ArchiveField& f : fields_) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, ArchiveField::Flag>) {
                    appendKey(out, f.key(), '*');
                } else if constexpr (std::is_same_v<V, ArchiveField::UnsignedInteger>) {
                    // The width doubles as the type: 300 does not fit one byte, so it is written
                    // as '2' followed by two bytes.
                    const std::size_t width = widthFor(v.value);
                    appendKey(out, f.key(), static_cast<char>('0' + width));
                    byteorder::appendLittle(out, v.value, width);
                } else if constexpr (std::is_same_v<V, ArchiveField::String>) {
                    if (v.value.size() > maximumSize) {
                        throw ArchiveError("an archive string field is longer than 65,535 bytes");
                    }
                    appendKey(out, f.key(), 'P');
                    byteorder::appendLittle(out, v.value.size(), 2);
                    out.insert(out.end(), v.value.begin(), v.value.end());
                } else if constexpr (std::is_same_v<V, ArchiveField::Hash>) {
                    // Zero stands for "no kind found", so no entry of the table may use it as its
                    // letter.
                    char letter = 0;
                    for (const HashKind& kind : hashKinds) {
                        if (kind.size == v.digest.size()) {
                            letter = kind.letter;
                        }
                    }
                    if (letter == 0) {
                        throw ArchiveError("an archive hash field has a digest of unknown length");
                    }
                    appendKey(out, f.key(), letter);
                    out.insert(out.end(), v.digest.begin(), v.digest.end());
                } else if constexpr (std::is_same_v<V, ArchiveField::Timespec>) {
                    appendKey(out, f.key(), v.nanoseconds ? 'T' : 'S');
                    // The cast keeps the bit pattern of negative seconds, and the opposite cast in
                    // decode restores them.
                    byteorder::appendLittle(out, static_cast<std::uint64_t>(v.seconds), 8);
                    if (v.nanoseconds) {
                        byteorder::appendLittle(out, *v.nanoseconds, 4);
                    }
                } else {
                    // Blob sizes have no one-byte form, so a size of 10 still takes type 'A' and
                    // two bytes. The offset is not written.
                    const std::size_t width = v.size <= 0xFFFF ? 2 : v.size <= 0xFFFFFFFF ? 4 : 8;
                    appendKey(out, f.key(), width == 2 ? 'A' : width == 4 ? 'B' : 'C');
                    byteorder::appendLittle(out, v.size, width);
                }
            },
            f.value());
        // Checking after each field stops the growth early and guarantees that the final size fits
        // its 16 bits.
        if (out.size() > maximumSize) {
            throw ArchiveError("an archive header is longer than 65,535 bytes");
        }
    }
    // The stored size counts the prefix too, so a header without fields stores 6.
    byteorder::storeLittle(out.data() + 4, out.size(), 2);
    return out;
}

ArchiveHeader ArchiveHeader::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < prefixSize || !isMagic(bytes)) {
        throw ArchiveError("an archive header does not start with an archive magic");
    }
    // With an exact match required, the loop below can treat the end of the span as the end of the
    // header.
    if (byteorder::loadLittle<std::uint16_t>(bytes.data() + 4) != bytes.size()) {
        throw ArchiveError("an archive header's size does not match its bytes");
    }
    ArchiveHeader header;
    FieldCursor in(bytes.subspan(prefixSize));
    std::uint64_t blobOffset = 0;
    while (!in.atEnd()) {
        // One to three leftover bytes fail here, as they cannot form a key and type.
        const std::uint8_t* head = in.take(4);
        std::string key(reinterpret_cast<const char*>(head), 3);
        const char type = static_cast<char>(head[3]);
        switch (type) {
        case '*':
            header.append(ArchiveField::flag(std::move(key)));
            break;
        case '1':
        case '2':
        case '4':
        case '8': {
            const auto width = static_cast<std::size_t>(type - '0');
            // Any width is accepted for any value: a 5 stored in four bytes reads as 5, but encode
            // would write it back in one.
            header.append(ArchiveField::unsignedInteger(
                std::move(key), byteorder::loadLittle<std::uint64_t>(in.take(width), width)));
            break;
        }
        case 'P': {
            const auto length = byteorder::loadLittle<std::uint16_t>(in.take(2));
            const std::uint8_t* text = in.take(length);
            header.append(ArchiveField::string(
                std::move(key), std::string(reinterpret_cast<const char*>(text), length)));
            break;
        }
        case 'F':
        case 'G':
        case 'H':
        case 'I':
        case 'J': {
            std::size_t size = 0;
            for (const HashKind& kind : hashKinds) {
                if (kind.letter == type) {
                    size = kind.size;
                }
            }
            const std::uint8_t* digest = in.take(size);
            header.append(ArchiveField::hash(std::move(key),
                                             std::vector<std::uint8_t>(digest, digest + size)));
            break;
        }
        case 'S':
        case 'T': {
            const auto seconds =
                static_cast<std::int64_t>(byteorder::loadLittle<std::uint64_t>(in.take(8)));
            std::optional<std::uint32_t> nanoseconds;
            if (type == 'T') {
                nanoseconds = byteorder::loadLittle<std::uint32_t>(in.take(4));
            }
            header.append(ArchiveField::timespec(std::move(key), seconds, nanoseconds));
            break;
        }
        case 'A':
        case 'B':
        case 'C': {
            const std::size_t width = type == 'A' ? 2 : type == 'B' ? 4 : 8;
            const auto size = byteorder::loadLittle<std::uint64_t>(in.take(width), width);
            // Has to precede the addition below, or a wrapped offset would point back into earlier
            // blobs.
            if (size > std::numeric_limits<std::uint64_t>::max() - blobOffset) {
                throw ArchiveError("an archive entry declares more data than can be addressed");
            }
            // The offset is the sum of the sizes before this blob: sizes 10, 20 and 5 get offsets
            // 0, 10 and 30.
            header.append(ArchiveField::blob(std::move(key), size, blobOffset));
            blobOffset += size;
            break;
        }
        default:
            throw ArchiveError("an archive header has a field of unknown type");
        }
    }
    return header;
}

} // namespace vorlane::platform
