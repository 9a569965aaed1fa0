// The configuration recovery probe.
#include "Probes/Stores/ConfigRecoveryProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbeIdentityTokens.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using ConfigRecoveryBytes = std::vector<std::uint8_t>;
using Outcome = ConfigRecoveryPolicy::Outcome;

constexpr std::string_view configRecoveryTag = "CONFIG-RECOVERY";
constexpr std::string_view chromeID = "app.vorlane.chrome";
// A bar's launch load, and each write and save, settle on later turns of the main thread.
constexpr auto configRecoverySettle = std::chrono::milliseconds(900);
constexpr std::size_t refusedTail = 24;
// The whole run ends well within this unless a launch path waits on something nobody answers.
constexpr auto runDeadline = std::chrono::seconds(300);
constexpr std::string_view noModalCriterion = "ac14-no-modal-blocked-any-launch-path";

std::optional<ConfigRecoveryBytes> readBytes(const fs::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void removeIgnoringError(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::optional<PresetEnvelope> decodeConfiguration(std::span<const std::uint8_t> bytes) {
    ConfigRecoveryBytes object(bytes.begin(), bytes.end());
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            object = PresetEnvelopeIO::presetObjectBytes(bytes);
        } catch (const std::exception&) {
            // Decoded as they are.
        }
    }
    try {
        return PresetEnvelopeIO::decodeEnvelope(object).envelope;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> roundedMarker(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

std::optional<nlohmann::json> parseObject(std::span<const std::uint8_t> bytes) {
    auto parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

ConfigRecoveryBytes serialise(const nlohmann::json& object) {
    return makeUTF8Data(object.dump());
}

std::string markerText(const std::optional<int>& marker) {
    return marker ? std::to_string(*marker) : std::string("nil");
}

// The UTF-8 sequence length a lead byte announces; 0 for a byte no sequence starts with.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The start of every code point; none when the text is no valid UTF-8.
std::optional<std::vector<std::size_t>> codePointStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0 || at + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t next = 1; next < length; ++next) {
            if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
        starts.push_back(at);
        at += length;
    }
    return starts;
}

} // namespace

std::optional<int> configurationBytesMarker(std::span<const std::uint8_t> bytes) {
    const auto envelope = decodeConfiguration(bytes);
    return envelope ? roundedMarker(envelope->config.chrome.itemSize) : std::nullopt;
}

int identityEntryCount(std::span<const std::uint8_t> bytes) {
    const auto object = parseObject(bytes);
    if (!object || !object->contains("config") || !(*object)["config"].is_object()) {
        return 0;
    }
    const auto& config = (*object)["config"];
    int count = 0;
    for (const char* member : {"overrides", "membershipOverrides", "renderOverrides"}) {
        if (config.contains(member) && config[member].is_array()) {
            count += static_cast<int>(config[member].size());
        }
    }
    return count;
}

std::optional<ConfigRecoveryBytes>
makeInapplicableVersionBytes(std::span<const std::uint8_t> bytes) {
    auto object = parseObject(bytes);
    if (!object || !object->contains("lockfile") || !(*object)["lockfile"].is_object()) {
        return std::nullopt;
    }
    auto& lockfile = (*object)["lockfile"];
    if (!lockfile.contains("extensions") || !lockfile["extensions"].is_array() ||
        lockfile["extensions"].empty()) {
        return std::nullopt;
    }
    auto first = lockfile["extensions"].front();
    lockfile["extensions"].push_back(std::move(first));
    return serialise(*object);
}

std::optional<ConfigRecoveryBytes>
makeLegacyRetainedVersionBytes(std::span<const std::uint8_t> bytes) {
    auto object = parseObject(bytes);
    if (!object || !object->contains("config") || !(*object)["config"].is_object()) {
        return std::nullopt;
    }
    (*object)["formatVersion"] = PresetEnvelope::currentFormatVersion - 1;
    (*object)["config"]["overrides"] =
        nlohmann::json::array({{{"identity", "group:app:net.vorlane.probe.legacy"},
                                {"section", "primary"},
                                {"placement", {{"pinned", {{"ordinal", 0}}}}}}});
    return serialise(*object);
}

ConfigRecoveryBytes probeConfigurationCopy(std::span<const std::uint8_t> bytes) {
    const auto marker = configurationBytesMarker(bytes);
    const std::set<int> markers = {afterLaunchRecoveryMarker, olderRecoveryMarker,
                                   newestRecoveryMarker};
    if (!marker || !markers.contains(*marker)) {
        return ConfigRecoveryBytes(bytes.begin(), bytes.end());
    }
    auto object = parseObject(bytes);
    if (!object) {
        return ConfigRecoveryBytes(bytes.begin(), bytes.end());
    }
    auto& config = (*object)["config"];
    if (config.contains("chrome") && config["chrome"].is_object()) {
        config["chrome"]["itemSize"] = static_cast<double>(neutralRecoveryMarker);
    }
    if (config.contains("chromeStrategy") && config["chromeStrategy"].is_object()) {
        auto& strategy = config["chromeStrategy"];
        if (strategy.contains("settings") && strategy["settings"].is_object() &&
            strategy["settings"].contains("values") && strategy["settings"]["values"].is_object() &&
            strategy["settings"]["values"].contains(
                BundledChromeStrategyExtension::iconSizeConfigKey)) {
            strategy["settings"]["values"]
                    [std::string(BundledChromeStrategyExtension::iconSizeConfigKey)] =
                        toJson(SettingsValue::text(std::to_string(neutralRecoveryMarker)));
        }
    }
    return serialise(*object);
}

std::string dropTrailingCharacters(std::size_t count, std::string_view text) {
    const auto starts = codePointStarts(text);
    if (!starts) {
        return std::string(text.substr(0, text.size() > count ? text.size() - count : 0));
    }
    if (starts->size() <= count) {
        return {};
    }
    return std::string(text.substr(0, (*starts)[starts->size() - count]));
}

ConfigRecoveryBytes refusedConfigurationBytes(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (!codePointStarts(text)) {
        text = "{}";
    }
    return makeUTF8Data(dropTrailingCharacters(refusedTail, text));
}

fs::path currentStoredLocation(const fs::path& original, const std::vector<StoreDamage>& reports) {
    // A file moved aside keeps its folder and starts with its own stem and " (unreadable)".
    const std::string asidePrefix = original.stem().string() + " (unreadable)";
    for (const auto& report : reports) {
        if (report.wasPreserved && report.fileURL.parent_path() == original.parent_path() &&
            report.fileURL.filename().string().starts_with(asidePrefix)) {
            return report.fileURL;
        }
    }
    return original;
}

std::string describeConfigurationPath(const fs::path& url,
                                      std::span<const std::uint8_t> refusedBytes) {
    const auto bytes = readBytes(url);
    if (!bytes) {
        return "nothing is at the configuration path at all";
    }
    if (std::ranges::equal(*bytes, refusedBytes)) {
        return std::to_string(bytes->size()) + " bytes, byte-identical, at the name the user knows";
    }
    return "the file changed: " + std::to_string(refusedBytes.size()) + " bytes refused, " +
           std::to_string(bytes->size()) + " bytes now";
}

std::string describeArrangementCounts(const ArrangementCounts& counts) {
    return "groups=" + std::to_string(counts.groups) + " pins=" + std::to_string(counts.pins) +
           " memberships=" + std::to_string(counts.memberships) +
           " looks=" + std::to_string(counts.looks);
}

std::string recoveryOutcomeText(const Outcome& outcome) {
    if (const auto* recovered = outcome.as<Outcome::Recovered>()) {
        return "recovered(" + recovered->entry.filename + ")";
    }
    if (const auto* declined = outcome.as<Outcome::Declined>()) {
        return std::string("declined(retainedVersionAvailable: ") +
               (declined->retainedVersionAvailable ? "true" : "false") + ")";
    }
    return outcome.is<Outcome::NothingLost>() ? "nothingLost" : "noUsableVersion";
}

std::string arrayText(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i ? ", \"" : "\"") + texts[i] + "\"";
    }
    return out + "]";
}

