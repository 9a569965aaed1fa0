// Video sizes read from container headers, over small containers built here: ISO base media
// boxes with track headers, EBML elements with pixel sizes, and the malformed forms (truncated,
// open-ended, oversized, nested past the depth the reading follows).
#include "Hosting/Media/VideoContainerDimensions.h"
#include "tests/Hosting/Media/MediaBytesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

using test_support::bigEndian;

Bytes text(std::string_view value) {
    return Bytes(value.begin(), value.end());
}

// --- ISO base media ---

using test_support::mediaBox;

Bytes largeBox(std::string_view type, const Bytes& payload, std::uint64_t size) {
    return bigEndian(1, 4) + text(type) + bigEndian(size, 8) + payload;
}

// A version 0 track header: 76 bytes of other fields, then width and height in 16.16.
Bytes trackHeader(std::uint32_t width, std::uint32_t height) {
    return mediaBox("tkhd", Bytes(76, 0) + bigEndian(width, 4) + bigEndian(height, 4));
}

Bytes track(std::uint32_t width, std::uint32_t height) {
    return mediaBox("trak", mediaBox("mdia", Bytes(12, 7)) + trackHeader(width, height));
}

const Bytes fileType = mediaBox("ftyp", text("isom") + Bytes(4, 0) + text("isomiso2mp41"));

std::optional<VideoPixelSize> parse(const Bytes& bytes) {
    return VideoContainerDimensions::parse(bytes);
}

constexpr std::uint32_t whole(std::uint32_t value) {
    return value << 16;
}

struct ContainerCase {
    std::string name;
    Bytes bytes;
    std::optional<VideoPixelSize> size;
};

void expectCases(const std::vector<ContainerCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.bytes), c.size) << c.name;
    }
}

TEST(VideoContainerDimensions, IsoMediaTrackHeaders) {
    const VideoPixelSize fullHD{1920, 1080};
    const Bytes mvhd = mediaBox("mvhd", Bytes(100, 0));
    expectCases({
        {"one video track", fileType + mediaBox("moov", mvhd + track(whole(1920), whole(1080))),
         fullHD},
        {"a sound track first",
         fileType + mediaBox("moov", mvhd + track(0, 0) + track(whole(1920), whole(1080))), fullHD},
        {"the fraction is dropped",
         fileType + mediaBox("moov", track(whole(1280) | 0x8000, whole(720) | 0xFFFF)),
         VideoPixelSize{1280, 720}},
        {"width below one pixel", fileType + mediaBox("moov", track(0x8000, whole(720))),
         std::nullopt},
        {"a track without a header, then one with",
         mediaBox("moov", mediaBox("trak", mediaBox("mdia", {})) + track(whole(640), whole(480))),
         VideoPixelSize{640, 480}},
        {"a header of fewer than 8 bytes, then a good one",
         mediaBox("moov", mediaBox("trak", mediaBox("tkhd", Bytes(7, 0xFF))) +
                              track(whole(320), whole(240))),
         VideoPixelSize{320, 240}},
        {"the biggest size", mediaBox("moov", track(0xFFFFFFFF, 0xFFFFFFFF)),
         VideoPixelSize{65535, 65535}},
        {"a 64-bit moov",
         fileType + largeBox("moov", track(whole(800), whole(600)), 16 + 8 + 84 + 8 + 20),
         VideoPixelSize{800, 600}},
        {"a 64-bit size below 16", fileType + largeBox("moov", track(whole(800), whole(600)), 12),
         std::nullopt},
        {"a 64-bit size past signed 64 bits",
         fileType + largeBox("moov", track(whole(800), whole(600)), 0x8000000000000000ULL),
         std::nullopt},
        {"size 0 runs to the end",
         fileType + bigEndian(0, 4) + text("moov") + track(whole(1024), whole(768)),
         VideoPixelSize{1024, 768}},
        {"size 7 is malformed",
         bigEndian(7, 4) + text("free") + mediaBox("moov", track(whole(9), 9)), std::nullopt},
        {"a moov that passes the end", bigEndian(4096, 4) + text("moov") + track(whole(9), 9),
         std::nullopt},
        {"a trak that passes its moov",
         mediaBox("moov", bigEndian(4096, 4) + text("trak")) + track(whole(9), whole(9)),
         std::nullopt},
        {"no moov", fileType + mediaBox("mdat", Bytes(64, 1)), std::nullopt},
        {"only the first moov counts",
         mediaBox("moov", track(0, 0)) + mediaBox("moov", track(whole(5), whole(5))), std::nullopt},
        {"a png", text("\x89PNG\r\n\x1a\n") + Bytes(40, 0), std::nullopt},
        {"nothing", {}, std::nullopt},
    });
}

