// Reading stored and shared configurations: every refusal with its payload, the order in which
// the checks run, the order of warnings, the format versions read, and the decoding-only and
// object-finding readers.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/PresetRefusal.h"

#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"
#include "tests/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;
using nlohmann::json;

const std::string apps = "app.vorlane.source.apps";
const std::string unlisted = "app.vorlane.unreferenced";
const SemanticVersion v100{1, 0, 0};

// Answers from a table; identifiers not in it cannot be provided.
class TablePalette final : public VersionPalette {
public:
    explicit TablePalette(std::map<std::string, SemanticVersion> versions)
        : versions_(std::move(versions)) {}
    std::optional<SemanticVersion> obtainedVersion(const std::string& id) const override {
        const auto found = versions_.find(id);
        if (found == versions_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    std::map<std::string, SemanticVersion> versions_;
};

// The running build provides every extension of the fixtures at 1.0.0.
TablePalette everythingAt100() {
    return TablePalette({{flex, v100}, {tower, v100}, {chromeID, v100}, {apps, v100}});
}

json entry(const std::string& id, SemanticVersion version = v100,
           ExtensionSource source = ExtensionSource::bundled()) {
    return toJson(LockfileEntry{id, version, source, "A"});
}

json lockfileDocument(std::vector<json> entries) {
    return json{{"extensions", std::move(entries)}};
}

ConfigSnapshot fixtureSnapshot() {
    return snapshotOf(flex, tower, chromeID, {apps});
}

// A document that imports cleanly against everythingAt100().
json validDocument(std::int64_t version = 7) {
    return json{
        {"formatVersion", version},
        {"meta", toJson(PresetMeta{"Mine", "Me", "", std::nullopt})},
        {"lockfile", lockfileDocument({entry(flex), entry(tower), entry(chromeID), entry(apps)})},
        {"config", toJson(fixtureSnapshot())},
    };
}

using test_support::bytesOf;

std::vector<std::uint8_t> documentBytes(const json& document) {
    return bytesOf(document.dump());
}

std::optional<PresetRefusal> refusalOf(const std::vector<std::uint8_t>& bytes,
                                       const VersionPalette& palette) {
    try {
        PresetEnvelopeIO::importPreset(bytes, palette);
    } catch (const PresetRefusal& refusal) {
        return refusal;
    }
    return std::nullopt;
}

// A malformedShape expected with an empty text matches any non-empty text: the texts are the
// decoder's descriptions and nothing matches on them.
void expectRefusal(const std::optional<PresetRefusal>& actual, const PresetRefusal& expected) {
    ASSERT_TRUE(actual.has_value()) << "imported; expected " << expected.what();
    const auto* shape = expected.as<PresetRefusal::MalformedShape>();
    if (shape != nullptr && shape->description.empty()) {
        const auto* actualShape = actual->as<PresetRefusal::MalformedShape>();
        ASSERT_NE(actualShape, nullptr) << actual->what();
        EXPECT_FALSE(actualShape->description.empty());
        return;
    }
    EXPECT_EQ(*actual, expected) << actual->what() << " vs " << expected.what();
}

const PresetRefusal anyMalformedShape = PresetRefusal::malformedShape("");

struct RefusalRow {
    std::string name;
    std::function<void(json&)> change;
    PresetRefusal expected;
};

void runRefusalRows(const std::vector<RefusalRow>& rows, const VersionPalette& palette) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto document = validDocument();
        row.change(document);
        expectRefusal(refusalOf(documentBytes(document), palette), row.expected);
    }
}

