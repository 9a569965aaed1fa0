// The configuration as one preset: snapshot, apply, persistence, launch load, retained versions.
#include "Vorlane/Presets/PresetCoordinator.h"

#include "Engine/Configuration/ConfigReset.h"
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetSettingsFieldTable.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/History/ConfigSalvage.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/History/StoredDate.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Hosting/Interaction/SectionEntry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Settings/BadgeSettingsBagMove.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigLoadCommand.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/PlacementSchemaMigration.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Logging/NoticeLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Strategies/Chrome/ChromeEdgeName.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace vorlane {
namespace {

// Planted: every pin is also written into the configuration, where pins never belong.
constexpr std::string_view configCarriesPinsFault = "config-carries-pins";

const std::vector<PresetSettingsField>& presetFieldTable() {
    static const std::vector<PresetSettingsField> table = [] {
        const auto identity = [](const SettingsBag& bag) { return bag; };
        return std::vector<PresetSettingsField>{
            {builtin::hoverTower, identity, identity},
            {std::string(SpacesSectionDefaults::extensionID), identity, identity},
            {builtin::chrome,
             [](const SettingsBag& bag) {
                 return BundledChromeStrategyExtension::bagExportFilter().project(bag);
             },
             identity},
        };
    }();
    return table;
}

// Bags reshaped on their way into the live settings.
std::optional<SettingsBag> transformedForApply(const std::string& extensionID,
                                               const SettingsBag& bag) {
    if (extensionID == builtin::groupMembership) {
        return InteractionBindings::draining(bag);
    }
    return std::nullopt;
}

// What the bar does after a whole configuration changed: the sources, the towers' monitors, the
// chrome, the material and the presence, in that order. A whole configuration also brings its
// own key combinations, and its own focus settings when `focusChanged`.
void reactivate(PresetHost& host, bool focusChanged) {
    host.reloadSourceExtensions();
    host.installPointerMoveMonitors();
    host.loadChromeExtension();
    host.applyChrome();
    host.applyBarMaterial();
    host.applyPresence();
    host.chromeDidChange();
    host.reinstallKeymapMonitor();
    if (focusChanged) {
        host.applyFocusLive();
    }
}

std::string edgeToken(const ChromeConfig& chromeConfig) {
    for (const auto edge : allChromeEdgeNames()) {
        const ChromeConfig named = vorlane::chromeConfig(edge);
        if (named.orientation == chromeConfig.orientation &&
            named.crossSide == chromeConfig.crossSide) {
            return rawValue(edge);
        }
    }
    return rawValue(ChromeEdgeName::horizontalEnd);
}

std::string outcomeDescription(const ConfigRecoveryPolicy::Outcome& outcome) {
    if (const auto* recovered = outcome.as<ConfigRecoveryPolicy::Outcome::Recovered>()) {
        return "recovered(" + recovered->entry.filename + ")";
    }
    if (const auto* declined = outcome.as<ConfigRecoveryPolicy::Outcome::Declined>()) {
        return std::string("declined(retainedVersionAvailable: ") +
               (declined->retainedVersionAvailable ? "true" : "false") + ")";
    }
    if (outcome.is<ConfigRecoveryPolicy::Outcome::NoUsableVersion>()) {
        return "noUsableVersion";
    }
    return "nothingLost";
}

} // namespace

std::shared_ptr<PresetCoordinator> PresetCoordinator::create(PresetCoordinatorParts parts) {
    if (!parts.settings || !parts.resolution || !parts.membershipStore ||
        !parts.renderOverrideStore || !parts.itemPreferenceStore || !parts.userGroupStore ||
        !parts.stateStore || !parts.materials || !parts.history || !parts.damageLedger ||
        !parts.defaults || !parts.executor || !parts.configURL || !parts.stateURL) {
        throw std::invalid_argument("the preset coordinator needs every store and both files");
    }
    return std::shared_ptr<PresetCoordinator>(new PresetCoordinator(std::move(parts)));
}

PresetCoordinator::PresetCoordinator(PresetCoordinatorParts parts)
    : parts_(std::move(parts)), historyRetentionPreference_(parts_.defaults),
      configRecoveryPreference_(parts_.defaults) {}

std::optional<std::string> PresetCoordinator::settingText(const std::string& extensionID,
                                                          const std::string& key) const {
    return parts_.settings->reader(extensionID)->textValue(key);
}

// ---- Snapshot ----------------------------------------------------------------------------------

PresetEnvelope PresetCoordinator::liveSnapshot() const {
    platform::assertMainThread("PresetCoordinator.liveSnapshot");
    const bool hostPresent = host_ && host_->isPresent();
    const std::string firstSource =
        hostPresent && host_->groupedActive() ? builtin::grouping : builtin::windows;

    ConfigSnapshot config;
    if (hostPresent) {
        if (auto live = host_->chromeConfig()) {
            config.chrome = std::move(*live);
        }
    }
    if (hostPresent && pinnedMaterial_) {
        config.chrome.material = *pinnedMaterial_;
    } else {
        const CodableColor solid =
            hostPresent ? host_->configuredSolidColor()
                        : BundledMaterialExtension::solidColor(settingText(
                              builtin::materials,
                              std::string(BundledMaterialExtension::solidColorConfigKey)));
        config.chrome.material = BundledMaterialExtension::resolveMaterial(
            settingText(builtin::materials,
                        std::string(BundledMaterialExtension::materialConfigKey)),
            *parts_.materials, solid);
    }

    const auto fields = PresetSettingsFieldTable::build(presetFieldTable(), *parts_.settings);
    const auto fieldBag = [&fields](const std::string& id) {
        const auto found = fields.find(id);
        return found == fields.end() ? SettingsBag::empty() : found->second;
    };
    const std::string spaces(SpacesSectionDefaults::extensionID);
    config.layoutManager =
        StrategySelection{builtin::flexLayout, parts_.settings->bag(builtin::flexLayout)};
    config.expansionStrategy =
        StrategySelection{builtin::hoverTower, fieldBag(builtin::hoverTower)};
    config.chromeStrategy = StrategySelection{builtin::chrome, fieldBag(builtin::chrome)};
    config.sections = hostPresent ? host_->assembleSections() : parts_.resolution->sectionModel();
    config.sources = {SourceSelection{firstSource, SettingsBag::empty()},
                      SourceSelection{spaces, fieldBag(spaces)}};

    const std::set<std::string> claimed{builtin::flexLayout, builtin::hoverTower, builtin::chrome,
                                        firstSource, spaces};
    std::vector<std::string> others;
    for (auto& id : parts_.settings->extensionIDs()) {
        if (!claimed.count(id)) {
            others.push_back(std::move(id));
        }
    }
    std::sort(others.begin(), others.end());
    for (const auto& id : others) {
        SettingsBag bag = parts_.settings->bag(id);
        if (!bag.values.empty()) {
            config.extensionSettings.push_back(ExtensionSelection{id, std::move(bag)});
        }
    }

    PresetEnvelope envelope;
    std::vector<std::string> locked = config.referencedIDs();
    for (const auto& selection : config.extensionSettings) {
        locked.push_back(selection.id);
    }
    std::set<std::string> seen;
    for (const auto& id : locked) {
        if (seen.insert(id).second) {
            envelope.lockfile.extensions.push_back(
                LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
        }
    }
    envelope.formatVersion = PresetEnvelope::currentFormatVersion;
    envelope.meta = SharedConfigText::ownWords().presetMeta(RunningVersion::current());
    envelope.config = std::move(config);
    return envelope;
}

// ---- Apply -------------------------------------------------------------------------------------

bool PresetCoordinator::grouped(const ConfigSnapshot& snapshot) const {
    if (const auto bag = snapshot.settings(builtin::groupingSettings)) {
        std::optional<std::string> stored;
        std::optional<bool> legacy;
        const auto strategy =
            bag->values.find(std::string(GroupingSettingsExtension::groupingChoiceSettingsKey));
        if (strategy != bag->values.end()) {
            stored = strategy->second.asText();
        }
        // The switch the apply itself writes: without it, turning grouping off would not
        // survive the next launch.
        const auto flag =
            bag->values.find(std::string(GroupingSettingsExtension::groupByAppSettingsKey));
        if (flag != bag->values.end()) {
            legacy = flag->second.asBool();
        }
        return GroupingSettingsExtension::resolvedStrategyID(stored, legacy).has_value();
    }
    if (!snapshot.sources.empty()) {
        if (snapshot.sources.front().id == builtin::grouping) {
            return true;
        }
        if (snapshot.sources.front().id == builtin::windows) {
            return false;
        }
    }
    return host_->groupedActive();
}

void PresetCoordinator::moveBadgeSettings() {
    const auto kinds = host_->badgeKinds();
    if (kinds.empty()) {
        return;
    }
    std::map<std::string, SettingsBag> producers;
    for (const auto& kind : kinds) {
        producers.emplace(kind.extensionID, parts_.settings->bag(kind.extensionID));
    }
    const auto outcome =
        BadgeSettingsBagMove::move(parts_.settings->bag(builtin::chrome), producers, kinds);
    for (const auto& [id, bag] : outcome.producerBags) {
        parts_.settings->seed(bag, id);
    }
    if (outcome.chromeBag) {
        parts_.settings->seed(*outcome.chromeBag, builtin::chrome);
    }
}

void PresetCoordinator::adoptSections(const ConfigSnapshot& snapshot) {
    const SettingsBag& imported = snapshot.layoutManager.settings;
    const MainAlign justify = snapshot.sections.sections.empty()
                                  ? MainAlign::center
                                  : snapshot.sections.sections.front().justify;
    host_->mergeIntoBag(builtin::flexLayout,
                        std::string(FlexLayoutManagerExtension::justifyConfigKey),
                        SettingsValue::text(FlexLayoutManagerExtension::token(justify)));
    if (const auto version = SectionOrderStorage::adoptedVersion(imported)) {
        host_->mergeIntoBag(builtin::flexLayout,
                            std::string(SectionOrderStorage::placementSchemaVersionKey),
                            SettingsValue::integer(*version));
    }
    if (const auto order = SectionOrderStorage::adoptedOrder(imported, snapshot.sections)) {
        host_->restoreSectionOrder(*order);
    } else {
        parts_.resolution->applySections(host_->assembleSections());
    }
}

void PresetCoordinator::applySnapshot(const PresetEnvelope& envelope, bool persist,
                                      std::optional<HistoryEntryKind> mintKind,
                                      std::optional<PresetLoadRecord> loadRecord) {
    platform::assertMainThread("PresetCoordinator.applySnapshot");
    if (!host_ || !host_->isPresent()) {
        return;
    }
    const ConfigSnapshot& snapshot = envelope.config;
    ApplyPlan plan;
    plan.snapshot = snapshot;
    plan.grouped = grouped(snapshot);
    plan.edgeToken = edgeToken(snapshot.chrome);
    pinnedMaterial_ = snapshot.chrome.material;

    const BarMaterial& material = snapshot.chrome.material;
    using Material = BundledMaterialExtension;
    plan.materialTokens = {
        {std::string(Material::materialConfigKey), Material::pickerToken(material)},
        {std::string(Material::fillConfigKey), Material::fillToken(material)},
        {std::string(Material::solidColorConfigKey), Material::solidColorToken(material)},
        {std::string(Material::opacityConfigKey),
         Material::opacityPercentString(snapshot.chrome.surfaceOpacity)},
        {std::string(Material::tintColorConfigKey),
         snapshot.chrome.surfaceTintColor.settingsToken()},
        {std::string(Material::tintStrengthConfigKey),
         Material::tintStrengthPercentString(snapshot.chrome.surfaceTintStrength)},
    };

    std::map<std::string, SettingsBag> selections{
        {builtin::hoverTower, snapshot.expansionStrategy.settings},
        {builtin::chrome, snapshot.chromeStrategy.settings},
    };
    const std::string spaces(SpacesSectionDefaults::extensionID);
    for (const auto& source : snapshot.sources) {
        if (source.id == spaces) {
            selections.emplace(spaces, source.settings);
            break;
        }
    }
    PresetSettingsFieldTable::apply(presetFieldTable(), selections, *parts_.settings);

    const SettingsBag focusBefore = parts_.settings->bag(builtin::focus);
    for (const auto& selection : snapshot.extensionSettings) {
        auto bag = transformedForApply(selection.id, selection.settings);
        parts_.settings->seed(bag ? std::move(*bag) : selection.settings, selection.id);
    }
    plan.focusChanged = parts_.settings->bag(builtin::focus) != focusBefore;

    moveBadgeSettings();
    adoptSections(snapshot);
    host_->dismissTower();

    plan.persist = persist;
    plan.mintKind = mintKind;
    plan.loadRecord = std::move(loadRecord);
    const std::int64_t generation = ++applyGeneration_;
    auto handle = platform::spawn(*parts_.executor, &PresetCoordinator::runApply, weak_from_this(),
                                  generation, std::move(plan));
    // The planted fault of the hand-over: an apply nobody can wait for.
    if (!platform::plantedFault("apply-leaves-no-pending-task")) {
        pendingApplyTask_ = handle.completion();
    }
    handle.detach();
}

platform::Task<void> PresetCoordinator::runApply(std::weak_ptr<PresetCoordinator> weak,
                                                 std::int64_t generation, ApplyPlan plan) {
    // The coordinator is locked afresh after every wait rather than held across it: its
    // pending-apply completion refers to this task, so holding it would keep both alive for as
    // long as a wait never ends.
    // Each task stops at its first failed check, so a stale one is counted once.
    const auto current = [&weak, generation]() -> std::shared_ptr<PresetCoordinator> {
        auto self = weak.lock();
        if (!self || !self->host_ || !self->host_->isPresent()) {
            return nullptr;
        }
        if (self->applyGeneration_ != generation &&
            !platform::plantedFault("apply-ignores-generation")) {
            ++self->applyFollowUps_.skippedAsStale;
            return nullptr;
        }
        return self;
    };
    std::shared_ptr<PresetHost> host;
    std::shared_ptr<SettingsWriter> writer;
    if (const auto self = current()) {
        host = self->host_;
        writer = self->parts_.settings->writer();
    } else {
        co_return;
    }
    co_await writer->setAnyValue(plan.grouped,
                                 std::string(GroupingSettingsExtension::groupByAppSettingsKey),
                                 builtin::groupingSettings);
    co_await writer->setString(plan.edgeToken,
                               std::string(BundledChromeStrategyExtension::edgeConfigKey),
                               builtin::chrome);
    for (const auto& [key, token] : plan.materialTokens) {
        co_await writer->setString(token, key, builtin::materials);
    }
    co_await BundledChromeStrategyExtension::applyGeometry(plan.snapshot.chrome, writer,
                                                           builtin::chrome);
    // The envelope carries auto-hide in its chrome record only (the exported chrome bag leaves
    // it out), so without this write an applied or loaded configuration would lose it.
    co_await writer->setAnyValue(plan.snapshot.chrome.autoHide,
                                 std::string(BundledChromeStrategyExtension::autoHideConfigKey),
                                 builtin::chrome);

    if (!current()) {
        co_return;
    }
    reactivate(*host, plan.focusChanged);
    co_await refreshUnlessDragging(host);

    const auto self = current();
    if (!self) {
        co_return;
    }
    host->relayoutActiveIndicators();
    ++self->applyFollowUps_.applied;
    if (plan.persist) {
        self->requestPersist();
    }
    if (plan.loadRecord) {
        self->recordLoadStep(plan.loadRecord->before);
    }
    if (plan.mintKind) {
        (void)self->mintRetainedVersion(*plan.mintKind, true,
                                        plan.loadRecord ? plan.loadRecord->appliedParts
                                                        : std::vector<PresetCarriedPart>{});
    }
}

// ---- Persistence -------------------------------------------------------------------------------

void PresetCoordinator::requestPersist() {
    platform::assertMainThread("PresetCoordinator.requestPersist");
    if (persistScheduled_) {
        return;
    }
    persistScheduled_ = true;
    platform::spawn(*parts_.executor, &PresetCoordinator::runPersist, weak_from_this()).detach();
}

platform::Task<void> PresetCoordinator::runPersist(std::weak_ptr<PresetCoordinator> weak) {
    if (const auto self = weak.lock()) {
        self->persistScheduled_ = false;
        self->persistConfiguration();
    }
    co_return;
}

BarState PresetCoordinator::liveBarState() const {
    return BarState::make(parts_.userGroupStore->records(),
                          ConfigSerializer::presetOverrides(parts_.resolution->overrides(),
                                                            std::string(BarSections::primary)),
                          ConfigSerializer::membershipOverrides(*parts_.membershipStore),
                          ConfigSerializer::renderOverrides(*parts_.renderOverrideStore),
                          ConfigSerializer::itemPreferenceOverrides(*parts_.itemPreferenceStore));
}

void PresetCoordinator::seedOverrideStores(const BarState& state) {
    ConfigSeeder::applyOverrides(state.placementOverrides, parts_.resolution->overrides());
    ConfigSeeder::applyMembership(state.membershipOverrides, *parts_.membershipStore);
    ConfigSeeder::applyRenderOverrides(state.renderOverrides, *parts_.renderOverrideStore);
    ConfigSeeder::applyItemPreferenceOverrides(state.itemPreferenceOverrides,
                                               *parts_.itemPreferenceStore);
}

bool PresetCoordinator::persistState() {
    const auto url = parts_.stateURL();
    const bool written = parts_.stateStore->persist(liveBarState(), url);
    platform::debugLog(
        [&] { return written ? "state persisted" : "state persist skipped, last good file kept"; });
    if (written) {
        stateWriteProblem_.reset();
    } else if (const auto& why = parts_.stateStore->lastWriteFailure()) {
        stateWriteProblem_ = StoreWriteProblem{url, *why};
    }
    return written;
}

std::set<StoreWriteFailure> PresetCoordinator::writeFailures() const {
    auto failures = writeFailures_;
    if (stateWriteProblem_) {
        failures.insert(StoreWriteFailure::storedConfiguration);
    }
    return failures;
}

std::vector<StoreWriteProblem> PresetCoordinator::writeProblems() const {
    std::vector<StoreWriteProblem> problems;
    for (const auto& problem : {stateWriteProblem_, configWriteProblem_}) {
        if (problem) {
            problems.push_back(*problem);
        }
    }
    return problems;
}

void PresetCoordinator::persistConfiguration() {
    platform::assertMainThread("PresetCoordinator.persistConfiguration");
    if (platform::plantedFault("persist-clears-drop-warnings")) {
        launchDropWarnings_.clear();
    }
    (void)persistState();
    // The bar's own settings that could not be saved are written with this change too, as the
    // status menu says.
    parts_.defaults->retryPendingWrite();
    if (parts_.damageLedger->isLatched(std::string(DamagedStoreDeclarations::configStoreKey)) &&
        !platform::plantedFault("config-persist-ignores-latch")) {
        platform::debugLog("config persist suppressed, the file the bar could not rename is kept");
        return;
    }
    // A preview only shows a version: what the user has is the configuration from before it.
    PresetEnvelope envelope = historyPreview_.baseline ? *historyPreview_.baseline : liveSnapshot();
    if (plantedLoadedWords_) {
        envelope.meta = *plantedLoadedWords_;
    }
    if (platform::plantedFault("persist-writes-default-chrome-geometry")) {
        // Planted: the save writes the default geometry over the user's own.
        const ChromeConfig defaults;
        auto& chrome = envelope.config.chrome;
        chrome.cornerRoundness = defaults.cornerRoundness;
        chrome.itemSize = defaults.itemSize;
        chrome.edgeInset = defaults.edgeInset;
        chrome.crossPad = defaults.crossPad;
        chrome.gapModifier = defaults.gapModifier;
    }
    if (platform::plantedFault(configCarriesPinsFault)) {
        ExtensionSelection pins{"planted.pins", SettingsBag::empty()};
        std::size_t index = 0;
        for (const auto& entry : parts_.membershipStore->portableEntries()) {
            for (const auto& identity : entry.added) {
                pins.settings.values.emplace("pin-" + std::to_string(index++),
                                             SettingsValue::text(identity.token));
            }
        }
        envelope.config.extensionSettings.push_back(std::move(pins));
    }
    if (platform::plantedFault("persist-writes-user-group-identity")) {
        ExtensionSelection groups{"planted.groups", SettingsBag::empty()};
        for (const auto& group : liveBarState().groups) {
            groups.settings.values.emplace(group.identityToken,
                                           SettingsValue::text(group.identityToken));
        }
        envelope.config.extensionSettings.push_back(std::move(groups));
    }
    writeConfiguration(envelope);
}

namespace {

// The planted fault of the split stores: the saved configuration carries the arrangement's lists
// again, as builds before the bar-state file wrote them.
std::vector<std::uint8_t> withArrangementLists(const std::vector<std::uint8_t>& bytes,
                                               const BarState& state) {
    auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document["config"].is_object()) {
        return bytes;
    }
    auto& config = document["config"];
    config["overrides"] = nlohmann::json::array();
    for (const auto& pin : state.placementOverrides) {
        config["overrides"].push_back(toJson(pin));
    }
    config["membershipOverrides"] = nlohmann::json::array();
    for (const auto& membership : state.membershipOverrides) {
        config["membershipOverrides"].push_back(toJson(membership));
    }
    config["renderOverrides"] = nlohmann::json::array();
    for (const auto& look : state.renderOverrides) {
        config["renderOverrides"].push_back(toJson(look));
    }
    const std::string text = document.dump();
    return {text.begin(), text.end()};
}

} // namespace

void PresetCoordinator::writeConfiguration(const PresetEnvelope& envelope) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
        if (platform::plantedFault("state-in-config")) {
            bytes = withArrangementLists(bytes, liveBarState());
        }
    } catch (const std::exception&) {
        platform::debugLog("config persist skipped: snapshot did not serialize");
        writeFailures_.insert(StoreWriteFailure::storedConfiguration);
        return;
    }
    if (platform::plantedFault("persist-writes-override-list")) {
        // Planted: the save writes an override list into the configuration it stores.
        auto document = nlohmann::json::parse(bytes.begin(), bytes.end());
        document["config"]["overrides"] = nlohmann::json::array();
        const auto text = document.dump();
        bytes.assign(text.begin(), text.end());
    }
    const auto url = parts_.configURL();
    std::string why;
    if (ConfigStore::write(bytes, url, parts_.configWriteHooks, &why)) {
        platform::debugLog("config persisted");
        writeFailures_.erase(StoreWriteFailure::storedConfiguration);
        configWriteProblem_.reset();
    } else {
        platform::debugLog("config persist write failed, last good file kept");
        writeFailures_.insert(StoreWriteFailure::storedConfiguration);
        configWriteProblem_ = StoreWriteProblem{url, why};
    }
}

