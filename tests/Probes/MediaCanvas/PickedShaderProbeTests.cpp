// The picked shader probe's judgements: what counts as a read-back, the grid it samples, the
// floor and change legs, the speed records, the flag and time answers, the evidence picture and
// the verdict, which never passes a run whose drawing or clock went unmeasured.
#include "Probes/MediaCanvas/PickedShaderProbe.h"

#include "Platform/UI/Bitmap.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;

// A read-back of `width` x `height` pixels all of one colour.
ShaderReadback uniformReadback(int width, int height, std::array<std::uint8_t, 4> colour) {
    ShaderReadback readback;
    readback.width = width;
    readback.height = height;
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (std::size_t at = 0; at < row.size(); ++at) {
        row[at] = colour[at % 4];
    }
    readback.rows.assign(std::size_t(height), row);
    return readback;
}

std::string answerOf(int width, int height, const std::vector<int>& pixels) {
    return nlohmann::json{{"width", width}, {"height", height}, {"pixels", pixels}}.dump();
}

TEST(PickedShaderProbe, TheGateIsTheVariableWhateverItsValue) {
    EXPECT_TRUE(pickedShaderProbeRequested(launchOf({{"VORLANE_PROBE_PICKED_SHADER", ""}})));
    EXPECT_TRUE(pickedShaderProbeRequested(launchOf({{"VORLANE_PROBE_PICKED_SHADER", "0"}})));
    EXPECT_FALSE(pickedShaderProbeRequested(launchOf({{"VORLANE_PROBE_PICKED_SHADER_DIR", "/"}})));
}

TEST(PickedShaderProbe, TheBrokenFixtureIsItsFiveLinesIn122Bytes) {
    const auto source = brokenShaderSource();
    EXPECT_EQ(source.size(), 122u);
    EXPECT_EQ(source.back(), '}');
    EXPECT_NE(source.find("  float wrong = vec3(1.0, 0.0, 0.0);\n"), std::string::npos);
}

