#include "Probes/MediaCanvas/MediaWrappedPlaybackProbe.h"
#include "tests/Probes/ProbeTestSupport.h"

#include "Platform/UI/Images.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// A GIF's variable-length LZW data, read the way a decoder reads it: the pixel indices, or none
// when a code is out of reach.
std::optional<std::vector<int>> decodeLZW(const std::vector<std::uint8_t>& data, int minimumSize) {
    const int clear = 1 << minimumSize;
    const int end = clear + 1;
    std::vector<std::vector<int>> table;
    std::vector<int> previous;
    std::vector<int> pixels;
    int size = minimumSize + 1;
    std::size_t bit = 0;
    while (bit + std::size_t(size) <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < size; ++i, ++bit) {
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        }
        if (code == clear) {
            table.clear();
            for (int i = 0; i < clear + 2; ++i) {
                table.push_back({i});
            }
            size = minimumSize + 1;
            previous.clear();
            continue;
        }
        if (code == end) {
            return pixels;
        }
        std::vector<int> entry;
        if (code < int(table.size())) {
            entry = table[std::size_t(code)];
        } else if (code == int(table.size()) && !previous.empty()) {
            entry = previous;
            entry.push_back(previous.front());
        } else {
            return std::nullopt;
        }
        pixels.insert(pixels.end(), entry.begin(), entry.end());
        if (!previous.empty()) {
            auto added = previous;
            added.push_back(entry.front());
            table.push_back(added);
            if (int(table.size()) == (1 << size) && size < 12) {
                ++size;
            }
        }
        previous = entry;
    }
    return std::nullopt;
}

struct RasterFrame {
    int disposal = -1;
    int delay = -1;
    int left = -1, top = -1, width = -1, height = -1;
    std::optional<std::array<int, 3>> localFirstColour;
    std::optional<std::vector<int>> pixels;
};

struct RasterWalk {
    int width = 0, height = 0;
    std::array<int, 3> globalFirstColour{-1, -1, -1};
    int globalEntries = 0;
    std::optional<int> loopCount;
    std::vector<RasterFrame> frames;
    bool trailer = false;
};

