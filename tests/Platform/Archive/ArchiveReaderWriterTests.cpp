// Reading and writing archives: headers and the blobs asked for, through a plain or compressed
// stream, and the damage and misuse both sides refuse.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/CompressedStream.h"
#include "tests/Platform/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorlane::platform::ArchiveError;
using vorlane::platform::ArchiveField;
using vorlane::platform::ArchiveHeader;
using vorlane::platform::ArchiveReader;
using vorlane::platform::ArchiveWriter;
using vorlane::platform::CompressedStream;

using vorlane::test_support::Bytes;
using vorlane::test_support::bytesOf;
using vorlane::test_support::concat;
using vorlane::test_support::noise;
using vorlane::test_support::wordy;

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
