// The group surface picker probe: how a picture is read (edge and interior), what each case must
// show, the final line, and the three cases drawn by the program's own item view.
#include "Probes/Layout/GroupSurfacePickerRenderProbe.h"

#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlane::probes::GroupSurfacePicker {
namespace {

constexpr std::uint32_t opaque(int red, int green, int blue) {
    return 0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

// A 20 by 10 picture of the ground with a one-pixel frame and an interior of its own.
platform::Bitmap framed(std::uint32_t ground, std::uint32_t frame, std::uint32_t interior,
                        double scale = 1.0) {
    platform::Bitmap bitmap = platform::Bitmap::blank(20, 10, scale);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool edge = x == 0 || y == 0 || x == 19 || y == 9;
            const bool inside = x >= 3 && x <= 16 && y >= 3 && y <= 6;
            bitmap.setPixel(x, y, edge ? frame : inside ? interior : ground);
        }
    }
    return bitmap;
}

const Rgb ground{31, 31, 31};

TEST(GroupSurfacePickerReading, TheEdgeIsTheLightestPixelNearTheBorderAndTheInteriorTheMiddle) {
    const auto reading =
        readSurface(framed(opaque(31, 31, 31), opaque(109, 109, 109), opaque(217, 64, 89)));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->edge, (Rgb{109, 109, 109}));
    EXPECT_EQ(reading->interior, (Rgb{217, 64, 89}));
    // An outline one pixel in from the border is still the edge.
    platform::Bitmap inset = framed(opaque(31, 31, 31), opaque(31, 31, 31), opaque(31, 31, 31));
    inset.setPixel(1, 5, opaque(120, 120, 120));
    EXPECT_EQ(readSurface(inset)->edge, (Rgb{120, 120, 120}));
    // A light pixel deep inside is not.
    platform::Bitmap deep = framed(opaque(31, 31, 31), opaque(31, 31, 31), opaque(31, 31, 31));
    deep.setPixel(5, 5, opaque(200, 200, 200));
    EXPECT_EQ(readSurface(deep)->edge, ground);
    EXPECT_EQ(readSurface(platform::Bitmap{}), std::nullopt);
}

TEST(GroupSurfacePickerReading, PremultipliedPixelsReadAsTheirStraightColour) {
    EXPECT_EQ(rgbOfPixel(opaque(10, 20, 30)), (Rgb{10, 20, 30}));
    // Half alpha over (200, 100, 50) premultiplied.
    EXPECT_EQ(rgbOfPixel(0x80640000u | 50u << 8 | 25u), (Rgb{199, 100, 50}));
    EXPECT_EQ(rgbOfPixel(0), (Rgb{}));
}

TEST(GroupSurfacePickerReading, EachCaseHoldsOnlyForWhatItsNameSays) {
    const Rgb fill = rgbOf(solidColor());
    ASSERT_EQ(fill, (Rgb{217, 64, 89}));
    struct Case {
        const char* name;
        SurfaceReading reading;
        bool unset;
        bool solid;
        bool off;
    };
    const std::vector<Case> cases = {
        {"an outline over the ground", {{109, 109, 109}, ground}, true, false, false},
        {"the ground throughout", {ground, ground}, false, false, true},
        {"a rounding step off the ground", {{32, 31, 30}, {30, 32, 31}}, false, false, true},
        {"an edge darker than the ground", {{10, 10, 10}, ground}, false, false, false},
        {"an outline round a filled interior",
         {{109, 109, 109}, {80, 80, 80}},
         false,
         false,
         false},
        {"the solid fill", {{217, 64, 89}, {217, 64, 89}}, false, true, false},
        {"the solid fill three steps off", {{214, 67, 86}, {214, 67, 86}}, false, true, false},
        {"four steps off the solid fill", {{213, 64, 89}, {213, 64, 89}}, false, false, false},
        {"the default dark surface", {{31, 31, 31}, {31, 31, 31}}, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unsetDrawsOutline(c.reading, ground), c.unset) << c.name;
        EXPECT_EQ(solidDrawsItsFill(c.reading, fill), c.solid) << c.name;
        EXPECT_EQ(offDrawsNeither(c.reading, ground), c.off) << c.name;
    }
}

TEST(GroupSurfacePickerReading, TheSolidBitmapIsTheColoursBytesAtFullAlpha) {
    const auto bitmap = solidBitmap(background(), 160.9, 48);
    EXPECT_EQ(bitmap.width, 160);
    EXPECT_EQ(bitmap.height, 48);
    ASSERT_EQ(bitmap.pixels.size(), 160u * 48u);
    for (const auto pixel : bitmap.pixels) {
        ASSERT_EQ(pixel, opaque(31, 31, 31));
    }
}

