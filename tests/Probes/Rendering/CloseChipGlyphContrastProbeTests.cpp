#include "Probes/Rendering/CloseChipGlyphContrastProbe.h"

#include "Engine/Rendering/Contrast.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

CloseChipSample in(double luminance) {
    return {luminance, true};
}
CloseChipSample out(double luminance) {
    return {luminance, false};
}

struct ContrastCase {
    const char* name;
    double ground;
    std::vector<CloseChipSample> samples;
    double glyph;
    double backdrop;
    double groundSample;
};

TEST(CloseChipGlyphContrast, JudgesTheGlyphAgainstTheChipsOwnBackdrop) {
    const std::vector<ContrastCase> cases = {
        {"a white glyph on a grey chip over white",
         1.0,
         {out(1.0), in(0.17), in(0.17), in(1.0), in(0.17), out(1.0)},
         1.0,
         0.17,
         0.17},
        // The chip alone, no glyph: against the surface it stands out, against itself it does not.
        {"an invisible glyph", 1.0, {out(1.0), in(0.17), in(0.17), in(0.17)}, 0.17, 0.17, 0.17},
        // A surface sample outside the chip is never taken for the glyph.
        {"outside samples never count as the glyph",
         0.0,
         {out(0.0), in(0.25), in(0.5), in(0.25), in(0.25)},
         0.5,
         0.25,
         0.5},
        // Equally far above and below the backdrop: the earlier sample in grid order wins.
        {"ties go to the earlier sample",
         1.0,
         {in(0.25), in(0.5), in(0.5), in(0.5), in(0.75)},
         0.25,
         0.5,
         0.25},
        // An even count takes the mean of the two middle values as the backdrop.
        {"an even count", 1.0, {in(0.25), in(0.25), in(0.75), in(0.75)}, 0.25, 0.5, 0.25},
    };
    for (const ContrastCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CloseChipContrast> contrast = closeChipContrast(c.ground, c.samples);
        ASSERT_TRUE(contrast.has_value());
        EXPECT_DOUBLE_EQ(contrast->glyphRatio, Contrast::ratio(c.glyph, c.backdrop));
        EXPECT_DOUBLE_EQ(contrast->groundRatio, Contrast::ratio(c.groundSample, c.ground));
    }
}

TEST(CloseChipGlyphContrast, MeasuresNothingWithoutASampleInsideTheChip) {
    EXPECT_FALSE(closeChipContrast(1.0, {}).has_value());
    EXPECT_FALSE(closeChipContrast(1.0, {out(0.0), out(1.0)}).has_value());
}

TEST(CloseChipGlyphContrast, DetailKeepsTheGroundRatioBesideTheJudgedOne) {
    EXPECT_EQ(closeChipDetail({3.0, 12.456}),
              "ratio=3.00 floor=3.00 route=cacheDisplay-raw ground=12.46");
}

TEST(CloseChipGlyphContrast, TheRealChipClearsTheFloorInEveryRenderAndWritesItsEvidence) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("close-chip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    RecordedOutput recorded;
    ProbeRun run;
    run.launch = launchOf({{std::string(closeGlyphVariable), ""},
                           {std::string(closeGlyphEvidenceVariable), folder.string()}});
    run.output = recorded.output();
    runCloseChipGlyphContrastProbe(run);

    const std::vector<std::string> lines = recorded.lines();
    ASSERT_EQ(lines.size(), 7u);
    for (int index = 0; index < 4; ++index) {
        EXPECT_NE(lines[index].find(": OK (ratio="), std::string::npos) << lines[index];
    }
    EXPECT_EQ(lines[0].rfind("PROBE rest-glyph-clears-the-floor-on-the-brightest-surface", 0), 0u);
    EXPECT_EQ(lines[4].rfind("MEASURED rest brightest=", 0), 0u);
    EXPECT_EQ(lines[5].rfind("MEASURED hover brightest=", 0), 0u);
    EXPECT_EQ(lines[6], "CLOSE CHIP GLYPH PROBE: OK");
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    for (const char* name : {"close-chip-rest-brightest.png", "close-chip-rest-darkest.png",
                             "close-chip-hover-brightest.png", "close-chip-hover-darkest.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vorlane::probes
