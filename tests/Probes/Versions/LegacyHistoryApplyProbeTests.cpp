// The legacy history check's own rules: the old-format fixture it derives from the live
// configuration (read back through the configuration's own decoder, so the fixture is seen to
// exercise the legacy keys), the drop report and notice judgements, the agreement of the two
// ways to the version, and the stores it promises to leave as they were.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Versions/LegacyHistoryApplyProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

std::vector<std::uint8_t> exportedLive(double revealDebounce) {
    PresetEnvelope envelope;
    envelope.meta.name = "Live";
    envelope.config.chrome.revealDebounce = revealDebounce;
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

TEST(LegacyHistoryFixtureTest, TheFixtureCarriesTheOldKeysInPlaceOfTheNewOnes) {
    const auto fixture = legacyHistoryFixtureBytes(exportedLive(0.25));
    ASSERT_TRUE(fixture.has_value());
    const auto json = nlohmann::json::parse(fixture->begin(), fixture->end());
    EXPECT_EQ(json.at("formatVersion"), 6);
    const auto& chrome = json.at("config").at("chrome");
    EXPECT_FALSE(chrome.contains("revealDebounce"));
    EXPECT_FALSE(chrome.contains("cornerRoundness"));
    EXPECT_EQ(chrome.at("fullscreenRevealDwell"), 1.75);
    EXPECT_TRUE(chrome.at("cornerRadius").is_number_integer());
    EXPECT_EQ(chrome.at("cornerRadius"), 18);
}

TEST(LegacyHistoryFixtureTest, TheDecoderReadsTheFixtureAsAnOlderDocument) {
    const auto fixture = legacyHistoryFixtureBytes(exportedLive(0.25));
    ASSERT_TRUE(fixture.has_value());
    const auto decoded = PresetEnvelopeIO::decodeEnvelope(*fixture);
    EXPECT_EQ(decoded.envelope.formatVersion, 6);
    EXPECT_EQ(decoded.envelope.config.chrome.revealDebounce, 1.75);
    EXPECT_TRUE(legacyHistoryReportsTheDroppedRoundness(decoded.warnings))
        << legacyHistoryWarningsText(decoded.warnings);
}

TEST(LegacyHistoryFixtureTest, BytesWithoutTheChromeRecordGiveNoFixture) {
    const std::vector<std::string> refused = {"",
                                              "not json",
                                              "[]",
                                              "{}",
                                              R"({"config": 3})",
                                              R"({"config": {}})",
                                              R"({"config": {"chrome": []}})"};
    for (const auto& text : refused) {
        EXPECT_FALSE(legacyHistoryFixtureBytes(makeUTF8Data(text)).has_value()) << text;
    }
    EXPECT_TRUE(
        legacyHistoryFixtureBytes(makeUTF8Data(R"({"config": {"chrome": {}}})")).has_value());
}

TEST(LegacyHistoryDropReportTest, OnlyTheOneRoundnessWarningCounts) {
    const auto roundness = PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness);
    const auto itemRoundness =
        PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness);
    const auto drift = PresetWarning::extensionVersionDrift("app.x", {1, 0, 0}, {1, 2, 0});
    struct Case {
        std::vector<PresetWarning> warnings;
        bool passes;
    };
    const std::vector<Case> cases = {
        {{roundness}, true},         {{}, false},
        {{itemRoundness}, false},    {{roundness, roundness}, false},
        {{roundness, drift}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legacyHistoryReportsTheDroppedRoundness(c.warnings), c.passes)
            << legacyHistoryWarningsText(c.warnings);
    }
    EXPECT_EQ(legacyHistoryWarningsText({roundness, drift}),
              "[droppedChromeValue(cornerRoundness), extensionVersionDrift(app.x 1.0.0->1.2.0)]");
    EXPECT_EQ(legacyHistoryWarningsText({}), "[]");
}

TEST(LegacyHistoryNoticeTest, SomeTitleMustHoldTheLabel) {
    EXPECT_TRUE(legacyHistoryNoticeNamesLabel({"Other", "Bar roundness did not carry forward"},
                                              "Bar roundness"));
    EXPECT_FALSE(
        legacyHistoryNoticeNamesLabel({"Corner radius did not carry forward"}, "Bar roundness"));
    EXPECT_FALSE(legacyHistoryNoticeNamesLabel({}, "Bar roundness"));
    EXPECT_FALSE(legacyHistoryNoticeNamesLabel({"anything"}, ""));
}

TEST(LegacyHistoryReachesTest, AgreementNeedsTheImportAppliedAfterThePreviewWasGone) {
    struct Case {
        LegacyReachesReading reading;
        bool passes;
    };
    const std::vector<Case> cases = {
        {{true, true, true}, true},
        // The preview still standing would make any import look as if it agreed.
        {{true, false, true}, false},
        {{false, true, true}, false},
        {{true, true, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legacyHistoryReachesAgree(c.reading), c.passes)
            << c.reading.imported << c.reading.revertLeftThePreview << c.reading.sameConfiguration;
    }
}

TEST(LegacyHistoryStoreChecksTest, TheConfigurationByBytesAndTheFolderFileByFile) {
    LegacyHistoryRealStores start;
    start.configurationBytes = makeUTF8Data("{}");
    start.historyFingerprint = FolderFingerprint{true, {{"a.vorlanepreset", 2, "aa"}}};
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> config;
        FolderFingerprint history;
        bool configPasses;
        bool historyPasses;
    };
    const std::vector<Case> cases = {
        {"nothing changed", makeUTF8Data("{}"), start.historyFingerprint, true, true},
        {"the configuration rewritten", makeUTF8Data("{ }"), start.historyFingerprint, false, true},
        {"the configuration gone", std::nullopt, start.historyFingerprint, false, true},
        {"a version rewritten in place", makeUTF8Data("{}"),
         FolderFingerprint{true, {{"a.vorlanepreset", 2, "bb"}}}, true, false},
        {"the folder gone", makeUTF8Data("{}"), FolderFingerprint{}, true, false},
    };
    for (const auto& c : cases) {
        LegacyHistoryRealStores now = start;
        now.configurationBytes = c.config;
        now.historyFingerprint = c.history;
        const auto checks = legacyHistoryStoreChecks(start, now);
        ASSERT_EQ(checks.size(), 2U);
        EXPECT_EQ(checks[0].criterion, "history-legacy-apply-real-config-untouched");
        EXPECT_EQ(checks[1].criterion, "history-legacy-apply-real-history-dir-untouched");
        EXPECT_EQ(checks[0].passed, c.configPasses) << c.what;
        EXPECT_EQ(checks[1].passed, c.historyPasses) << c.what;
    }
    LegacyHistoryRealStores absent;
    LegacyHistoryRealStores appeared;
    appeared.historyFingerprint = FolderFingerprint{true, {}};
    EXPECT_TRUE(legacyHistoryStoreChecks(absent, absent)[1].passed);
    EXPECT_FALSE(legacyHistoryStoreChecks(absent, appeared)[1].passed);
}

} // namespace
} // namespace vorlane::probes