namespace {

struct Scene {
    fs::path directory;
    fs::path configURL;
    fs::path stateURL;
    fs::path historyURL;
};

struct Golden {
    fs::path directory;
    std::set<std::string> entryIDs;
    std::string newestFilename;
    std::string olderFilename;
};

// One started scene bar and what reads it.
struct SceneBar {
    std::shared_ptr<BarController> controller;
    // True only when the bar keeps a configuration, with a live one to read.
    bool keepsConfiguration = false;
    std::shared_ptr<platform::UserDefaults> defaults;
};

// Whichever ends the run first, the run or its deadline.
struct RunEnd {
    bool ended = false;
};

struct ConfigRecoveryRun {
    ProbeRun probe;
    std::shared_ptr<ProbeReport> report;
    std::shared_ptr<RunEnd> end;
    fs::path root;
    ConfigRecoveryBytes userConfigBytes;
    std::optional<ConfigRecoveryBytes> legacyBytes;
    Golden golden;
    std::optional<int> seededMarker;
};

platform::Task<void> pauseConfigRecovery(const ConfigRecoveryRun& run) {
    co_await probePause(*run.probe.executor, configRecoverySettle);
}

Scene makeRecoveryScene(const ConfigRecoveryRun& run, std::string_view name,
                        const std::optional<fs::path>& historySource) {
    Scene scene;
    scene.directory = run.root / std::string(name);
    removeIgnoringError(scene.directory);
    std::error_code ignored;
    fs::create_directories(scene.directory, ignored);
    scene.configURL = scene.directory / std::string(ConfigStore::fileName);
    scene.stateURL = scene.directory / std::string(BarStateStore::fileName);
    scene.historyURL = scene.directory / std::string(HistoryStore::folderName);
    if (historySource) {
        fs::copy(*historySource, scene.historyURL, fs::copy_options::recursive, ignored);
    } else {
        fs::create_directories(scene.historyURL, ignored);
    }
    ConfigStore::setTestOverrideURL(scene.configURL);
    BarStateStore::setTestOverrideURL(scene.stateURL);
    HistoryStore::setTestOverrideDirectoryURL(scene.historyURL);
    // Each launch reports only the damage of its own scene.
    StoreDamageLedger::shared()->clear();
    return scene;
}

// A bar over the stores as the scene points them, its choices written into a defaults suite of
// its own before the launch load reads them. None in the controller when it cannot be built.
platform::Task<SceneBar> startRecoverySceneBar(const ConfigRecoveryRun& run,
                                               std::optional<bool> recoveryChoice,
                                               std::optional<bool> noticeChoice) {
    SceneBar bar;
    bar.defaults = std::make_shared<platform::InMemoryUserDefaults>();
    if (recoveryChoice) {
        ConfigRecoveryPreference(bar.defaults).setEnabled(*recoveryChoice);
    }
    if (noticeChoice) {
        ConfigRecoveryNoticePreference(bar.defaults).setEnabled(*noticeChoice);
    }
    bar.controller = startBarOverPointedStores(run.probe, "configrecovery", bar.defaults);
    if (bar.controller && inspection::liveConfiguration(*bar.controller)) {
        bar.keepsConfiguration = inspection::keepsConfiguration(*bar.controller);
    }
    co_await pauseConfigRecovery(run);
    co_return bar;
}

void stopSceneBar(SceneBar& bar) {
    if (bar.controller) {
        driving::stopBar(*bar.controller);
    }
    bar.keepsConfiguration = false;
    bar.controller.reset();
}

bool draws(const SceneBar& bar) {
    return bar.controller && inspection::panelShown(*bar.controller);
}

std::optional<int> liveIconSizeMarker(const SceneBar& bar) {
    if (!bar.controller) {
        return std::nullopt;
    }
    const auto text =
        inspection::storedSetting(*bar.controller, std::string(chromeID),
                                  std::string(BundledChromeStrategyExtension::iconSizeConfigKey));
    if (!text || text->empty() || std::isspace(static_cast<unsigned char>(text->front()))) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(*text, &used);
        return used == text->size() ? roundedMarker(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Outcome outcomeOf(const SceneBar& bar) {
    const auto load = bar.controller ? inspection::launchLoad(*bar.controller) : std::nullopt;
    return bar.keepsConfiguration && load ? load->recovery : Outcome::nothingLost();
}

std::optional<HistoryEntry> appliedOf(const SceneBar& bar) {
    const auto outcome = outcomeOf(bar);
    if (const auto* recovered = outcome.as<Outcome::Recovered>()) {
        return recovered->entry;
    }
    return std::nullopt;
}

ArrangementCounts arrangementCounts(const SceneBar& bar) {
    if (!bar.keepsConfiguration) {
        return {};
    }
    const BarState state = inspection::liveBarState(*bar.controller).value_or(BarState{});
    return {state.groups.size(), state.placementOverrides.size(), state.membershipOverrides.size(),
            state.renderOverrides.size()};
}

std::vector<std::string> recoveryStatusMenuLines(const SceneBar& bar) {
    if (!bar.keepsConfiguration) {
        return {};
    }
    const auto load = inspection::launchLoad(*bar.controller);
    if (!load) {
        return {};
    }
    StatusMenuNoticeFacts facts;
    facts.recoveryNotice = ConfigRecoveryNoticeText::line(
        load->recovery, ConfigRecoveryNoticePreference(bar.defaults).isEnabled());
    facts.dropWarnings = load->dropWarnings;
    facts.reportDroppedSettingEnabled = true;
    std::vector<std::string> lines;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        lines.push_back(notice.title);
    }
    return lines;
}

bool someLineContains(const std::vector<std::string>& lines, std::string_view text) {
    return std::ranges::any_of(
        lines, [text](const auto& line) { return line.find(text) != std::string::npos; });
}

void persist(const SceneBar& bar) {
    if (bar.keepsConfiguration) {
        driving::saveConfigurationNow(*bar.controller);
    }
}

void writeMarker(const SceneBar& bar, int marker) {
    if (bar.controller) {
        driving::writeSetting(*bar.controller, std::string(chromeID),
                              std::string(BundledChromeStrategyExtension::iconSizeConfigKey),
                              std::to_string(marker));
    }
}

// The bytes now at the file that was at `original`, wherever the damage check moved it.
std::optional<ConfigRecoveryBytes> storedBytes(const fs::path& original) {
    return readBytes(currentStoredLocation(original, StoreDamageLedger::shared()->reports()));
}

bool sameBytes(const std::optional<ConfigRecoveryBytes>& bytes,
               std::span<const std::uint8_t> expected) {
    return bytes && std::ranges::equal(*bytes, expected);
}

void checkConfigRecovery(const ConfigRecoveryRun& run, std::string_view name, bool ok,
                         std::string_view detail = {}) {
    run.report->criterion(name, ok, detail);
}

// ---- The golden History ------------------------------------------------------------------------

platform::Task<std::optional<Golden>> buildGoldenHistory(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "golden", std::nullopt);
    writeProbeFixture(scene.configURL, run.userConfigBytes);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    if (!bar.keepsConfiguration) {
        stopSceneBar(bar);
        run.report->fact("PROBE golden: the scene bar could not be built");
        co_return std::nullopt;
    }
    for (const int marker : {olderRecoveryMarker, newestRecoveryMarker}) {
        writeMarker(bar, marker);
        persist(bar);
        (void)driving::keepVersionNow(*bar.controller);
        co_await pauseConfigRecovery(run);
    }
    stopSceneBar(bar);

    const HistoryStore history;
    const auto index = history.loadIndex();
    std::map<int, HistoryEntry> byMarker;
    for (const auto& entry : index.entries) {
        const auto bytes = history.readSnapshotBytes(entry.id);
        if (!bytes) {
            continue;
        }
        if (const auto marker = configurationBytesMarker(*bytes)) {
            byMarker.insert_or_assign(*marker, entry);
        }
    }
    if (!byMarker.contains(olderRecoveryMarker) || !byMarker.contains(newestRecoveryMarker)) {
        std::string markers = "[";
        for (const auto& [marker, entry] : byMarker) {
            markers += (markers.size() > 1 ? ", " : "") + std::to_string(marker);
        }
        run.report->fact("PROBE golden: markers minted " + markers + "], wanted " +
                         std::to_string(olderRecoveryMarker) + " and " +
                         std::to_string(newestRecoveryMarker) +
                         ", entries=" + std::to_string(index.entries.size()));
        if (!index.entries.empty()) {
            if (const auto decoded = history.readEnvelope(index.entries.back().id)) {
                std::vector<std::string> keys;
                for (const auto& [key, value] :
                     decoded->envelope.config.chromeStrategy.settings.values) {
                    keys.push_back(key);
                }
                std::ranges::sort(keys);
                run.report->fact("PROBE golden: markerKey=" +
                                 std::string(BundledChromeStrategyExtension::iconSizeConfigKey) +
                                 " chromeStrategy keys=" + arrayText(keys));
            }
        }
        co_return std::nullopt;
    }
    const HistoryEntry older = byMarker.at(olderRecoveryMarker);
    const HistoryEntry newest = byMarker.at(newestRecoveryMarker);
    std::error_code error;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(scene.historyURL, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path());
    }
    for (const auto& path : names) {
        const auto file = path.filename().string();
        if (file != older.filename && file != newest.filename) {
            removeIgnoringError(path);
        }
    }
    const auto healed = history.rebuildIndex();
    const auto head = healed.headEntry();
    if (healed.entries.size() == 2 && head && head->filename == newest.filename) {
        Golden golden{scene.historyURL, {}, newest.filename, older.filename};
        for (const auto& entry : healed.entries) {
            golden.entryIDs.insert(entry.id);
        }
        co_return golden;
    }
    std::vector<std::string> files;
    for (const auto& entry : healed.entries) {
        files.push_back(entry.filename);
    }
    run.report->fact("PROBE golden: healed " + arrayText(files) + ", head should be " +
                     newest.filename);
    co_return std::nullopt;
}