// ---- Launch load (the import is in PresetCoordinatorImport.cpp) -------------------------------

const std::string& PresetCoordinator::identifier(FlagshipPreset preset) {
    static const std::string berth = "berth";
    static const std::string keel = "keel";
    static const std::string spar = "spar";
    switch (preset) {
    case FlagshipPreset::keel:
        return keel;
    case FlagshipPreset::spar:
        return spar;
    case FlagshipPreset::berth:
        break;
    }
    return berth;
}

ConfigSnapshot PresetCoordinator::applyLaunchOverrides(ConfigSnapshot snapshot) const {
    if (!host_ || !host_->isPresent()) {
        return snapshot;
    }
    if (const auto grouped = host_->launchGroupedChoice(); grouped && !snapshot.sources.empty()) {
        snapshot.sources.front().id = *grouped ? builtin::grouping : builtin::windows;
    }
    if (const auto chromeOverride = host_->launchChromeOverride();
        chromeOverride != ChromeOverride::none) {
        snapshot.chrome = snapshot.chrome.applying(chromeOverride);
    }
    return snapshot;
}

bool PresetCoordinator::applyFlagshipPreset(FlagshipPreset preset, bool write) {
    platform::assertMainThread("PresetCoordinator.applyFlagshipPreset");
    const PresetEnvelope shipped = preset == FlagshipPreset::keel   ? FlagshipPresets::keel()
                                   : preset == FlagshipPreset::spar ? FlagshipPresets::spar()
                                                                    : FlagshipPresets::berth();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(shipped.config, shipped.lockfile, shipped.meta);
    } catch (const std::exception&) {
        platform::debugLog([&] { return "flagship " + identifier(preset) + " export failed"; });
        return false;
    }
    PresetImport imported;
    try {
        imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette());
    } catch (const std::exception&) {
        platform::debugLog([&] { return "flagship " + identifier(preset) + " import failed"; });
        return false;
    }
    PresetEnvelope envelope;
    envelope.meta = std::move(imported.meta);
    envelope.lockfile = std::move(imported.lockfile);
    envelope.config =
        write ? std::move(imported.snapshot) : applyLaunchOverrides(std::move(imported.snapshot));
    applySnapshot(envelope, write);
    nameDrawnMultiplicityStyle();
    if (host_ && host_->isPresent()) {
        activePresetName_ = identifier(preset);
    }
    return true;
}

