#include "Probes/Versions/HistoryPageIAProbe.h"

#include "Hosting/History/HistoryPage.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vorlane::probes::HistoryPageIAProbe {
namespace {

Measurement measured(double top, std::string title = "Apply 2025-10-09 08:53") {
    return Measurement{100, 438, top, std::move(title)};
}

SettingsSearchResult result(std::string destination, std::string section, std::string key) {
    SettingsSearchResult found;
    found.destinationID = "id." + destination;
    found.destinationTitle = std::move(destination);
    found.sectionTitle = std::move(section);
    found.rowLabel = "Row";
    found.rowKey = std::move(key);
    return found;
}

const std::string capKey(HistoryPage::retentionCapViewKey);

TEST(HistoryPageIAProbeRules, SyntheticVersionsAreSpacedAMinuteApartWithRotatingCaptions) {
    const auto entries = makeSyntheticEntries(12, std::string("Version 1.0.0"));
    ASSERT_EQ(entries.size(), 12U);
    struct Case {
        std::size_t index;
        const char* filename;
        double unixSeconds;
        const char* caption;
    };
    const std::vector<Case> cases{
        {0, "probe-0.vorlanepreset", 1'760'000'000, "initial snapshot"},
        {1, "probe-1.vorlanepreset", 1'760'000'060, "gap"},
        {4, "probe-4.vorlanepreset", 1'760'000'240, "shadow"},
        {5, "probe-5.vorlanepreset", 1'760'000'300, "item size"},
        {11, "probe-11.vorlanepreset", 1'760'000'660, "gap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filename);
        const auto& entry = entries[c.index];
        EXPECT_EQ(entry.filename, c.filename);
        EXPECT_DOUBLE_EQ(entry.timestamp.unixSeconds(), c.unixSeconds);
        EXPECT_EQ(entry.diffSummary, std::vector<std::string>{c.caption});
        EXPECT_EQ(entry.kind, HistoryEntryKind::automatic);
        EXPECT_EQ(entry.formatVersion, 7);
        EXPECT_EQ(entry.writtenByBuild, std::optional<std::string>("Version 1.0.0"));
        EXPECT_TRUE(entry.appliedParts.empty());
    }
    std::set<std::string> ids;
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.id.size(), 36U);
        ids.insert(entry.id);
    }
    EXPECT_EQ(ids.size(), entries.size()) << "every version has an id of its own";
    EXPECT_TRUE(makeSyntheticEntries(0, std::nullopt).empty());
}

TEST(HistoryPageIAProbeRules, OnlyATitleThatBeginsWithApplyIsTheApplyControl) {
    using Titles = std::vector<std::optional<std::string>>;
    struct Case {
        const char* name;
        Titles titles;
        std::optional<std::size_t> found;
    };
    const std::vector<Case> cases{
        {"none at all", {}, std::nullopt},
        {"after a non-button and Cancel", {std::nullopt, "Cancel", "Apply 2025-10-09 08:53"}, 2},
        {"apply later in the text", {"Cancel Apply", "Do not Apply"}, std::nullopt},
        {"letter case counts", {"apply 2025"}, std::nullopt},
        {"the first of two", {"Apply", "Apply 2025"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstApplyTitle(c.titles), c.found);
    }
}

TEST(HistoryPageIAProbeRules, TheLayoutCriteriaHoldTheViewportThePlaceAndTheTitle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Measurement atCap;
        Measurement atReal;
        std::vector<bool> passed;
    };
    const std::vector<Case> cases{
        {"at rest", measured(416), measured(416), {true, true, true}},
        {"exactly one viewport down", measured(480), measured(480), {true, true, true}},
        {"just past the viewport", measured(480.5), measured(480.5), {false, true, true}},
        {"moved less than a point", measured(100), measured(100.99), {true, true, true}},
        {"moved a whole point", measured(100), measured(101), {true, false, true}},
        {"not a number", measured(nan), measured(nan), {false, false, true}},
        {"titled bare", measured(416, "Apply"), measured(416, "Apply"), {true, true, false}},
        {"Apply and any text", measured(416, "Applying"), measured(416), {true, true, true}},
        {"no Apply at all", measured(416, "Keep"), measured(416), {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto judged = layoutJudgements(c.atCap, c.atReal);
        ASSERT_EQ(judged.size(), 3U);
        EXPECT_EQ(judged[0].criterion, "history-ia-apply-within-one-viewport");
        EXPECT_EQ(judged[1].criterion, "history-ia-apply-stays-put-as-the-list-grows");
        EXPECT_EQ(judged[2].criterion, "history-ia-apply-names-its-version");
        for (std::size_t index = 0; index < judged.size(); ++index) {
            EXPECT_EQ(judged[index].passed, c.passed[index]) << judged[index].criterion;
        }
    }
    const auto details = layoutJudgements(measured(416.25, "Apply"), measured(420));
    EXPECT_EQ(details[0].detail, "applyTopY=416.2 viewport=480.0");
    EXPECT_EQ(details[1].detail, "atCap=416.2 atReal=420.0");
    EXPECT_EQ(details[2].detail, "title=\"Apply\"");
}

TEST(HistoryPageIAProbeRules, TheSearchNamesOneHistorySurfaceAndReachesTheCapThroughIt) {
    struct Case {
        const char* name;
        std::vector<SettingsSearchResult> results;
        std::vector<std::string> surfaces;
        bool oneSurface;
        bool capReached;
    };
    const std::vector<Case> cases{
        {"the History page's two rows",
         {result("History", "Versions", "historyList"), result("History", "Retention", capKey)},
         {"History"},
         true,
         true},
        {"a section titled History on another page",
         {result("History", "Retention", capKey), result("General", "History", "other")},
         {"General > History", "History"},
         false,
         true},
        {"the cap reached from another page only",
         {result("History", "Versions", "historyList"), result("General", "Startup", capKey)},
         {"History"},
         true,
         false},
        {"rows of other pages only", {result("General", "Startup", "recover")}, {}, false, false},
        {"nothing found", {}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(surfacesNamedHistory(c.results), c.surfaces);
        const auto judged = searchJudgements(c.results);
        ASSERT_EQ(judged.size(), 2U);
        EXPECT_EQ(judged[0].criterion, "history-ia-one-surface-named-history");
        EXPECT_EQ(judged[0].passed, c.oneSurface);
        EXPECT_EQ(judged[1].criterion, "history-ia-cap-reached-through-the-history-destination");
        EXPECT_EQ(judged[1].passed, c.capReached);
    }
    EXPECT_EQ(searchJudgements({result("General", "History", "x"), result("History", "A", "y")})[0]
                  .detail,
              "surfaces=[\"General > History\", \"History\"]");
    EXPECT_EQ(searchLines({}), (std::vector<std::string>{
                                   "HISTORY-IA-SEARCH: results=0",
                                   "HISTORY-IA-SEARCH: surfaces-named-history=[]",
                               }));
}

TEST(HistoryPageIAProbeRules, TheTagIsTheVariablesValueEvenWhenEmpty) {
    using test_support::launchOf;
    EXPECT_EQ(evidenceTag(launchOf({})), "history-ia");
    EXPECT_EQ(evidenceTag(launchOf({{"VORLANE_PROBE_HISTORY_IA_TAG", ""}})), "");
    EXPECT_EQ(evidenceTag(launchOf({{"VORLANE_PROBE_HISTORY_IA_TAG", "run-7"}})), "run-7");
}

class HistoryPageIAProbeViews : public vorlane::test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorlane-history-ia-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        GuiTestSuite::TearDown();
    }

    std::filesystem::path folder_;
};

TEST_F(HistoryPageIAProbeViews, TheListKeepsItsApplyInOnePlaceAndNamesThePreviewedVersion) {
    const auto atCap = measure(atCapEntries, nullptr);
    const auto atReal = measure(atRealEntries, nullptr);
    ASSERT_TRUE(atCap.measurement);
    ASSERT_TRUE(atReal.measurement);
    EXPECT_FALSE(atCap.picture) << "no evidence asked for";
    const auto first = makeSyntheticEntries(1, std::nullopt).front();
    EXPECT_EQ(atCap.measurement->applyTitle,
              "Apply " + HistoryPageProjection::timestampText(first.timestamp));
    EXPECT_EQ(atCap.measurement->entries, 100);
    EXPECT_GT(atCap.measurement->applyTopY, 0.0) << "the Apply control lies below the rows";
    EXPECT_LT(atCap.measurement->applyTopY, atCap.measurement->viewHeight);
    EXPECT_DOUBLE_EQ(atCap.measurement->applyTopY, atReal.measurement->applyTopY);
    EXPECT_DOUBLE_EQ(atCap.measurement->viewHeight, atReal.measurement->viewHeight);
    // A short list shows all of its rows: Apply rises with it.
    const auto shortList = measure(2, nullptr);
    ASSERT_TRUE(shortList.measurement);
    EXPECT_LT(shortList.measurement->applyTopY, atCap.measurement->applyTopY);
}

TEST_F(HistoryPageIAProbeViews, PicturesAreNamedByTagAndSuffixAndOnlyAWrittenOneIsNamed) {
    const Evidence untagged{folder_, ""};
    const auto list = measure(3, &untagged);
    ASSERT_TRUE(list.picture);
    EXPECT_EQ(*list.picture, folder_ / "-history-page.png");
    std::ifstream file(*list.picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const Evidence nowhere{std::nullopt, "history-ia"};
    EXPECT_FALSE(measure(3, &nowhere).picture);
    const Evidence gone{folder_ / "missing", "history-ia"};
    EXPECT_FALSE(measure(3, &gone).picture) << "a folder that is not there takes no picture";
}

TEST_F(HistoryPageIAProbeViews, ARunReportsEveryCriterionInOrderAndPasses) {
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.output = recorded.output();
    run.launch = test_support::launchOf(
        {{"VORLANE_PROBE_HISTORY_IA", ""}, {"VORLANE_PROBE_HISTORY_IA_DIR", folder_.string()}});
    runHistoryPageIAProbe(run);
    std::vector<std::string> criteria;
    for (const auto& line : recorded.lines()) {
        if (line.starts_with("PROBE ")) {
            criteria.push_back(line.substr(6, line.find(':') - 6));
        }
    }
    EXPECT_EQ(criteria, (std::vector<std::string>{
                            "history-ia-apply-within-one-viewport",
                            "history-ia-apply-stays-put-as-the-list-grows",
                            "history-ia-apply-names-its-version",
                            "history-ia-one-surface-named-history",
                            "history-ia-cap-reached-through-the-history-destination",
                            "history-ia-cap-resolves-to-a-control",
                        }));
    ASSERT_FALSE(recorded.lines().empty());
    EXPECT_EQ(recorded.lines().back(), "HISTORY PAGE IA PROBE: OK") << recorded.out.str();
    EXPECT_EQ(recorded.exits, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::exists(folder_ / "history-ia-history-page.png"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "history-ia-retention-cap.png"));
}

} // namespace
} // namespace vorlane::probes::HistoryPageIAProbe