TEST(GroupSurfacePickerLine, OkOnlyWithThreePicturesAndNoFailedCriterion) {
    const std::vector<std::filesystem::path> three{"/e/a.png", "/e/b.png", "/e/c.png"};
    EXPECT_EQ(finalLine(three, {}),
              "OK GROUP-SURFACE-PICKER-RENDER wrote=3/3 paths=/e/a.png,/e/b.png,/e/c.png");
    EXPECT_EQ(finalLine(three, {std::string(solidCase)}),
              "FAIL GROUP-SURFACE-PICKER-RENDER wrote=3/3 paths=/e/a.png,/e/b.png,/e/c.png "
              "failed=group-surface-solid-draws-its-own-fill");
    EXPECT_EQ(finalLine({"/e/a.png"}, {}),
              "FAIL GROUP-SURFACE-PICKER-RENDER wrote=1/3 paths=/e/a.png");
    EXPECT_EQ(finalLine({}, {}), "FAIL GROUP-SURFACE-PICKER-RENDER wrote=0/3 paths=");
}

TEST(GroupSurfacePickerLine, TheSolidCaseCarriesItsColourAsASettingsToken) {
    const auto& all = cases();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].bag.values.empty());
    EXPECT_EQ(all[1].bag.values.at("surface.choice").asText(), "solid");
    EXPECT_EQ(CodableColor::fromSettingsToken(*all[1].bag.values.at("surface.color").asText()),
              solidColor());
    EXPECT_EQ(all[2].bag.values.at("surface.choice").asText(), "no-surface");
    EXPECT_EQ(caseIdentity(offCase), "group:usergroup.group-surface-off-draws-neither");
}

TEST(GroupSurfacePickerFolder, ANamedFolderIsUsedAsItIsAndABadNameIsRefused) {
    vorlane::test_support::ScratchFolder scratch;
    ProbeLaunch launch;
    launch.environment.emplace(std::string(groupSurfacePickerDirVariable), scratch.path().string());
    const auto named = evidenceFolder(launch);
    EXPECT_EQ(named.folder, scratch.path());
    EXPECT_TRUE(named.refusal.empty());
    // An empty or relative name is refused.
    for (const std::string& bad : {std::string(), std::string("relative/folder")}) {
        launch.environment[std::string(groupSurfacePickerDirVariable)] = bad;
        const auto refused = evidenceFolder(launch);
        EXPECT_EQ(refused.folder, std::nullopt) << bad;
        EXPECT_FALSE(refused.refusal.empty()) << bad;
    }
    // A missing folder is taken as named and never made: the run's writes fail in it, so the
    // check ends FAIL with none of its files written.
    const auto missing = scratch.path() / "missing";
    launch.environment[std::string(groupSurfacePickerDirVariable)] = missing.string();
    const auto taken = evidenceFolder(launch);
    EXPECT_EQ(taken.folder, missing);
    EXPECT_TRUE(taken.refusal.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

class GroupSurfacePickerRenderTest : public vorlane::test_support::GuiTestSuite {};

TEST_F(GroupSurfacePickerRenderTest, EachCaseDrawsWhatItsNameSaysAndIsWritten) {
    vorlane::test_support::ScratchFolder scratch;
    const Rgb groundBytes = rgbOf(background());
    for (const Case& c : cases()) {
        const auto rendered = renderCase(c.bag, caseIdentity(c.name), background());
        ASSERT_TRUE(rendered.view && rendered.window) << c.name;
        EXPECT_FALSE(rendered.window->isVisible()) << c.name;
        const auto picture = casePicture(*rendered.view, background());
        ASSERT_TRUE(picture) << c.name;
        const auto reading = readSurface(*picture);
        ASSERT_TRUE(reading) << c.name;
        if (c.name == unsetCase) {
            EXPECT_TRUE(unsetDrawsOutline(*reading, groundBytes)) << readingText(*reading);
        } else if (c.name == solidCase) {
            EXPECT_TRUE(solidDrawsItsFill(*reading, rgbOf(solidColor()))) << readingText(*reading);
        } else {
            EXPECT_TRUE(offDrawsNeither(*reading, groundBytes)) << readingText(*reading);
        }
        const auto path = writeCaseSnapshot(*picture, c.name, scratch.path());
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(*path, scratch.path() / (c.name + ".png"));
        // A second write replaces the first.
        EXPECT_EQ(writeCaseSnapshot(*picture, c.name, scratch.path()), path);
        EXPECT_EQ(writeCaseSnapshot(*picture, c.name, scratch.path() / "missing"), std::nullopt);
    }
}

} // namespace
} // namespace vorlane::probes::GroupSurfacePicker
