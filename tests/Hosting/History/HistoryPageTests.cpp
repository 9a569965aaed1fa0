// The History page's declaration, the captions, times and badges of its rows, and the build
// stamp.
#include "Engine/Configuration/SettingsControls.h"
#include "Hosting/History/BuildStamp.h"
#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/HistoryPage.h"
#include "Platform/Json/JsonReader.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using Row = HistoryPageProjection::Row;
using PartName = HistoryPageProjection::PartName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every entry built here has the same id and moment; a test that needs to tell rows apart sets its
// own.
HistoryEntry automatic(std::vector<std::string> summary) {
    HistoryEntry entry;
    entry.id = "3F2A9C1E-7B4D-4E21-9A0C-5D6E7F801234";
    entry.kind = HistoryEntryKind::automatic;
    entry.diffSummary = std::move(summary);
    entry.timestamp = test_support::utc(2025, 3, 1, 10, 15);
    return entry;
}

// Starts from an automatic entry with an empty summary, so the caption can only come from the kind
// and the applied parts.
HistoryEntry imported(std::vector<PresetCarriedPart> parts) {
    HistoryEntry entry = automatic({});
    entry.kind = HistoryEntryKind::imported;
    entry.appliedParts = std::move(parts);
    return entry;
}

// Passes no running build, which keeps badges out of caption tests. `at(0)` throws if no row came
// back, so a lost entry fails the test instead of reading past the end.
std::string captionOf(const HistoryEntry& entry, const std::vector<PartName>& parts = {}) {
    const auto rows = HistoryPageProjection::rows({entry}, std::nullopt, parts);
    return rows.at(0).caption;
}

TEST(HistoryPage, DeclaresTheVersionListAndTheRetentionControl) {
    const SettingsPage page = HistoryPage::page();
    EXPECT_EQ(page.id, "app.vorlane.history.page");
    EXPECT_EQ(page.title, "History");
    EXPECT_THAT(page.subpages, IsEmpty());
    ASSERT_EQ(page.sections.size(), 2U);

    SettingsCustomViewKey versions;
    versions.key = "historyList";
    versions.label = "Versions";
    versions.keywords = {"history", "version", "retained", "snapshot",
                         "apply",   "preview", "revert",   "undo"};
    versions.caption =
        "Select a version to preview it on the bar, then Apply to keep it or Cancel to back out.";
    // The list draws its own label while the retention control below does not; both flags are part
    // of the comparison.
    versions.carriesOwnLabel = true;
    SettingsCustomViewKey retention;
    retention.key = "historyRetentionCap";
    retention.label = "Keep automatic snapshots";
    retention.keywords = {"history", "snapshot", "version", "retention", "cap", "undo"};
    retention.caption =
        "How many automatic versions of your configuration to keep before the oldest is dropped.";
    retention.carriesOwnLabel = false;

    // Whole sections are compared, so a change to any compared member of the declaration, such as
    // a keyword or a caption, has to be repeated here.
    EXPECT_EQ(page.sections[0], (SettingsSection{"Versions", {SettingsRow::custom(versions)}}));
    EXPECT_EQ(page.sections[1], (SettingsSection{"Retention", {SettingsRow::custom(retention)}}));
    // "revert" is a keyword of the version list and is absent from the retention control, hence a
    // single match.
    EXPECT_THAT(page.searchMatches("revert"), ::testing::SizeIs(1));
}