// ---- The scenes --------------------------------------------------------------------------------

platform::Task<void> absentScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "absent", run.golden.directory);
    removeIgnoringError(scene.configURL);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    const auto applied = appliedOf(bar);
    checkConfigRecovery(run, "ac1-the-bar-draws-over-a-lost-configuration", draws(bar));
    checkConfigRecovery(run, "ac1-the-bar-paints-what-the-newest-retained-version-carries",
                        live == newestRecoveryMarker,
                        "marker=" + markerText(live) +
                            " expected=" + std::to_string(newestRecoveryMarker));
    checkConfigRecovery(run, "ac1-the-opinionated-default-was-not-seeded",
                        !live || live != run.seededMarker,
                        "seeded default would read " + markerText(run.seededMarker));
    checkConfigRecovery(run, "ac6-the-applied-version-is-one-the-history-already-held",
                        applied && run.golden.entryIDs.contains(applied->id),
                        "applied=" + (applied ? applied->filename : std::string("none")) +
                            " candidates=" + std::to_string(run.golden.entryIDs.size()));
    checkConfigRecovery(run, "ac6-the-applied-version-is-the-newest-of-them",
                        applied && applied->filename == run.golden.newestFilename);
    // Only the defaults the bar was given could hold the choice; nothing is asked or written.
    checkConfigRecovery(run, "ac11-recovery-ran-with-the-choice-untouched",
                        ConfigRecoveryPreference(bar.defaults).isEnabled() &&
                            !bar.defaults->value(ConfigRecoveryPreference::key) && applied,
                        "nothing was asked and nothing was written to the choice");
    stopSceneBar(bar);
}

