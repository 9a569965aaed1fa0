// Archive headers: the fields in their wire form, and what a header refuses to read or write.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "tests/Platform/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using vorlane::platform::ArchiveError;
using vorlane::platform::ArchiveField;
using vorlane::platform::ArchiveHeader;

using vorlane::test_support::append;
using vorlane::test_support::appendLittle;
using vorlane::test_support::Bytes;
using vorlane::test_support::bytesOf;
using vorlane::test_support::concat;
using vorlane::test_support::noise;

// A header is the magic "AA01", a two-byte little-endian total size, then the fields in the order
// they were appended. Each field is a three-letter key, one type letter and a payload whose form
// the letter decides.
TEST(ArchiveHeader, WritesFieldsInTheArchiveLayout) {
    ArchiveHeader header;
    header.append(ArchiveField::unsignedInteger("TYP", 'F'));
    header.append(ArchiveField::string("PAT", "a"));
    // Octal 0644 is 420, too large for one byte, so the field is written with the letter 2 and two
    // bytes, while 'F' above fits in one.
    header.append(ArchiveField::unsignedInteger("MOD", 0644));
    header.append(ArchiveField::blob("DAT", 3));
    Bytes expected = bytesOf("AA01");
    // The total counts the magic and the size itself (6), then TYP (5), PAT with its two-byte
    // length and one character (7), MOD (6) and DAT (6), 30 in all.
    appendLittle(expected, 6 + 5 + 7 + 6 + 6, 2);
    append(expected, "TYP1F");
    append(expected, "PATP");
    appendLittle(expected, 1, 2);
    append(expected, "a");
    append(expected, "MOD2");
    appendLittle(expected, 0644, 2);
    append(expected, "DATA");
    // Only the blob's size stands in the header; its three bytes of content are not part of the
    // encoding.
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
    // The size bytes 0x46 0x00 say 70, the full length of the array; decoding refuses a header
    // whose size disagrees.
    const ArchiveHeader header = ArchiveHeader::decode(wire);
    ArchiveHeader expected;
    expected.append(ArchiveField::unsignedInteger("TYP", 'D'));
    expected.append(ArchiveField::string("PAT", ""));
    expected.append(ArchiveField::unsignedInteger("UID", 0));
    expected.append(ArchiveField::unsignedInteger("GID", 0x50));
    // Octal 0755 is 0x01ED, stored low byte first as ED 01.
    expected.append(ArchiveField::unsignedInteger("MOD", 0755));
    expected.append(ArchiveField::unsignedInteger("FLG", 0));
    // A time is eight bytes of seconds followed by four of nanoseconds, both little-endian: BD AD
    // 61 66 and four zeros, then 63 76 91 0C.
    expected.append(ArchiveField::timespec("MTM", 0x6661ADBD, 0x0C917663));
    expected.append(ArchiveField::timespec("CTM", 0x6661A4A6, 0x032EBAD4));
    EXPECT_EQ(header, expected);
    EXPECT_EQ(header.encode(), wire);
}

TEST(ArchiveHeader, CarriesEveryFieldTypeThroughItsWireForm) {
    ArchiveHeader header;
    header.append(ArchiveField::flag("FLA"));
    // Values on both sides of each width limit: 0xFF still takes one byte and 0x100 takes two,
    // 0xFFFF two and 0x10000 four, and so on. They share one key, so repeated keys must survive in
    // order.
    for (const std::uint64_t v : {0x00ull, 0xFFull, 0x100ull, 0xFFFFull, 0x10000ull, 0xFFFFFFFFull,
                                  0x100000000ull, ~0ull}) {
        header.append(ArchiveField::unsignedInteger("UIN", v));
    }
    // The explicit length 8 keeps the text after the NUL, which the length prefix must carry
    // through as well.
    header.append(ArchiveField::string("STR", std::string("with\0nul", 8)));
    for (const std::size_t size : {4, 20, 32, 48, 64}) {
        header.append(ArchiveField::hash("HSH", noise(size, size)));
    }
    // Seconds are signed, so a time before the epoch has to come back negative.
    header.append(ArchiveField::timespec("TMS", -5));
    header.append(ArchiveField::timespec("TMT", 1'700'000'000, 999'999'999));
    // Blob offsets count the blobs before, in field order.
    header.append(ArchiveField::blob("BLA", 0xFFFF, 0));
    // The wire holds sizes but no offsets, so decoding has to add them up again: BLB starts at
    // 0xFFFF and BLC at 0x1FFFF.
    header.append(ArchiveField::blob("BLB", 0x10000, 0xFFFF));
    header.append(ArchiveField::blob("BLC", 0x100000000ull, 0xFFFF + 0x10000));
    const Bytes wire = header.encode();
    EXPECT_EQ(ArchiveHeader::decode(wire), header);
    // The sum, 0x10001FFFF, does not fit in 32 bits.
    EXPECT_EQ(header.dataSize(), 0xFFFFull + 0x10000ull + 0x100000000ull);
    // The unsigned integers take the smallest width that holds them.
    const std::string text(wire.begin(), wire.end());
    EXPECT_NE(text.find("UIN1"), std::string::npos);
    EXPECT_NE(text.find("UIN2"), std::string::npos);
    EXPECT_NE(text.find("UIN4"), std::string::npos);
    EXPECT_NE(text.find("UIN8"), std::string::npos);
    // Key and type letter stand side by side, so "BLAA" is BLA with a two-byte size; B marks four
    // bytes and C eight.
    EXPECT_NE(text.find("BLAA"), std::string::npos);
    EXPECT_NE(text.find("BLBB"), std::string::npos);
    EXPECT_NE(text.find("BLCC"), std::string::npos);
}

TEST(ArchiveHeader, RefusesWhatItCannotRead) {
    // Writes a correct magic and total size, so a case built with it fails because of its fields
    // alone.
    const auto withFields = [](std::string_view fields) {
        Bytes out = bytesOf("AA01");
        appendLittle(out, 6 + fields.size(), 2);
        append(out, fields);
        return out;
    };
    // The header is 10 bytes long, and changing the low size byte makes it claim 11.
    Bytes wrongSize = withFields("FLG*");
    wrongSize[4] = 11;
    // The first size is the largest 64-bit value and the second is 1, so their sum would wrap to
    // 0. Each field is well formed by itself; only the total is refused.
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
        // Appending stands outside the expectation because it accepts any field; the limits are
        // checked when the header is encoded.
        header.append(field);
        EXPECT_THROW(header.encode(), ArchiveError) << name;
    }
    // The largest string fits alone, but not beside another field.
    ArchiveHeader full;
    // The 12 bytes are magic and size (6), key and letter (4) and string length (2), which brings
    // the whole header to 65,535, the most a two-byte size can say.
    full.append(ArchiveField::string("PAT", std::string(65'535 - 12, 'x')));
    EXPECT_EQ(full.encode().size(), 65'535u);
    // A flag has no payload, yet its key and letter add four bytes and push the total past the
    // limit.
    full.append(ArchiveField::flag("FLG"));
    EXPECT_THROW(full.encode(), ArchiveError);
}

} // namespace