TEST(VideoContainerDimensions, EveryTruncationOfAnIsoFileGivesNone) {
    const Bytes file = fileType + mediaBox("moov", track(whole(1920), whole(1080)));
    ASSERT_EQ(parse(file), (VideoPixelSize{1920, 1080}));
    for (std::size_t length = 0; length < file.size(); ++length) {
        EXPECT_EQ(parse(Bytes(file.begin(), file.begin() + length)), std::nullopt) << length;
    }
}

// --- EBML ---

// An element with a one-byte size where it fits, else an eight-byte one.
Bytes element(const Bytes& id, const Bytes& payload) {
    const Bytes size = payload.size() < 127
                           ? Bytes{static_cast<std::uint8_t>(0x80 | payload.size())}
                           : Bytes{0x01} + bigEndian(payload.size(), 7);
    return id + size + payload;
}

const Bytes ebmlID{0x1A, 0x45, 0xDF, 0xA3};
const Bytes segmentID{0x18, 0x53, 0x80, 0x67};
const Bytes tracksID{0x16, 0x54, 0xAE, 0x6B};
const Bytes trackEntryID{0xAE};
const Bytes videoID{0xE0};
const Bytes pixelWidthID{0xB0};
const Bytes pixelHeightID{0xBA};
const Bytes header = element(ebmlID, element({0x42, 0x82}, text("webm")));

Bytes unsignedElement(const Bytes& id, std::uint64_t value, int count) {
    return element(id, bigEndian(value, count));
}

Bytes video(std::uint64_t width, std::uint64_t height) {
    return element(videoID, unsignedElement(pixelWidthID, width, 2) +
                                unsignedElement(pixelHeightID, height, 2));
}

Bytes webm(const Bytes& entries) {
    const Bytes info = element({0x15, 0x49, 0xA9, 0x66}, unsignedElement({0x2A, 0xD7, 0xB1}, 1, 3));
    return header + element(segmentID, info + element(tracksID, entries));
}

Bytes entry(const Bytes& payload) {
    return element(trackEntryID, unsignedElement({0xD7}, 1, 1) + payload);
}

