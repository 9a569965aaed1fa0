// Configuration snapshots: round trip, folding of retired strategy members into the extension
// settings, strict reading with located errors, the chrome decoding context, and the queries.
#include "Engine/Configuration/ConfigSnapshot.h"

#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;
using platform::DecodingError;
using platform::JsonReader;
using Kind = DecodingError::Kind;
using nlohmann::json;

json selection(const std::string& id, std::int64_t marker) {
    return json{{"id", id}, {"settings", toJson(bagWith("marker", marker))}};
}

// A valid snapshot document without "extensionSettings" and without retired members.
json baseDocument() {
    return json{
        {"layoutManager", selection(flex, 1)},
        {"expansionStrategy", selection(tower, 2)},
        {"chromeStrategy", selection(chromeID, 3)},
        {"chrome", json::object()},
        {"sections",
         json::parse(
             R"({"sections":[{"affinity":"main","justify":{"start":{}}}],"intake":"main"})")},
        {"sources", json::array({selection("app.vorlane.source.apps", 4)})},
    };
}

ConfigSnapshot readSnapshot(const json& document) {
    ConfigSnapshot snapshot;
    fromJson(JsonReader(document), snapshot);
    return snapshot;
}

ConfigSnapshot readSnapshotText(const std::string& text) {
    const auto document = JsonReader::parse(text);
    return readSnapshot(document);
}

// Each extension-settings entry as its id and its "marker" setting.
std::vector<std::pair<std::string, std::int64_t>> markers(const ConfigSnapshot& snapshot) {
    std::vector<std::pair<std::string, std::int64_t>> result;
    for (const auto& entry : snapshot.extensionSettings) {
        const auto found = entry.settings.values.find("marker");
        result.emplace_back(entry.id,
                            found == entry.settings.values.end() ? -1 : *found->second.asInt());
    }
    return result;
}

ConfigSnapshot richSnapshot() {
    ChromeConfig chrome;
    chrome.orientation = Orientation::vertical;
    chrome.itemSize = 48.0;
    chrome.gapModifier = -0.5;
    chrome.edgeInset = 6.0;
    chrome.showsItemLabels = true;
    SettingsBag mixed;
    mixed.values.emplace("enabled", SettingsValue::boolean(true));
    mixed.values.emplace("ratio", SettingsValue::real(0.25));
    mixed.values.emplace("title", SettingsValue::text("Dock \xC3\xA9"));
    return ConfigSnapshot{
        StrategySelection{flex, bagWith("rows", 2)},
        StrategySelection{tower, mixed},
        StrategySelection{chromeID, SettingsBag::empty()},
        chrome.clamped(),
        SectionModel{{SectionSpec{"pinned", MainAlign::start},
                      SectionSpec{"running", MainAlign::center},
                      SectionSpec{"trash", MainAlign::end}},
                     "running"},
        {SourceSelection{"app.vorlane.source.apps", bagWith("limit", 9)},
         SourceSelection{"app.vorlane.source.trash", SettingsBag::empty()},
         SourceSelection{"app.vorlane.source.apps", bagWith("limit", 3)}},
        {ExtensionSelection{"com.example.focus", mixed},
         ExtensionSelection{"app.vorlane.badges", bagWith("size", 12)}},
    };
}

TEST(ConfigSnapshot, RoundTripsEveryFieldWithListOrderKept) {
    const auto snapshot = richSnapshot();
    const auto written = toJson(snapshot);
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"chrome", "chromeStrategy", "expansionStrategy",
                                              "extensionSettings", "layoutManager", "sections",
                                              "sources"}));
    EXPECT_EQ(written["layoutManager"],
              json::parse(R"({"id":"app.vorlane.layout.flex",)"
                          R"("settings":{"values":{"rows":{"int":{"_0":2}}}}})"));
    EXPECT_EQ(written["sections"], toJson(snapshot.sections));
    EXPECT_EQ(written["chrome"], toJson(snapshot.chrome));

    const auto back = readSnapshot(written);
    EXPECT_EQ(back, snapshot);
    // The two sources of one identifier keep their own settings and positions.
    EXPECT_EQ(back.sources[0].settings, bagWith("limit", 9));
    EXPECT_EQ(back.sources[2].settings, bagWith("limit", 3));
}