platform::Task<void> afterLaunchWrite(ConfigRecoveryRun run, SceneBar bar, Scene scene,
                                      ConfigRecoveryBytes refused, std::string name) {
    writeMarker(bar, afterLaunchRecoveryMarker);
    persist(bar);
    co_await pauseConfigRecovery(run);
    const fs::path at =
        currentStoredLocation(scene.configURL, StoreDamageLedger::shared()->reports());
    checkConfigRecovery(run, name, sameBytes(readBytes(at), refused),
                        describeConfigurationPath(at, refused));
}

platform::Task<void> refusedScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "refused", run.golden.directory);
    const ConfigRecoveryBytes refused = refusedConfigurationBytes(run.userConfigBytes);
    writeProbeFixture(scene.configURL, refused);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    const auto userMarker = configurationBytesMarker(run.userConfigBytes);
    checkConfigRecovery(run, "ac2-the-bar-draws-over-a-refused-configuration", draws(bar));
    checkConfigRecovery(run, "ac2-recovery-took-the-newest-usable-retained-version",
                        live == newestRecoveryMarker, "marker=" + markerText(live));
    checkConfigRecovery(
        run, "ac2-no-part-of-the-refused-file-reached-the-live-bar", live != userMarker,
        "the refused file carries " +
            (userMarker ? std::to_string(*userMarker) : std::string("nothing readable")));
    co_await afterLaunchWrite(run, bar, scene, refused,
                              "ac3-the-refused-bytes-survive-the-recovered-branch");
    stopSceneBar(bar);
}

