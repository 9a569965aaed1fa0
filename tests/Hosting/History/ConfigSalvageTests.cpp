// What the bar keeps of a damaged configuration file: each part the import still accepts, laid
// over the default, and nothing of a file that is refused for what it is rather than damaged.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/ConfigSalvage.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/FlagshipPresets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Json = nlohmann::json;

// The file: none of its look, alignment or focus settings is the default's.
PresetEnvelope storedEnvelope() {
    PresetEnvelope envelope = FlagshipPresets::keel();
    envelope.config.chrome.itemSize = 56;
    SettingsBag focus;
    focus.values.emplace("dims-others", SettingsValue::boolean(true));
    focus.values.emplace("level", SettingsValue::integer(3));
    envelope.config.extensionSettings.push_back(ExtensionSelection{builtin::focus, focus});
    return envelope;
}

std::string storedText() {
    const PresetEnvelope envelope = storedEnvelope();
    const auto bytes =
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The file cut `past` bytes after where `marker` first occurs at or after `from`.
std::vector<std::uint8_t> cutAt(const std::string& marker, std::size_t past,
                                const std::string& from = "") {
    const std::string whole = storedText();
    const auto start = from.empty() ? 0 : whole.find(from);
    const auto at = whole.find(marker, start);
    EXPECT_NE(at, std::string::npos) << marker;
    return bytesOf(whole.substr(0, at + past));
}

// The whole file with one change made to its document.
std::vector<std::uint8_t> changed(const std::function<void(Json&)>& change) {
    Json document = Json::parse(storedText());
    change(document);
    return bytesOf(document.dump());
}

std::size_t bagValues(const ConfigSnapshot& config) {
    std::size_t count = config.layoutManager.settings.values.size() +
                        config.expansionStrategy.settings.values.size() +
                        config.chromeStrategy.settings.values.size();
    for (const auto& entry : config.extensionSettings) {
        count += entry.settings.values.size();
    }
    return count;
}

std::size_t chromeMembers() {
    return Json::parse(storedText())["config"]["chrome"].size();
}

std::optional<SettingsBag> bagOf(const ConfigSnapshot& config, const std::string& id) {
    return config.settings(id);
}

TEST(ConfigSalvage, KeepsWhatTheFileStillHoldsOverTheDefault) {
    const PresetEnvelope file = storedEnvelope();
    const PresetEnvelope fallback = FlagshipPresets::berth();
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(const ConfigSalvage&)> check;
    };
    const std::vector<Row> rows = {
        {"the last record, the item source, cut in half",
         cutAt(builtin::grouping, 10, "\"sources\":["),
         [&](const ConfigSalvage& salvage) {
             const auto& config = salvage.envelope.config;
             EXPECT_EQ(config.chrome, file.config.chrome);
             EXPECT_EQ(config.layoutManager, file.config.layoutManager);
             EXPECT_EQ(config.sections, file.config.sections);
             EXPECT_EQ(bagOf(config, builtin::focus), bagOf(file.config, builtin::focus));
             // The cut record is the default's.
             EXPECT_EQ(config.sources, fallback.config.sources);
             EXPECT_EQ(salvage.settings, chromeMembers() + bagValues(file.config));
             EXPECT_EQ(salvage.sections, file.config.sections.sections.size());
             EXPECT_EQ(salvage.sources, 0u);
             EXPECT_EQ(salvage.keptText(), std::to_string(salvage.settings) + " settings, " +
                                               std::to_string(salvage.sections) + " sections");
             EXPECT_EQ(salvage.lostText(), "what followed where the file breaks off");
         }},
        {"cut inside the look's icon size, after its first digit", cutAt("\"itemSize\":56", 12),
         [&](const ConfigSalvage& salvage) {
             const auto& chrome = salvage.envelope.config.chrome;
             // "5" is no icon size the file held: the default's stands.
             EXPECT_EQ(chrome.itemSize, fallback.config.chrome.itemSize);
             // What came before it is the file's, what came after the default's.
             EXPECT_EQ(chrome.edgeInset, file.config.chrome.edgeInset);
             EXPECT_EQ(chrome.sizing, fallback.config.chrome.sizing);
             EXPECT_EQ(salvage.envelope.config.layoutManager, fallback.config.layoutManager);
             EXPECT_EQ(salvage.sections, 0u);
             EXPECT_GT(salvage.settings, 0u);
         }},
        {"a whole file with one section that does not read", changed([](Json& document) {
             document["config"]["sections"]["sections"][1]["justify"] = 5;
         }),
         [&](const ConfigSalvage& salvage) {
             const auto& sections = salvage.envelope.config.sections.sections;
             const auto& stored = file.config.sections.sections;
             ASSERT_EQ(sections.size(), stored.size());
             EXPECT_EQ(salvage.sections, stored.size() - 1);
             // The others keep their order; the region of the unread one has the default's
             // section, after them.
             std::vector<SectionSpec> expected = stored;
             expected.erase(expected.begin() + 1);
             const auto standIn = std::ranges::find(fallback.config.sections.sections,
                                                    stored[1].affinity, &SectionSpec::affinity);
             ASSERT_NE(standIn, fallback.config.sections.sections.end());
             expected.push_back(*standIn);
             EXPECT_EQ(sections, expected);
             EXPECT_EQ(salvage.envelope.config.chrome, file.config.chrome);
             EXPECT_EQ(salvage.sources, file.config.sources.size());
             EXPECT_EQ(salvage.lostText(), "1 section");
         }},
        {"a whole file with one setting that does not read", changed([](Json& document) {
             for (auto& entry : document["config"]["extensionSettings"]) {
                 if (entry["id"] == builtin::focus) {
                     entry["settings"]["values"]["level"] = {{"int", {{"_0", "three"}}}};
                 }
             }
         }),
         [&](const ConfigSalvage& salvage) {
             SettingsBag kept;
             kept.values.emplace("dims-others", SettingsValue::boolean(true));
             EXPECT_EQ(bagOf(salvage.envelope.config, builtin::focus), kept);
             EXPECT_EQ(salvage.settings, chromeMembers() + bagValues(file.config) - 1);
             EXPECT_EQ(salvage.lostText(), "1 setting");
         }},
        {"another layout manager than the default's", changed([](Json& document) {
             document["config"]["layoutManager"]["id"] = builtin::compaction;
             document["config"]["chrome"]["itemSize"] = "large";
         }),
         [&](const ConfigSalvage& salvage) {
             // Its settings never land in the default layout manager's bag.
             EXPECT_EQ(salvage.envelope.config.layoutManager, fallback.config.layoutManager);
             EXPECT_EQ(salvage.envelope.config.chrome.itemSize, fallback.config.chrome.itemSize);
             EXPECT_EQ(salvage.envelope.config.chrome.edgeInset, file.config.chrome.edgeInset);
             // The other manager's settings and the word for a size are lost.
             EXPECT_EQ(salvage.lostSettings, file.config.layoutManager.settings.values.size() + 1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto salvage = salvageConfiguration(row.bytes, fallback);
        ASSERT_TRUE(salvage);
        row.check(*salvage);
        // What it gives is a configuration the bar reads back as it is.
        const auto& envelope = salvage->envelope;
        const auto reread = PresetEnvelopeIO::importPreset(
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
            BundledPalette{});
        EXPECT_EQ(reread.snapshot, envelope.config);
    }
}

// Member names a JSON pointer cannot take as they are, or takes for array indexes: each is a
// name like any other here.
const std::vector<std::string>& awkwardNames() {
    static const std::vector<std::string> names{"",    "0",    "00",  "12345678901234567890123",
                                                "a/b", "~0~1", "x.y", "-"};
    return names;
}

// The whole file with one change made to its document, cut `past` bytes after where `marker`
// first occurs at or after `from`.
std::vector<std::uint8_t> changedAndCut(const std::function<void(Json&)>& change,
                                        const std::string& marker, std::size_t past,
                                        const std::string& from) {
    const auto whole = changed(change);
    const std::string text(whole.begin(), whole.end());
    const auto at = text.find(marker, text.find(from));
    EXPECT_NE(at, std::string::npos) << marker;
    return bytesOf(text.substr(0, at + past));
}

// A value the focus bag of the file holds, as the file writes it.
Json storedBagValue() {
    const Json document = Json::parse(storedText());
    for (const auto& entry : document["config"]["extensionSettings"]) {
        if (entry["id"] == builtin::focus) {
            return entry["settings"]["values"]["dims-others"];
        }
    }
    ADD_FAILURE() << "no focus settings in the file";
    return {};
}

// The bag with one more key per awkward name, each holding `value`.
SettingsBag withAwkwardKeys(SettingsBag bag, const SettingsValue& value) {
    for (const auto& name : awkwardNames()) {
        bag.values.insert_or_assign(name, value);
    }
    return bag;
}

TEST(ConfigSalvage, KeepsOrDropsMembersOfAnyNameOnTheirMerits) {
    const PresetEnvelope file = storedEnvelope();
    const PresetEnvelope fallback = FlagshipPresets::berth();
    const Json value = storedBagValue();
    const std::string cutRecord = builtin::grouping;
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(const std::optional<ConfigSalvage>&)> check;
    };
    const std::vector<Row> rows = {
        {"cut after a look member with no name and into an open one",
         bytesOf(R"({"config":{"chrome":{"":false,"sizing":{)"),
         [](const std::optional<ConfigSalvage>& salvage) {
             // Neither is a look member the bar reads: nothing is kept.
             EXPECT_FALSE(salvage);
         }},
        {"a look member named as an index before one the bar reads",
         bytesOf(R"({"config":{"chrome":{"0":true,"edgeInset":3,"itemSize":5)"),
         [&](const std::optional<ConfigSalvage>& salvage) {
             ASSERT_TRUE(salvage);
             EXPECT_EQ(salvage->envelope.config.chrome.edgeInset, 3);
             EXPECT_EQ(salvage->envelope.config.chrome.itemSize, fallback.config.chrome.itemSize);
             // The member the bar does not read is no setting kept.
             EXPECT_EQ(salvage->settings, 1u);
         }},
        {"look members of awkward names in a file cut in its last record",
         changedAndCut(
             [](Json& document) {
                 for (const auto& name : awkwardNames()) {
                     document["config"]["chrome"][name] = false;
                 }
             },
             cutRecord, 10, "\"sources\":["),
         [&](const std::optional<ConfigSalvage>& salvage) {
             ASSERT_TRUE(salvage);
             EXPECT_EQ(salvage->envelope.config.chrome, file.config.chrome);
             EXPECT_EQ(salvage->envelope.config.sections, file.config.sections);
             EXPECT_EQ(salvage->settings, chromeMembers() + bagValues(file.config));
         }},
        {"a strategy's settings of awkward names in a file cut in its last record",
         changedAndCut(
             [&](Json& document) {
                 auto& values = document["config"]["layoutManager"]["settings"]["values"];
                 for (const auto& name : awkwardNames()) {
                     values[name] = value;
                 }
             },
             cutRecord, 10, "\"sources\":["),
         [&](const std::optional<ConfigSalvage>& salvage) {
             ASSERT_TRUE(salvage);
             EXPECT_EQ(
                 salvage->envelope.config.layoutManager.settings,
                 withAwkwardKeys(file.config.layoutManager.settings, SettingsValue::boolean(true)));
             EXPECT_EQ(salvage->envelope.config.chrome, file.config.chrome);
             EXPECT_EQ(salvage->settings,
                       chromeMembers() + bagValues(file.config) + awkwardNames().size());
         }},
        {"an extension's settings of awkward names in a file cut in its last record",
         changedAndCut(
             [&](Json& document) {
                 for (auto& entry : document["config"]["extensionSettings"]) {
                     if (entry["id"] == builtin::focus) {
                         for (const auto& name : awkwardNames()) {
                             entry["settings"]["values"][name] = value;
                         }
                     }
                 }
             },
             cutRecord, 10, "\"sources\":["),
         [&](const std::optional<ConfigSalvage>& salvage) {
             ASSERT_TRUE(salvage);
             EXPECT_EQ(bagOf(salvage->envelope.config, builtin::focus),
                       withAwkwardKeys(*bagOf(file.config, builtin::focus),
                                       SettingsValue::boolean(true)));
             EXPECT_EQ(salvage->settings,
                       chromeMembers() + bagValues(file.config) + awkwardNames().size());
         }},
        {"a strategy's settings of awkward names, the file cut in them",
         changedAndCut(
             [&](Json& document) {
                 auto& values = document["config"]["layoutManager"]["settings"]["values"];
                 for (const auto& name : awkwardNames()) {
                     values[name] = value;
                 }
             },
             "\"~0~1\":", 9, "\"layoutManager\""),
         [&](const std::optional<ConfigSalvage>& salvage) {
             ASSERT_TRUE(salvage);
             const auto& bag = salvage->envelope.config.layoutManager.settings;
             // Every name sorted before the cut is kept, the one cut in is not.
             for (const auto& name : awkwardNames()) {
                 EXPECT_EQ(bag.values.contains(name), name < "~0~1") << '"' << name << '"';
             }
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<ConfigSalvage> salvage;
        ASSERT_NO_THROW(salvage = salvageConfiguration(row.bytes, fallback));
        row.check(salvage);
        if (!salvage) {
            continue;
        }
        const auto& envelope = salvage->envelope;
        const auto reread = PresetEnvelopeIO::importPreset(
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
            BundledPalette{});
        EXPECT_EQ(reread.snapshot, envelope.config);
    }
}

TEST(ConfigSalvage, KeepsNothingOfAFileThatIsNotDamagedOrHoldsNothing) {
    const PresetEnvelope fallback = FlagshipPresets::berth();
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {"a whole file the bar reads", bytesOf(storedText())},
        {"a file of a format version this build does not write",
         changed([](Json& document) { document["formatVersion"] = 99; })},
        {"a file pinned to another major version of an extension it uses",
         changed([](Json& document) {
             for (auto& pin : document["lockfile"]["extensions"]) {
                 pin["version"]["major"] = 2;
             }
         })},
        {"a file cut before its first setting", cutAt("\"chrome\":{", 5)},
        {"no JSON at all", bytesOf("not a configuration")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(salvageConfiguration(row.bytes, fallback));
    }
}

} // namespace
} // namespace vorlane