TEST(HistoryPageProjection, AutomaticCaptionsNameTheChangedAreasAsAPersonKnowsThem) {
    // Labels map to display names, and two that map to the same name are shown once. An empty
    // label still takes its place, which gives the leading comma in ", Hover panel". The last row
    // needs the first letter raised as a whole UTF-8 character: the bytes C3 A9 become C3 89,
    // which a byte-wise ASCII conversion would leave alone.
    const struct {
        std::vector<std::string> summary;
        const char* caption;
    } rows[] = {
        {{"initial snapshot"}, "Initial snapshot"},
        {{}, "No setting changed"},
        {{"initial snapshot", "layout"}, "Initial snapshot, Layout"},
        {{"chrome strategy", "sources"}, "Bar, Sources"},
        // The bar's frame is one thing to a person, however many records hold it.
        {{"chrome strategy", "chrome"}, "Bar"},
        {{"layout", "chrome strategy", "extension settings"}, "Layout, Bar, Extension settings"},
        {{"", "tower"}, ", Hover panel"},
        {{"\xC3\xA9tat"}, "\xC3\x89tat"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(captionOf(automatic(row.summary)), row.caption);
    }
}

// An index an earlier build wrote names the settings a person changed beside the summary; the
// caption is the summary's all the same.
TEST(HistoryPageProjection, AnEntryReadWithTheNameOfItsChangeIsCaptionedByItsSummary) {
    // The stored name "Edge, Item size" shares no word with the expected caption, so a caption
    // taken from it would show at once.
    const auto document = platform::JsonReader::parse(
        R"({"entries":[{"timestamp":1.5,"kind":"automatic","id":"3f2a9c1e-7b4d-4e21-9a0c-)"
        R"(5d6e7f801234","formatVersion":7,"filename":"f","diffSummary":["chrome","sources"],)"
        R"("appliedParts":[],"changeName":"Edge, Item size"}]})");
    HistoryIndex index;
    fromJson(platform::JsonReader(document), index);
    ASSERT_EQ(index.entries.size(), 1U);
    EXPECT_EQ(captionOf(index.entries[0]), "Bar, Sources");
}

TEST(HistoryPageProjection, ImportedCaptionsNameThePartsItApplied) {
    // The three parts cover the forms of a parent title: absent, given and empty. The empty one
    // behaves like the absent one, so "Bar" appears without a " > " before it.
    const std::vector<PartName> catalog{{"general", "General", std::nullopt},
                                        {"colours", "Colours", "Appearance"},
                                        {"bar", "Bar", ""}};
    EXPECT_EQ(captionOf(imported({}), catalog), "Loaded a preset");
    EXPECT_EQ(captionOf(imported({{"shortcuts", "Shortcuts"}}), catalog),
              "Loaded a preset: Shortcuts");
    // For a part the catalog knows, the catalog's title replaces the one in the file: "Farben" is
    // shown as "Appearance > Colours". A part it doesn't know keeps the file's title.
    EXPECT_EQ(captionOf(imported({{"colours", "Farben"}, {"shortcuts", "Shortcuts"}}), catalog),
              "Loaded a preset: Appearance > Colours, Shortcuts");
    // Known parts in catalog order, then the unknown ones in the file's order.
    EXPECT_EQ(captionOf(imported({{"zz", "Zed"},
                                  {"bar", "Leiste"},
                                  {"aa", "Ay"},
                                  {"general", "Allgemein"},
                                  {"colours", "Farben"}}),
                        catalog),
              "Loaded a preset: General, Appearance > Colours, Bar, Zed, Ay");
    EXPECT_EQ(captionOf(imported({{"general", "x"}}), {}), "Loaded a preset: x")
        << "without a catalog every part goes by its author's title";
}

// A badge needs both builds to be known and to differ. The four checks are: different builds, the
// same build, no running build, and an entry without a stamp; only the first gives a badge.
TEST(HistoryPageProjection, TheBadgeShowsAnotherBuildOnly) {
    HistoryEntry a = automatic({"chrome"});
    a.writtenByBuild = "Built A";
    HistoryEntry unstamped = automatic({"chrome"});
    EXPECT_EQ(HistoryPageProjection::rows({a}, std::string("Built B"), std::vector<PartName>{})
                  .at(0)
                  .buildBadge,
              "Built A");
    EXPECT_EQ(HistoryPageProjection::rows({a}, std::string("Built A"), std::vector<PartName>{})
                  .at(0)
                  .buildBadge,
              std::nullopt);
    EXPECT_EQ(
        HistoryPageProjection::rows({a}, std::nullopt, std::vector<PartName>{}).at(0).buildBadge,
        std::nullopt);
    EXPECT_EQ(
        HistoryPageProjection::rows({unstamped}, std::string("Built B"), std::vector<PartName>{})
            .at(0)
            .buildBadge,
        std::nullopt);
}