platform::Task<void> undecodableScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "undecodable", run.golden.directory);
    removeIgnoringError(scene.configURL);
    const fs::path newest = scene.historyURL / run.golden.newestFilename;
    const ConfigRecoveryBytes fixture = makeUTF8Data("{ this build cannot read this }");
    writeProbeFixture(newest, fixture);
    checkConfigRecovery(run, "ac4-the-fixture-version-really-does-not-decode",
                        !decodeConfiguration(fixture));
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    checkConfigRecovery(run, "ac4-the-bar-draws", draws(bar));
    checkConfigRecovery(
        run, "ac4-recovery-applied-the-newest-usable-version", live == olderRecoveryMarker,
        "marker=" + markerText(live) + " expected=" + std::to_string(olderRecoveryMarker));
    checkConfigRecovery(run, "ac4-the-version-that-did-not-decode-contributed-nothing",
                        !live || live != newestRecoveryMarker);
    checkConfigRecovery(run, "ac4-its-file-is-byte-identical-afterwards",
                        sameBytes(storedBytes(newest), fixture));
    stopSceneBar(bar);
}

platform::Task<void> inapplicableScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "inapplicable", run.golden.directory);
    removeIgnoringError(scene.configURL);
    const fs::path newest = scene.historyURL / run.golden.newestFilename;
    const auto head = readBytes(newest);
    const auto fixture = head ? makeInapplicableVersionBytes(*head) : std::nullopt;
    if (!fixture) {
        checkConfigRecovery(run, "ac5-the-fixture-could-be-built", false,
                            "the golden head would not re-serialize");
        co_return;
    }
    writeProbeFixture(newest, *fixture);
    checkConfigRecovery(run, "ac5-the-fixture-version-decodes",
                        decodeConfiguration(*fixture).has_value());
    std::string refusal = "none";
    try {
        (void)PresetEnvelopeIO::importPreset(*fixture, BundledPalette());
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    checkConfigRecovery(run, "ac5-and-it-is-refused-on-apply", refusal != "none", refusal);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    checkConfigRecovery(run, "ac5-the-bar-draws", draws(bar));
    checkConfigRecovery(
        run, "ac5-recovery-applied-the-newest-usable-version", live == olderRecoveryMarker,
        "marker=" + markerText(live) + " expected=" + std::to_string(olderRecoveryMarker));
    checkConfigRecovery(run, "ac5-the-live-bar-carries-nothing-from-the-refused-version",
                        !live || live != newestRecoveryMarker);
    checkConfigRecovery(run, "ac5-its-file-is-left-untouched",
                        sameBytes(storedBytes(newest), *fixture));
    stopSceneBar(bar);
}