TEST(PickedShaderProbe, OnlyAWellFormedDrawnAnswerIsAReadback) {
    // Two by one: a red pixel and a transparent one.
    const std::vector<int> drawn{255, 0, 0, 255, 0, 0, 0, 0};
    const struct {
        const char* name;
        std::optional<std::string> answer;
        bool readable;
    } cases[] = {
        {"drawn", answerOf(2, 1, drawn), true},
        {"no answer", std::nullopt, false},
        {"null", std::string("null"), false},
        {"script error text", std::string("\"TypeError\""), false},
        {"one byte short", answerOf(2, 1, {255, 0, 0, 255, 0, 0, 0}), false},
        {"one byte over", answerOf(2, 1, {255, 0, 0, 255, 0, 0, 0, 0, 1}), false},
        {"zero width", answerOf(0, 1, {}), false},
        {"a pixel that is no number", std::string(R"({"width":1,"height":1,"pixels":[1,2,"3",4]})"),
         false},
        {"width as text", std::string(R"({"width":"1","height":1,"pixels":[1,2,3,4]})"), false},
        {"every sample transparent", answerOf(2, 1, {255, 0, 0, 0, 0, 0, 0, 0}), false},
        {"all zeros", answerOf(2, 2, std::vector<int>(16, 0)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseShaderReadback(c.answer).has_value(), c.readable) << c.name;
    }
    const auto readback = parseShaderReadback(answerOf(2, 1, drawn));
    ASSERT_TRUE(readback);
    EXPECT_EQ(readback->width, 2);
    EXPECT_EQ(readback->height, 1);
    EXPECT_EQ(readback->rows,
              (std::vector<std::vector<std::uint8_t>>{{255, 0, 0, 255, 0, 0, 0, 0}}));
}

TEST(PickedShaderProbe, TheGridTakesTheCentresOfThirdsRowByRow) {
    // Six by three: pixel (x, y) holds red x, green y.
    ShaderReadback readback;
    readback.width = 6;
    readback.height = 3;
    for (int y = 0; y < 3; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < 6; ++x) {
            row.insert(row.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
        }
        readback.rows.push_back(row);
    }
    EXPECT_EQ(sampleShaderGrid(readback), (ShaderGrid{{1, 0, 7, 255},
                                                      {3, 0, 7, 255},
                                                      {5, 0, 7, 255},
                                                      {1, 1, 7, 255},
                                                      {3, 1, 7, 255},
                                                      {5, 1, 7, 255},
                                                      {1, 2, 7, 255},
                                                      {3, 2, 7, 255},
                                                      {5, 2, 7, 255}}));
    // One pixel: every sample is that pixel.
    EXPECT_EQ(sampleShaderGrid(uniformReadback(1, 1, {9, 8, 7, 6})),
              ShaderGrid(9, std::array<int, 4>{9, 8, 7, 6}));
    EXPECT_TRUE(sampleShaderGrid(ShaderReadback{}).empty());
}

TEST(PickedShaderProbe, TheFloorMatchesWithinTwoOnEveryColourChannel) {
    // The floor 0.5, 0.25, 0.1 is the bytes 127, 63, 25.
    const struct {
        std::array<std::uint8_t, 4> colour;
        bool matches;
    } cases[] = {
        {{127, 63, 25, 255}, true},
        {{129, 61, 27, 255}, true},
        {{130, 63, 25, 255}, false},
        {{127, 60, 25, 255}, false},
        {{127, 63, 28, 255}, false},
        // Alpha is not compared.
        {{127, 63, 25, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gridMatchesFloor(uniformReadback(9, 9, c.colour), 0.5, 0.25, 0.1), c.matches)
            << int(c.colour[0]) << " " << int(c.colour[1]) << " " << int(c.colour[2]);
    }
    // One sample three away in one channel is enough to draw off the floor.
    auto readback = uniformReadback(3, 3, {127, 63, 25, 255});
    readback.rows[1][4 + 1] = 66;
    EXPECT_FALSE(gridMatchesFloor(readback, 0.5, 0.25, 0.1));
    EXPECT_TRUE(gridMatchesFloor(ShaderReadback{}, 0.5, 0.25, 0.1));
}

TEST(PickedShaderProbe, TheDrawingLegsJudgeAndSayWhatTheyRead) {
    const auto floorGrey = uniformReadback(3, 3, {30, 30, 30, 255});
    const auto purple = uniformReadback(3, 3, {76, 36, 92, 255});

    const auto onFloor = judgeDrawsOffTheFloor(floorGrey, 0.12, 0.12, 0.12);
    EXPECT_FALSE(onFloor.ok);
    EXPECT_EQ(onFloor.name, PickedShaderCriterion::drawsOffTheFloor);
    EXPECT_EQ(onFloor.detail.substr(0, 22), "grid=[[30, 30, 30, 255");
    EXPECT_NE(onFloor.detail.find("]] floor=(30, 30, 30)"), std::string::npos) << onFloor.detail;
    EXPECT_TRUE(judgeDrawsOffTheFloor(purple, 0.12, 0.12, 0.12).ok);

    // A still picture draws off the floor but does not change.
    const auto still = judgeSurfaceChanges(purple, purple);
    EXPECT_FALSE(still.ok);
    auto moved = purple;
    moved.rows[2][4 * 2 + 2] = 93;
    const auto changed = judgeSurfaceChanges(purple, moved);
    EXPECT_TRUE(changed.ok);
    EXPECT_NE(changed.detail.find(" second=[[76, 36, 92, 255]"), std::string::npos);
    EXPECT_NE(changed.detail.find("[76, 36, 93, 255]]"), std::string::npos) << changed.detail;
}

TEST(PickedShaderProbe, TheSpeedRecordsHoldAtZeroAndWantAHundredWellAheadOfFifty) {
    const auto held = speedRecords(0.0, 0.4, 0.9);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], (ShaderCriterionRecord{std::string(PickedShaderCriterion::zeroHoldsClock),
                                              true, "advanced 0.0s over 0.9s"}));
    EXPECT_EQ(held[1], (ShaderCriterionRecord{std::string(PickedShaderCriterion::aboveZeroAdvances),
                                              true, "50%=0.4s 100%=0.9s"}));
    EXPECT_EQ(held[2],
              (ShaderCriterionRecord{std::string(PickedShaderCriterion::hundredBeatsFifty), true,
                                     "50%=0.4s 100%=0.9s over the same 0.9s window"}));

    // Any movement at zero fails; 0.45 against 0.6 is not far enough (0.675 is not below 0.6).
    const auto drifting = speedRecords(0.001, 0.45, 0.6);
    EXPECT_FALSE(drifting[0].ok);
    EXPECT_TRUE(drifting[1].ok);
    EXPECT_FALSE(drifting[2].ok);
    // A clock stopped at fifty does not advance above zero.
    EXPECT_FALSE(speedRecords(0.0, 0.0, 0.9)[1].ok);

    // Only the zero record when a later speed could not be read.
    EXPECT_EQ(speedRecords(0.0, std::nullopt, std::nullopt).size(), 1u);
    EXPECT_EQ(speedRecords(0.0, 0.4, std::nullopt).size(), 1u);
}