TEST(PresetImport, RefusesEachFaultWithItsCaseAndPayload) {
    const std::vector<RefusalRow> rows = {
        {"version above the newest", [](json& d) { d["formatVersion"] = 8; },
         PresetRefusal::unknownFormatVersion(8)},
        {"version zero", [](json& d) { d["formatVersion"] = 0; },
         PresetRefusal::unknownFormatVersion(0)},
        {"negative version", [](json& d) { d["formatVersion"] = -3; },
         PresetRefusal::unknownFormatVersion(-3)},
        {"version as text", [](json& d) { d["formatVersion"] = "7"; }, anyMalformedShape},
        {"version missing", [](json& d) { d.erase("formatVersion"); }, anyMalformedShape},
        {"fractional version", [](json& d) { d["formatVersion"] = 6.5; }, anyMalformedShape},
        {"version null", [](json& d) { d["formatVersion"] = nullptr; }, anyMalformedShape},
        {"meta without description", [](json& d) { d["meta"].erase("description"); },
         anyMalformedShape},
        {"lockfile missing", [](json& d) { d.erase("lockfile"); }, anyMalformedShape},
        {"sources not a list", [](json& d) { d["config"]["sources"] = json::object(); },
         anyMalformedShape},
        {"carried parts of the wrong type", [](json& d) { d["carriedParts"] = "all"; },
         anyMalformedShape},
        {"lockfile lists an unreferenced identifier twice",
         [](json& d) {
             d["lockfile"]["extensions"].push_back(entry(unlisted));
             d["lockfile"]["extensions"].push_back(entry(unlisted));
         },
         PresetRefusal::duplicateLockfileID(unlisted)},
        {"lockfile lacks a referenced source",
         [](json& d) { d["lockfile"]["extensions"].erase(3); },
         PresetRefusal::missingLockfileID(apps)},
        {"empty lockfile names the first referenced identifier",
         [](json& d) { d["lockfile"]["extensions"] = json::array(); },
         PresetRefusal::missingLockfileID(flex)},
        {"store source even with matching versions",
         [](json& d) {
             d["lockfile"]["extensions"][2] = entry(chromeID, v100, ExtensionSource::store("s"));
         },
         PresetRefusal::nonBundledSource(chromeID)},
        {"url source of an unreferenced entry",
         [](json& d) {
             d["lockfile"]["extensions"].push_back(
                 entry(unlisted, v100, ExtensionSource::url("https://x/y")));
         },
         PresetRefusal::nonBundledSource(unlisted)},
        {"pinned at another major version",
         [](json& d) {
             d["lockfile"]["extensions"][1] = entry(tower, SemanticVersion{2, 0, 0});
         },
         PresetRefusal::majorVersionMismatch(tower, SemanticVersion{2, 0, 0}, v100)},
        {"pinned below the major version provided",
         [](json& d) {
             d["lockfile"]["extensions"][3] = entry(apps, SemanticVersion{0, 9, 9});
         },
         PresetRefusal::majorVersionMismatch(apps, SemanticVersion{0, 9, 9}, v100)},
    };
    runRefusalRows(rows, everythingAt100());
}

TEST(PresetImport, RefusesWhatTheRunningBuildCannotProvideOnlyWhenReferenced) {
    // The palette knows the strategies but not the source, nor the unreferenced entry.
    const TablePalette noSource({{flex, v100}, {tower, v100}, {chromeID, v100}});
    auto document = validDocument();
    document["lockfile"]["extensions"].push_back(entry(unlisted, SemanticVersion{9, 0, 0}));
    expectRefusal(refusalOf(documentBytes(document), noSource),
                  PresetRefusal::unresolvableExtension(apps));

    document["lockfile"]["extensions"].erase(3);
    document["config"]["sources"] = json::array();
    const auto imported = PresetEnvelopeIO::importPreset(documentBytes(document), noSource);
    EXPECT_TRUE(imported.warnings.empty());
    EXPECT_EQ(imported.lockfile.extensions.back().id, unlisted);
}

