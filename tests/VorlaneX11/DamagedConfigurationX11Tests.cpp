// The bar program started on a configuration file damaged where its names are awkward: a look
// member with no name, or named like an array index, or such a key in a strategy's or an
// extension's settings, the file cut short after it. The bar keeps running on the default, keeps
// what still reads as a retained version, and its status menu says the file could not be read
// and what was kept and where the damaged copy lies.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Logging/DebugLog.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Json = nlohmann::json;
using test_support::Step;

// The scratch folders of the test applications are the program's (ProgramBarX11Tests.cpp).

// Names a JSON pointer refuses or reads as array indexes.
const std::vector<std::string>& awkwardNames() {
    static const std::vector<std::string> names{"", "0", "00", "12345678901234567890123"};
    return names;
}

// Items from the start of a full-width bar at 56 points: none of it the default's.
PresetEnvelope storedEnvelope() {
    PresetEnvelope envelope = FlagshipPresets::keel();
    envelope.config.chrome.itemSize = 56;
    return envelope;
}

std::string textOf(const PresetEnvelope& envelope) {
    const auto bytes =
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    return {bytes.begin(), bytes.end()};
}

// The text cut in the middle of the item source's name, the configuration's last record.
std::string cutInTheLastRecord(const std::string& whole) {
    const auto sourcesAt = whole.find("\"sources\":[");
    EXPECT_NE(sourcesAt, std::string::npos);
    const auto cutAt = whole.find(builtin::grouping, sourcesAt);
    EXPECT_NE(cutAt, std::string::npos);
    return whole.substr(0, cutAt + 10);
}

// What the bar keeps of a configuration cut in its last record, as the kept row words it: each
// look member and each key of the bags, each section.
std::string keptOf(const Json& document, std::size_t lookMembers) {
    const auto& config = document["config"];
    std::size_t settings = lookMembers;
    for (const char* slot : {"chromeStrategy", "expansionStrategy", "layoutManager"}) {
        settings += config[slot]["settings"]["values"].size();
    }
    for (const auto& entry : config["extensionSettings"]) {
        settings += entry["settings"]["values"].size();
    }
    return PresetCoordinator::salvagedText(
        std::to_string(settings) + " settings, " +
            std::to_string(config["sections"]["sections"].size()) + " sections",
        "what followed where the file breaks off");
}

struct DamagedFile {
    const char* name;
    std::string bytes;
    // What the kept row says was kept; nothing when nothing could be.
    std::optional<std::string> kept;
    // The configuration the retained version holds, when something was kept.
    std::function<void(const ConfigSnapshot&)> check;
};

std::vector<DamagedFile> damagedFiles() {
    std::vector<DamagedFile> files;
    files.push_back({"cut after a look member with no name",
                     R"({"config":{"chrome":{"":false,"sizing":{)",
                     std::nullopt,
                     {}});

    // Look members the bar does not know, named like indexes: none of them counts as kept.
    const PresetEnvelope stored = storedEnvelope();
    Json look = Json::parse(textOf(stored));
    const std::size_t lookMembers = look["config"]["chrome"].size();
    for (const auto& name : awkwardNames()) {
        look["config"]["chrome"][name] = false;
    }
    files.push_back({"look members named like indexes", cutInTheLastRecord(look.dump()),
                     keptOf(Json::parse(textOf(stored)), lookMembers),
                     [stored](const ConfigSnapshot& kept) {
                         EXPECT_EQ(kept.chrome, stored.config.chrome);
                         EXPECT_EQ(kept.sections, stored.config.sections);
                     }});

    // Settings keys of such names in the layout manager's and the focus extension's bags: each
    // is a setting kept.
    PresetEnvelope bags = storedEnvelope();
    SettingsBag focus;
    for (const auto& name : awkwardNames()) {
        bags.config.layoutManager.settings.values.insert_or_assign(name,
                                                                   SettingsValue::boolean(true));
        focus.values.insert_or_assign(name, SettingsValue::integer(3));
    }
    std::erase_if(bags.config.extensionSettings,
                  [](const ExtensionSelection& entry) { return entry.id == builtin::focus; });
    bags.config.extensionSettings.push_back(ExtensionSelection{builtin::focus, focus});
    const std::string bagsText = textOf(bags);
    files.push_back(
        {"settings keys named like indexes", cutInTheLastRecord(bagsText),
         keptOf(Json::parse(bagsText), Json::parse(bagsText)["config"]["chrome"].size()),
         [bags, focus](const ConfigSnapshot& kept) {
             EXPECT_EQ(kept.chrome, bags.config.chrome);
             EXPECT_EQ(kept.layoutManager, bags.config.layoutManager);
             EXPECT_EQ(kept.settings(builtin::focus), focus);
         }});
    return files;
}

// The configuration of the version the bar kept of the damaged file, when it kept one: the
// oldest of a history that was empty before the start, since the damaged file is read, and what
// it kept minted, before the bar's own first version of the configuration it runs.
std::optional<ConfigSnapshot> salvagedVersion(const std::filesystem::path& history) {
    const HistoryStore store(history);
    const auto entries = store.loadIndex().entries;
    if (entries.empty()) {
        return std::nullopt;
    }
    if (const auto envelope = store.readEnvelope(entries.front().id)) {
        return envelope->envelope.config;
    }
    return std::nullopt;
}