bool PresetCoordinator::applyLoaded(const std::vector<std::uint8_t>& bytes,
                                    const std::string& name) {
    const auto result = applyImportedBytes(bytes, name, false);
    const auto* imported = std::get_if<PresetImported>(&result);
    if (!imported) {
        return false;
    }
    launchDropWarnings_ = droppedChromeValueWarnings(imported->warnings);
    launchClampedValues_ = imported->clampedValues;
    for (const auto& value : launchClampedValues_) {
        platform::noticeLog(StatusMenuNoticeText::clampedLine("The " + name, value));
    }
    pinMultiplicityStyle();
    migratePlacementSchema();
    return true;
}

bool PresetCoordinator::loadPersistedConfig() {
    platform::assertMainThread("PresetCoordinator.loadPersistedConfig");
    if (platform::plantedFault("launch-load-applies-nothing")) {
        // Planted: the launch load leaves the stored configuration unread and the bar as it is.
        return false;
    }
    if (const auto bytes = ConfigStore::read(parts_.configURL())) {
        if (applyLoaded(*bytes, "persisted config")) {
            return true;
        }
        if (platform::plantedFault("launch-load-applies-newer-format")) {
            // Planted: a file a newer build wrote is read as if this build had written it.
            try {
                auto document = nlohmann::json::parse(PresetEnvelopeIO::presetObjectBytes(*bytes));
                document["formatVersion"] = PresetEnvelope::currentFormatVersion;
                const std::string text = document.dump();
                if (applyLoaded(std::vector<std::uint8_t>(text.begin(), text.end()),
                                "persisted config")) {
                    return true;
                }
            } catch (const std::exception&) {
                // Not even JSON: the launch goes on as it would.
            }
        }
    }
    const auto lost =
        parts_.damageLedger->hasDamage(std::string(DamagedStoreDeclarations::configStoreKey))
            ? ConfigRecoveryPolicy::LostConfiguration::refused
            : ConfigRecoveryPolicy::LostConfiguration::absent;
    // The retained versions are those of the file whose folder holds the History folder. A file
    // elsewhere (one a launch names with VORLANE_CONFIG_OVERRIDE_PATH) that does not exist yet is
    // a first start: nothing of it was lost, and the versions are the other file's. Where the
    // History lies beside it (an isolated launch keeps both in one folder), a missing file was
    // lost and recovers from them.
    const std::filesystem::path configFile = parts_.configURL();
    std::error_code unknown;
    const bool newFile = lost == ConfigRecoveryPolicy::LostConfiguration::absent &&
                         parts_.history->directory().parent_path() != configFile.parent_path() &&
                         !std::filesystem::exists(configFile, unknown) && !unknown;
    launchRecoveryOutcome_ = ConfigRecoveryPolicy::recover(
        lost, configRecoveryPreference_.isEnabled(),
        newFile ? std::vector<HistoryEntry>{} : parts_.history->loadIndex().entries,
        [this](const HistoryEntry& entry) {
            // A version whose reader fails is one that does not read: the recovery goes on to
            // the one before it.
            try {
                const auto bytes = parts_.history->readSnapshotBytes(entry.id);
                return bytes && applyLoaded(*bytes, "retained version " + entry.filename);
            } catch (const std::exception& error) {
                platform::debugLog([&] {
                    return "retained version " + entry.filename +
                           " could not be read: " + error.what();
                });
                return false;
            }
        });
    platform::debugLog(
        [&] { return "launch recovery decision: " + outcomeDescription(launchRecoveryOutcome_); });
    if (launchRecoveryOutcome_.is<ConfigRecoveryPolicy::Outcome::Recovered>()) {
        return true;
    }
    // No retained version to go back to: what the refused file still holds becomes one, so it
    // is a step away on the History page, while the bar runs the default as the outcome says.
    // With recovery off, the user keeps the default alone, as the switch says.
    if (lost == ConfigRecoveryPolicy::LostConfiguration::refused &&
        launchRecoveryOutcome_.is<ConfigRecoveryPolicy::Outcome::NoUsableVersion>()) {
        (void)keepSalvagedConfiguration();
    }
    if (host_ && host_->isPresent()) {
        host_->mergeIntoBag(builtin::flexLayout,
                            std::string(SectionOrderStorage::placementSchemaVersionKey),
                            SettingsValue::integer(PlacementSchemaMigration::targetVersion));
    }
    nameDrawnMultiplicityStyle();
    return false;
}

