// The surface tint check's measures: the byte order a picture declares, the whole-unit rule of
// the tint approach (halves away from zero), the layouts no distance is taken of, and byte
// identity over the rows' padding.
#include "Probes/Settings/SurfaceTintKindsProbe.h"
#include "Probes/Settings/SurfaceTintKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorlane::probes {
namespace {

using Kind = TintApproach::Kind;

// A picture one pixel high of 8-bit RGBA pixels, alpha last unless told, rows padded by `pad`.
PixelRep strip(const std::vector<std::array<int, 4>>& pixels, bool alphaFirst = false,
               int pad = 0) {
    PixelRep rep;
    rep.pixelsWide = int(pixels.size());
    rep.pixelsHigh = 1;
    rep.bytesPerRow = rep.pixelsWide * 4 + pad;
    rep.alphaFirst = alphaFirst;
    for (const auto& pixel : pixels) {
        for (const int byte : pixel) {
            rep.data.push_back(std::uint8_t(byte));
        }
    }
    rep.data.resize(std::size_t(rep.bytesPerRow), 0);
    return rep;
}

// `count` pixels, the red channel of each `offsets[i]` away from the tint's red.
PixelRep redOffsets(const std::vector<int>& offsets) {
    std::vector<std::array<int, 4>> pixels;
    for (const int offset : offsets) {
        pixels.push_back(
            {surfaceTintTarget[0] - offset, surfaceTintTarget[1], surfaceTintTarget[2], 255});
    }
    return strip(pixels);
}

TEST(SurfaceTintKitTest, TheColorBytesFollowTheDeclaredAlphaPosition) {
    const std::array<int, 4> alphaThenTint{255, 230, 26, 26};
    // Read with the alpha leading, the pixel is the tint itself.
    EXPECT_EQ(meanDistanceToColor(strip({alphaThenTint}, true), surfaceTintTarget), 0.0);
    // Read alpha last, the same bytes are (255, 230, 26): 25 + 204 + 0 over three channels.
    EXPECT_DOUBLE_EQ(*meanDistanceToColor(strip({alphaThenTint}, false), surfaceTintTarget),
                     229.0 / 3);
    const auto tint = strip({{230, 26, 26, 255}});
    EXPECT_EQ(meanDistanceBetween(strip({alphaThenTint}, true), strip({{0, 230, 26, 26}}, true)),
              0.0);
    EXPECT_DOUBLE_EQ(*meanDistanceBetween(tint, strip({{230, 36, 6, 0}})), 30.0 / 3);
}

TEST(SurfaceTintKitTest, TheApproachCountsWholeUnitsRoundedHalfAwayFromZero) {
    // 99 pixels 10 away and one 57 away: 1047 over 300 channels, 3.49 before and 0 after.
    std::vector<int> justShort(99, 10);
    justShort.push_back(57);
    const std::vector<int> onTint(100, 0);
    struct Case {
        PixelRep before, after;
        TintApproach expected;
    };
    const Case cases[] = {
        // 21 over 6 channels: 3.5 closer counts as 4.
        {redOffsets({21, 0}), redOffsets({0, 0}), {Kind::moved, 4, {}}},
        {redOffsets(justShort), redOffsets(onTint), {Kind::didNotMove, 3, {}}},
        {redOffsets({12, 12}), redOffsets({12, 12}), {Kind::didNotMove, 0, {}}},
        // Moving away is a negative gain, its half rounded away from zero too.
        {redOffsets({0, 0}), redOffsets({21, 0}), {Kind::didNotMove, -4, {}}},
        {redOffsets({30}), redOffsets({0}), {Kind::moved, 10, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(measureTintApproach(c.before, c.after), c.expected);
    }
}

TEST(SurfaceTintKitTest, LayoutsWithoutADistanceAreUnmeasured) {
    const auto sound = strip({{0, 0, 0, 255}});
    auto sixteenBitSamples = sound;
    sixteenBitSamples.bitsPerSample = 16;
    auto planar = sound;
    planar.planar = true;
    auto sixteenBitPixels = sound;
    sixteenBitPixels.bitsPerPixel = 16;
    auto empty = sound;
    empty.data.clear();
    for (const auto& refused : {sixteenBitSamples, planar, sixteenBitPixels, empty}) {
        EXPECT_EQ(meanDistanceToColor(refused, surfaceTintTarget), std::nullopt);
        EXPECT_EQ(meanDistanceBetween(sound, refused), std::nullopt);
        EXPECT_EQ(measureTintApproach(sound, refused),
                  (TintApproach{Kind::unmeasured, 0, "sample-layout"}));
        EXPECT_EQ(measureTintApproach(refused, sound),
                  (TintApproach{Kind::unmeasured, 0, "sample-layout"}));
    }
    EXPECT_EQ(measureTintApproach(std::nullopt, sound),
              (TintApproach{Kind::unmeasured, 0, "unreadable"}));
    EXPECT_EQ(measureTintApproach(sound, std::nullopt),
              (TintApproach{Kind::unmeasured, 0, "unreadable"}));
    // Pictures of two sizes have no distance between them.
    EXPECT_EQ(meanDistanceBetween(sound, strip({{0, 0, 0, 255}, {0, 0, 0, 255}})), std::nullopt);
}

TEST(SurfaceTintKitTest, ByteIdentityComparesTheRowsWithTheirPadding) {
    const auto plain = strip({{10, 20, 30, 255}, {40, 50, 60, 255}});
    const auto padded = strip({{10, 20, 30, 255}, {40, 50, 60, 255}}, false, 4);
    auto paddingDiffers = padded;
    paddingDiffers.data.back() = 9;
    auto pixelDiffers = plain;
    pixelDiffers.data[5] = 51;
    struct Case {
        std::optional<PixelRep> a, b;
        ByteComparison expected;
    };
    const Case cases[] = {
        {plain, plain, ByteComparison::identical},
        {padded, padded, ByteComparison::identical},
        // The same visible pixels at another row length.
        {plain, padded, ByteComparison::differed},
        {padded, paddingDiffers, ByteComparison::differed},
        {plain, pixelDiffers, ByteComparison::differed},
        {plain, std::nullopt, ByteComparison::unreadable},
        {std::nullopt, plain, ByteComparison::unreadable},
        {plain, PixelRep{}, ByteComparison::unreadable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareBytes(c.a, c.b), c.expected) << toString(c.expected);
    }
}

// The verdict's legs: each fails on a kind that went the wrong way and on a walk that measured no
// kind at all, never on kinds it could not measure.
TEST(SurfaceTintKitTest, EachLegFailsOnAWrongKindOrOnNoneMeasured) {
    SurfaceTintTallies sound;
    sound.optionsOffered = 3;
    sound.identicalCount = 1;
    sound.unmeasuredA = {"frosted[draws-itself]"};
    sound.movedB = {"solid[40]"};
    sound.unmeasuredB = {"frosted[sample-layout]"};
    sound.movedC = {"solid[38]"};
    sound.movedD = {"picked-page[30]"};
    sound.drewOwnDocument = {"picked-page[floor_distance=90]"};
    sound.unmeasuredD = {"picked-vector[pick-refused]"};
    const auto passed = surfaceTintVerdict(sound);
    EXPECT_TRUE(passed.passed);
    EXPECT_EQ(passed.line,
              "OK SURFACE-TINT-KINDS one shared tint draws over every kind the picker offers. "
              "leg-a-strength-zero-draws-what-it-drew-before: self route, 1 of 3 options "
              "byte-identical at zero, unmeasured=[frosted[draws-itself]]; "
              "leg-b-the-self-render-moves-toward-the-tint: self route, moved=[solid[40]] "
              "unmeasured=[frosted[sample-layout]]; leg-c-every-kind-takes-the-tint-on-the-screen: "
              "screen route, moved=[solid[38]] unmeasured=[]; "
              "leg-d-a-picked-page-and-a-picked-vector-take-the-tint: screen route, "
              "moved=[picked-page[30]] drew_its_own_document=[picked-page[floor_distance=90]] "
              "unmeasured=[picked-vector[pick-refused]]");

    struct Case {
        void (*spoil)(SurfaceTintTallies&);
        const char* failed;
    };
    const Case cases[] = {
        {[](SurfaceTintTallies& t) {
             t.differedA = {"solid", "frosted"};
         },
         "failed: leg-a-strength-zero-draws-what-it-drew-before. "},
        {[](SurfaceTintTallies& t) { t.identicalCount = 0; },
         "failed: leg-a-strength-zero-draws-what-it-drew-before. "},
        {[](SurfaceTintTallies& t) { t.didNotMoveB = {"solid-system[0]"}; },
         "failed: leg-b-the-self-render-moves-toward-the-tint. "},
        {[](SurfaceTintTallies& t) { t.movedB.clear(); },
         "failed: leg-b-the-self-render-moves-toward-the-tint. "},
        {[](SurfaceTintTallies& t) { t.movedC.clear(); },
         "failed: leg-c-every-kind-takes-the-tint-on-the-screen. "},
        {[](SurfaceTintTallies& t) {
             t.didNotMoveC = {"solid[-2]"};
             t.movedD.clear();
         },
         "failed: leg-c-every-kind-takes-the-tint-on-the-screen, "
         "leg-d-a-picked-page-and-a-picked-vector-take-the-tint. "},
    };
    for (const auto& c : cases) {
        auto spoiled = sound;
        c.spoil(spoiled);
        const auto verdict = surfaceTintVerdict(spoiled);
        EXPECT_FALSE(verdict.passed) << c.failed;
        EXPECT_TRUE(verdict.line.starts_with(std::string("FAIL SURFACE-TINT-KINDS ") + c.failed))
            << verdict.line;
    }
    auto differed = sound;
    differed.differedA = {"solid", "frosted"};
    EXPECT_NE(surfaceTintVerdict(differed).line.find(
                  "unmeasured=[frosted[draws-itself]] differed=[solid,frosted]; "),
              std::string::npos);
    auto stuck = sound;
    stuck.didNotMoveB = {"solid-system[0]", "solid[3]"};
    EXPECT_NE(surfaceTintVerdict(stuck).line.find(
                  "unmeasured=[frosted[sample-layout]] did_not_move=[solid-system[0] solid[3]]; "),
              std::string::npos);
}

} // namespace
} // namespace vorlane::probes