TEST(PresetImport, RefusesForTheFirstFaultInCheckOrder) {
    const std::vector<RefusalRow> rows = {
        {"version range before decoding",
         [](json& d) {
             d["formatVersion"] = 9;
             d.erase("meta");
         },
         PresetRefusal::unknownFormatVersion(9)},
        {"decoding before duplicates",
         [](json& d) {
             d.erase("meta");
             d["lockfile"]["extensions"].push_back(entry(flex));
         },
         anyMalformedShape},
        {"duplicates before missing identifiers",
         [](json& d) {
             d["lockfile"]["extensions"].erase(0);
             d["lockfile"]["extensions"].push_back(entry(unlisted));
             d["lockfile"]["extensions"].push_back(entry(unlisted));
         },
         PresetRefusal::duplicateLockfileID(unlisted)},
        {"missing identifiers in referenced order",
         [](json& d) {
             d["lockfile"]["extensions"] = json::array({entry(flex), entry(tower)});
         },
         PresetRefusal::missingLockfileID(chromeID)},
        {"missing identifiers before sources",
         [](json& d) {
             d["lockfile"]["extensions"].erase(3);
             d["lockfile"]["extensions"][0] = entry(flex, v100, ExtensionSource::store("s"));
         },
         PresetRefusal::missingLockfileID(apps)},
        {"sources before versions, even of later entries",
         [](json& d) {
             d["lockfile"]["extensions"][0] = entry(flex, SemanticVersion{3, 0, 0});
             d["lockfile"]["extensions"][3] = entry(apps, v100, ExtensionSource::url("u"));
         },
         PresetRefusal::nonBundledSource(apps)},
        {"the first of several sources",
         [](json& d) {
             d["lockfile"]["extensions"][1] = entry(tower, v100, ExtensionSource::url("u"));
             d["lockfile"]["extensions"][2] = entry(chromeID, v100, ExtensionSource::store("s"));
         },
         PresetRefusal::nonBundledSource(tower)},
        {"a drift does not save a later major mismatch",
         [](json& d) {
             d["lockfile"]["extensions"][0] = entry(flex, SemanticVersion{1, 4, 0});
             d["lockfile"]["extensions"][2] = entry(chromeID, SemanticVersion{5, 0, 0});
         },
         PresetRefusal::majorVersionMismatch(chromeID, SemanticVersion{5, 0, 0}, v100)},
    };
    runRefusalRows(rows, everythingAt100());

    // Versions are checked in lockfile order, whichever fault an entry has.
    const TablePalette noApps({{flex, v100}, {tower, v100}, {chromeID, v100}});
    auto unresolvableFirst = validDocument();
    unresolvableFirst["lockfile"]["extensions"] = json::array(
        {entry(apps), entry(flex, SemanticVersion{2, 0, 0}), entry(tower), entry(chromeID)});
    expectRefusal(refusalOf(documentBytes(unresolvableFirst), noApps),
                  PresetRefusal::unresolvableExtension(apps));
    auto mismatchFirst = unresolvableFirst;
    std::swap(mismatchFirst["lockfile"]["extensions"][0],
              mismatchFirst["lockfile"]["extensions"][1]);
    expectRefusal(refusalOf(documentBytes(mismatchFirst), noApps),
                  PresetRefusal::majorVersionMismatch(flex, SemanticVersion{2, 0, 0}, v100));
}

TEST(PresetImport, ComparesIdentifiersAsText) {
    const std::string composed = "app.caf\xC3\xA9";
    const std::string decomposed = "app.cafe\xCC\x81";
    const TablePalette palette(
        {{flex, v100}, {tower, v100}, {chromeID, v100}, {composed, v100}, {decomposed, v100}});

    auto twice = validDocument();
    twice["lockfile"]["extensions"].push_back(entry(composed));
    twice["lockfile"]["extensions"].push_back(entry(decomposed));
    expectRefusal(refusalOf(documentBytes(twice), palette),
                  PresetRefusal::duplicateLockfileID(decomposed));

    auto spelledApart = validDocument();
    spelledApart["config"]["sources"][0]["id"] = decomposed;
    spelledApart["lockfile"]["extensions"][3] = entry(composed);
    EXPECT_NO_THROW(PresetEnvelopeIO::importPreset(documentBytes(spelledApart), palette));
}

TEST(PresetImport, RefusesBytesOfNeitherKind) {
    const std::string rows[] = {"",     "   \n", "[]", "\xEF\xBB\xBF{}", "formatVersion: 7",
                                "PBZE", "AA0"};
    for (const auto& row : rows) {
        expectRefusal(refusalOf(bytesOf(row), everythingAt100()),
                      PresetRefusal::unrecognizedFileKind());
        EXPECT_THROW(PresetEnvelopeIO::presetObjectBytes(bytesOf(row)), PresetRefusal) << row;
    }
    // A loose object that is not JSON is a decoding fault, not a kind fault.
    const std::string broken[] = {"{", "{\"formatVersion\":7,}", "{}", "{\"formatVersion\":7}"};
    for (const auto& row : broken) {
        expectRefusal(refusalOf(bytesOf(row), everythingAt100()), anyMalformedShape);
    }
}

