// The History page check's own judgements: the seeded build label, the roster it compares, the
// abandoned list's revert (which must first have shown another version), the listing, and the
// three stores it promises to leave as they were.
#include "Probes/Versions/HistoryPageLiveProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Row = GroupSettingsProjection::Row;

TEST(HistoryPageBuildLabelTest, EntryBMustCarryTheSeededLabelAndDifferFromTheRunningBuild) {
    EXPECT_EQ(historyPageSeededBuildLabel(std::nullopt), "Version 0.0.0 (seeded)");
    EXPECT_EQ(historyPageSeededBuildLabel("1.4 (212)"), "1.4 (212) (seeded)");
    struct Case {
        std::optional<std::string> written;
        std::string label;
        std::optional<std::string> running;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"1.4 (seeded)", "1.4 (seeded)", "1.4", true},
        {"Version 0.0.0 (seeded)", "Version 0.0.0 (seeded)", std::nullopt, true},
        {std::nullopt, "1.4 (seeded)", "1.4", false},
        {"1.4", "1.4 (seeded)", "1.4", false},
        // A label that is the running build's own tells no other build apart.
        {"1.4 (seeded)", "1.4 (seeded)", "1.4 (seeded)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyPageEntryCarriesADifferentBuild(c.written, c.label, c.running), c.passes)
            << c.written.value_or("nil") << " / " << c.running.value_or("nil");
    }
}

TEST(HistoryPageRosterTest, TheGroupsMustSurviveWhateverTheirOrderAndTheTextShowsFourFields) {
    const std::vector<Row> before = {{"group:a", "Work", 2, 2}, {"group:b", "Play", 3, 1}};
    EXPECT_TRUE(historyPageRosterSurvives(before, {before[1], before[0]}));
    EXPECT_TRUE(historyPageRosterSurvives(before, {{"group:a", "Renamed", 2, 0}, before[1]}));
    EXPECT_FALSE(historyPageRosterSurvives(before, {before[0]}));
    EXPECT_FALSE(historyPageRosterSurvives(before, {before[0], {"group:c", "Play", 3, 1}}));
    EXPECT_TRUE(historyPageRosterSurvives({}, {}));
    EXPECT_EQ(historyPageRosterText({}), "[]");
    EXPECT_EQ(historyPageRosterText(before),
              "[{identityToken=group:a name=Work memberCount=2 presentCount=2}, "
              "{identityToken=group:b name=Play memberCount=3 presentCount=1}]");
}

TEST(HistoryPageItemSizeTextTest, SizesKeepOneDecimalAndTheOptionalFormNamesNil) {
    EXPECT_EQ(historyPageItemSizeText(44), "44.0");
    EXPECT_EQ(historyPageItemSizeText(40.5), "40.5");
    EXPECT_EQ(historyPageOptionalItemSizeText(44.0), "Optional(44.0)");
    EXPECT_EQ(historyPageOptionalItemSizeText(std::nullopt), "nil");
}

TEST(HistoryPageAbandonedPreviewTest, TheRevertCountsOnlyAfterThePreviewShowedAnotherVersion) {
    struct Case {
        const char* what;
        AbandonedPreviewReading reading;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"previewed another version, then reverted", {40, 44.0, 40.0}, true},
        // The list previewing the version just kept would revert to what already shows.
        {"the preview showed what Apply kept", {40, 40.0, 40.0}, false},
        {"the release left the preview open", {40, 44.0, 44.0}, false},
        {"the release landed elsewhere", {40, 44.0, 36.0}, false},
        {"nothing read during the preview", {40, std::nullopt, 40.0}, false},
        {"nothing read after the release", {40, 44.0, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(historyPageAbandonedPreviewReverted(c.reading), c.passes) << c.what;
    }
    EXPECT_EQ(historyPageAbandonedPreviewDetail({40, 44.0, std::nullopt}),
              "applied=40.0 previewed=44.0 afterRelease=nil");
}

TEST(HistoryPageListingTest, TheListMustBeDrawnAndHoldExactlyTheTwoMintedVersions) {
    EXPECT_TRUE(historyPageListsBothEntries(true, 2));
    EXPECT_FALSE(historyPageListsBothEntries(false, 2));
    EXPECT_FALSE(historyPageListsBothEntries(true, 1));
    EXPECT_FALSE(historyPageListsBothEntries(true, 4));
}

HistoryPageRealStores stores(std::optional<std::vector<std::uint8_t>> config,
                             std::optional<std::vector<std::uint8_t>> state,
                             FolderFingerprint history) {
    HistoryPageRealStores read;
    read.configurationBytes = std::move(config);
    read.barStateBytes = std::move(state);
    read.historyFingerprint = std::move(history);
    return read;
}

FolderFingerprint folder(std::vector<FingerprintEntry> entries) {
    return FolderFingerprint{true, std::move(entries)};
}

TEST(HistoryPageStoreChecksTest, EachStoreFailsOnlyItsOwnLineWhenItsContentsChanged) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes config = {'{', '}'};
    const Bytes state = {'[', ']'};
    const auto versions = folder({{"a.vorlanepreset", 2, "aa"}, {"history-index.json", 3, "bb"}});
    const auto start = stores(config, state, versions);
    struct Case {
        const char* what;
        HistoryPageRealStores now;
        std::vector<bool> passes;
    };
    const std::vector<Case> cases = {
        {"nothing changed", start, {true, true, true}},
        {"the configuration rewritten",
         stores(Bytes{'{', ' ', '}'}, state, versions),
         {false, true, true}},
        {"the configuration removed", stores(std::nullopt, state, versions), {false, true, true}},
        {"the bar state rewritten",
         stores(config, Bytes{'[', '1', ']'}, versions),
         {true, false, true}},
        // The same names and sizes, other bytes: a listing of names alone would miss it.
        {"a version rewritten in place",
         stores(config, state,
                folder({{"a.vorlanepreset", 2, "cc"}, {"history-index.json", 3, "bb"}})),
         {true, true, false}},
        {"a version added",
         stores(config, state,
                folder({{"a.vorlanepreset", 2, "aa"},
                        {"b.vorlanepreset", 2, "dd"},
                        {"history-index.json", 3, "bb"}})),
         {true, true, false}},
        {"the folder removed", stores(config, state, FolderFingerprint{}), {true, true, false}},
    };
    for (const auto& c : cases) {
        const auto checks = historyPageStoreChecks(start, c.now);
        ASSERT_EQ(checks.size(), 3U);
        EXPECT_EQ(checks[0].criterion, "history-page-real-config-untouched");
        EXPECT_EQ(checks[1].criterion, "history-page-real-usergroups-untouched");
        EXPECT_EQ(checks[2].criterion, "history-page-real-history-dir-untouched");
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(checks[index].passed, c.passes[index]) << c.what << " line " << index;
        }
    }
}

TEST(HistoryPageStoreChecksTest, StoresAbsentAtTheStartPassWhileTheyStayAbsent) {
    const auto absent = stores(std::nullopt, std::nullopt, FolderFingerprint{});
    for (const auto& check : historyPageStoreChecks(absent, absent)) {
        EXPECT_TRUE(check.passed) << check.criterion;
    }
    const auto appeared = historyPageStoreChecks(
        absent, stores(std::vector<std::uint8_t>{'x'}, std::vector<std::uint8_t>{'y'}, folder({})));
    for (const auto& check : appeared) {
        EXPECT_FALSE(check.passed) << check.criterion;
    }
    EXPECT_FALSE(appeared[2].detail.empty());
}

} // namespace
} // namespace vorlane::probes