TEST(ConfigSnapshot, ExtensionSettingsAbsentOrNullReadAsEmptyAndAreAlwaysWritten) {
    const struct {
        const char* what;
        std::function<void(json&)> change;
    } rows[] = {
        {"absent", [](json&) {}},
        {"null", [](json& d) { d["extensionSettings"] = nullptr; }},
        {"empty", [](json& d) { d["extensionSettings"] = json::array(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto document = baseDocument();
        row.change(document);
        const auto snapshot = readSnapshot(document);
        EXPECT_TRUE(snapshot.extensionSettings.empty());
        const auto written = toJson(snapshot);
        ASSERT_TRUE(written.contains("extensionSettings"));
        EXPECT_EQ(written["extensionSettings"], json::array());
    }
    // "sources" may be empty but must be there (its absence is among the failures below).
    auto noSources = baseDocument();
    noSources["sources"] = json::array();
    EXPECT_TRUE(readSnapshot(noSources).sources.empty());
}

TEST(ConfigSnapshot, RetiredMembersFoldIntoExtensionSettings) {
    using Entries = std::vector<std::pair<std::string, std::int64_t>>;
    const struct {
        const char* what;
        std::string members; // members added to the base document, as JSON text
        Entries expected;
    } rows[] = {
        {"a listed entry wins over a retired member of its identifier",
         R"("extensionSettings":[{"id":"x","settings":{"values":{"marker":{"int":{"_0":10}}}}}],)"
         R"("previewStrategy":{"id":"x","settings":{"values":{"marker":{"int":{"_0":20}}}}})",
         {{"x", 10}}},
        {"among retired members the first in table order wins",
         R"("partitionStrategy":{"id":"y","settings":{"values":{"marker":{"int":{"_0":4}}}}},)"
         R"("compactionStrategy":{"id":"y","settings":{"values":{"marker":{"int":{"_0":2}}}}})",
         {{"y", 2}}},
        {"table order, not document order",
         R"("partitionStrategy":{"id":"p","settings":{"values":{"marker":{"int":{"_0":4}}}}},)"
         R"("previewStrategy":{"id":"v","settings":{"values":{"marker":{"int":{"_0":1}}}}})",
         {{"v", 1}, {"p", 4}}},
        {"all four appended after the listed entries",
         R"("extensionSettings":[{"id":"e","settings":{"values":{"marker":{"int":{"_0":0}}}}}],)"
         R"("formationStrategy":{"id":"f","settings":{"values":{"marker":{"int":{"_0":3}}}}},)"
         R"("partitionStrategy":{"id":"p","settings":{"values":{"marker":{"int":{"_0":4}}}}},)"
         R"("compactionStrategy":{"id":"c","settings":{"values":{"marker":{"int":{"_0":2}}}}},)"
         R"("previewStrategy":{"id":"v","settings":{"values":{"marker":{"int":{"_0":1}}}}})",
         {{"e", 0}, {"v", 1}, {"c", 2}, {"f", 3}, {"p", 4}}},
        {"null retired members are ignored",
         R"("previewStrategy":null,"compactionStrategy":null,)"
         R"("formationStrategy":{"id":"f","settings":{"values":{"marker":{"int":{"_0":3}}}}})",
         {{"f", 3}}},
        {"duplicates already listed stay; a retired one of their identifier does "
         "not join",
         R"("extensionSettings":[{"id":"d","settings":{"values":{"marker":{"int":{"_0":1}}}}},)"
         R"({"id":"d","settings":{"values":{"marker":{"int":{"_0":2}}}}}],)"
         R"("previewStrategy":{"id":"d","settings":{"values":{"marker":{"int":{"_0":3}}}}})",
         {{"d", 1}, {"d", 2}}},
        {"a retired member matching a strategy's identifier is still appended",
         R"("compactionStrategy":{"id":"app.vorlane.layout.flex",)"
         R"("settings":{"values":{"marker":{"int":{"_0":7}}}}})",
         {{"app.vorlane.layout.flex", 7}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto base = baseDocument().dump();
        base.pop_back(); // drop the closing brace and add the members
        const auto snapshot = readSnapshotText(base + "," + row.members + "}");
        EXPECT_EQ(markers(snapshot), row.expected);

        // Written back without any retired member, and read again to the same snapshot.
        const auto written = toJson(snapshot);
        for (const auto key : retiredExtensionKeys) {
            EXPECT_FALSE(written.contains(std::string(key))) << key;
        }
        EXPECT_EQ(readSnapshot(written), snapshot);
    }
}

struct Failure {
    Kind kind;
    std::string path;
};

std::optional<DecodingError> failureOf(const json& document) {
    try {
        readSnapshot(document);
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(ConfigSnapshot, StrictReadingFailsAtTheFirstBadMemberWithItsPath) {
    const json selectionWithoutSettings = json{{"id", "x"}};
    const struct {
        const char* what;
        std::function<void(json&)> change;
        Failure failure;
    } rows[] = {
        {"missing sources", [](json& d) { d.erase("sources"); }, {Kind::keyNotFound, "sources"}},
        {"null sources", [](json& d) { d["sources"] = nullptr; }, {Kind::valueNotFound, "sources"}},
        {"missing layout manager",
         [](json& d) { d.erase("layoutManager"); },
         {Kind::keyNotFound, "layoutManager"}},
        {"the first failure in reading order is reported",
         [](json& d) {
             d.erase("sources");
             d.erase("chromeStrategy");
         },
         {Kind::keyNotFound, "chromeStrategy"}},
        {"selection without settings",
         [&](json& d) { d["expansionStrategy"] = selectionWithoutSettings; },
         {Kind::keyNotFound, "expansionStrategy.settings"}},
        {"selection id of the wrong type",
         [](json& d) { d["chromeStrategy"]["id"] = 5; },
         {Kind::typeMismatch, "chromeStrategy.id"}},
        {"missing chrome", [](json& d) { d.erase("chrome"); }, {Kind::keyNotFound, "chrome"}},
        {"chrome member of the wrong type",
         [](json& d) { d["chrome"]["itemSize"] = "large"; },
         {Kind::typeMismatch, "chrome.itemSize"}},
        {"sections without intake",
         [](json& d) { d["sections"].erase("intake"); },
         {Kind::keyNotFound, "sections.intake"}},
        {"a bad source",
         [](json& d) {
             d["sources"].push_back(json{{"id", true}});
         },
         {Kind::typeMismatch, "sources[1].id"}},
        {"a bad setting inside a source",
         [](json& d) { d["sources"][0]["settings"]["values"]["k"] = json::object(); },
         {Kind::typeMismatch, "sources[0].settings.values.k"}},
        {"extension settings not a list",
         [](json& d) { d["extensionSettings"] = json::object(); },
         {Kind::typeMismatch, "extensionSettings"}},
        {"an extension settings entry without id",
         [](json& d) {
             d["extensionSettings"] =
                 json::array({json{{"settings", json{{"values", json::object()}}}}});
         },
         {Kind::keyNotFound, "extensionSettings[0].id"}},
        {"a retired member that is not an object",
         [](json& d) { d["previewStrategy"] = "x"; },
         {Kind::typeMismatch, "previewStrategy"}},
        {"a retired member without id",
         [](json& d) { d["partitionStrategy"] = json::object(); },
         {Kind::keyNotFound, "partitionStrategy.id"}},
        {"a malformed retired member fails even when its identifier would be "
         "dropped",
         [](json& d) {
             d["extensionSettings"] = json::array({selection("x", 1)});
             d["formationStrategy"] = json{{"id", "x"}};
         },
         {Kind::keyNotFound, "formationStrategy.settings"}},
        {"a malformed later retired member fails after an earlier good one",
         [](json& d) {
             d["previewStrategy"] = selection("v", 1);
             d["compactionStrategy"] = json::array();
         },
         {Kind::typeMismatch, "compactionStrategy"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto document = baseDocument();
        row.change(document);
        const auto error = failureOf(document);
        ASSERT_TRUE(error.has_value()) << "read without error: " << document.dump();
        EXPECT_EQ(error->kind(), row.failure.kind) << error->what();
        EXPECT_EQ(error->codingPathText(), row.failure.path) << error->what();
    }

    const auto notAnObject = JsonReader::parse("[]");
    EXPECT_THROW(readSnapshot(notAnObject), DecodingError);
}

TEST(ConfigSnapshot, FailedReadLeavesTheTargetUnchanged) {
    const auto before = richSnapshot();
    auto target = before;
    auto document = baseDocument();
    document["previewStrategy"] = "retired but malformed";
    EXPECT_THROW(fromJson(JsonReader(document), target), DecodingError);
    EXPECT_EQ(target, before);
}

TEST(ConfigSnapshot, ChromeIsReadWithTheCallersDecodingContext) {
    // A document written before the chrome keys were renamed: the legacy item size stands in
    // for the missing new key, and the legacy corner radius is reported as dropped.
    auto document = baseDocument();
    document["chrome"] = json{{"slotSize", 50.0}, {"cornerRadius", 12.0}};

    auto legacy = ChromeDecodingContext{6, std::make_shared<DroppedChromeValueAccumulator>()};
    const auto old = decodeConfigSnapshot(JsonReader(document), legacy);
    EXPECT_EQ(old.chrome.itemSize, 50.0);
    EXPECT_EQ(legacy.droppedValues->values,
              std::vector<DroppedChromeValue>{DroppedChromeValue::cornerRoundness});

    // From format version 7 on, legacy keys mean nothing and nothing is reported.
    auto current = ChromeDecodingContext{7, std::make_shared<DroppedChromeValueAccumulator>()};
    const auto recent = decodeConfigSnapshot(JsonReader(document), current);
    EXPECT_EQ(recent.chrome.itemSize, ChromeConfig::defaultItemSize);
    EXPECT_TRUE(current.droppedValues->values.empty());

    // The same chrome as decoding the record alone with that context.
    const auto chromeOnly = JsonReader(document).member("chrome");
    EXPECT_EQ(old.chrome, decodeChromeConfig(chromeOnly, ChromeDecodingContext{6, nullptr}));
}

TEST(ConfigSnapshot, SettingsForExtensionSearchesOnlyExtensionSettingsFirstMatchWins) {
    auto snapshot = snapshotOf(flex, tower, chromeID, {"app.vorlane.source.apps"});
    snapshot.layoutManager.settings = bagWith("marker", 100);
    snapshot.sources[0].settings = bagWith("marker", 200);
    snapshot.extensionSettings = {ExtensionSelection{"x", bagWith("marker", 1)},
                                  ExtensionSelection{"y", SettingsBag::empty()},
                                  ExtensionSelection{"x", bagWith("marker", 2)}};
    const struct {
        std::string id;
        std::optional<SettingsBag> expected;
    } rows[] = {
        {"x", bagWith("marker", 1)}, {"y", SettingsBag::empty()},
        {flex, std::nullopt},        {"app.vorlane.source.apps", std::nullopt},
        {"X", std::nullopt},         {"", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(snapshot.settings(row.id), row.expected) << row.id;
    }
}

TEST(ConfigSnapshot, ReferencedIDsAreTheStrategiesThenEverySourceInOrder) {
    const struct {
        ConfigSnapshot snapshot;
        std::vector<std::string> expected;
    } rows[] = {
        {snapshotOf(flex, tower, chromeID, {}, {"ext.a"}), {flex, tower, chromeID}},
        {snapshotOf(flex, tower, chromeID, {"s", "t", "s"}, {"ext.a", "s"}),
         {flex, tower, chromeID, "s", "t", "s"}},
        {snapshotOf("same", "same", "same", {"same"}), {"same", "same", "same", "same"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.snapshot.referencedIDs(), row.expected);
    }
}

TEST(ConfigSnapshot, EqualityIsFieldByFieldWithListOrder) {
    const auto base = snapshotOf(flex, tower, chromeID, {"a", "b"}, {"x", "y"});
    EXPECT_EQ(base, snapshotOf(flex, tower, chromeID, {"a", "b"}, {"x", "y"}));
    EXPECT_NE(base, snapshotOf(flex, tower, chromeID, {"b", "a"}, {"x", "y"}));
    EXPECT_NE(base, snapshotOf(flex, tower, chromeID, {"a", "b"}, {"y", "x"}));
    EXPECT_NE(base, snapshotOf(flex, tower, chromeID, {"a"}, {"x", "y"}));
    EXPECT_NE(base, snapshotOf(flex, chromeID, tower, {"a", "b"}, {"x", "y"}));

    auto otherChrome = base;
    otherChrome.chrome.itemSize = 40.0;
    EXPECT_NE(base, otherChrome);
    auto otherSections = base;
    otherSections.sections.intake = "elsewhere";
    EXPECT_NE(base, otherSections);
    auto otherSettings = base;
    otherSettings.extensionSettings[1].settings = bagWith("k", 1);
    EXPECT_NE(base, otherSettings);
    // The three selection roles compare their own id and settings.
    EXPECT_NE((StrategySelection{"a", SettingsBag::empty()}),
              (StrategySelection{"a", bagWith("k", 1)}));
}

} // namespace
} // namespace vorlane
