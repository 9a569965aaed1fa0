// The records of the History folder: moments and their texts, snapshot file names, the index's
// JSON form, pruning, the change summary and the cap preference.
#include "Hosting/History/HistoryDiff.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/StoredDate.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Hosting/History/HistoryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::historyConfig;
using test_support::utc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Upper-case on purpose: ids are kept this way, while file names carry the first eight digits in
// lower case.
constexpr const char* exampleID = "3F2A9C1E-7B4D-4E21-9A0C-5D6E7F801234";
// A quarter of a second has an exact binary form, so tests can compare the resulting double for
// equality.
const StoredDate exampleTime = utc(2025, 3, 1, 10, 15, 0, 250);

// Entries made here share one id and one moment and differ by name, kind and format. Tests of
// order therefore depend on position in the index, not on time.
HistoryEntry entryOf(std::string name, HistoryEntryKind kind, std::int64_t formatVersion = 7) {
    HistoryEntry entry;
    entry.id = exampleID;
    entry.filename = std::move(name);
    entry.timestamp = exampleTime;
    entry.kind = kind;
    entry.formatVersion = formatVersion;
    return entry;
}

// Parses and decodes in one step. A member that is missing or has the wrong type surfaces as a
// DecodingError, which the tests of refused indexes wait for.
HistoryIndex decodeIndex(std::string_view text) {
    const auto document = platform::JsonReader::parse(text);
    HistoryIndex index;
    fromJson(platform::JsonReader(document), index);
    return index;
}

// Reduces entries to their file names in order, so a failed comparison prints short lists.
std::vector<std::string> namesOf(const std::vector<HistoryEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.filename);
    }
    return names;
}

// --- moments ---

TEST(StoredDate, ExampleMomentIsSecondsSince2001) {
    // The Unix time 1740824100.25 less the 978307200 seconds between 1970 and 2001 gives
    // 762516900.25.
    EXPECT_EQ(exampleTime.secondsSinceReferenceDate, 762516900.25);
    EXPECT_EQ(utcFileStamp(exampleTime), "20250301T101500250Z");
}