// Walks the file's blocks; fails the test on a block it does not know.
RasterWalk walkRaster(const std::vector<std::uint8_t>& bytes) {
    RasterWalk walk;
    auto at = [&](std::size_t i) { return i < bytes.size() ? int(bytes[i]) : -1; };
    auto word = [&](std::size_t i) { return at(i) | (at(i + 1) << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    walk.width = word(6);
    walk.height = word(8);
    const int packed = at(10);
    std::size_t i = 13;
    if (packed & 0x80) {
        walk.globalEntries = 1 << ((packed & 7) + 1);
        walk.globalFirstColour = {at(i), at(i + 1), at(i + 2)};
        i += std::size_t(walk.globalEntries) * 3;
    }
    RasterFrame pending;
    while (i < bytes.size()) {
        const int introducer = at(i);
        if (introducer == 0x3B) {
            walk.trailer = i + 1 == bytes.size();
            break;
        }
        if (introducer == 0x21 && at(i + 1) == 0xF9) {
            pending.disposal = (at(i + 3) >> 2) & 7;
            pending.delay = word(i + 4);
            i += 8;
        } else if (introducer == 0x21 && at(i + 1) == 0xFF) {
            const std::string name(bytes.begin() + long(i) + 3, bytes.begin() + long(i) + 14);
            if (name == "NETSCAPE2.0" && at(i + 14) == 3 && at(i + 15) == 1) {
                walk.loopCount = word(i + 16);
            }
            i += 19;
        } else if (introducer == 0x2C) {
            pending.left = word(i + 1);
            pending.top = word(i + 3);
            pending.width = word(i + 5);
            pending.height = word(i + 7);
            const int local = at(i + 9);
            i += 10;
            if (local & 0x80) {
                pending.localFirstColour = std::array<int, 3>{at(i), at(i + 1), at(i + 2)};
                i += std::size_t(1 << ((local & 7) + 1)) * 3;
            }
            const int minimumSize = at(i++);
            std::vector<std::uint8_t> data;
            while (at(i) > 0) {
                const int length = at(i);
                data.insert(data.end(), bytes.begin() + long(i) + 1,
                            bytes.begin() + long(i) + 1 + length);
                i += std::size_t(length) + 1;
            }
            ++i;
            pending.pixels = decodeLZW(data, minimumSize);
            walk.frames.push_back(pending);
            pending = {};
        } else {
            ADD_FAILURE() << "unknown block " << introducer << " at " << i;
            break;
        }
    }
    return walk;
}

TEST(MediaWrappedPlaybackProbe, AnyValueOfTheGateSelectsTheProbe) {
    EXPECT_TRUE(wrappedPlaybackProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_WRAPPED_PLAYBACK", ""}}, {})));
    EXPECT_FALSE(wrappedPlaybackProbeRequested(
        test_support::launchOf({{"VORLANE_PROBE_WRAPPED_PLAYBACK_CAPTURE_DIR", "/tmp"}}, {})));
}

TEST(MediaWrappedPlaybackProbe, TheRasterFixtureLoopsForEverThroughFourFullColouredFrames) {
    const auto bytes = wrappedRasterFixture();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 281u);
    const auto walk = walkRaster(*bytes);
    EXPECT_EQ(walk.width, 16);
    EXPECT_EQ(walk.height, 16);
    EXPECT_EQ(walk.globalEntries, 4);
    EXPECT_EQ(walk.globalFirstColour, (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(walk.loopCount, 0);
    EXPECT_TRUE(walk.trailer);
    ASSERT_EQ(walk.frames.size(), 4u);
    const std::array<std::optional<std::array<int, 3>>, 4> local{
        std::nullopt, std::array<int, 3>{0, 255, 0}, std::array<int, 3>{0, 0, 255},
        std::array<int, 3>{255, 255, 0}};
    for (std::size_t index = 0; index < 4; ++index) {
        const auto& frame = walk.frames[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(frame.disposal, 2);
        EXPECT_EQ(frame.delay, 12);
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.top, 0);
        EXPECT_EQ(frame.width, 16);
        EXPECT_EQ(frame.height, 16);
        EXPECT_EQ(frame.localFirstColour, local[index]);
        EXPECT_EQ(frame.pixels, std::vector<int>(256, 0));
    }
    const auto size = platform::Images::sizeOf(*bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->pixelWidth, 16);
    EXPECT_EQ(size->pixelHeight, 16);
}

TEST(MediaWrappedPlaybackProbe, TheStillIsAFortyByTwentyFourFieldOfItsColour) {
    const auto png = makeStillPNG();
    ASSERT_TRUE(png);
    const auto file = std::filesystem::temp_directory_path() /
                      ("vorlane-wrapped-still-" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    const auto image = platform::Images::fromFile(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    const auto& bitmap = image->bitmap();
    ASSERT_EQ(bitmap.width, 40);
    ASSERT_EQ(bitmap.height, 24);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {39, 23}, {20, 12}}) {
        const auto pixel = bitmap.pixel(x, y);
        EXPECT_EQ(platform::alphaOf(pixel), 255);
        EXPECT_EQ(platform::redOf(pixel), 230);
        EXPECT_EQ(platform::greenOf(pixel), 77);
        EXPECT_EQ(platform::blueOf(pixel), 26);
    }
}

TEST(MediaWrappedPlaybackProbe, TheWrapperStateReadsWhatTheScriptAnswered) {
    EXPECT_FALSE(wrapperStateFrom(std::nullopt));
    EXPECT_FALSE(wrapperStateFrom(std::string("null")));
    EXPECT_FALSE(wrapperStateFrom(std::string("[1]")));

    const auto full = wrapperStateFrom(
        std::string(R"({"setters":true,"width":16,"height":16,"source":"a/b?bytes"})"));
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->setters);
    EXPECT_EQ(full->settersText, "true");
    EXPECT_EQ(full->source, "a/b?bytes");
    EXPECT_TRUE(wrapperSizeIs(full, 16, 16));

    // A setters entry that is not the Boolean true does not count, but is printed as it came.
    const auto odd = wrapperStateFrom(std::string(R"({"setters":1,"width":"16","height":16})"));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->setters);
    EXPECT_EQ(odd->settersText, "1");
    EXPECT_EQ(odd->width, 0);
    EXPECT_FALSE(odd->source);
    EXPECT_FALSE(wrapperSizeIs(odd, 16, 16));

    const auto bare = wrapperStateFrom(std::string("{}"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->settersText);
}

TEST(MediaWrappedPlaybackProbe, SizeDetailsPrintWholeNumbersAndZeroForNothingRead) {
    WrapperState state;
    state.width = 40.75;
    state.height = 24;
    EXPECT_EQ(wrapperSizeDetail(state, 40, 24), "reported 40x24, the file declares 40x24");
    EXPECT_FALSE(wrapperSizeIs(state, 40, 24));
    EXPECT_EQ(wrapperSizeDetail(std::nullopt, 16, 16), "reported 0x0, the file declares 16x16");
}

TEST(MediaWrappedPlaybackProbe, OnlyTheRastersOwnBytesAddressCounts) {
    struct Case {
        std::string source;
        bool own;
    };
    const std::vector<Case> cases{
        {"vorlane-asset://media/abc?bytes", true},    {"vorlane-asset://media/abc?document", false},
        {"vorlane-asset://media/xabc?bytes", false},  {"vorlane-asset://media/abc", false},
        {"vorlane-asset://media/abc?bytes#x", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sourceNamesOwnBytes(c.source, "abc"), c.own) << c.source;
    }
    EXPECT_FALSE(sourceNamesOwnBytes("/?bytes", ""));
}

TEST(MediaWrappedPlaybackProbe, TheForeignDocumentCarriesThePolicyEscaped) {
    const auto document = foreignScriptDocument("script-src 'none'; x \"y\" & <z>");
    EXPECT_NE(document.find("content=\"script-src 'none'; x &quot;y&quot; &amp; &lt;z>\""),
              std::string::npos);
    EXPECT_NE(document.find("<script>window.__probeForeignRan = true;</script>"),
              std::string::npos);
    EXPECT_TRUE(document.starts_with("<!doctype html>"));
}

TEST(MediaWrappedPlaybackProbe, PlayingNeedsTwoDistinctSamples) {
    const PixelTriple red{255, 0, 0};
    const PixelTriple green{0, 255, 0};
    const PixelTriple nearRed{254, 0, 0};
    EXPECT_FALSE(rasterPlays({}));
    EXPECT_FALSE(rasterPlays({red, red, red, red, red}));
    EXPECT_TRUE(rasterPlays({red, red, red, red, green}));
    EXPECT_TRUE(rasterPlays({red, nearRed}));
    EXPECT_TRUE(playingDetail({red, green})
                    .starts_with("screen route, mid-strip sRGB over 1.9s: (255, 0, 0) then "
                                 "(0, 255, 0), 2 distinct frames of the fixture's four. "));
}

TEST(MediaWrappedPlaybackProbe, HoldingNeedsEveryPairOfTheThreeReadingsToAgree) {
    const PixelTriple red{255, 0, 0};
    const PixelTriple redish{252, 2, 1};
    const PixelTriple blue{0, 0, 255};
    struct Case {
        std::vector<PixelTriple> readings;
        bool held;
        int largest;
    };
    const std::vector<Case> cases{
        {{red, red, red}, true, 0},
        {{red, redish, red}, true, 6},
        // The first two fall a whole cycle apart and agree while the raster plays: the third
        // reading gives it away.
        {{red, red, blue}, false, 510},
        {{red, blue, red}, false, 510},
        {{red, {248, 0, 0}, red}, false, 7},
        {{red}, false, 0},
        {{}, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rasterHeld(c.readings), c.held) << heldReadingsDetail(c.readings);
        EXPECT_EQ(largestPairDifference(c.readings), c.largest);
    }
    EXPECT_EQ(heldReadingsDetail({red, red, blue}),
              "screen route, mid-strip sRGB (255, 0, 0) then (255, 0, 0) then (0, 0, 255), "
              "channel difference 510");
}

TEST(MediaWrappedPlaybackProbe, TheStripSitsUnderTheTopOfTheMainScreen) {
    const platform::Rect strip = wrappedPlaybackStrip({{100, 0}, {1440, 900}});
    EXPECT_EQ(strip.minX(), 180);
    EXPECT_EQ(strip.minY(), 300);
    EXPECT_EQ(strip.width(), 320);
    EXPECT_EQ(strip.height(), 140);
    EXPECT_EQ(wrappedEvidenceName("held-third"), "wrapped-held-third.png");
}

TEST(MediaWrappedPlaybackProbe, TheVerdictHeadsWithTheFailuresOrTheSummary) {
    const auto passed = wrappedPlaybackVerdict({}, "leg-a=true");
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.line,
              "OK MEDIA-WRAPPED-PLAYBACK a picked animated raster draws as its own element in the "
              "app's wrapper, and the page holds no canvas. unmeasured=speeds-between-zero-and-"
              "full-for-a-raster, because this engine exposes no rate, no seek and no pause for a "
              "raster's own animation clock. leg-a=true");
    const auto failed = wrappedPlaybackVerdict({"leg-c", "leg-g"}, "r");
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.line.starts_with("FAIL MEDIA-WRAPPED-PLAYBACK failed: leg-c, leg-g. "
                                        "unmeasured=speeds-between"));
    EXPECT_TRUE(failed.line.ends_with("clock. r"));
}

} // namespace
} // namespace vorlane::probes
