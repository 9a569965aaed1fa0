// The fixture stores every probe run is seeded with, read back through the program's own
// stores: a probe can only rely on what they really hold.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/BookmarkFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

const fs::path seed = VORLANE_PROBE_SEED;
const fs::path store = seed / "store";

std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ConfigSnapshot seededConfig(const fs::path& file) {
    const auto bytes = ConfigStore::read(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? PresetEnvelopeIO::decodeEnvelope(*bytes).envelope.config : ConfigSnapshot{};
}

// Every stored configuration the seed holds (the store's, its retained versions, each variant's
// and the user's own), found by walking the seed, so that a file added later is held to it too.
std::vector<fs::path> seededPresets() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(seed)) {
        if (entry.is_regular_file() && entry.path().extension() == ".vorlanepreset") {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

// The one seeded configuration meant to be refused: the unreadable-preset run of the drag image
// probe stands on it.
const fs::path refusedVariant = seed / "variants/refused-config/config.vorlanepreset";

// A seed the launch refuses is renamed aside and the bar starts from its shipped configuration
// instead, so every probe would quietly measure a bar the seed never described. The launch's
// own assessment must accept each file, and its import must carry no warning either (a drifted
// pin or a dropped legacy value is a seed that says something other than what the bar draws).
TEST(ProbeSeed, EveryStoredConfigurationLoadsAtLaunchWithNoRefusalAndNoWarning) {
    auto files = seededPresets();
    ASSERT_NE(std::ranges::find(files, refusedVariant), files.end());
    std::erase(files, refusedVariant);
    for (const auto& expected :
         {store / "config.vorlanepreset", seed / "variants/still-surface/config.vorlanepreset",
          seed / "variants/placement-version-2/config.vorlanepreset",
          seed / "variants/placement-without-order/config.vorlanepreset"}) {
        EXPECT_NE(std::ranges::find(files, expected), files.end()) << expected;
    }
    EXPECT_GE(
        std::ranges::count_if(
            files, [](const fs::path& file) { return file.parent_path() == store / "History"; }),
        2);
    for (const auto& file : files) {
        SCOPED_TRACE(fs::relative(file, seed).string());
        const auto bytes = ConfigStore::read(file);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(DamagedStoreDeclarations::configDeclaration(file).refusal(*bytes), std::nullopt);
        try {
            const auto imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
            EXPECT_TRUE(imported.warnings.empty()) << imported.warnings.size() << " warnings";
        } catch (const PresetRefusal& refusal) {
            ADD_FAILURE() << "refused: " << refusal.what();
        }
        if (file.parent_path().filename() == "History") {
            EXPECT_TRUE(HistoryStore::decodeSnapshot(*bytes));
        }
    }
}

TEST(ProbeSeed, TheRefusedVariantIsRefusedForAPinItLeavesOut) {
    const auto bytes = ConfigStore::read(refusedVariant);
    ASSERT_TRUE(bytes);
    EXPECT_NE(DamagedStoreDeclarations::configDeclaration(refusedVariant).refusal(*bytes),
              std::nullopt);
    try {
        (void)PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
        ADD_FAILURE() << "the refused variant imports";
    } catch (const PresetRefusal& refusal) {
        EXPECT_TRUE(refusal.is<PresetRefusal::MissingLockfileID>()) << refusal.what();
    }
}

TEST(ProbeSeed, TheConfigurationIsABottomBarWithItsLayoutValuesAndNoLauncherBeforeTheWindows) {
    const auto config = seededConfig(store / "config.vorlanepreset");
    EXPECT_EQ(config.chrome.orientation, Orientation::horizontal);
    EXPECT_EQ(config.chrome.crossSide, CrossSide::end);
    const auto& bag = config.layoutManager.settings;
    EXPECT_EQ(SectionOrderStorage::version(bag), 1);
    const auto order = SectionOrderStorage::order(bag);
    ASSERT_TRUE(order);
    const auto windows = std::ranges::find(*order, "primary");
    const auto launchers = std::ranges::find(*order, "launchers");
    ASSERT_NE(windows, order->end());
    EXPECT_TRUE(launchers == order->end() || windows < launchers);
    const auto& sources = config.sources;
    const auto windowSource =
        std::ranges::find(sources, builtin::windowSource, &SourceSelection::id);
    const auto launcherSource =
        std::ranges::find(sources, builtin::launcherSource, &SourceSelection::id);
    ASSERT_NE(windowSource, sources.end());
    EXPECT_TRUE(launcherSource == sources.end() || windowSource < launcherSource);
    // The chrome values are written out, not left to whatever this build's defaults are.
    const auto raw = textOf(store / "config.vorlanepreset");
    for (const char* key : {"\"itemSize\"", "\"crossSide\"", "\"material\"", "\"autoHide\""}) {
        EXPECT_NE(raw.find(key), std::string::npos) << key;
    }
}

// The placement schema authority's copies: the seed itself is stored at version 1 with its order
// (above), one variant a version above it with the same order, the other at 1 without one.
TEST(ProbeSeed, ThePlacementVariantsDifferFromTheSeedInTheirLayoutValuesAlone) {
    const auto seeded = seededConfig(store / "config.vorlanepreset");
    const auto above = seededConfig(seed / "variants/placement-version-2/config.vorlanepreset");
    const auto unordered =
        seededConfig(seed / "variants/placement-without-order/config.vorlanepreset");
    EXPECT_EQ(SectionOrderStorage::version(above.layoutManager.settings), 2);
    EXPECT_EQ(SectionOrderStorage::order(above.layoutManager.settings),
              SectionOrderStorage::order(seeded.layoutManager.settings));
    EXPECT_EQ(SectionOrderStorage::version(unordered.layoutManager.settings), 1);
    EXPECT_FALSE(unordered.layoutManager.settings.values.contains(
        std::string(SectionOrderStorage::sectionOrderKey)));
    for (const auto* variant : {&above, &unordered}) {
        auto same = *variant;
        same.layoutManager = seeded.layoutManager;
        EXPECT_EQ(same, seeded);
    }
}

TEST(ProbeSeed, TheStateHoldsOneTwoMemberGroupAndTheVariantNone) {
    BarStateStore states(StoreDamageLedger::shared());
    const auto state = states.load(store / "state.json");
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups.front().memberIdentities.size(), 2u);
    EXPECT_TRUE(states.load(seed / "variants/without-groups/state.json").groups.empty());
}

TEST(ProbeSeed, TheHistoryHoldsTwoVersionsWhoseFilesAreThere) {
    const HistoryStore history(store / "History");
    const auto index = history.loadIndex();
    ASSERT_EQ(index.entries.size(), 2u);
    for (const auto& entry : index.entries) {
        EXPECT_TRUE(fs::is_regular_file(store / "History" / entry.filename)) << entry.filename;
    }
}

TEST(ProbeSeed, TheAssetIsKeptUnderItsOwnDigest) {
    std::vector<fs::path> assets;
    for (const auto& entry : fs::directory_iterator(store / "assets")) {
        assets.push_back(entry.path());
    }
    ASSERT_EQ(assets.size(), 1u);
    const auto bytes = textOf(assets.front());
    EXPECT_EQ(platform::sha256Hex(std::string_view(bytes)), assets.front().filename().string());
}

TEST(ProbeSeed, TheRecentsFileNamesTheSeededDocument) {
    const auto uses = platform::readBookmarkUses(textOf(store / "xdg-data/recently-used.xbel"));
    ASSERT_TRUE(uses);
    ASSERT_EQ(uses->size(), 1u);
    EXPECT_EQ(uses->front().uri, "file://@STORE@/documents/notes.txt");
    EXPECT_TRUE(fs::is_regular_file(store / "documents/notes.txt"));
}

TEST(ProbeSeed, TheRecentItemsVariantKeepsTheEditorsDocumentsOneOnDiskAndOneGone) {
    const auto text = textOf(seed / "variants/recent-items/xdg-data/recently-used.xbel");
    const auto uses = platform::readBookmarkUses(text);
    ASSERT_TRUE(uses);
    std::vector<std::string> editors;
    for (const auto& use : *uses) {
        if (use.application == "app.vorlane.fixture.editor") {
            editors.push_back(use.uri);
        }
    }
    EXPECT_EQ(editors, (std::vector<std::string>{"file://@STORE@/documents/notes.txt",
                                                 "file://@STORE@/documents/gone.txt"}));
    EXPECT_TRUE(fs::is_regular_file(store / "documents/notes.txt"));
    EXPECT_FALSE(fs::exists(store / "documents/gone.txt"));
    EXPECT_FALSE(fs::exists(seed / "variants/recent-items/documents/gone.txt"));
    // The editor is the latest use of all: the application the recent applications probe shows
    // as already on its bar.
    const auto latest = std::max_element(
        uses->begin(), uses->end(), [](const auto& a, const auto& b) { return a.when < b.when; });
    EXPECT_EQ(latest->application, "app.vorlane.fixture.editor");
    EXPECT_FALSE(platform::readBookmarkUses(
        textOf(seed / "variants/malformed-recents/xdg-data/recently-used.xbel")));
}

TEST(ProbeSeed, TheUsersOwnConfigurationDiffersFromTheFixtures) {
    const auto users = seededConfig(seed / "user/.local/share/Vorlane/config.vorlanepreset");
    EXPECT_NE(users, seededConfig(store / "config.vorlanepreset"));
}

// The Space preview and member activation checks run on a variant that adds the Spaces source to
// the seed's configuration and lockfile (it loads cleanly, as every seed file does).
TEST(ProbeSeed, TheSpacesSourceVariantNamesTheSpacesSourceInItsSourcesAndItsLockfile) {
    const auto file = seed / "variants/spaces-source/config.vorlanepreset";
    const auto bytes = ConfigStore::read(file);
    ASSERT_TRUE(bytes);
    const auto envelope = PresetEnvelopeIO::decodeEnvelope(*bytes).envelope;
    EXPECT_NE(
        std::ranges::find(envelope.config.sources, builtin::spacesSource, &SourceSelection::id),
        envelope.config.sources.end());
    EXPECT_NE(
        std::ranges::find(envelope.lockfile.extensions, builtin::spacesSource, &LockfileEntry::id),
        envelope.lockfile.extensions.end());
    const auto shared = seededConfig(store / "config.vorlanepreset");
    EXPECT_EQ(std::ranges::find(shared.sources, builtin::spacesSource, &SourceSelection::id),
              shared.sources.end());
}

// A configuration written before the arrangement moved to the bar state: its "config" still
// carries override lists, which is why it is kept under a name of its own rather than as a
// stored configuration (the launch's walk above holds it to nothing). The checks that load it
// need it to import without refusal, to carry ten override entries and to carry text values in
// its chrome strategy's bag.
TEST(ProbeSeed, ThePreSplitPresetImportsAndStillCarriesItsOverrideLists) {
    const auto file = seed / "variants/pre-split-preset/pre-split.legacy-preset";
    const auto bytes = ConfigStore::read(file);
    ASSERT_TRUE(bytes);
    try {
        const auto imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
        bool carriesText = false;
        for (const auto& [key, value] : imported.snapshot.chromeStrategy.settings.values) {
            carriesText = carriesText || value.kind() == SettingsValue::Kind::text;
        }
        EXPECT_TRUE(carriesText);
    } catch (const PresetRefusal& refusal) {
        ADD_FAILURE() << "refused: " << refusal.what();
    }
    const auto document = nlohmann::json::parse(textOf(file));
    std::size_t entries = 0;
    for (const char* list : {"overrides", "membershipOverrides", "renderOverrides"}) {
        ASSERT_TRUE(document["config"][list].is_array()) << list;
        entries += document["config"][list].size();
    }
    EXPECT_EQ(entries, 10u);
}

// The behaviour-rich variant, for the checks that load, step and compare a configuration whose
// behaviour differs from the bar's shipped one: chrome values away from the shipped chrome and
// from the values the load step check writes (icon size 44, end pad 7, cross pad 9, corner
// roundness 35 %, edge inset 6, item gap modifier 40 %), values in several extensions' bags, and
// a lockfile that pins every extension the file names.
TEST(ProbeSeed, TheBehaviourRichVariantDiffersFromTheShippedChromeAndPinsWhatItNames) {
    const auto file = seed / "variants/behaviour-rich/config.vorlanepreset";
    const auto bytes = ConfigStore::read(file);
    ASSERT_TRUE(bytes);
    const auto envelope = PresetEnvelopeIO::decodeEnvelope(*bytes).envelope;
    const ChromeConfig& chrome = envelope.config.chrome;
    const ChromeConfig shipped;
    const std::vector<std::pair<const char*, bool>> away = {
        {"crossSide", chrome.crossSide != shipped.crossSide},
        {"sizing", chrome.sizing != shipped.sizing},
        {"edgeInset", chrome.edgeInset != shipped.edgeInset},
        {"itemSize", chrome.itemSize != shipped.itemSize},
        {"gapModifier", chrome.gapModifier != shipped.gapModifier},
        {"endPad", chrome.endPad != shipped.endPad},
        {"crossPad", chrome.crossPad != shipped.crossPad},
        {"cornerRoundness", chrome.cornerRoundness != shipped.cornerRoundness},
        {"itemCornerRoundness", chrome.itemCornerRoundness != shipped.itemCornerRoundness},
        {"showsItemLabels", chrome.showsItemLabels != shipped.showsItemLabels}};
    for (const auto& [member, differs] : away) {
        EXPECT_TRUE(differs) << member;
    }
    EXPECT_NE(chrome.itemSize, 44.0);
    EXPECT_NE(chrome.endPad, 7.0);
    EXPECT_NE(chrome.crossPad, 9.0);
    EXPECT_NE(chrome.cornerRoundness, 0.35);
    EXPECT_NE(chrome.edgeInset, 6.0);
    EXPECT_NE(chrome.gapModifier, 0.4);
    EXPECT_GE(envelope.config.extensionSettings.size(), 3u);
    for (const auto& extension : envelope.config.extensionSettings) {
        EXPECT_FALSE(extension.settings.values.empty()) << extension.id;
        EXPECT_NE(std::ranges::find(envelope.lockfile.extensions, extension.id, &LockfileEntry::id),
                  envelope.lockfile.extensions.end())
            << extension.id;
    }
}

// The value-in-every-part variant, for the checks that need a configuration with no part
// carrying nothing: the seed's configuration with values added to extensions' bags and nothing
// else moved (its chrome, sections, sources and strategies as the seed has them, each of the
// seed's values kept), every bag it carries holding a value, and a lockfile that keeps the seed's
// pins and pins every extension whose bag it carries.
TEST(ProbeSeed, TheValueInEveryPartVariantOnlyAddsBagValuesToTheSeedAndPinsWhatItNames) {
    const auto seededBytes = ConfigStore::read(store / "config.vorlanepreset");
    const auto variantBytes =
        ConfigStore::read(seed / "variants/value-in-every-part/config.vorlanepreset");
    ASSERT_TRUE(seededBytes);
    ASSERT_TRUE(variantBytes);
    const auto seeded = PresetEnvelopeIO::decodeEnvelope(*seededBytes).envelope;
    const auto variant = PresetEnvelopeIO::decodeEnvelope(*variantBytes).envelope;

    struct Bag {
        std::string id;
        const SettingsBag* settings;
    };
    const auto bagsOf = [](const ConfigSnapshot& config) {
        std::vector<Bag> bags{{config.layoutManager.id, &config.layoutManager.settings},
                              {config.expansionStrategy.id, &config.expansionStrategy.settings},
                              {config.chromeStrategy.id, &config.chromeStrategy.settings}};
        for (const auto& source : config.sources) {
            bags.push_back({source.id, &source.settings});
        }
        for (const auto& extension : config.extensionSettings) {
            bags.push_back({extension.id, &extension.settings});
        }
        return bags;
    };
    const auto variantBags = bagsOf(variant.config);
    for (const auto& [id, settings] : bagsOf(seeded.config)) {
        const auto found = std::ranges::find(variantBags, id, &Bag::id);
        ASSERT_NE(found, variantBags.end()) << id;
        for (const auto& [key, value] : settings->values) {
            const auto kept = found->settings->values.find(key);
            ASSERT_NE(kept, found->settings->values.end()) << id << " / " << key;
            EXPECT_EQ(kept->second, value) << id << " / " << key;
        }
    }

    auto unbagged = [](ConfigSnapshot config) {
        for (auto* strategy :
             {&config.layoutManager, &config.expansionStrategy, &config.chromeStrategy}) {
            strategy->settings = SettingsBag::empty();
        }
        for (auto& source : config.sources) {
            source.settings = SettingsBag::empty();
        }
        config.extensionSettings.clear();
        return config;
    };
    EXPECT_EQ(unbagged(variant.config), unbagged(seeded.config));

    EXPECT_GT(variant.config.extensionSettings.size(), seeded.config.extensionSettings.size());
    for (const auto& entry : seeded.lockfile.extensions) {
        EXPECT_NE(std::ranges::find(variant.lockfile.extensions, entry),
                  variant.lockfile.extensions.end())
            << entry.id;
    }
    for (const auto& [id, settings] : variantBags) {
        if (settings->values.empty()) {
            continue;
        }
        EXPECT_NE(std::ranges::find(variant.lockfile.extensions, id, &LockfileEntry::id),
                  variant.lockfile.extensions.end())
            << id;
    }
    for (const auto& extension : variant.config.extensionSettings) {
        EXPECT_FALSE(extension.settings.values.empty()) << extension.id;
    }
}

} // namespace
} // namespace vorlane