TEST(StoredDate, InstantsConvertWithTheirFraction) {
    // The same moment counted from 1970. Both conversions must keep the quarter second; going
    // through whole seconds would lose it.
    const platform::WallInstant instant{std::chrono::seconds{1'740'824'100} +
                                        std::chrono::milliseconds{250}};
    EXPECT_EQ(StoredDate::fromInstant(instant), exampleTime);
    EXPECT_EQ(StoredDate::fromUnixSeconds(1'740'824'100.25), exampleTime);
}

TEST(StoredDate, FileStampCutsMillisecondsAndReadsBackTheSameText) {
    // Below a whole millisecond the digit is cut, never rounded up.
    EXPECT_EQ(utcFileStamp(StoredDate{exampleTime.secondsSinceReferenceDate + 0.0009}),
              "20250301T101500250Z");
    // The stamps for 1999 and 1970 lie before the reference date and so have negative seconds,
    // where cutting toward zero would land on a later millisecond. Fractions such as .123 have no
    // exact double, so the digits must also survive the trip through seconds. The others cover the
    // reference date itself and a leap day.
    for (const char* stamp : {"20250301T101500123Z", "19991231T235959999Z", "20010101T000000000Z",
                              "20240229T120000001Z", "19700101T000000000Z"}) {
        SCOPED_TRACE(stamp);
        const auto parsed = parseUtcFileStamp(stamp);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(utcFileStamp(*parsed), stamp);
    }
}

TEST(StoredDate, FileStampRefusesAnythingButTheExactPattern) {
    // The refused texts fall into three groups: a wrong shape (a missing or lower-case letter, a
    // digit too few, a trailing space), a value out of range (month 13, 30 February, hour 24,
    // minute 60, second 60), and a sign where a digit belongs, which a lenient number parser could
    // accept.
    for (const char* text : {"", "20250301T101500250", "20250301T101500250z", "20250301t101500250Z",
                             "2025030T1101500250Z", "20250301T10150025Z", "20250301 101500250Z",
                             "2025-301T101500250Z", "20251301T101500250Z", "20250230T101500250Z",
                             "20250301T241500250Z", "20250301T106000250Z", "20250301T101560250Z",
                             "20250301T101500250Z ", "+0250301T101500250Z"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseUtcFileStamp(text), std::nullopt);
    }
}

TEST(StoredDate, LocalMinuteTextFollowsTheCurrentZoneAndCutsTheMinute) {
    {
        test_support::TimeZoneOverride zone("UTC-1"); // one hour ahead
        EXPECT_EQ(localMinuteText(utc(2025, 3, 1, 10, 15)), "2025-03-01 11:15");
        EXPECT_EQ(localMinuteText(utc(2025, 3, 1, 22, 59, 30)), "2025-03-01 23:59");
        // 23:00 UTC is already midnight of the next day in this zone, so the date has to be worked
        // out after the shift.
        EXPECT_EQ(localMinuteText(utc(2025, 3, 1, 23, 0)), "2025-03-02 00:00");
        EXPECT_EQ(localMinuteText(utc(2025, 3, 1, 12, 0)), "2025-03-01 13:00");
    }
    // The first override's block has ended by now, so the two never overlap.
    test_support::TimeZoneOverride zone("UTC+5");
    // Five hours behind, 02:05:59.999 on 1 March falls on the evening before, which in 2025 is 28
    // February. The seconds are cut, so the minute stays 05.
    EXPECT_EQ(localMinuteText(utc(2025, 3, 1, 2, 5, 59, 999)), "2025-02-28 21:05");
}

// --- snapshot file names ---

TEST(HistorySnapshotFilename, MakeJoinsStampSequenceKindAndShortID) {
    EXPECT_EQ(HistorySnapshotFilename::make(exampleTime, 1, HistoryEntryKind::automatic, exampleID),
              "20250301T101500250Z-000001-automatic-3f2a9c1e.vorlanepreset");
    // The sequence 1234567 keeps its last six digits, 234567, so the field has the same width
    // however many versions were minted.
    EXPECT_EQ(HistorySnapshotFilename::make(exampleTime, 1'234'567, HistoryEntryKind::imported,
                                            exampleID),
              "20250301T101500250Z-234567-imported-3f2a9c1e.vorlanepreset");
    // The short id skips hyphens: an id whose first group is shorter still gives eight digits.
    EXPECT_EQ(HistorySnapshotFilename::make(exampleTime, 7, HistoryEntryKind::automatic,
                                            "ABCDEF1-2345-4E21-9A0C-5D6E7F801234"),
              "20250301T101500250Z-000007-automatic-abcdef12.vorlanepreset");
}

TEST(HistorySnapshotFilename, SequenceIsSixDigitsModuloAMillion) {
    const auto sequenceOf = [](std::uint64_t sequence) {
        const auto name = HistorySnapshotFilename::make(exampleTime, sequence,
                                                        HistoryEntryKind::automatic, exampleID);
        // The stamp takes 19 characters and its hyphen one, so the six sequence digits begin at
        // index 20.
        return name.substr(20, 6);
    };
    EXPECT_EQ(sequenceOf(1'000'000), "000000");
    EXPECT_EQ(sequenceOf(42), "000042");
    EXPECT_EQ(sequenceOf(999'999), "999999");
    // The largest value, 18446744073709551615, ends in 551615: the remainder is taken on the full
    // unsigned number, with no narrowing before it.
    EXPECT_EQ(sequenceOf(UINT64_MAX), "551615");
}

TEST(HistorySnapshotFilename, ParseFollowsTheGrammar) {
    using Parsed = HistorySnapshotFilename::Parsed;
    // A parsed name yields only the moment and the kind; the sequence and the short id are not
    // given back.
    const Parsed automatic{exampleTime, HistoryEntryKind::automatic};
    const Parsed imported{exampleTime, HistoryEntryKind::imported};
    // The stamp, the kind and the extension must match exactly, including case. The sequence and
    // the short id are looser: "x", an empty sequence, an empty id and an id with hyphens all
    // pass. The hyphen before the id is still required, which is why a name ending in "-automatic"
    // is refused.
    const struct {
        const char* name;
        std::optional<Parsed> expected;
    } rows[] = {
        {"20250301T101500250Z-000001-automatic-3f2a9c1e.vorlanepreset", automatic},
        {"20250301T101500250Z-000001-manual-3f2a9c1e.vorlanepreset", std::nullopt},
        {"20250301T101500250Z-000001-automatic-3f2a9c1e.vorlaneshare", std::nullopt},
        {"20250301T101500250Z-000001-automatic-3f2a9c1e.VORLANEPRESET", std::nullopt},
        {"20250301T101500250Z-x-imported-a-b-c.vorlanepreset", imported},
        {"20250301T101500250Z--imported-.vorlanepreset", imported},
        {"20250301T101500250Z-000001-automatic.vorlanepreset", std::nullopt},
        {"20250301T101500250Z-000001-Automatic-3f2a9c1e.vorlanepreset", std::nullopt},
        {"2025-03-01-000001-automatic-3f2a9c1e.vorlanepreset", std::nullopt},
        {".vorlanepreset", std::nullopt},
        {"history-index.json", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HistorySnapshotFilename::parse(row.name), row.expected);
    }
}

TEST(HistorySnapshotFilename, MadeNamesParseBackAndSortInMintingOrder) {
    // The first two names share a millisecond, so the sequence decides. Its zero padding makes
    // text order follow number order: "000009" sorts before "000010", while a bare "9" would sort
    // after "10". The third name is one millisecond later and sorts last although its sequence is
    // 1, because the stamp comes first.
    const auto first =
        HistorySnapshotFilename::make(exampleTime, 9, HistoryEntryKind::automatic, exampleID);
    const auto second =
        HistorySnapshotFilename::make(exampleTime, 10, HistoryEntryKind::imported, exampleID);
    const auto later = HistorySnapshotFilename::make(utc(2025, 3, 1, 10, 15, 0, 251), 1,
                                                     HistoryEntryKind::automatic, exampleID);
    EXPECT_LT(first, second);
    EXPECT_LT(second, later);
    EXPECT_EQ(HistorySnapshotFilename::parse(second),
              (HistorySnapshotFilename::Parsed{exampleTime, HistoryEntryKind::imported}));
}

TEST(HistorySnapshotFilename, OnlyPlainNamesStayInsideTheFolder) {
    EXPECT_TRUE(HistorySnapshotFilename::isPlainFileName("a.vorlanepreset"));
    // Each of these is empty, names a folder or contains a separator, so joining it to the History
    // folder could lead somewhere other than a file directly in it.
    for (std::string_view name : {"", ".", "..", "../x.vorlanepreset", "sub/x", "/etc/passwd"}) {
        EXPECT_FALSE(HistorySnapshotFilename::isPlainFileName(name)) << name;
    }
    // The explicit length keeps the NUL inside the view. Built from a plain C string, the name
    // would end at "a" and be accepted.
    EXPECT_FALSE(HistorySnapshotFilename::isPlainFileName(std::string_view("a\0b", 3)));
}

// --- the index file ---

TEST(HistoryIndexJson, ExampleIndexIsOneLineWithSortedKeys) {
    HistoryEntry entry = entryOf("20250301T101500250Z-000001-automatic-3f2a9c1e.vorlanepreset",
                                 HistoryEntryKind::automatic);
    entry.diffSummary = {"initial snapshot"};
    // The text is compared byte for byte: keys are sorted, empty parts are written as an empty
    // list, and an entry without a build has no "writtenByBuild" member at all.
    EXPECT_EQ(platform::dumpCompact(toJson(HistoryIndex{{entry}})),
              R"({"entries":[{"appliedParts":[],"diffSummary":["initial snapshot"],)"
              R"("filename":"20250301T101500250Z-000001-automatic-3f2a9c1e.vorlanepreset",)"
              R"("formatVersion":7,"id":"3F2A9C1E-7B4D-4E21-9A0C-5D6E7F801234",)"
              R"("kind":"automatic","timestamp":762516900.25}]})");
}

TEST(HistoryIndexJson, BuildAndPartsAreWrittenAndReadBack) {
    HistoryEntry entry = entryOf("x.vorlanepreset", HistoryEntryKind::imported);
    entry.writtenByBuild = "Built 2025-03-14 09:05";
    entry.appliedParts = {PresetCarriedPart{"app.vorlane.chrome.page", "Bar"}};
    const auto text = platform::dumpCompact(toJson(HistoryIndex{{entry}}));
    EXPECT_NE(text.find(R"("appliedParts":[{"authorTitle":"Bar","id":"app.vorlane.chrome.page"}])"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("writtenByBuild":"Built 2025-03-14 09:05")"), std::string::npos);
    // Reading back what was written must give an equal index, so a member that is written but not
    // read would be caught here.
    EXPECT_EQ(decodeIndex(text), HistoryIndex{{entry}});
}

TEST(HistoryIndexJson, MissingPartsAndBuildReadAsEmptyAndAbsentAndStaySo) {
    const std::string text =
        R"({"entries":[{"timestamp":1.5,"kind":"imported","id":"3f2a9c1e-7b4d-4e21-9a0c-5d6e7f801234",)"
        R"("formatVersion":6,"filename":"f","diffSummary":[],"extra":true,)"
        R"("changeName":"Edge, Item size"}]})";
    // "appliedParts" and "writtenByBuild" may be missing without failing the read, and members the
    // decoder doesn't know, such as "extra", are ignored.
    const HistoryIndex index = decodeIndex(text);
    ASSERT_EQ(index.entries.size(), 1U);
    const auto& entry = index.entries[0];
    EXPECT_THAT(entry.appliedParts, IsEmpty());
    EXPECT_EQ(entry.writtenByBuild, std::nullopt);
    EXPECT_EQ(entry.id, exampleID) << "ids are kept upper-case";
    EXPECT_EQ(entry.timestamp.secondsSinceReferenceDate, 1.5);
    // Writing the index again fills in the empty parts list but adds no build, and the ignored
    // members are gone.
    const auto written = platform::dumpCompact(toJson(index));
    EXPECT_NE(written.find(R"("appliedParts":[])"), std::string::npos);
    EXPECT_EQ(written.find("writtenByBuild"), std::string::npos);
    EXPECT_EQ(written.find("changeName"), std::string::npos) << "an earlier build's member";
    EXPECT_EQ(written.find("extra"), std::string::npos);
}

TEST(HistoryIndexJson, AnyMissingOrMistypedRequiredMemberFailsTheWholeIndex) {
    // One valid document is the base; each row damages a copy in a single place, so a refusal can
    // be traced to that change.
    const nlohmann::json good = toJson(HistoryIndex{{entryOf("f", HistoryEntryKind::automatic)}});
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> change;
    } rows[] = {
        {"no entries", [](nlohmann::json& j) { j.erase("entries"); }},
        {"no diffSummary", [](nlohmann::json& j) { j["entries"][0].erase("diffSummary"); }},
        {"no filename", [](nlohmann::json& j) { j["entries"][0].erase("filename"); }},
        {"no formatVersion", [](nlohmann::json& j) { j["entries"][0].erase("formatVersion"); }},
        {"no id", [](nlohmann::json& j) { j["entries"][0].erase("id"); }},
        {"no kind", [](nlohmann::json& j) { j["entries"][0].erase("kind"); }},
        {"no timestamp", [](nlohmann::json& j) { j["entries"][0].erase("timestamp"); }},
        {"kind manual", [](nlohmann::json& j) { j["entries"][0]["kind"] = "manual"; }},
        {"kind in capitals", [](nlohmann::json& j) { j["entries"][0]["kind"] = "Automatic"; }},
        {"id not a UUID", [](nlohmann::json& j) { j["entries"][0]["id"] = "3F2A9C1E"; }},
        {"timestamp as text", [](nlohmann::json& j) { j["entries"][0]["timestamp"] = "1"; }},
        {"fractional format", [](nlohmann::json& j) { j["entries"][0]["formatVersion"] = 7.5; }},
        {"build as number", [](nlohmann::json& j) { j["entries"][0]["writtenByBuild"] = 3; }},
        {"part without title",
         [](nlohmann::json& j) {
             // The nested braces build a list holding one object that has an id and no
             // "authorTitle".
             j["entries"][0]["appliedParts"] = {{{"id", "p"}}};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        nlohmann::json changed = good;
        row.change(changed);
        // One bad entry fails the whole decode; it isn't skipped to save the rest.
        EXPECT_THROW(decodeIndex(changed.dump()), platform::DecodingError);
    }
    // The undamaged document must still decode, or the refusals above would prove nothing.
    EXPECT_NO_THROW(decodeIndex(good.dump()));
}

// --- head, filter, pruning ---

TEST(HistoryIndex, EmptyIndexHasNoHeadAndPrunesNothing) {
    HistoryIndex index;
    // With no entries the head is nullopt, so callers have to check before they dereference it.
    EXPECT_EQ(index.headEntry(), std::nullopt);
    EXPECT_THAT(index.prune(1), IsEmpty());
}

TEST(HistoryIndex, HeadIsTheLastEntry) {
    HistoryIndex index{
        {entryOf("a", HistoryEntryKind::automatic), entryOf("b", HistoryEntryKind::imported)}};
    // The head goes by position, not by time: both entries carry the same timestamp.
    EXPECT_EQ(index.headEntry()->filename, "b");
}

TEST(HistoryIndex, FutureFormatsAreHiddenInOrder) {
    // The limit is inclusive: format 7 stays and 8 goes. The entries around the hidden one keep
    // their order.
    const HistoryIndex index{{entryOf("six", HistoryEntryKind::automatic, 6),
                              entryOf("eight", HistoryEntryKind::automatic, 8),
                              entryOf("seven", HistoryEntryKind::imported, 7)}};
    EXPECT_THAT(namesOf(index.excludingFutureFormatVersions(7).entries),
                ElementsAre("six", "seven"));
}

TEST(HistoryIndex, PruningRemovesTheOldestAutomaticEntriesOnly) {
    const auto A = HistoryEntryKind::automatic;
    const auto I = HistoryEntryKind::imported;
    // The cap counts automatic entries only. In "two over" there are three of them, a, b and d, so
    // a cap of 1 removes a and b, while the imported c stays although it is older than d. A cap
    // below 1 is treated as 1, so the newest automatic entry is always left.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, HistoryEntryKind>> entries;
        std::int64_t cap;
        std::vector<std::string> removed;
        std::vector<std::string> kept;
    } rows[] = {
        {"cap 2 over A B C D", {{"A", A}, {"B", I}, {"C", A}, {"D", A}}, 2, {"A"}, {"B", "C", "D"}},
        {"imported only", {{"a", I}, {"b", I}, {"c", I}}, 1, {}, {"a", "b", "c"}},
        {"two over", {{"a", A}, {"b", A}, {"c", I}, {"d", A}}, 1, {"a", "b"}, {"c", "d"}},
        {"at the cap", {{"a", A}, {"b", A}}, 2, {}, {"a", "b"}},
        {"cap 0 counts as 1", {{"a", A}, {"b", A}}, 0, {"a"}, {"b"}},
        {"negative cap counts as 1", {{"a", A}, {"b", I}, {"c", A}}, -5, {"a"}, {"b", "c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HistoryIndex index;
        for (const auto& [name, kind] : row.entries) {
            index.entries.push_back(entryOf(name, kind));
        }
        // Pruning changes the index and returns what it took out, oldest first, so it has to run
        // before the remaining entries are compared.
        EXPECT_EQ(namesOf(index.prune(row.cap)), row.removed);
        EXPECT_EQ(namesOf(index.entries), row.kept);
    }
}

TEST(HistoryIndex, AppendNeverRemovesTheEntryItAdds) {
    HistoryIndex index{{entryOf("old", HistoryEntryKind::automatic)}};
    // A cap of 0 counts as 1 here as well: "old" makes room and the entry just added is kept.
    EXPECT_THAT(namesOf(index.append(entryOf("new", HistoryEntryKind::automatic), 0)),
                ElementsAre("old"));
    EXPECT_THAT(namesOf(index.entries), ElementsAre("new"));
    // An imported entry doesn't use up the cap, so "new" is still the only automatic entry and
    // nothing is dropped.
    EXPECT_THAT(index.append(entryOf("import", HistoryEntryKind::imported), 1), IsEmpty());
    EXPECT_THAT(namesOf(index.entries), ElementsAre("new", "import"));
}

// --- change summary ---

TEST(HistoryDiff, LabelsEachChangedAreaInAFixedOrder) {
    const ConfigSnapshot base = historyConfig();
    // A null first argument means there is no earlier version. Comparing a configuration with
    // itself gives an empty summary instead, so the two cases can be told apart.
    EXPECT_THAT(HistoryDiff::summarize(nullptr, base), ElementsAre("initial snapshot"));
    EXPECT_THAT(HistoryDiff::summarize(&base, base), IsEmpty());

    ConfigSnapshot changed = base;
    // The extension is changed before the chrome record but reported after it: the order of the
    // labels is fixed and doesn't follow the edits.
    changed.extensionSettings[0].settings.values["level"] = SettingsValue::integer(4);
    changed.chrome.itemSize += 1;
    EXPECT_THAT(HistoryDiff::summarize(&base, changed),
                ElementsAre("chrome", "extension settings"));

    // Builds on the two changes above, so all seven areas differ at once and their full order is
    // visible.
    ConfigSnapshot all = changed;
    all.layoutManager.settings.values["x"] = SettingsValue::boolean(true);
    // A different strategy id is enough to mark its area as changed, even with the settings left
    // alone.
    all.expansionStrategy.id = "other.tower";
    all.chromeStrategy.id = "other.chrome";
    all.sections.intake = "launchers";
    all.sources.push_back(SourceSelection{"app.vorlane.spaces", {}});
    EXPECT_THAT(HistoryDiff::summarize(&base, all),
                ElementsAre("layout", "tower", "chrome strategy", "chrome", "sections", "sources",
                            "extension settings"));
}

// --- cap preference ---

TEST(HistoryRetentionPreference, ReadsWholeNumbersRaisedToOneAndFallsBackTo100) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    // The preference works on the same store the test writes to, so values put there directly can
    // reach `cap()` without going through `setCap`.
    HistoryRetentionPreference preference(defaults);
    EXPECT_EQ(preference.cap(), 100);
    // The value is raised to 1 before it is written, so the store itself holds 1 and not 0.
    preference.setCap(0);
    EXPECT_EQ(defaults->int64(HistoryRetentionPreference::key), 1);
    EXPECT_EQ(preference.cap(), 1);
    // Text is not converted, even when it spells a number, so the default applies.
    defaults->set(HistoryRetentionPreference::key, "5");
    EXPECT_EQ(preference.cap(), 100);
    defaults->set(HistoryRetentionPreference::key, std::int64_t{250});
    EXPECT_EQ(preference.cap(), 250);
    // Written past `setCap`, so the reading side has to raise it as well. A number that is too low
    // becomes 1, not the default of 100.
    defaults->set(HistoryRetentionPreference::key, std::int64_t{-3});
    EXPECT_EQ(preference.cap(), 1);
    // A floating-point value counts when it is whole; 12.5 below is neither cut nor rounded but
    // falls back to 100.
    defaults->set(HistoryRetentionPreference::key, 12.0);
    EXPECT_EQ(preference.cap(), 12);
    defaults->set(HistoryRetentionPreference::key, 12.5);
    EXPECT_EQ(preference.cap(), 100);
    // A flag must not be read as the number 1, which would cut the history down to a single
    // automatic version.
    defaults->set(HistoryRetentionPreference::key, true);
    EXPECT_EQ(preference.cap(), 100);
    EXPECT_EQ(HistoryRetentionPreference(defaults).cap(), 100) << "a new instance reads the same";
}

} // namespace
} // namespace vorlane
