// The stage commands' coordinates: what a driver's text reads as, and how a point prints back.
#include "Probes/Spaces/FullscreenStage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlane::probes {
namespace {

// Checks both directions of a stage coordinate: a table of accepted and refused texts goes through
// parseStageCoordinate, and a few doubles go through stageCoordinateText with their exact text
// compared.
TEST(FullscreenStage, ACoordinateIsTheWholeTextAsAFiniteNumber) {
    struct Case {
        std::optional<std::string> text;
        std::optional<double> value;
    };
    // A refused row gives an empty optional, not zero: spaces on either side, trailing characters,
    // words for non-finite values, 1e400 beyond a double's range, hex and a leading plus.
    const Case cases[] = {
        {"500", 500.0},     {"5e2", 500.0}, {"-12.25", -12.25}, {"0.5", 0.5},
        {std::nullopt, {}}, {"", {}},       {" 5", {}},         {"5 ", {}},
        {"5,5", {}},        {"12a", {}},    {"nan", {}},        {"inf", {}},
        {"-inf", {}},       {"1e400", {}},  {"0x10", {}},       {"+5", {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text.value_or("<unset>"));
        EXPECT_EQ(parseStageCoordinate(item.text), item.value);
    }
}

TEST(FullscreenStage, APointPrintsWithAtLeastOneFractionalDigit) {
    // A whole number gains ".0", while -12.25 keeps its two digits unpadded.
    EXPECT_EQ(stageCoordinateText(500.0), "500.0");
    EXPECT_EQ(stageCoordinateText(0.0), "0.0");
    EXPECT_EQ(stageCoordinateText(-12.25), "-12.25");
    EXPECT_EQ(stageCoordinateText(1439.5), "1439.5");
}

} // namespace
} // namespace vorlane::probes