TEST(PresetImport, ReadsTheConfigurationEntryOfAPackage) {
    const auto loose = documentBytes(validDocument(6));
    const auto package = PresetPackage::write(loose);
    EXPECT_EQ(PresetEnvelopeIO::presetObjectBytes(package), loose);
    EXPECT_EQ(PresetEnvelopeIO::importPreset(package, everythingAt100()),
              PresetEnvelopeIO::importPreset(loose, everythingAt100()));

    using Entry = PresetPackage::Entry;
    using Kind = PresetPackage::EntryKind;
    const auto garbage = bytesOf(std::string("pbze\x01\x02\x03 not an archive"));
    const struct {
        std::string name;
        std::vector<std::uint8_t> package;
        PresetRefusal expected;
    } rows[] = {
        {"no configuration entry",
         PresetPackage::write(std::vector<Entry>{{"signature", loose, Kind::regularFile},
                                                 {"Config.json", loose, Kind::regularFile}}),
         PresetRefusal::packageCarriesNoConfiguration()},
        {"the package reader's own refusal",
         PresetPackage::write(std::vector<Entry>{{"config.json", loose, Kind::regularFile},
                                                 {"folder", {}, Kind::directory}}),
         PresetRefusal::irregularPackageEntry("folder")},
        {"a package past the size bound, refused before it is opened",
         [] {
             auto oversized = bytesOf(std::string("pbze"));
             oversized.resize(4'194'305, 0);
             return oversized;
         }(),
         PresetRefusal::packageTooLarge(4'194'305)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectRefusal(refusalOf(row.package, everythingAt100()), row.expected);
        try {
            PresetEnvelopeIO::presetObjectBytes(row.package);
            ADD_FAILURE() << "object bytes found";
        } catch (const PresetRefusal& refusal) {
            EXPECT_EQ(refusal, row.expected) << refusal.what();
        }
    }
    const auto damaged = refusalOf(garbage, everythingAt100());
    ASSERT_TRUE(damaged.has_value());
    EXPECT_TRUE(damaged->is<PresetRefusal::MalformedPackage>()) << damaged->what();

    // The entry's bytes are not sniffed again: whatever they hold is decoded as the object.
    for (const std::string inside : {"[]", "not json", "", "{\"formatVersion\":7}"}) {
        expectRefusal(refusalOf(PresetPackage::write(bytesOf(inside)), everythingAt100()),
                      anyMalformedShape);
    }
}

TEST(PresetImport, ReturnsTheEnvelopeWithDroppedValueWarningsBeforeDriftsInLockfileOrder) {
    auto document = validDocument(6);
    document["config"]["chrome"] = json{{"cornerRadius", 12.0}, {"itemCornerRadius", 5.0}};
    document["lockfile"]["extensions"] =
        json::array({entry(apps, SemanticVersion{1, 0, 1}), entry(unlisted), entry(flex),
                     entry(tower, SemanticVersion{1, 2, 0}), entry(chromeID)});
    document["carriedParts"] = json::array({toJson(PresetCarriedPart{"look", "Look"})});
    document["appliedParts"] = json::array({toJson(PresetCarriedPart{"ignored", "I"})});
    const TablePalette palette(
        {{flex, v100}, {tower, SemanticVersion{1, 3, 1}}, {chromeID, v100}, {apps, v100}});

    const auto imported = PresetEnvelopeIO::importPreset(documentBytes(document), palette);

    const std::vector<PresetWarning> expectedWarnings{
        PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness),
        PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness),
        PresetWarning::extensionVersionDrift(apps, SemanticVersion{1, 0, 1}, v100),
        PresetWarning::extensionVersionDrift(tower, SemanticVersion{1, 2, 0},
                                             SemanticVersion{1, 3, 1}),
    };
    EXPECT_EQ(imported.warnings, expectedWarnings);
    EXPECT_EQ(imported.snapshot, fixtureSnapshot());
    Lockfile lockfile;
    fromJson(platform::JsonReader(document["lockfile"]), lockfile);
    EXPECT_EQ(imported.lockfile, lockfile);
    EXPECT_EQ(imported.meta, (PresetMeta{"Mine", "Me", "", std::nullopt}));
    EXPECT_EQ(imported.carriedParts, (std::vector<PresetCarriedPart>{{"look", "Look"}}));
}

TEST(PresetImport, ReadsEveryFormatVersionWithItsChromeRules) {
    // Retired chrome keys: an item size under its old name and two corner radii.
    const json legacyChrome{{"slotSize", 40.0}, {"cornerRadius", 12.0}, {"itemCornerRadius", 5.0}};
    const std::vector<PresetWarning> dropped{
        PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness),
        PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness),
    };
    for (std::int64_t version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        auto document = validDocument(version);
        document["config"]["chrome"] = legacyChrome;
        const auto imported =
            PresetEnvelopeIO::importPreset(documentBytes(document), everythingAt100());
        if (version < 7) {
            EXPECT_EQ(imported.snapshot.chrome.itemSize, 40.0);
            EXPECT_EQ(imported.warnings, dropped);
        } else {
            EXPECT_EQ(imported.snapshot.chrome.itemSize, ChromeConfig{}.itemSize);
            EXPECT_TRUE(imported.warnings.empty());
        }
    }
}