bool PresetCoordinator::keepSalvagedConfiguration() {
    const std::string key(DamagedStoreDeclarations::configStoreKey);
    const StoreDamage* damage = parts_.damageLedger->latestReport(key);
    // A newer build's file is no damage, and stays as it is for that build; one already kept (by
    // another screen's bar) is not kept twice.
    if (damage == nullptr || damage->heldInPlace || !damage->kept.empty()) {
        return false;
    }
    const std::filesystem::path damaged = damage->fileURL;
    std::optional<ConfigSalvage> salvage;
    // At launch, with the file already set aside: a reader that fails keeps nothing, and the bar
    // goes on with the default.
    try {
        const auto bytes = ConfigStore::read(damaged);
        if (bytes) {
            salvage = salvageConfiguration(*bytes, FlagshipPresets::berth());
        }
    } catch (const std::exception& error) {
        platform::debugLog(
            [&] { return "nothing could be kept from " + damaged.string() + ": " + error.what(); });
        return false;
    }
    if (!salvage) {
        platform::debugLog([&] { return "nothing could be kept from " + damaged.string(); });
        return false;
    }
    const PresetMeta meta = SharedConfigText::ownWords().presetMeta(RunningVersion::current());
    std::vector<std::uint8_t> version;
    try {
        version = PresetEnvelopeIO::exportPreset(salvage->envelope.config,
                                                 salvage->envelope.lockfile, meta);
    } catch (const std::exception&) {
        return false;
    }
    HistoryMintOptions options;
    options.writtenByBuild = meta.writtenByBuild;
    options.automaticCap = historyRetentionPreference_.cap();
    options.now = StoredDate::fromInstant(parts_.executor->wallNow());
    options.deduplicates = false;
    const auto report = parts_.history->mint(version, salvage->envelope.config, options);
    if (!report.entry()) {
        writeFailures_.insert(StoreWriteFailure::retainedVersion);
        return false;
    }
    parts_.damageLedger->noteKept(key, salvagedText(salvage->keptText(), salvage->lostText()));
    if (historyPreview_.onChange) {
        historyPreview_.onChange();
    }
    return true;
}

