// Received files that try to change what a received file may not change: parts this machine
// lacks, parts the file does not declare, key bindings, settings of undeclared extensions,
// unchecked parts, and setting keys shaped to slip past the narrowing. Each file goes the whole
// way a load goes (import, the reading of declared bags, review, offer, narrowing, overlay over
// the live configuration and the import of the merged bytes), and the configuration that would
// be applied is checked.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Hosting/SharedConfiguration/SharedConfigReviewValueText.h"
#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace vorlane {
namespace {

using namespace test_support;
using ::testing::Contains;
using ::testing::ElementsAre;

const std::string hostileChromeExt = "app.vorlane.chrome";
const std::string hostileLayoutExt = "app.vorlane.layout.flex";
const std::string clock = "app.vorlane.clock";
const std::string shortcuts = "app.vorlane.shortcuts";
const std::string hidden = "app.vorlane.hidden"; // has settings, but no page here
const std::string apps = "app.vorlane.source.apps";

// The values a configuration envelope carries, with their origins, as the preset coordinator
// lists them.
std::vector<SharedConfigCarriedValue> carriedValuePaths(const ConfigSnapshot& config) {
    PresetEnvelope envelope;
    envelope.config = config;
    return SharedConfigCarriedValues::carriedValuePaths(envelope);
}

// This machine: the pages that bind settings, and the one command that has a key combination.
std::vector<SettingsRenderedDestination> destinations() {
    return {
        destination("host.general", "General",
                    {section(hostileChromeExt, {toggleRow("icon-size"), toggleRow("edge")})}),
        destination(clock, "Clock", {section(clock, {toggleRow("on")})}),
        destination(clock + "/advanced", "Advanced", {section(clock, {toggleRow("ratio")})},
                    "Clock"),
        destination(shortcuts, "Shortcuts",
                    {section(shortcuts, {customRow({binding("combo.app.open")})})}),
    };
}

const std::vector<DeclaredCommand> commands = {{"app.open", "Open", "option+o"}};

SettingsBag bag(std::initializer_list<std::pair<const std::string, SettingsValue>> values) {
    return SettingsBag{{values}};
}

using test_support::lockfileOf;

ConfigSnapshot liveConfig() {
    auto config = testing::snapshotOf(hostileLayoutExt, testing::tower, hostileChromeExt, {apps});
    config.extensionSettings = {
        {clock, bag({{"on", SettingsValue::boolean(true)}, {"ratio", SettingsValue::real(0.25)}})},
        {shortcuts, bag({{"combo.app.open", SettingsValue::text("option+o")}})},
        {hidden, bag({{"secret", SettingsValue::integer(1)}})},
    };
    return config;
}

Lockfile liveLockfile() {
    return lockfileOf(
        {hostileLayoutExt, testing::tower, hostileChromeExt, apps, clock, shortcuts, hidden});
}

struct Outcome {
    std::optional<std::string> refusal;
    bool keptNothing = false;
    std::vector<std::string> undeclared;
    std::optional<SharedConfigImportReview> review;
    ConfigSnapshot applied;
};

using Choice = std::function<SharedConfigPartSelection(const SharedConfigPartSelection& offer)>;

SharedConfigPartSelection offerUnchanged(const SharedConfigPartSelection& offer) {
    return offer;
}

std::unordered_map<SettingsField, std::string>
texts(const std::vector<std::uint8_t>& envelope,
      const std::vector<SharedConfigCarriedValue>& carried) {
    const auto document = documentOf(envelope);
    std::unordered_map<SettingsField, std::vector<std::string>> collected;
    for (const auto& value : carried) {
        const auto* boundField = value.origin.as<SharedConfigCarriedValue::Origin::BoundField>();
        const auto* found = SharedConfigPartProjection::value(value.path, document);
        if (boundField != nullptr && found != nullptr) {
            collected[boundField->field].push_back(reviewValueText(*found));
        }
    }
    std::unordered_map<SettingsField, std::string> joined;
    for (const auto& [field, list] : collected) {
        std::string text;
        for (const auto& each : list) {
            text += (text.empty() ? "" : ", ") + each;
        }
        joined[field] = text;
    }
    return joined;
}

// The load of a received file, in the order the preset coordinator takes its steps.
Outcome load(const std::vector<std::uint8_t>& fileBytes, const Choice& choose = offerUnchanged) {
    const UniformVersionPalette palette(SemanticVersion{1, 0, 0});
    Outcome outcome;
    PresetImport imported;
    try {
        imported = PresetEnvelopeIO::importPreset(fileBytes, palette);
    } catch (const PresetRefusal& refusal) {
        outcome.refusal = refusal.what();
        outcome.applied = liveConfig();
        return outcome;
    }
    auto reading = SharedConfigDeclaredBags::reading(imported);
    outcome.undeclared = reading.undeclared;
    const auto meta = PresetMeta{"Live", "", "", std::nullopt};
    const auto fileEnvelope =
        PresetEnvelopeIO::exportPreset(reading.imported.snapshot, reading.imported.lockfile, meta);
    const auto liveEnvelope = PresetEnvelopeIO::exportPreset(liveConfig(), liveLockfile(), meta);
    const auto parts = SharedConfigPartCatalog::parts(destinations());
    const auto fileCarried = carriedValuePaths(reading.imported.snapshot);
    const auto fileTexts = texts(fileEnvelope, fileCarried);
    const auto hereTexts = texts(liveEnvelope, carriedValuePaths(liveConfig()));

    outcome.review = SharedConfigImportReview::review(
        {fileTexts.begin(), fileTexts.end()}, {hereTexts.begin(), hereTexts.end()},
        reading.imported.carriedParts, SharedConfigAuthorWords(reading.imported.meta), parts,
        SharedConfigKeyBindingParts::keys(commands), nullptr);
    const auto chosen = choose(outcome.review->offer(parts));
    if (chosen.isEmpty()) {
        outcome.keptNothing = true;
        outcome.applied = liveConfig();
        return outcome;
    }

    // The selection is made over every part of this machine, not only the offered ones, so
    // that values of parts the file does not declare are left out too.
    auto dropping = SharedConfigPartProjection::droppedPaths(
        fileCarried, SharedConfigPartSelection(parts, chosen.checkedIDs()));
    const auto unresolved =
        SharedConfigPartCatalog::resolve(
            reading.imported.carriedParts.value_or(std::vector<PresetCarriedPart>{}), parts)
            .unresolved;
    const auto underUnresolved =
        SharedConfigPartProjection::pathsUnderUnresolvedParts(fileCarried, unresolved, parts);
    dropping.insert(dropping.end(), underUnresolved.begin(), underUnresolved.end());

    const auto narrowed =
        SharedConfigPartProjection::narrow(fileEnvelope, dropping, {"config.extensionSettings"});
    const auto merged = SharedConfigPartOverlay::mergeOverLive(narrowed, liveEnvelope, fileCarried);
    try {
        outcome.applied = PresetEnvelopeIO::importPreset(merged, palette).snapshot;
    } catch (const PresetRefusal& refusal) {
        outcome.refusal = refusal.what();
        outcome.applied = liveConfig();
    }
    return outcome;
}

std::vector<std::uint8_t> fileOf(const ConfigSnapshot& config, const Lockfile& lockfile,
                                 std::optional<std::vector<PresetCarriedPart>> declared) {
    return PresetEnvelopeIO::exportPreset(config, lockfile, PresetMeta{"Gift", "Eve", "", {}},
                                          std::move(declared));
}

// A file that changes every setting of the live extensions, and the bar's icon size.
ConfigSnapshot changingEverything() {
    auto config = liveConfig();
    config.chrome.itemSize = 48.0;
    config.extensionSettings = {
        {clock, bag({{"on", SettingsValue::boolean(false)}, {"ratio", SettingsValue::real(0.75)}})},
        {shortcuts, bag({{"combo.app.open", SettingsValue::text("command+q")}})},
        {hidden, bag({{"secret", SettingsValue::integer(2)}})},
    };
    return config;
}

std::optional<SettingsBag> settingsOf(const ConfigSnapshot& config, const std::string& id) {
    return config.settings(id);
}

std::optional<SettingsValue> valueOf(const ConfigSnapshot& config, const std::string& id,
                                     const std::string& key) {
    const auto settings = config.settings(id);
    if (!settings) {
        return std::nullopt;
    }
    const auto found = settings->values.find(key);
    return found == settings->values.end() ? std::nullopt
                                           : std::optional<SettingsValue>(found->second);
}

ConfigSnapshot inIDOrder(ConfigSnapshot config) {
    std::stable_sort(config.extensionSettings.begin(), config.extensionSettings.end(),
                     [](const auto& a, const auto& b) { return a.id < b.id; });
    return config;
}

const auto keepsBinding = [](const Outcome& outcome) {
    EXPECT_EQ(valueOf(outcome.applied, shortcuts, "combo.app.open"),
              SettingsValue::text("option+o"));
};

struct HostileCase {
    std::string name;
    std::function<std::vector<std::uint8_t>()> file;
    Choice choose;
    std::function<void(const Outcome&)> expect;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

class SharedConfigHostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(SharedConfigHostileFile, ChangesNothingItMayNotChange) {
    const auto outcome = load(GetParam().file(), GetParam().choose);
    GetParam().expect(outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SharedConfigHostileFile,
    ::testing::Values(
        HostileCase{"NotJson", [] { return bytesOf("{\"formatVersion\":7,"); }, offerUnchanged,
                    [](const Outcome& outcome) {
                        EXPECT_TRUE(outcome.refusal.has_value());
                        EXPECT_FALSE(outcome.review.has_value());
                    }},
        HostileCase{"NotAnObject", [] { return bytesOf("[{\"formatVersion\":7}]"); },
                    offerUnchanged,
                    [](const Outcome& outcome) { EXPECT_TRUE(outcome.refusal.has_value()); }},
        HostileCase{
            // The whole file, as offered: everything but the key binding loads.
            "WholeFileRebindingAKey",
            [] { return fileOf(changingEverything(), liveLockfile(), std::nullopt); },
            offerUnchanged,
            [](const Outcome& outcome) {
                ASSERT_TRUE(outcome.review.has_value());
                const auto& rows = outcome.review->rows();
                ASSERT_EQ(rows.size(), 4u);
                EXPECT_TRUE(rows[3].bindsKeyCombination);
                keepsBinding(outcome);
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(false));
                EXPECT_EQ(valueOf(outcome.applied, clock, "ratio"), SettingsValue::real(0.75));
                EXPECT_EQ(outcome.applied.chrome.itemSize, 48.0);
                // Settings of an extension no part covers are listed as unattributed and load
                // with a whole file.
                EXPECT_THAT(outcome.review->unattributed(),
                            Contains(SettingsField{hidden, "secret"}));
                EXPECT_EQ(valueOf(outcome.applied, hidden, "secret"), SettingsValue::integer(2));
            }},
        HostileCase{// The key-binding part shielded by a key made of the first segment of its key.
                    "ShieldedKeyBinding",
                    [] {
                        auto config = changingEverything();
                        config.extensionSettings[1].settings.values.emplace(
                            "combo", SettingsValue::text("decoy"));
                        return fileOf(config, liveLockfile(), std::nullopt);
                    },
                    offerUnchanged,
                    [](const Outcome& outcome) {
                        keepsBinding(outcome);
                        // The review shows the value the file carries for the binding.
                        const auto& shortcutsRow = outcome.review->rows()[3];
                        ASSERT_EQ(shortcutsRow.values.size(), 1u);
                        EXPECT_EQ(shortcutsRow.values[0].inFile, "command+q");
                    }},
        HostileCase{
            // Declares one part, carries values of parts it does not declare.
            "UndeclaredPartsCarried",
            [] {
                return fileOf(changingEverything(), liveLockfile(),
                              std::vector<PresetCarriedPart>{{clock, "Clock"}});
            },
            offerUnchanged,
            [](const Outcome& outcome) {
                ASSERT_EQ(outcome.review->rows().size(), 1u);
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(false));
                EXPECT_EQ(valueOf(outcome.applied, clock, "ratio"), SettingsValue::real(0.25));
                EXPECT_EQ(outcome.applied.chrome.itemSize, ChromeConfig::defaultItemSize);
                keepsBinding(outcome);
                // Not declared, but no part of this machine leaves it out either: the file
                // declares only parts this machine has.
                EXPECT_EQ(valueOf(outcome.applied, hidden, "secret"), SettingsValue::integer(2));
            }},
        HostileCase{
            // Declares a part this machine lacks: nothing of an extension without a part here
            // is applied, even when every other part is kept.
            "PartThisMachineLacks",
            [] {
                auto config = changingEverything();
                config.extensionSettings.push_back(
                    {"zed.ext", bag({{"z", SettingsValue::integer(9)}})});
                auto lockfile = liveLockfile();
                lockfile.extensions.push_back(lockfileOf({"zed.ext"}).extensions[0]);
                return fileOf(config, lockfile,
                              std::vector<PresetCarriedPart>{{clock, "Clock"},
                                                             {"zed.part", "Zed"},
                                                             {"host.general", "General"}});
            },
            [](const SharedConfigPartSelection& offer) { return offer.selectingAll(); },
            [](const Outcome& outcome) {
                const auto& rows = outcome.review->rows();
                ASSERT_EQ(rows.size(), 3u);
                EXPECT_EQ(rows[2].id, "zed.part");
                EXPECT_FALSE(rows[2].isHere);
                EXPECT_EQ(valueOf(outcome.applied, "zed.ext", "z"), std::nullopt);
                EXPECT_EQ(valueOf(outcome.applied, hidden, "secret"), SettingsValue::integer(1));
                EXPECT_EQ(outcome.applied.chrome.itemSize, 48.0);
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(false));
                keepsBinding(outcome);
            }},
        HostileCase{// Carries settings of an extension its lockfile does not declare.
                    "UndeclaredExtensionSettings",
                    [] {
                        auto config = liveConfig();
                        config.extensionSettings.push_back(
                            {"evil.ext", bag({{"x", SettingsValue::integer(1)}})});
                        return fileOf(config, liveLockfile(), std::nullopt);
                    },
                    offerUnchanged,
                    [](const Outcome& outcome) {
                        EXPECT_THAT(outcome.undeclared, ElementsAre("evil.ext"));
                        EXPECT_EQ(settingsOf(outcome.applied, "evil.ext"), std::nullopt);
                    }},
        HostileCase{
            // The user leaves a part out: the file does not touch it.
            "UncheckedPart",
            [] { return fileOf(changingEverything(), liveLockfile(), std::nullopt); },
            [](const SharedConfigPartSelection& offer) {
                return offer.checking(clock + "/advanced", false);
            },
            [](const Outcome& outcome) {
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(false));
                EXPECT_EQ(valueOf(outcome.applied, clock, "ratio"), SettingsValue::real(0.25));
            }},
        HostileCase{
            // An empty key and a key of brackets alone, which name no part, would make the
            // whole bag of the extension one value: the file's narrowed bag would take the
            // place of the live one, and a part left out would lose its settings.
            "KeysNamingTheWholeBag",
            [] {
                auto config = changingEverything();
                config.extensionSettings[0].settings.values.emplace("", SettingsValue::integer(1));
                config.extensionSettings[0].settings.values.emplace("[0]",
                                                                    SettingsValue::integer(1));
                return fileOf(config, liveLockfile(), std::nullopt);
            },
            [](const SharedConfigPartSelection& offer) {
                return offer.checking(clock + "/advanced", false);
            },
            [](const Outcome& outcome) {
                EXPECT_EQ(valueOf(outcome.applied, clock, "ratio"), SettingsValue::real(0.25));
            }},
        HostileCase{
            // Keys that reach other places when read as paths.
            "KeysShapedLikePaths",
            [] {
                auto config = liveConfig();
                config.extensionSettings[0].settings.values.emplace("on.bool",
                                                                    SettingsValue::integer(1));
                config.extensionSettings[2].settings.values.emplace("..",
                                                                    SettingsValue::integer(1));
                return fileOf(config, liveLockfile(), std::nullopt);
            },
            [](const SharedConfigPartSelection& offer) { return offer.checking(clock, false); },
            [](const Outcome& outcome) {
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(true));
                EXPECT_EQ(valueOf(outcome.applied, hidden, "secret"), SettingsValue::integer(1));
            }},
        HostileCase{
            // Saved with another first source (grouping in the other state): its lockfile lacks
            // the live source, which the merged sources keep beside the file's, so the live pin
            // stays and the file loads.
            "AnotherFirstSource",
            [] {
                auto config = changingEverything();
                config.sources = testing::snapshotOf(hostileLayoutExt, testing::tower,
                                                     hostileChromeExt, {"app.vorlane.windows"})
                                     .sources;
                return fileOf(config,
                              lockfileOf({hostileLayoutExt, testing::tower, hostileChromeExt,
                                          "app.vorlane.windows", clock, shortcuts, hidden}),
                              std::nullopt);
            },
            offerUnchanged,
            [](const Outcome& outcome) {
                EXPECT_EQ(outcome.refusal, std::nullopt);
                std::vector<std::string> sources;
                for (const auto& source : outcome.applied.sources) {
                    sources.push_back(source.id);
                }
                EXPECT_THAT(sources, ElementsAre("app.vorlane.windows", apps));
                EXPECT_EQ(valueOf(outcome.applied, clock, "on"), SettingsValue::boolean(false));
            }},
        HostileCase{// Every part deselected: nothing loads.
                    "NothingKept",
                    [] { return fileOf(changingEverything(), liveLockfile(), std::nullopt); },
                    [](const SharedConfigPartSelection& offer) { return offer.deselectingAll(); },
                    [](const Outcome& outcome) {
                        EXPECT_TRUE(outcome.keptNothing);
                        EXPECT_EQ(outcome.applied, liveConfig());
                    }},
        HostileCase{// Only parts this machine lacks: nothing is offered, nothing loads.
                    "OnlyPartsThisMachineLacks",
                    [] {
                        return fileOf(changingEverything(), liveLockfile(),
                                      std::vector<PresetCarriedPart>{{"zed.part", "Zed"}});
                    },
                    offerUnchanged,
                    [](const Outcome& outcome) {
                        EXPECT_TRUE(outcome.keptNothing);
                        EXPECT_TRUE(outcome.review->offer({}).parts().empty());
                    }},
        HostileCase{
            // The one part kept is one the file carries nothing for: nothing changes, although
            // the file carries other values.
            "KeptPartCarryingNothing",
            [] {
                auto config = liveConfig();
                config.chrome.itemSize = 48.0;
                config.extensionSettings[0].settings = bag({{"on", SettingsValue::boolean(false)}});
                return fileOf(config, liveLockfile(),
                              std::vector<PresetCarriedPart>{{clock + "/advanced", "Advanced"}});
            },
            offerUnchanged,
            [](const Outcome& outcome) {
                ASSERT_EQ(outcome.review->rows().size(), 1u);
                EXPECT_TRUE(outcome.review->rows()[0].carriesNothing());
                // The file's entries come first in the merged list; the values are the live
                // ones.
                EXPECT_EQ(inIDOrder(outcome.applied), inIDOrder(liveConfig()));
            }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

} // namespace
} // namespace vorlane