constexpr std::string_view firstBrowser = "group:app:net.vorlane.probe.browser-one";
constexpr std::string_view secondBrowser = "group:app:net.vorlane.probe.browser-two";

platform::Task<void> stateScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "state", run.golden.directory);
    writeProbeFixture(scene.configURL, run.userConfigBytes);
    SceneBar first = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    if (first.controller) {
        driving::makeUserGroup(*first.controller, {ItemIdentity{"window:probe-recovery-a"},
                                                   ItemIdentity{"window:probe-recovery-b"}});
        plantIdentityTokens(std::string(firstBrowser), *first.controller);
    }
    persist(first);
    co_await pauseConfigRecovery(run);
    const ArrangementCounts before = arrangementCounts(first);
    stopSceneBar(first);
    checkConfigRecovery(
        run, "ac7-the-fixture-state-carries-a-group-a-pin-a-membership-edit-and-a-look-edit",
        before == ArrangementCounts{1, 1, 1, 1}, describeArrangementCounts(before));
    removeIgnoringError(scene.configURL);
    SceneBar second = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const ArrangementCounts after = arrangementCounts(second);
    checkConfigRecovery(run, "ac7-the-configuration-recovered",
                        outcomeOf(second).is<Outcome::Recovered>());
    checkConfigRecovery(run, "ac7-every-part-of-the-arrangement-is-unchanged", after == before,
                        "before=" + describeArrangementCounts(before) +
                            " after=" + describeArrangementCounts(after));
    checkConfigRecovery(run, "ac7-and-the-bar-draws-them-under-the-recovered-behaviour",
                        draws(second));
    stopSceneBar(second);
}

platform::Task<void> legacyScene(ConfigRecoveryRun run) {
    if (!run.legacyBytes) {
        checkConfigRecovery(run, "ac8-a-pre-override-removal-retained-version-was-available", false,
                            "the developer's History carries no version declaring an override key");
        co_return;
    }
    const int entries = identityEntryCount(*run.legacyBytes);
    checkConfigRecovery(run, "ac8-the-fixture-really-carries-an-override", entries >= 1,
                        "entries=" + std::to_string(entries));
    const Scene scene = makeRecoveryScene(run, "legacy", std::nullopt);
    writeProbeFixture(scene.configURL, run.userConfigBytes);
    SceneBar first = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    if (first.controller) {
        driving::makeUserGroup(*first.controller, {ItemIdentity{"window:probe-legacy-a"}});
        plantIdentityTokens(std::string(secondBrowser), *first.controller);
    }
    persist(first);
    co_await pauseConfigRecovery(run);
    const ArrangementCounts held = arrangementCounts(first);
    stopSceneBar(first);

    removeIgnoringError(scene.historyURL);
    std::error_code ignored;
    fs::create_directories(scene.historyURL, ignored);
    const std::string planted =
        HistorySnapshotFilename::make(StoredDate::fromInstant(run.probe.executor->wallNow()), 1,
                                      HistoryEntryKind::automatic, platform::makeUuidString());
    writeProbeFixture(scene.historyURL / planted, *run.legacyBytes);
    removeIgnoringError(scene.configURL);

    SceneBar second = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const ArrangementCounts drawn = arrangementCounts(second);
    const auto applied = appliedOf(second);
    checkConfigRecovery(run, "ac8-the-bar-draws", draws(second));
    checkConfigRecovery(run, "ac8-the-pre-override-removal-version-is-the-one-that-recovered",
                        applied && applied->filename == planted,
                        "applied=" + (applied ? applied->filename : std::string("none")));
    checkConfigRecovery(run, "ac8-not-one-group-pin-membership-edit-or-look-edit-came-from-it",
                        drawn == held,
                        "state held " + describeArrangementCounts(held) + ", bar draws " +
                            describeArrangementCounts(drawn) + ", the file carried " +
                            std::to_string(entries) + " identity entries");
    stopSceneBar(second);
}