std::string PresetCoordinator::salvagedText(const std::string& kept, const std::string& lost) {
    std::string text = kept + std::string(salvagedVersionPlace);
    if (!lost.empty()) {
        text += std::string(salvageLostPrefix) + lost;
    }
    return text;
}

std::optional<std::string> PresetCoordinator::recoveryNotice() const {
    return ConfigRecoveryNoticeText::line(
        launchRecoveryOutcome_, ConfigRecoveryNoticePreference(parts_.defaults).isEnabled());
}

void PresetCoordinator::pinMultiplicityStyle() {
    const std::string key(BundledChromeStrategyExtension::multiplicityStyleConfigKey);
    if (settingText(builtin::chrome, key) || !host_ || !host_->isPresent()) {
        return;
    }
    host_->mergeIntoBag(builtin::chrome, key, SettingsValue::text("count"));
    platform::debugLog("restored configuration pinned to the multiplicity style it already drew");
}

void PresetCoordinator::nameDrawnMultiplicityStyle() {
    using Chrome = BundledChromeStrategyExtension;
    const std::string key(Chrome::multiplicityStyleConfigKey);
    if (settingText(builtin::chrome, key) || !host_ || !host_->isPresent()) {
        return;
    }
    host_->mergeIntoBag(builtin::chrome, key,
                        SettingsValue::text(rawValue(Chrome::multiplicityStyle(std::nullopt))));
}

