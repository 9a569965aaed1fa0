// Opcode-by-opcode decoding of the byte-oriented LZ kind.
#include "Platform/Archive/OpcodeBlock.h"

#include "Platform/Archive/ArchiveError.h"

#include <cstddef>

namespace vorlane::platform {

namespace {

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void need(std::size_t count) const {
        if (bytes_.size() - position_ < count) {
            throw ArchiveError("a compressed block's opcodes are cut off");
        }
    }
    std::uint8_t at(std::size_t offset) const { return bytes_[position_ + offset]; }
    void advance(std::size_t count) { position_ += count; }
    std::span<const std::uint8_t> take(std::size_t count) {
        need(count);
        const auto slice = bytes_.subspan(position_, count);
        position_ += count;
        return slice;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

bool isUndefined(std::uint8_t op) {
    const unsigned high = op & 0xF0;
    return high == 0x70 || high == 0xD0 || op == 0x1E || op == 0x26 || op == 0x2E || op == 0x36 ||
           op == 0x3E;
}

} // namespace

void OpcodeBlock::decode(std::span<const std::uint8_t> payload, LzWindow& window) {
    Cursor in(payload);
    std::uint64_t previousDistance = 0;
    for (;;) {
        in.need(1);
        const std::uint8_t op = in.at(0);
        if (op == 0x06) {
            return;
        }
        if (op == 0x0E || op == 0x16) {
            in.advance(1);
            continue;
        }
        if (isUndefined(op)) {
            throw ArchiveError("a compressed block has an undefined opcode");
        }
        if ((op & 0xF0) == 0xE0) {
            // Literals only: four bits of count, or a second byte for 16 to 271.
            std::size_t count = op & 0x0F;
            if (count == 0) {
                in.need(2);
                count = std::size_t{in.at(1)} + 16;
                in.advance(2);
            } else {
                in.advance(1);
            }
            window.literals(in.take(count));
            continue;
        }
        if ((op & 0xF0) == 0xF0) {
            // A match at the previous distance, without literals.
            std::uint64_t length = op & 0x0F;
            if (length == 0) {
                in.need(2);
                length = std::uint64_t{in.at(1)} + 16;
                in.advance(2);
            } else {
                in.advance(1);
            }
            window.match(previousDistance, length);
            continue;
        }
        std::size_t literalCount = 0;
        std::uint64_t length = 0;
        std::uint64_t distance = 0;
        if ((op & 0xE0) == 0xA0) {
            // Medium distance: 101LLMMM DDDDDDMM DDDDDDDD.
            in.need(3);
            const std::uint8_t b1 = in.at(1);
            const std::uint8_t b2 = in.at(2);
            literalCount = (op >> 3) & 3;
            length = ((std::uint64_t{op} & 7) << 2 | (b1 & 3)) + 3;
            distance = (std::uint64_t{b1} >> 2) | (std::uint64_t{b2} << 6);
            in.advance(3);
        } else {
            // LLMMMDDD: small distance (11 bits), previous distance (110) or large (111).
            literalCount = op >> 6;
            length = ((op >> 3) & 7) + 3;
            switch (op & 7) {
            case 6:
                distance = previousDistance;
                in.advance(1);
                break;
            case 7:
                in.need(3);
                distance = std::uint64_t{in.at(1)} | (std::uint64_t{in.at(2)} << 8);
                in.advance(3);
                break;
            default:
                in.need(2);
                distance = ((std::uint64_t{op} & 7) << 8) | in.at(1);
                in.advance(2);
                break;
            }
        }
        window.literals(in.take(literalCount));
        window.match(distance, length);
        previousDistance = distance;
    }
}

} // namespace vorlane::platform
