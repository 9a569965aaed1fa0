// The synthetic input stage's own texts: the numbers its teardown takes from the environment and
// the lines both modes print.
#include "Probes/System/SyntheticInputStage.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using SyntheticStage::parsePID;
using SyntheticStage::parseWindowNumber;

TEST(SyntheticStageNumbers, TheStageIdentifierIsASigned32BitDecimalAndNothingElse) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::int32_t> pid;
    };
    const Case cases[] = {
        {"4127", 4127},
        {"+4127", 4127},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 41", std::nullopt},
        {"41 ", std::nullopt},
        {"4a1", std::nullopt},
        {"0x29", std::nullopt},
        {"++41", std::nullopt},
        {"4.0", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsePID(c.text), c.pid) << (c.text ? "\"" + *c.text + "\"" : "<missing>");
    }
}

TEST(SyntheticStageNumbers, TheWindowNumberIsAnUnsigned32BitDecimal) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::uint32_t> window;
    };
    const Case cases[] = {
        {"0", 0u},
        {"+12", 12u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"12x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseWindowNumber(c.text), c.window)
            << (c.text ? "\"" + *c.text + "\"" : "<missing>");
    }
}

TEST(SyntheticStageLines, TheStagedLineNamesMissingValuesAsTheCallerReadsThem) {
    EXPECT_EQ(SyntheticStage::stagedLine(41, 7, std::string("Untitled 2"),
                                         std::string("app.vorlane.fixture.utility")),
              "STAGED pid=41 window=7 title=Untitled 2 "
              "originalFrontmost=app.vorlane.fixture.utility");
    EXPECT_EQ(SyntheticStage::stagedLine(-3, 0, std::nullopt, std::nullopt),
              "STAGED pid=-3 window=0 title=nil originalFrontmost=none");
}

TEST(SyntheticStageLines, TheReadingsLineCarriesBothCountsAndTheFrontmostPair) {
    StageTeardownReadings readings;
    readings.windowStillPresent = true;
    readings.spaceCountBefore = 4;
    readings.spaceCountAfter = 5;
    EXPECT_EQ(SyntheticStage::readingsLine(readings),
              "readings: windowStillPresent=true spaceCount=4->5 frontmost=nil original=unknown");
    readings.frontmostBundleIDAfter = "app.vorlane.fixture.editor";
    readings.originalFrontmostBundleID = "app.vorlane.fixture.utility";
    EXPECT_EQ(SyntheticStage::readingsLine(readings),
              "readings: windowStillPresent=true spaceCount=4->5 "
              "frontmost=app.vorlane.fixture.editor original=app.vorlane.fixture.utility");
}

TEST(SyntheticStageLines, TheVerdictNamesEveryFailedFlagInItsFixedOrder) {
    struct Case {
        bool window, spaces, activation;
        const char* line;
    };
    const Case cases[] = {
        {true, true, true, "SYNTHETIC-STAGE TEARDOWN: OK"},
        {false, true, true, "SYNTHETIC-STAGE TEARDOWN: FAIL residual-window"},
        {true, false, true, "SYNTHETIC-STAGE TEARDOWN: FAIL space-count-changed"},
        {true, true, false, "SYNTHETIC-STAGE TEARDOWN: FAIL activation-residue"},
        {false, true, false, "SYNTHETIC-STAGE TEARDOWN: FAIL residual-window,activation-residue"},
        {false, false, false,
         "SYNTHETIC-STAGE TEARDOWN: FAIL residual-window,space-count-changed,activation-residue"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyntheticStage::teardownVerdictLine({c.window, c.spaces, c.activation}), c.line);
    }
}

} // namespace
} // namespace vorlane::probes