TEST(HistoryPageProjection, RowsFollowTheEntriesWithTheirTimes) {
    EXPECT_THAT(HistoryPageProjection::rows({}, std::nullopt, std::vector<PartName>{}), IsEmpty());
    // In this POSIX zone notation the sign is reversed, so "UTC-1" is one hour ahead of UTC:
    // 22:59:30 becomes 23:59 with the seconds cut, and 10:15 becomes 11:15.
    test_support::TimeZoneOverride zone("UTC-1");
    HistoryEntry first = automatic({"initial snapshot"});
    first.timestamp = test_support::utc(2025, 3, 1, 22, 59, 30);
    HistoryEntry second = imported({});
    second.id = "00000000-0000-4000-8000-000000000002";
    // The earlier row by time is listed second because it was passed second: rows keep the order
    // of the entries and don't sort by timestamp.
    EXPECT_THAT(HistoryPageProjection::rows({second, first}, std::nullopt, std::vector<PartName>{}),
                ElementsAre(Row{second.id, "Loaded a preset", "2025-03-01 11:15", std::nullopt},
                            Row{first.id, "Initial snapshot", "2025-03-01 23:59", std::nullopt}));
}

// The part catalog's parts go in as they are.
struct CatalogPart {
    std::string id;
    std::string title;
    std::optional<std::string> parentTitle;
    // An extra member that captions don't use. It makes this a different type from PartName, so
    // the test also holds `rows` to accepting a catalog of another part type without conversion.
    std::vector<int> fields;
};

TEST(HistoryPageProjection, TakesTheCatalogsOwnParts) {
    const std::vector<CatalogPart> catalog{{"colours", "Colours", "Appearance", {1}}};
    EXPECT_EQ(HistoryPageProjection::rows({imported({{"colours", "x"}})}, std::nullopt, catalog)
                  .at(0)
                  .caption,
              "Loaded a preset: Appearance > Colours");
}

TEST(HistoryStepPresentation, UnavailableIsAllOff) {
    EXPECT_EQ(HistoryStepPresentation::unavailable(),
              (HistoryStepPresentation{false, false, false}));
    // Guards the check above: if equality ignored the first flag, this would fail.
    EXPECT_NE(HistoryStepPresentation::unavailable(),
              (HistoryStepPresentation{true, false, false}));
}

// --- build stamp ---

TEST(BuildStamp, NamesTheMinuteOnA24HourClock) {
    test_support::TimeZoneOverride zone("UTC-1");
    // Takes a local time in the zone set above and returns the instant for it. One hour is taken
    // off to reach UTC, so local midnight on the 14th is passed as hour -1 and has to come out as
    // 23:00 on the 13th.
    const auto at = [](int day, int hour, int minute) {
        const auto date = test_support::utc(2025, 3, static_cast<unsigned>(day), hour - 1, minute);
        return platform::WallInstant{std::chrono::duration_cast<platform::WallInstant::duration>(
            std::chrono::duration<double>(date.unixSeconds()))};
    };
    EXPECT_EQ(BuildStamp::format(at(14, 9, 5)), "Built 2025-03-14 09:05");
    // Midnight must read 00:00 and, below, one in the afternoon 13:00; a 12-hour format would give
    // 12:00 and 01:00.
    EXPECT_EQ(BuildStamp::format(at(14, 0, 0)), "Built 2025-03-14 00:00");
    EXPECT_EQ(BuildStamp::format(at(14, 13, 0)), "Built 2025-03-14 13:00");
}

TEST(BuildStamp, ComesFromTheExecutablesModificationTime) {
    test_support::TimeZoneOverride zone("UTC");
    test_support::ScratchFolder scratch;
    const fs::path program = scratch.path() / "Vorlane";
    // The file has to exist before its modification time can be set.
    test_support::writePlain(program, "#!");
    // The 59 seconds show that the minute is cut: rounding would give 09:06.
    const auto modified = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} +
                          std::chrono::hours{9} + std::chrono::minutes{5} +
                          std::chrono::seconds{59};
    // File times have their own clock, whose epoch may differ from the system clock's, so the
    // moment is converted before it is set.
    fs::last_write_time(program, std::chrono::file_clock::from_sys(modified));
    EXPECT_EQ(BuildStamp::of(program), "Built 2025-03-14 09:05");
    // No path and a path to a missing file both give no stamp; neither throws.
    EXPECT_EQ(BuildStamp::of(std::nullopt), std::nullopt);
    EXPECT_EQ(BuildStamp::of(scratch.path() / "missing"), std::nullopt);
    // The running program's own time isn't known in advance, so only the start of the text is
    // checked.
    const auto running = BuildStamp::current();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->starts_with("Built 20")) << *running;
}

} // namespace
} // namespace vorlane