platform::Task<void> nothingUsableScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "nothing-usable", std::nullopt);
    const ConfigRecoveryBytes refused = refusedConfigurationBytes(run.userConfigBytes);
    writeProbeFixture(scene.configURL, refused);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    const auto outcome = outcomeOf(bar);
    const auto lines = recoveryStatusMenuLines(bar);
    checkConfigRecovery(run, "ac10-the-bar-draws", draws(bar));
    checkConfigRecovery(run, "ac10-the-opinionated-default-was-seeded",
                        live && live == run.seededMarker,
                        "marker=" + markerText(live) + " default=" + markerText(run.seededMarker));
    checkConfigRecovery(run, "ac10-the-decision-reports-that-it-recovered-nothing",
                        outcome == Outcome::noUsableVersion(), recoveryOutcomeText(outcome));
    checkConfigRecovery(run, "ac10-the-status-menu-names-it",
                        someLineContains(lines, "could not be recovered"), arrayText(lines));
    co_await afterLaunchWrite(run, bar, scene, refused,
                              "ac3-the-refused-bytes-survive-the-seeded-for-want-branch");
    stopSceneBar(bar);
}

platform::Task<void> declinedScene(ConfigRecoveryRun run) {
    const Scene scene = makeRecoveryScene(run, "declined", run.golden.directory);
    const ConfigRecoveryBytes refused = refusedConfigurationBytes(run.userConfigBytes);
    writeProbeFixture(scene.configURL, refused);
    SceneBar bar = co_await startRecoverySceneBar(run, false, std::nullopt);
    const auto live = liveIconSizeMarker(bar);
    const auto outcome = outcomeOf(bar);
    const auto lines = recoveryStatusMenuLines(bar);
    checkConfigRecovery(run, "ac12-the-bar-draws", draws(bar));
    checkConfigRecovery(run, "ac12-the-opinionated-default-was-seeded",
                        live && live == run.seededMarker, "marker=" + markerText(live));
    checkConfigRecovery(run, "ac12-no-retained-version-reached-the-live-bar",
                        !live || (live != newestRecoveryMarker && live != olderRecoveryMarker));
    checkConfigRecovery(run, "ac12-the-decision-records-the-version-it-did-not-use",
                        outcome == Outcome::declined(true), recoveryOutcomeText(outcome));
    checkConfigRecovery(run, "ac12-the-status-menu-names-it",
                        someLineContains(lines, "was not used"), arrayText(lines));
    co_await afterLaunchWrite(run, bar, scene, refused,
                              "ac3-the-refused-bytes-survive-the-recovery-is-off-branch");
    stopSceneBar(bar);
}

struct NoticeReading {
    std::vector<std::string> lines;
    std::optional<ConfigRecoveryBytes> bytes;
    std::optional<StoredDate> retained;
};

platform::Task<NoticeReading> noticeScene(ConfigRecoveryRun run, std::string name, bool report) {
    const Scene scene = makeRecoveryScene(run, name, run.golden.directory);
    removeIgnoringError(scene.configURL);
    SceneBar bar = co_await startRecoverySceneBar(run, std::nullopt, report);
    NoticeReading reading;
    reading.lines = recoveryStatusMenuLines(bar);
    persist(bar);
    co_await pauseConfigRecovery(run);
    reading.bytes = readBytes(scene.configURL);
    if (const auto applied = appliedOf(bar)) {
        reading.retained = applied->timestamp;
    }
    stopSceneBar(bar);
    co_return reading;
}

platform::Task<void> noticeScenes(ConfigRecoveryRun run) {
    const NoticeReading on = co_await noticeScene(run, "notice-on", true);
    const NoticeReading off = co_await noticeScene(run, "notice-off", false);
    checkConfigRecovery(run, "ac9-the-status-menu-names-the-recovery",
                        someLineContains(on.lines, "was recovered"), arrayText(on.lines));
    const auto retainedText =
        on.retained ? std::optional(HistoryPageProjection::timestampText(*on.retained))
                    : std::nullopt;
    checkConfigRecovery(run, "ac9-and-names-when-that-version-was-retained",
                        retainedText && someLineContains(on.lines, *retainedText),
                        "retained=" + retainedText.value_or("none"));
    checkConfigRecovery(run, "ac13-the-choice-off-carries-no-line-about-it",
                        !someLineContains(off.lines, "was recovered"), arrayText(off.lines));
    const auto count = [](const std::optional<ConfigRecoveryBytes>& bytes) {
        return bytes ? std::to_string(bytes->size()) : std::string("-1");
    };
    checkConfigRecovery(run, "ac13-what-the-bar-recovered-is-byte-identical-either-way",
                        on.bytes && off.bytes && *on.bytes == *off.bytes,
                        "on=" + count(on.bytes) + " bytes off=" + count(off.bytes) + " bytes");
}