TEST(PresetImport, UniformPaletteComparesEveryEntryWithOneVersion) {
    auto document = validDocument();
    document["lockfile"]["extensions"] = json::array(
        {entry(flex, SemanticVersion{1, 0, 0}), entry(tower, SemanticVersion{1, 7, 0}),
         entry(chromeID, SemanticVersion{1, 0, 3}), entry(apps), entry("never.heard.of")});
    const UniformVersionPalette uniform(v100);
    const auto imported = PresetEnvelopeIO::importPreset(documentBytes(document), uniform);
    EXPECT_EQ(imported.warnings,
              (std::vector<PresetWarning>{
                  PresetWarning::extensionVersionDrift(tower, SemanticVersion{1, 7, 0}, v100),
                  PresetWarning::extensionVersionDrift(chromeID, SemanticVersion{1, 0, 3}, v100),
              }));

    document["lockfile"]["extensions"][4] = entry("never.heard.of", SemanticVersion{2, 0, 0});
    expectRefusal(
        refusalOf(documentBytes(document), uniform),
        PresetRefusal::majorVersionMismatch("never.heard.of", SemanticVersion{2, 0, 0}, v100));
}

TEST(PresetImport, ReadsWhatTheWriterWrote) {
    auto snapshot = fixtureSnapshot();
    snapshot.chrome.itemSize = 52.0;
    snapshot.extensionSettings.push_back(ExtensionSelection{"a/b", bagWith("k/v", 3)});
    Lockfile lockfile;
    for (const auto& id : {flex, tower, chromeID, apps}) {
        lockfile.extensions.push_back(LockfileEntry{id, v100, ExtensionSource::bundled(), "A"});
    }
    const PresetMeta meta{"n/1", "", "d", "b/2"};
    const std::vector<PresetCarriedPart> carried{{"chrome", "Chrome"}};
    const auto bytes = PresetEnvelopeIO::exportPreset(snapshot, lockfile, meta, carried,
                                                      std::vector<PresetCarriedPart>{});

    const auto imported = PresetEnvelopeIO::importPreset(bytes, everythingAt100());
    EXPECT_EQ(imported, (PresetImport{snapshot, lockfile, {}, meta, carried}));

    // White space before the object does not change the kind.
    auto padded = bytesOf(std::string(" \t\r\n"));
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(PresetEnvelopeIO::importPreset(padded, everythingAt100()), imported);
    EXPECT_EQ(PresetEnvelopeIO::presetObjectBytes(padded), padded);
}

TEST(PresetEnvelopeDecoding, DecodesWithoutRangeOrLockfileChecks) {
    const json legacyChrome{{"cornerRadius", 12.0}, {"slotSize", 40.0}};
    const struct {
        std::int64_t version;
        bool legacy;
    } rows[] = {{8, false}, {7, false}, {6, true}, {0, true}, {-1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        auto document = validDocument(row.version);
        document["config"]["chrome"] = legacyChrome;
        // Faults the import would refuse, which decoding alone lets through.
        document["lockfile"]["extensions"].push_back(entry(flex, v100, ExtensionSource::url("u")));
        document["lockfile"]["extensions"].erase(3);

        const auto decoded = PresetEnvelopeIO::decodeEnvelope(documentBytes(document));
        EXPECT_EQ(decoded.envelope.formatVersion, row.version);
        EXPECT_EQ(decoded.envelope.lockfile.extensions.size(), 4u);
        EXPECT_EQ(decoded.envelope.config.chrome.itemSize,
                  row.legacy ? 40.0 : ChromeConfig{}.itemSize);
        EXPECT_EQ(decoded.warnings,
                  row.legacy ? std::vector<PresetWarning>{PresetWarning::droppedChromeValue(
                                   DroppedChromeValue::cornerRoundness)}
                             : std::vector<PresetWarning>{});
    }

    // The version given, not the file's, decides the chrome rules; the file's is kept.
    auto current = validDocument(7);
    current["config"]["chrome"] = legacyChrome;
    const auto asLegacy = PresetEnvelopeIO::decodeEnvelope(documentBytes(current), 6);
    EXPECT_EQ(asLegacy.envelope.formatVersion, 7);
    EXPECT_EQ(asLegacy.envelope.config.chrome.itemSize, 40.0);
    EXPECT_EQ(asLegacy.warnings.size(), 1u);

    for (const std::string bad : {"", "{", "[]", "{\"formatVersion\":\"7\"}", " {}"}) {
        try {
            PresetEnvelopeIO::decodeEnvelope(bytesOf(bad));
            ADD_FAILURE() << "decoded " << bad;
        } catch (const PresetRefusal& refusal) {
            EXPECT_TRUE(refusal.is<PresetRefusal::MalformedShape>()) << refusal.what();
        }
    }
}

} // namespace
} // namespace vorlane