void PresetCoordinator::migratePlacementSchema() {
    const auto migrated = PlacementSchemaMigration::walk(parts_.settings->bag(builtin::flexLayout));
    if (!migrated) {
        return;
    }
    parts_.settings->seed(*migrated, builtin::flexLayout);
    if (host_ && host_->isPresent()) {
        parts_.resolution->applySections(host_->assembleSections());
    }
    platform::spawn(*parts_.executor, &PresetCoordinator::runMigrationSave, weak_from_this())
        .detach();
}

platform::Task<void> PresetCoordinator::runMigrationSave(std::weak_ptr<PresetCoordinator> weak) {
    std::optional<platform::TaskCompletion<void>> pending;
    {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        pending = self->pendingApplyTask_;
    }
    if (pending) {
        try {
            co_await *pending;
        } catch (const std::exception&) {
            // The apply's end is what counts, not how it ended.
        }
    }
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    self->persistConfiguration();
    (void)self->mintRetainedVersion(HistoryEntryKind::automatic, true);
    platform::debugLog([&] {
        return "placement schema migrated to version " +
               std::to_string(PlacementSchemaMigration::targetVersion);
    });
}

// ---- Retained versions -------------------------------------------------------------------------

std::optional<HistoryEntry>
PresetCoordinator::mintRetainedVersion(HistoryEntryKind kind, bool deduplicates,
                                       const std::vector<PresetCarriedPart>& appliedParts) {
    platform::assertMainThread("PresetCoordinator.mintRetainedVersion");
    const PresetEnvelope envelope = liveSnapshot();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(
            envelope.config, envelope.lockfile, envelope.meta, std::nullopt,
            appliedParts.empty() ? std::nullopt : std::optional(appliedParts));
    } catch (const std::exception&) {
        platform::debugLog("history snapshot skipped: live arrangement did not serialize");
        writeFailures_.insert(StoreWriteFailure::retainedVersion);
        return std::nullopt;
    }
    HistoryMintOptions options;
    options.writtenByBuild = envelope.meta.writtenByBuild;
    options.kind = kind;
    options.automaticCap = historyRetentionPreference_.cap();
    options.now = StoredDate::fromInstant(parts_.executor->wallNow());
    options.deduplicates = deduplicates;
    options.appliedParts = appliedParts;
    const auto report = parts_.history->mint(bytes, envelope.config, options);
    if (report.wasNotWritten()) {
        writeFailures_.insert(StoreWriteFailure::retainedVersion);
    } else if (!platform::plantedFault("retained-version-report-never-clears")) {
        // Planted otherwise: the report stays once a version is kept again.
        writeFailures_.erase(StoreWriteFailure::retainedVersion);
    }
    if (report.unevicted.empty() || platform::plantedFault("eviction-failure-swallowed")) {
        // Planted in the second case: an older version left behind goes unreported.
        writeFailures_.erase(StoreWriteFailure::evictedVersion);
    } else {
        std::string names;
        for (const auto& name : report.unevicted) {
            names += (names.empty() ? "" : ", ") + name;
        }
        platform::debugLog([&] { return "history eviction failed: " + names; });
        writeFailures_.insert(StoreWriteFailure::evictedVersion);
    }
    if (auto entry = report.entry()) {
        platform::debugLog([&] { return "history snapshot minted: " + entry->filename; });
        // A new version is one more to list and to step back to.
        if (historyPreview_.onChange) {
            historyPreview_.onChange();
        }
        return entry;
    }
    platform::debugLog([&] {
        return std::string("history snapshot skipped: ") +
               (report.wasNotWritten() ? "the version could not be written"
                                       : "unchanged since the last version");
    });
    return std::nullopt;
}