// The newest retained version of the launch root's History that still carries per-item
// entries; none when it holds none.
std::optional<ConfigRecoveryBytes> newestLegacyRetainedBytes() {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path directory = HistoryStore().directory();
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const auto name = it->path().filename().string();
        if (HistorySnapshotFilename::parse(name)) {
            names.push_back(name);
        }
    }
    std::ranges::sort(names);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (auto bytes = readBytes(directory / *it); bytes && identityEntryCount(*bytes) >= 1) {
            return bytes;
        }
    }
    return std::nullopt;
}

void finish(const ConfigRecoveryRun& run, const fs::path& root, std::string_view line, int status) {
    if (run.end->ended) {
        return;
    }
    run.end->ended = true;
    clearProbeStoresAndRemoveDirectory(root);
    run.report->endWith(line, status);
}

// Ends the run as failed when it is still under way at the deadline: some launch path is
// waiting on what nobody answers.
platform::Task<void> deadline(ConfigRecoveryRun run, fs::path root) {
    co_await probePause(*run.probe.executor, runDeadline);
    if (run.end->ended) {
        co_return;
    }
    checkConfigRecovery(run, noModalCriterion, false, "the run was still under way after 300 s");
    finish(run, root, "FAIL CONFIG-RECOVERY failed: " + std::string(noModalCriterion), 1);
}

platform::Task<void> runProbe(ProbeRun probe) {
    platform::assertMainThread("ConfigRecoveryProbe.run");
    // Shared with the deadline, which may end the process while this run waits.
    const auto report = std::make_shared<ProbeReport>(probe.output);
    ConfigRecoveryRun run;
    run.probe = probe;
    run.report = report;
    run.end = std::make_shared<RunEnd>();
    const auto started = probe.executor->now();
    const auto user = storeProbeSourceConfiguration();
    if (!user) {
        report->endWith("FAIL CONFIG-RECOVERY the developer's config.vorlanepreset could not be "
                        "read as the fixture source",
                        1);
        co_return;
    }
    run.userConfigBytes = probeConfigurationCopy(*user);
    run.legacyBytes = newestLegacyRetainedBytes();
    run.seededMarker = roundedMarker(FlagshipPresets::berth().config.chrome.itemSize);
    run.root = isolateNamedProbeStores("configrecovery");
    const fs::path root = run.root;
    auto watchdog = platform::spawn(*probe.executor, &deadline, run, root);

    const auto golden = co_await buildGoldenHistory(run);
    if (run.end->ended) {
        co_return;
    }
    if (!golden) {
        finish(run, root,
               "FAIL CONFIG-RECOVERY the golden History could not be built from the developer's "
               "own configuration",
               1);
        co_return;
    }
    run.golden = *golden;
    if (!run.legacyBytes) {
        // Built from a version this build retained itself, so only its format and its per-item
        // entry tell it from one.
        const auto older = readBytes(run.golden.directory / run.golden.olderFilename);
        run.legacyBytes = older ? makeLegacyRetainedVersionBytes(*older) : std::nullopt;
    }
    co_await absentScene(run);
    co_await refusedScene(run);
    co_await undecodableScene(run);
    co_await inapplicableScene(run);
    co_await stateScene(run);
    co_await legacyScene(run);
    co_await nothingUsableScene(run);
    co_await declinedScene(run);
    co_await noticeScenes(run);
    if (run.end->ended) {
        co_return;
    }
    // Every launch above ran to its end within the deadline, so none waited on a modal.
    const auto elapsed = probe.executor->now() - started;
    checkConfigRecovery(run, noModalCriterion, elapsed < runDeadline,
                        elapsed < runDeadline ? "" : "the run took longer than 300 s");
    watchdog.cancel();

    if (!report->passed()) {
        std::string names;
        for (const auto& name : report->failures()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        finish(run, root, "FAIL CONFIG-RECOVERY failed: " + names, 1);
        co_return;
    }
    finish(run, root, "OK CONFIG-RECOVERY every criterion held", 0);
}

} // namespace

void runConfigRecoveryProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &vorlane::probes::runProbe, run).detach();
}

} // namespace vorlane::probes