TEST(VideoContainerDimensions, EbmlPixelSizes) {
    const VideoPixelSize small{640, 360};
    const Bytes onlyWidth = element(videoID, unsignedElement(pixelWidthID, 640, 2));
    expectCases({
        {"a video element", webm(entry(video(640, 360))), small},
        {"sizes straight in the entry",
         webm(
             entry(unsignedElement(pixelWidthID, 640, 2) + unsignedElement(pixelHeightID, 360, 2))),
         small},
        {"no height", webm(entry(onlyWidth)), std::nullopt},
        {"an audio entry first", webm(entry(element({0xE1}, Bytes(6, 0))) + entry(video(640, 360))),
         small},
        {"a later width replaces an earlier",
         webm(entry(element(videoID, unsignedElement(pixelWidthID, 1, 1) +
                                         unsignedElement(pixelHeightID, 360, 2) +
                                         unsignedElement(pixelWidthID, 640, 2)))),
         small},
        {"a width of 9 bytes is absent",
         webm(entry(element(videoID, element(pixelWidthID, Bytes(9, 1)) +
                                         unsignedElement(pixelHeightID, 360, 2)))),
         std::nullopt},
        {"a width of 9 bytes, then a good one",
         webm(entry(element(videoID, element(pixelWidthID, Bytes(9, 1)) +
                                         unsignedElement(pixelWidthID, 640, 2) +
                                         unsignedElement(pixelHeightID, 360, 2)))),
         small},
        {"an empty width is absent",
         webm(entry(
             element(videoID, element(pixelWidthID, {}) + unsignedElement(pixelHeightID, 360, 2)))),
         std::nullopt},
        {"a width past signed 64 bits",
         webm(entry(element(videoID, unsignedElement(pixelWidthID, 0x8000000000000000ULL, 8) +
                                         unsignedElement(pixelHeightID, 360, 2)))),
         std::nullopt},
        {"the widest signed width",
         webm(entry(element(videoID, unsignedElement(pixelWidthID, 0x7FFFFFFFFFFFFFFFULL, 8) +
                                         unsignedElement(pixelHeightID, 360, 2)))),
         VideoPixelSize{0x7FFFFFFFFFFFFFFF, 360}},
        {"a zero height", webm(entry(video(640, 0))), std::nullopt},
        {"empty tracks", webm({}), std::nullopt},
        {"open-ended tracks",
         header + element(segmentID, tracksID + Bytes{0xFF} + entry(video(640, 360))),
         std::nullopt},
        {"open-ended tracks of eight bytes",
         header +
             element(segmentID, tracksID + Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF} +
                                    entry(video(640, 360))),
         std::nullopt},
        {"an open-ended segment",
         header + segmentID + Bytes{0xFF} + element(tracksID, entry(video(640, 360))),
         std::nullopt},
        {"an identifier starting with a zero byte",
         webm(Bytes{0x00, 0x81, 0x00} + entry(video(640, 360))), std::nullopt},
        {"an entry that passes its tracks",
         header +
             element(segmentID, element(tracksID, trackEntryID + Bytes{0xA0} + video(640, 360))),
         std::nullopt},
        {"no segment", header + element(tracksID, entry(video(640, 360))), std::nullopt},
    });
}

TEST(VideoContainerDimensions, NestedVideoElementsAreFollowedFourDeepOnly) {
    // Segment, Tracks, TrackEntry and Video make four.
    EXPECT_EQ(parse(webm(entry(video(640, 360)))), (VideoPixelSize{640, 360}));
    EXPECT_EQ(parse(webm(entry(element(videoID, video(640, 360))))), std::nullopt);
    // What the outer Video names still counts.
    EXPECT_EQ(parse(webm(entry(element(videoID, video(1, 1) + unsignedElement(pixelWidthID, 8, 1) +
                                                    unsignedElement(pixelHeightID, 6, 1))))),
              (VideoPixelSize{8, 6}));

    // A crafted file of Video elements nested 200,000 deep around the sizes: read without any
    // recursion past the limit, so it finds nothing rather than running out of stack.
    const Bytes innermost = video(640, 360);
    constexpr std::size_t levels = 200000;
    Bytes nested;
    nested.reserve(levels * 9 + innermost.size());
    for (std::size_t level = levels; level >= 1; --level) {
        nested.push_back(videoID.front());
        nested.push_back(0x01);
        const Bytes size = bigEndian(innermost.size() + 9 * (level - 1), 7);
        nested.insert(nested.end(), size.begin(), size.end());
    }
    nested.insert(nested.end(), innermost.begin(), innermost.end());
    EXPECT_EQ(parse(webm(entry(nested))), std::nullopt);
    EXPECT_EQ(parse(webm(entry(nested + unsignedElement(pixelWidthID, 4, 1) +
                               unsignedElement(pixelHeightID, 3, 1)))),
              (VideoPixelSize{4, 3}));
}

TEST(VideoContainerDimensions, EveryTruncationOfAWebmFileGivesNone) {
    const Bytes file = webm(entry(video(640, 360)));
    ASSERT_EQ(parse(file), (VideoPixelSize{640, 360}));
    for (std::size_t length = 0; length < file.size(); ++length) {
        EXPECT_EQ(parse(Bytes(file.begin(), file.begin() + length)), std::nullopt) << length;
    }
}

} // namespace
} // namespace vorlane