bool PresetCoordinator::previewRetainedVersion(const HistoryEntry& entry) {
    platform::assertMainThread("PresetCoordinator.previewRetainedVersion");
    const auto decoded = parts_.history->readEnvelope(entry.id);
    if (!decoded) {
        return false;
    }
    if (!historyPreview_.baseline) {
        historyPreview_.baseline = liveSnapshot();
    }
    if (!platform::plantedFault("history-preview-applies-nothing")) {
        applySnapshot(decoded->envelope);
    }
    historyPreview_.dropWarnings = droppedChromeValueWarnings(decoded->warnings);
    activePresetName_.reset();
    if (!historyPreview_.entries) {
        historyPreview_.entries = parts_.history->loadIndex().entries;
    }
    historyPreview_.position.reset();
    const auto& entries = *historyPreview_.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == entry.id) {
            historyPreview_.position = static_cast<std::int64_t>(i);
            break;
        }
    }
    if (historyPreview_.onChange) {
        historyPreview_.onChange();
    }
    return true;
}

bool PresetCoordinator::commitRetainedVersion(const HistoryEntry& entry) {
    platform::assertMainThread("PresetCoordinator.commitRetainedVersion");
    const auto decoded = parts_.history->readEnvelope(entry.id);
    if (!decoded) {
        return false;
    }
    // Stepping back from what the Apply brings goes on from the newest version kept before it:
    // the versions kept after it, the Apply's own first, would only show what the Apply made.
    noteUndoHistoryBegins();
    applySnapshot(decoded->envelope, true, HistoryEntryKind::automatic);
    if (platform::plantedFault(commitMintsTwiceFault)) {
        (void)mintRetainedVersion(HistoryEntryKind::automatic, false);
    }
    historyPreview_.dropWarnings = droppedChromeValueWarnings(decoded->warnings);
    activePresetName_.reset();
    historyPreview_.baseline.reset();
    historyPreview_.entries.reset();
    historyPreview_.position.reset();
    if (historyPreview_.onChange) {
        historyPreview_.onChange();
    }
    return true;
}

void PresetCoordinator::noteUndoHistoryBegins() {
    platform::assertMainThread("PresetCoordinator.noteUndoHistoryBegins");
    const auto entries = parts_.history->loadIndex().entries;
    historyPreview_.undoHistoryBegan = true;
    historyPreview_.newestBeforeUndoHistory =
        entries.empty() ? std::nullopt : std::optional<std::string>(entries.back().id);
}

void PresetCoordinator::revertRetainedVersionPreview() {
    if (!historyPreview_.baseline) {
        return;
    }
    const PresetEnvelope baseline = std::move(*historyPreview_.baseline);
    historyPreview_.baseline.reset();
    historyPreview_.entries.reset();
    historyPreview_.position.reset();
    applySnapshot(baseline);
    historyPreview_.dropWarnings.clear();
    if (historyPreview_.onChange) {
        historyPreview_.onChange();
    }
}

bool PresetCoordinator::previewPreviousRetainedVersion() {
    const std::vector<HistoryEntry> entries =
        historyPreview_.entries ? *historyPreview_.entries : parts_.history->loadIndex().entries;
    if (entries.empty()) {
        return false;
    }
    const auto position =
        historyPreview_.position.value_or(static_cast<std::int64_t>(entries.size()));
    if (position <= 0) {
        return false;
    }
    return previewRetainedVersion(entries[static_cast<std::size_t>(position - 1)]);
}

// ---- Resets and restore points ----------------------------------------------------------------

BarLookRestore PresetCoordinator::captureLook() const {
    BarLookRestore look;
    for (const auto& id : parts_.settings->extensionIDs()) {
        look.bags.emplace(id, parts_.settings->bag(id));
    }
    if (host_ && host_->isPresent()) {
        look.pinnedMaterial = pinnedMaterial_;
    }
    return look;
}

BarRestorePoint PresetCoordinator::captureRestorePoint(BarResetScope scope) const {
    BarRestorePoint point;
    const BarState state = liveBarState();
    if (scope == BarResetScope::allSettings) {
        point.look = captureLook();
        point.renderOverrides = state.renderOverrides;
    }
    point.roster = state.groups;
    point.rosterCaptureGeneration = parts_.userGroupStore->changeCount();
    point.placementOverrides = state.placementOverrides;
    point.membershipOverrides = state.membershipOverrides;
    return point;
}

void PresetCoordinator::resetConfiguration(BarResetScope scope) {
    platform::assertMainThread("PresetCoordinator.resetConfiguration");
    BarRestorePoint point = captureRestorePoint(scope);
    const std::string name = SettingsRowCatalog::changeName(
        scope == BarResetScope::allSettings ? GeneralSettingsPage::resetAllSettingsLabel
                                            : GeneralSettingsPage::resetArrangementLabel);
    if (host_ && host_->isPresent()) {
        host_->settleOpenUndoStep();
        if (platform::plantedFault("reset-recorded-as-two-steps")) {
            host_->recordStep(SettingsCommand{
                name, {SettingsMutation::restore(point)}, {SettingsMutation::reset(scope)}});
        }
        host_->recordStep(SettingsCommand{
            name, {SettingsMutation::restore(std::move(point))}, {SettingsMutation::reset(scope)}});
    }
    platform::spawn(*parts_.executor, &PresetCoordinator::runReset, weak_from_this(), scope)
        .detach();
}

platform::Task<void> PresetCoordinator::runReset(std::weak_ptr<PresetCoordinator> weak,
                                                 BarResetScope scope) {
    if (weak.expired()) {
        co_return;
    }
    co_await applyReset(weak, scope);
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    (void)self->mintRetainedVersion(HistoryEntryKind::automatic, false);
    self->requestPersist();
}

platform::Task<void> PresetCoordinator::refreshUnlessDragging(std::shared_ptr<PresetHost> host) {
    if (!host->isDragActive()) {
        (void)co_await host->refresh();
    }
}