// The status menu's rows as the bar shows them now; none before the program's delegate is up.
std::optional<std::vector<std::string>> statusRowsNow() {
    auto* delegate = test_support::scriptedDelegate();
    if (delegate == nullptr) {
        return std::nullopt;
    }
    platform::Menu menu;
    delegate->rebuildStatusMenu(menu);
    return menu.titles();
}

TEST(DamagedConfigurationX11, TheBarStartsOnEachDamagedFileAndSaysWhatItKept) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    for (const auto& file : damagedFiles()) {
        SCOPED_TRACE(file.name);
        const test_support::ScratchStore store("damaged-configuration");
        const std::filesystem::path folder = store.configFile().parent_path();
        const auto aside = folder / "config (unreadable).vorlanepreset";
        StoreDamageLedger::shared()->clear();
        std::ofstream(store.configFile(), std::ios::binary) << file.bytes;

        const std::string unreadableRow = std::string(DamagedStoreDeclarations::configSubject) +
                                          std::string(StatusMenuNoticeText::unreadableSuffix);
        const std::optional<std::string> keptRow =
            file.kept ? std::optional(std::string(StatusMenuNoticeText::keptPrefix) + *file.kept +
                                      ". The damaged copy is " + aside.string() + ".")
                      : std::nullopt;
        std::vector<std::string> statusRows;
        std::optional<ConfigRecoveryPolicy::Outcome> outcome;
        // The status menu once it tells of the damaged file: the bar is up and answering.
        std::vector<Step> script{
            {"the status menu tells of the damaged file", [](BarController&) { return true; },
             [&](BarController& bar) {
                 auto rows = statusRowsNow();
                 if (!rows) {
                     return false;
                 }
                 statusRows = std::move(*rows);
                 const auto shows = [&](const std::string& row) {
                     return std::ranges::find(statusRows, row) != statusRows.end();
                 };
                 if (!shows(unreadableRow) ||
                     !shows(std::string(StatusMenuNoticeText::revealRow)) ||
                     (keptRow && !shows(*keptRow))) {
                     return false;
                 }
                 outcome =
                     BarControllerTestAccess::made(bar).preset.lock()->launchRecoveryOutcome();
                 return true;
             }}};
        std::string lastShown;
        const std::string stoppedAt = test_support::runScript(std::move(script), lastShown);
        StoreDamageLedger::shared()->clear();

        EXPECT_EQ(stoppedAt, "") << "bar showed: " << lastShown;
        EXPECT_EQ(outcome, ConfigRecoveryPolicy::Outcome::noUsableVersion());
        // Nothing kept is no row claiming something was.
        if (!keptRow) {
            EXPECT_TRUE(std::ranges::none_of(statusRows, [](const std::string& row) {
                return row.starts_with(StatusMenuNoticeText::keptPrefix);
            })) << "a kept row for a file of which nothing could be kept";
        }
        // The damaged copy lies where the row says, as it was.
        std::ifstream asideFile(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(asideFile), {}), file.bytes);
        const auto kept = salvagedVersion(folder / "History");
        EXPECT_EQ(kept.has_value(), file.kept.has_value());
        if (kept && file.check) {
            file.check(*kept);
        }
    }
}

// A whole configuration whose item size is below its band: the bar runs at the band's end, and
// the status menu and the log say which setting held what and what the bar uses instead.
TEST(DamagedConfigurationX11, TheBarStartsOnANumberOutsideItsBandAndSaysWhatItUses) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("configuration-outside-band");
    StoreDamageLedger::shared()->clear();
    PresetEnvelope envelope = storedEnvelope();
    envelope.config.chrome.itemSize = -20;
    std::ofstream(store.configFile(), std::ios::binary) << textOf(envelope);
    const ClampedChromeValue told{"itemSize", -20, 0};
    const std::string row = StatusMenuNoticeText::clampedLine(
        std::string(DamagedStoreDeclarations::configSubject), told);
    std::vector<std::string> logged;
    const auto previous =
        platform::setDebugLogSink([&](std::string_view line) { logged.emplace_back(line); });
    std::optional<double> itemSize;
    std::vector<Step> script{{"the status menu tells of the item size",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  const auto rows = statusRowsNow();
                                  if (!rows || std::ranges::find(*rows, row) == rows->end()) {
                                      return false;
                                  }
                                  itemSize = BarControllerTestAccess::made(bar)
                                                 .preset.lock()
                                                 ->liveSnapshot()
                                                 .config.chrome.itemSize;
                                  return true;
                              }}};
    std::string lastShown;
    const std::string stoppedAt = test_support::runScript(std::move(script), lastShown);
    platform::setDebugLogSink(previous);
    EXPECT_EQ(stoppedAt, "") << "bar showed: " << lastShown;
    EXPECT_EQ(itemSize, 0.0);
    EXPECT_EQ(std::ranges::count(logged, "[vorlane] " + StatusMenuNoticeText::clampedLine(
                                                            "The persisted config", told)),
              1)
        << ::testing::PrintToString(logged);
    EXPECT_TRUE(StoreDamageLedger::shared()->latestReport(
                    std::string(DamagedStoreDeclarations::configStoreKey)) == nullptr)
        << "a whole file is no damaged one";
}

} // namespace
} // namespace vorlane