TEST(PickedShaderProbe, FlagAndTimeAnswersTakeOnlyTheirOwnType) {
    EXPECT_EQ(shaderFlagAnswer(std::string("true")), std::optional<bool>(true));
    EXPECT_EQ(shaderFlagAnswer(std::string("false")), std::optional<bool>(false));
    EXPECT_EQ(shaderFlagAnswer(std::string("1")), std::nullopt);
    EXPECT_EQ(shaderFlagAnswer(std::string("\"true\"")), std::nullopt);
    EXPECT_EQ(shaderFlagAnswer(std::nullopt), std::nullopt);
    EXPECT_EQ(optionalFlagText(true), "Optional(true)");
    EXPECT_EQ(optionalFlagText(false), "Optional(false)");
    EXPECT_EQ(optionalFlagText(std::nullopt), "nil");

    EXPECT_EQ(shaderTimeAnswer(std::string("1.25")), std::optional<double>(1.25));
    EXPECT_EQ(shaderTimeAnswer(std::string("0")), std::optional<double>(0.0));
    EXPECT_EQ(shaderTimeAnswer(std::string("null")), std::nullopt);
    EXPECT_EQ(shaderTimeAnswer(std::string("true")), std::nullopt);
    EXPECT_EQ(shaderTimeAnswer(std::nullopt), std::nullopt);
}

TEST(PickedShaderProbe, TheEvidencePictureStandsUpright) {
    // WebGL's first row is the canvas's bottom one.
    ShaderReadback readback;
    readback.width = 1;
    readback.height = 2;
    readback.rows = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    const auto bitmap = shaderReadbackBitmap(readback);
    ASSERT_EQ(bitmap.width, 1);
    ASSERT_EQ(bitmap.height, 2);
    EXPECT_EQ(bitmap.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(bitmap.pixels[1], 0xFFFF0000u);
}

TEST(PickedShaderProbe, TheVerdictNeverPassesWhatWentUnmeasured) {
    const auto passed = pickedShaderVerdict(false, {});
    EXPECT_EQ(passed.second, 0);
    EXPECT_EQ(passed.first.substr(0, 36), "PROBE PICKED-SHADER: OK (a person's ");
    EXPECT_EQ(passed.first.back(), ')');

    const auto unmeasured =
        pickedShaderVerdict(false, {std::string(PickedShaderCriterion::drawsOffTheFloor),
                                    std::string(PickedShaderCriterion::surfaceChanges)});
    EXPECT_EQ(unmeasured, (std::pair<std::string, int>{
                              "PROBE PICKED-SHADER: UNMEASURED (" +
                                  std::string(PickedShaderCriterion::drawsOffTheFloor) + ", " +
                                  std::string(PickedShaderCriterion::surfaceChanges) + ")",
                              2}));

    // A failure wins over what went unmeasured.
    const auto failed =
        pickedShaderVerdict(true, {std::string(PickedShaderCriterion::speedScalesClock)});
    EXPECT_EQ(failed.second, 1);
    EXPECT_EQ(failed.first.substr(0, 27), "PROBE PICKED-SHADER: FAIL (");
}

} // namespace
} // namespace vorlane::probes