std::shared_ptr<PresetCoordinator>
PresetCoordinator::servingBar(const std::weak_ptr<PresetCoordinator>& weak) {
    auto self = weak.lock();
    return self && self->host_ && self->host_->isPresent() ? self : nullptr;
}

// The coordinator is held only between suspensions: a bar torn down while a refresh runs takes
// the coordinator with it.
platform::Task<void> PresetCoordinator::applyReset(std::weak_ptr<PresetCoordinator> weak,
                                                   BarResetScope scope) {
    std::shared_ptr<PresetHost> host;
    bool focusChanged = false;
    {
        const auto self = servingBar(weak);
        if (!self) {
            co_return;
        }
        host = self->host_;
        auto& parts = self->parts_;
        self->activePresetName_.reset();
        if (scope == BarResetScope::arrangement) {
            ConfigReset::arrangement(parts.resolution->overrides(), *parts.membershipStore);
            parts.userGroupStore->seed({});
            if (platform::plantedFault("reset-arrangement-clears-looks")) {
                parts.renderOverrideStore->clear();
            }
        } else {
            const SettingsBag focusBefore = parts.settings->bag(builtin::focus);
            self->pinnedMaterial_.reset();
            ConfigReset::allSettings(parts.resolution->overrides(), *parts.membershipStore,
                                     *parts.settings, *parts.renderOverrideStore);
            parts.userGroupStore->seed({});
            host->mergeIntoBag(builtin::flexLayout,
                               std::string(SectionOrderStorage::placementSchemaVersionKey),
                               SettingsValue::integer(PlacementSchemaMigration::targetVersion));
            self->nameDrawnMultiplicityStyle();
            host->dismissTower();
            focusChanged = parts.settings->bag(builtin::focus) != focusBefore;
        }
    }
    if (scope == BarResetScope::arrangement) {
        co_await refreshUnlessDragging(host);
    } else {
        co_await reactivateAfterRestore(weak, focusChanged);
    }
    host->recaptureGestureBaseline();
}

platform::Task<void> PresetCoordinator::applyRestorePoint(std::weak_ptr<PresetCoordinator> weak,
                                                          BarRestorePoint point) {
    std::shared_ptr<PresetHost> host;
    bool focusChanged = false;
    {
        const auto self = servingBar(weak);
        if (!self) {
            co_return;
        }
        host = self->host_;
        auto& parts = self->parts_;
        self->activePresetName_.reset();
        if (point.roster) {
            parts.userGroupStore->seed(*point.roster);
        }
        if (point.placementOverrides) {
            ConfigSeeder::applyOverrides(*point.placementOverrides, parts.resolution->overrides());
        }
        if (point.membershipOverrides) {
            ConfigSeeder::applyMembership(*point.membershipOverrides, *parts.membershipStore);
        }
        if (point.renderOverrides) {
            ConfigSeeder::applyRenderOverrides(*point.renderOverrides, *parts.renderOverrideStore);
        }
        host->recaptureGestureBaseline();
        if (point.look) {
            const SettingsBag focusBefore = parts.settings->bag(builtin::focus);
            auto ids = parts.settings->extensionIDs();
            std::sort(ids.begin(), ids.end());
            for (const auto& id : ids) {
                const auto found = point.look->bags.find(id);
                parts.settings->seed(
                    found == point.look->bags.end() ? SettingsBag::empty() : found->second, id);
            }
            for (const auto& [id, bag] : point.look->bags) {
                parts.settings->seed(bag, id);
            }
            self->pinnedMaterial_ = point.look->pinnedMaterial;
            host->dismissTower();
            focusChanged = parts.settings->bag(builtin::focus) != focusBefore;
        }
    }
    if (!point.look) {
        co_await refreshUnlessDragging(host);
        co_return;
    }
    co_await reactivateAfterRestore(weak, focusChanged);
}

platform::Task<void>
PresetCoordinator::reactivateAfterRestore(std::weak_ptr<PresetCoordinator> weak,
                                          bool focusChanged) {
    std::shared_ptr<PresetHost> host;
    {
        const auto self = servingBar(weak);
        if (!self) {
            co_return;
        }
        host = self->host_;
        self->parts_.resolution->applySections(host->assembleSections());
        reactivate(*host, focusChanged);
    }
    co_await refreshUnlessDragging(host);
}

// ---- Load step ---------------------------------------------------------------------------------

PresetCoordinator::PresetLoadRecord
PresetCoordinator::makeLoadRecord(const std::vector<SharedConfigImportReviewRow>& rows,
                                  const std::set<std::string>& keptIDs, BarLookRestore before) {
    PresetLoadRecord record;
    std::size_t offered = 0;
    for (const auto& row : rows) {
        if (!row.isHere || row.values.empty()) {
            continue;
        }
        ++offered;
        // Planted: the version names every part offered, the ones left out among them.
        if (keptIDs.count(row.id) || platform::plantedFault("load-record-names-deselected-part")) {
            record.appliedParts.push_back(
                PresetCarriedPart{row.id, SharedConfigText::partTitle(row.title, row.parentTitle)});
        }
    }
    record.isWhole = !record.appliedParts.empty() && record.appliedParts.size() == offered;
    record.before = std::move(before);
    return record;
}

PresetCoordinator::PresetLoadReport
PresetCoordinator::makeLoadReport(const std::optional<PresetLoadRecord>& record,
                                  std::vector<std::string> skippedExtensionIDs) {
    PresetLoadReport report;
    if (record) {
        for (const auto& part : record->appliedParts) {
            report.partTitles.push_back(part.authorTitle);
        }
        report.isWhole = record->isWhole;
    }
    report.skippedExtensionIDs = std::move(skippedExtensionIDs);
    return report;
}

void PresetCoordinator::recordLoadStep(const BarLookRestore& before) {
    auto command = SharedConfigLoadCommand::command(before, captureLook());
    if (!command) {
        platform::debugLog("load step skipped: the load left every value where it stood");
        return;
    }
    if (host_ && host_->isPresent()) {
        host_->settleOpenUndoStep();
        if (platform::plantedFault("load-recorded-as-two-steps")) {
            // Planted: the load becomes two steps of its own, one step back taking half of it.
            host_->recordStep(*command);
        }
        host_->recordStep(std::move(*command));
    }
}

} // namespace vorlane
