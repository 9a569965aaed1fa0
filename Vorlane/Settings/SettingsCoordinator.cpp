// Settings writes with undo records, undo and redo steps, the live apply of written values, and
// the bar's sections.
#include "Vorlane/Settings/SettingsCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Settings/SectionOrderEdit.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace vorlane {
namespace {

// The built-in extensions and commands whose settings and steps the coordinator reads.
namespace ids = builtin;

// The chrome keys an item view's indicator band reads: applied on the spot, no live apply.
bool isActiveIndicatorKey(const std::string& key) {
    static const std::set<std::string> keys{
        "active-indicator-style", "active-indicator-side", "active-indicator-alignment",
        "active-indicator-bar-width", "active-indicator-thickness"};
    return keys.contains(key);
}

// The chrome keys that show where the bar hides and reveals.
bool isRegionPreviewKey(const std::string& key) {
    static const std::set<std::string> keys{"auto-hide-reach", "auto-hide-band",
                                            "auto-hide-reveal-reach", "auto-hide-reveal-threshold"};
    return keys.contains(key);
}

// True exactly for "true".
bool trueOnly(const std::optional<std::string>& text) {
    return text == "true";
}
// False exactly for "false".
bool falseOnly(const std::optional<std::string>& text) {
    return text != "false";
}

} // namespace

std::shared_ptr<SettingsCoordinator> SettingsCoordinator::create(
    std::shared_ptr<SettingsStore> settings, std::shared_ptr<SettingsSectionSource> sections,
    std::shared_ptr<ResolutionHost> resolution, platform::Executor& executor) {
    std::shared_ptr<SettingsCoordinator> coordinator(new SettingsCoordinator(
        std::move(settings), std::move(sections), std::move(resolution), executor));
    const std::weak_ptr<SettingsCoordinator> weak = coordinator;
    coordinator->settingsObservation_ = coordinator->settings_->observeChanges(
        [weak](const std::string& extensionID, const std::optional<std::string>& key) {
            const auto self = weak.lock();
            if (self && self->onSettingsChange) {
                self->onSettingsChange(extensionID, key);
            }
        });
    return coordinator;
}

SettingsCoordinator::~SettingsCoordinator() {
    if (settingsObservation_) {
        settingsObservation_->dispose();
    }
}

SettingsCoordinator::SettingsCoordinator(std::shared_ptr<SettingsStore> settings,
                                         std::shared_ptr<SettingsSectionSource> sections,
                                         std::shared_ptr<ResolutionHost> resolution,
                                         platform::Executor& executor)
    : settings_(std::move(settings)), sections_(std::move(sections)),
      resolution_(std::move(resolution)), executor_(&executor) {}

// Writing.

void SettingsCoordinator::writeSetting(const std::string& extensionID, const std::string& key,
                                       const std::string& value) {
    platform::assertMainThread("SettingsCoordinator.writeSetting");
    clearActivePresetName();
    recordOpenEdit(extensionID, key, text(extensionID, key), value);
    platform::spawn(*executor_, &SettingsCoordinator::storeAndApply, weak_from_this(), extensionID,
                    key, value, true)
        .detach();
}

void SettingsCoordinator::editSetting(const std::string& extensionID, const std::string& key,
                                      const std::string& value) {
    platform::assertMainThread("SettingsCoordinator.editSetting");
    clearActivePresetName();
    recordOpenEdit(extensionID, key, text(extensionID, key), value);
    // The store's writer makes the change before it returns its (finished) task.
    (void)settings_->writer()->setString(value, key, extensionID);
    applyChromeChange(extensionID, key);
    saveWrite();
}

void SettingsCoordinator::recordOpenEdit(const std::string& extensionID, const std::string& key,
                                         std::optional<std::string> before,
                                         std::optional<std::string> after) {
    undoStack_.record(extensionID, key, std::move(before), std::move(after));
    notifyHistoryChange();
    undoSettleTask_ = platform::spawn(*executor_, &SettingsCoordinator::settleAfterPause,
                                      weak_from_this(), executor_);
}

platform::Task<void> SettingsCoordinator::settleAfterPause(std::weak_ptr<SettingsCoordinator> weak,
                                                           platform::Executor* executor) {
    const auto delay = platform::plantedFault("settings-settle-30ms")
                           ? std::chrono::milliseconds(30)
                           : std::chrono::milliseconds(settleDelay);
    co_await platform::sleepFor(*executor, delay);
    co_await platform::checkCancellation();
    if (auto self = weak.lock()) {
        self->settleOpenUndoStep();
    }
}

platform::Task<void> SettingsCoordinator::storeAndApply(std::weak_ptr<SettingsCoordinator> weak,
                                                        std::string extensionID, std::string key,
                                                        std::string value, bool save) {
    std::shared_ptr<SettingsWriter> writer;
    if (auto self = weak.lock()) {
        writer = self->settings_->writer();
    } else {
        co_return;
    }
    co_await writer->setString(value, key, extensionID);
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    self->applyChromeChange(extensionID, key);
    if (save) {
        self->saveWrite();
    }
}

void SettingsCoordinator::saveWrite() const {
    scheduleSave();
    if (platform::plantedFault(mintPerWriteFault) && links_.bar.lock()) {
        if (auto preset = links_.preset.lock()) {
            preset->mintAutomaticVersion();
        }
    }
}

void SettingsCoordinator::mergeIntoBag(const decltype(SettingsBag::values)& values,
                                       const std::string& extensionID) {
    SettingsBag bag = settings_->bag(extensionID);
    for (const auto& [key, value] : values) {
        bag.values.insert_or_assign(key, value);
    }
    settings_->seed(std::move(bag), extensionID);
}

platform::Task<void> SettingsCoordinator::writeSettingWithoutUndo(std::string extensionID,
                                                                  std::string key,
                                                                  std::string value) {
    return storeAndApply(weak_from_this(), std::move(extensionID), std::move(key), std::move(value),
                         false);
}

void SettingsCoordinator::notifyHistoryChange() const {
    if (onUndoHistoryChange) {
        onUndoHistoryChange();
    }
}

void SettingsCoordinator::clearActivePresetName() const {
    if (auto bar = links_.bar.lock()) {
        bar->clearActivePresetName();
    }
}

void SettingsCoordinator::scheduleSave() const {
    if (!links_.bar.lock()) {
        return;
    }
    if (auto preset = links_.preset.lock()) {
        preset->scheduleConfigurationPersist();
    }
}

// Steps.

void SettingsCoordinator::settleOpenUndoStep() {
    if (!undoStack_.hasOpenWindow()) {
        return;
    }
    const auto named = nameOfSettings(undoStack_.openFields());
    const std::string name = named.value_or(std::string(SettingsRowCatalog::unnamedChange));
    noteStepRecording();
    undoStack_.settle(name);
    notifyHistoryChange();
    if (!links_.bar.lock()) {
        return;
    }
    if (auto preset = links_.preset.lock()) {
        preset->mintAutomaticVersion();
    }
}

void SettingsCoordinator::noteStepRecording() const {
    // A step recorded with nothing before it to undo starts the history over: steps undone
    // before it can no longer be redone.
    if (undoStack_.canUndo() || !links_.bar.lock()) {
        return;
    }
    if (auto preset = links_.preset.lock()) {
        preset->noteUndoHistoryBegins();
    }
}

std::optional<std::string>
SettingsCoordinator::nameOfSettings(const std::vector<SettingsField>& fields) {
    auto name = stepNameOf(fields);
    if (name == SettingsRowCatalog::unnamedChange) {
        return std::nullopt;
    }
    return name;
}

std::string SettingsCoordinator::stepNameOf(const std::vector<SettingsField>& fields) {
    const bool allCached = std::all_of(fields.begin(), fields.end(), [this](const auto& field) {
        return changeLabelCache_.contains(field);
    });
    if (!allCached) {
        const auto sections =
            declaredSectionsRead ? declaredSectionsRead() : std::vector<OwnedSettingsSection>{};
        for (const auto& field : fields) {
            if (!changeLabelCache_.contains(field)) {
                auto label = SettingsRowCatalog::label(field, sections).value_or(std::string());
                // A shortcut's row is labelled with its command alone ("Open Settings"), which
                // as the name of a change reads as that command's action.
                if (!label.empty() && field.extensionID == ids::shortcuts &&
                    field.key.starts_with(Keymap::configKey(""))) {
                    label = "Shortcut for " + label;
                }
                changeLabelCache_.emplace(field, std::move(label));
            }
        }
    }
    return SettingsRowCatalog::changeName(
        fields, [this](const SettingsField& field) -> std::optional<std::string> {
            const auto found = changeLabelCache_.find(field);
            if (found == changeLabelCache_.end() || found->second.empty()) {
                return std::nullopt;
            }
            return found->second;
        });
}

void SettingsCoordinator::recordStep(SettingsCommand command) {
    noteStepRecording();
    undoStack_.record(std::move(command));
    notifyHistoryChange();
}

void SettingsCoordinator::undo() {
    undoSettleTask_.cancel();
    undoSettleTask_ = {};
    settleOpenUndoStep();
    pruneUndoHistory();
    auto command = undoStack_.undo();
    if (!command) {
        return;
    }
    notifyHistoryChange();
    // The planted fault of the undo itself: the step leaves the history but nothing is taken back.
    if (!platform::plantedFault("settings-undo-applies-nothing")) {
        applyStep(*command, command->backward);
    }
    if (platform::plantedFault("settings-undo-writes-configuration")) {
        scheduleSave();
    }
}

void SettingsCoordinator::redo() {
    pruneUndoHistory();
    auto command = undoStack_.redo();
    if (!command) {
        return;
    }
    notifyHistoryChange();
    applyStep(*command, command->forward);
}

void SettingsCoordinator::pruneUndoHistory() {
    const bool couldUndo = undoStack_.canUndo();
    const bool couldRedo = undoStack_.canRedo();
    undoStack_.prune(
        [this](const SettingsCommand& command) {
            return stepReach(command, command.backward).isTakeable();
        },
        [this](const SettingsCommand& command) {
            return stepReach(command, command.forward).isTakeable();
        });
    if (couldUndo != undoStack_.canUndo() || couldRedo != undoStack_.canRedo()) {
        notifyHistoryChange();
    }
}

SettingsStepReach
SettingsCoordinator::stepReach(const SettingsCommand& command,
                               const std::vector<SettingsMutation>& mutations) const {
    const auto groups = links_.userGroups.lock();
    if (!links_.bar.lock() || !groups) {
        return SettingsStepReach{mutations, {}};
    }
    // A reset leaves no user groups; while the roster is still exactly that (the group changes
    // made after the reset were all taken back), the point's roster still fits the bar.
    const bool stepResets = std::any_of(
        command.forward.begin(), command.forward.end(),
        [](const SettingsMutation& mutation) { return mutation.is<SettingsMutation::Reset>(); });
    const bool rosterAsResetLeft = stepResets && groups->records().empty();
    std::vector<SettingsMutation> fresh;
    fresh.reserve(mutations.size());
    for (const auto& mutation : mutations) {
        const auto* restore = mutation.as<SettingsMutation::Restore>();
        if (!restore || !restore->point.rosterCaptureGeneration ||
            *restore->point.rosterCaptureGeneration == groups->changeCount() - 1 ||
            rosterAsResetLeft) {
            fresh.push_back(mutation);
            continue;
        }
        BarRestorePoint point = restore->point;
        point.roster.reset();
        point.rosterCaptureGeneration.reset();
        fresh.push_back(SettingsMutation::restore(std::move(point)));
    }
    return SettingsStepReach::of(
        fresh, [&groups](const ItemIdentity& identity) { return groups->vouchesFor(identity); });
}

void SettingsCoordinator::applyStep(const SettingsCommand& command,
                                    const std::vector<SettingsMutation>& mutations) {
    clearActivePresetName();
    auto reach = stepReach(command, mutations);
    lastStepNotice_ =
        SettingsStepNoticeText::line(command.name, static_cast<long long>(reach.departed.size()));
    if (lastStepNotice_) {
        platform::debugLog([&] { return "step " + command.name + ": " + *lastStepNotice_; });
    }
    platform::spawn(*executor_, &SettingsCoordinator::restoreMutations, weak_from_this(),
                    std::move(reach.mutations))
        .detach();
}

platform::Task<void>
SettingsCoordinator::restoreMutations(std::weak_ptr<SettingsCoordinator> weak,
                                      std::vector<SettingsMutation> mutations) {
    for (const auto& mutation : mutations) {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        if (const auto* setting = mutation.as<SettingsMutation::Setting>()) {
            const auto writer = self->settings_->writer();
            self.reset();
            if (setting->value) {
                co_await writer->setString(*setting->value, setting->key, setting->extensionID);
            } else {
                co_await writer->removeValue(setting->key, setting->extensionID);
            }
            if (auto after = weak.lock()) {
                after->applyChromeChange(setting->extensionID, setting->key);
            }
            continue;
        }
        if (!self->links_.bar.lock()) {
            continue;
        }
        const auto preset = self->links_.preset.lock();
        self.reset();
        if (!preset) {
            continue;
        }
        if (const auto* restore = mutation.as<SettingsMutation::Restore>()) {
            BarRestorePoint point = restore->point;
            co_await preset->applyRestorePoint(std::move(point));
        } else if (const auto* reset = mutation.as<SettingsMutation::Reset>()) {
            co_await preset->applyReset(reset->scope);
        }
    }
}

SettingsStepPresentation SettingsCoordinator::stepPresentation() const {
    return SettingsStepPresentation::make(undoStack_.canUndo(), undoStack_.canRedo(), liveKeymap(),
                                          ids::settingsUndoCommand, ids::settingsRedoCommand,
                                          undoStack_.stepBackName(), undoStack_.stepForwardName());
}

// The live bar.

void SettingsCoordinator::applyChromeChange(const std::string& extensionID,
                                            const std::string& key) {
    const bool chrome = extensionID == ids::chrome;
    if (chrome && isActiveIndicatorKey(key)) {
        if (auto live = links_.live.lock(); live && links_.bar.lock()) {
            live->relayoutActiveIndicators();
        }
    } else {
        liveStateApplyPendingKeys_[extensionID].insert(key);
        // The extension's first value this turn posts its live apply; later ones join it.
        if (liveStateApplyScheduled_.insert(extensionID).second) {
            executor_->post([weak = weak_from_this(), extensionID] {
                auto self = weak.lock();
                if (!self) {
                    return;
                }
                self->liveStateApplyScheduled_.erase(extensionID);
                std::set<std::string> keys;
                if (auto found = self->liveStateApplyPendingKeys_.extract(extensionID)) {
                    keys = std::move(found.mapped());
                }
                self->applyLiveState(extensionID, keys);
            });
        }
    }
    if (chrome && isRegionPreviewKey(key)) {
        if (auto live = links_.live.lock(); live && links_.bar.lock()) {
            live->showRegionPreview();
        }
    }
}

void SettingsCoordinator::applyLiveState(const std::string& extensionID,
                                         const std::set<std::string>& keys) {
    const auto bar = links_.bar.lock();
    const auto live = links_.live.lock();
    if (!bar || !live) {
        return;
    }
    if (extensionID == ids::chrome) {
        live->loadChromeExtension();
        if (const auto chrome = links_.chrome.lock()) {
            (void)chrome->applyChrome(std::nullopt);
        }
        applyBarMaterial();
        live->applyPresence();
        live->chromeChanged();
        live->requestRefresh();
    } else if (extensionID == ids::hoverTower || extensionID == ids::previews) {
        live->dismissTower();
    } else if (extensionID == ids::groupingSettings) {
        live->resetDirtyGate();
        live->dismissTower();
        reloadSourceExtensions();
        live->installPointerMoveMonitors();
        live->requestRefresh();
    } else if (extensionID == ids::materials) {
        applyMaterialsLive(keys);
    } else if (extensionID == ids::flexLayout) {
        live->resetDirtyGate();
        resolution_->applySections(assembleSections());
        live->requestRefresh();
    } else if (extensionID == ids::compaction) {
        live->resetDirtyGate();
        live->requestRefresh();
    } else if (extensionID == ids::shortcuts) {
        live->installKeymapMonitor();
    } else if (extensionID == ids::focus) {
        live->reloadFocus();
        if (focusEnabled()) {
            live->applyFocus();
        } else {
            live->disableFocus();
        }
    } else {
        live->requestRefresh();
    }
}

void SettingsCoordinator::applyMaterialsLive(const std::set<std::string>& keys) {
    const auto bar = links_.bar.lock();
    const auto live = links_.live.lock();
    if (keys.contains(std::string(BundledMaterialExtension::materialConfigKey)) ||
        (keys.contains(std::string(BundledMaterialExtension::tintStrengthConfigKey)) &&
         platform::plantedFault(tintWriteClearsPinFault))) {
        bar->setPinnedMaterial(std::nullopt);
    } else if (keys.contains(std::string(BundledMaterialExtension::fillConfigKey))) {
        const auto pinned = bar->pinnedMaterial();
        const auto* image = pinned ? pinned->as<BarMaterial::Image>() : nullptr;
        if (image) {
            const auto fill =
                text(ids::materials, std::string(BundledMaterialExtension::fillConfigKey));
            bar->setPinnedMaterial(BarMaterial::image(
                image->ref,
                fill ? parseMediaFill(*fill).value_or(MediaFill::fill) : MediaFill::fill,
                image->fallback));
        }
    }
    const bool lookChanged = std::any_of(keys.begin(), keys.end(), [](const std::string& key) {
        return key == BundledMaterialExtension::opacityConfigKey ||
               key == BundledMaterialExtension::tintColorConfigKey ||
               key == BundledMaterialExtension::tintStrengthConfigKey;
    });
    // The chrome takes the new look first: applying the material judges the items' marks and
    // plates against the panel as it stands, which must already carry the new tint.
    if (lookChanged) {
        live->loadChromeExtension();
        if (const auto chrome = links_.chrome.lock()) {
            (void)chrome->applyChrome(std::nullopt);
        }
    }
    applyBarMaterial();
}

void SettingsCoordinator::setGrouping(bool grouped) {
    const auto bar = links_.bar.lock();
    if (!bar || grouped == bar->groupedActive()) {
        return;
    }
    platform::debugLog(
        [&] { return std::string("grouping toggled to ") + (grouped ? "ON" : "OFF"); });
    writeSetting(ids::groupingSettings,
                 std::string(GroupingSettingsExtension::groupByAppSettingsKey),
                 grouped ? "true" : "false");
}

void SettingsCoordinator::reloadSourceExtensions() {
    if (auto bar = links_.bar.lock()) {
        bar->reloadSourceExtensions();
    }
}

Keymap SettingsCoordinator::liveKeymap() const {
    const auto bar = links_.bar.lock();
    const auto reader = settings_->reader(ids::shortcuts);
    return Keymap::live(bar ? bar->declaredCommands() : std::vector<DeclaredCommand>{},
                        [&reader](const std::string& key) -> std::optional<std::string> {
                            return reader->textValue(key);
                        });
}

// Sections.

std::vector<std::string> SettingsCoordinator::storedSectionOrder() const {
    return SectionOrderStorage::order(settings_->bag(ids::flexLayout))
        .value_or(std::vector<std::string>{});
}

std::set<std::string> SettingsCoordinator::protectedSections() const {
    const auto stored = SectionOrderStorage::protectedSections(settings_->bag(ids::flexLayout))
                            .value_or(std::vector<std::string>{});
    return {stored.begin(), stored.end()};
}

SectionModel SettingsCoordinator::assembleSections() const {
    return sections_->assemble(
        storedSectionOrder(),
        FlexLayoutManagerExtension::mainAlign(
            text(ids::flexLayout, std::string(FlexLayoutManagerExtension::justifyConfigKey))));
}

std::vector<SectionOverviewRow> SettingsCoordinator::sectionOverviewRows() const {
    std::vector<std::string> order;
    for (const auto& section : assembleSections().sections) {
        order.push_back(section.affinity);
    }
    const auto bar = links_.bar.lock();
    return SectionOverview::rows(order, sections_->entries(),
                                 bar ? bar->sectionProviderNames()
                                     : std::map<std::string, std::string>{},
                                 protectedSections());
}

std::vector<SectionOverviewRow>
SettingsCoordinator::applySectionOrderEdit(const std::vector<std::string>& liveOrder) {
    clearActivePresetName();
    const auto merged = SectionOrderEdit::merged(liveOrder, storedSectionOrder());
    const std::string key(SectionOrderStorage::sectionOrderKey);
    const auto encoded = SectionOrderStorage::encode(merged);
    // A step of its own, as every change made on a page is: the header's undo takes back this
    // order, not some earlier change.
    recordOpenEdit(ids::flexLayout, key, text(ids::flexLayout, key), encoded);
    mergeIntoBag({{key, SettingsValue::text(encoded)}}, ids::flexLayout);
    resolution_->applySections(assembleSections());
    if (auto live = links_.live.lock(); live && links_.bar.lock()) {
        live->requestRefresh();
    }
    scheduleSave();
    return sectionOverviewRows();
}

void SettingsCoordinator::setSectionProtection(const std::string& affinity, bool compacts) {
    const std::string key(SectionOrderStorage::protectedSectionsKey);
    const auto before = text(ids::flexLayout, key);
    settings_->seed(
        SectionOrderStorage::withProtection(settings_->bag(ids::flexLayout), affinity, compacts),
        ids::flexLayout);
    recordOpenEdit(ids::flexLayout, key, before, text(ids::flexLayout, key));
    if (auto live = links_.live.lock(); live && links_.bar.lock()) {
        live->resetDirtyGate();
        live->requestRefresh();
    }
    // The protection belongs to the configuration like the order: without a save the choice
    // would be lost at the next launch.
    scheduleSave();
}

void SettingsCoordinator::removeFlexKey(std::string_view key) {
    SettingsBag bag = settings_->bag(ids::flexLayout);
    bag.values.erase(std::string(key));
    settings_->seed(std::move(bag), ids::flexLayout);
}

void SettingsCoordinator::resetSectionOrder() {
    clearActivePresetName();
    const std::string key(SectionOrderStorage::sectionOrderKey);
    recordOpenEdit(ids::flexLayout, key, text(ids::flexLayout, key), std::nullopt);
    removeFlexKey(key);
    resolution_->applySections(assembleSections());
    if (auto live = links_.live.lock(); live && links_.bar.lock()) {
        live->requestRefresh();
    }
    scheduleSave();
}

void SettingsCoordinator::restoreSectionOrder(const std::vector<std::string>& order) {
    mergeIntoBag({{std::string(SectionOrderStorage::sectionOrderKey),
                   SettingsValue::text(SectionOrderStorage::encode(order))}},
                 ids::flexLayout);
    resolution_->applySections(assembleSections());
}

// Readers.

std::optional<std::string> SettingsCoordinator::text(const std::string& extensionID,
                                                     const std::string& key) const {
    return settings_->reader(extensionID)->string(key);
}

bool SettingsCoordinator::focusEnabled() const {
    return trueOnly(text(ids::focus, "enabled"));
}
bool SettingsCoordinator::focusMaximize() const {
    return trueOnly(text(ids::focus, "maximize"));
}
bool SettingsCoordinator::focusDivide() const {
    return trueOnly(text(ids::focus, "divide"));
}
bool SettingsCoordinator::focusMarksConcealed() const {
    return falseOnly(text(ids::focus, "markConcealed"));
}
bool SettingsCoordinator::recentApplicationsEnabled() const {
    return trueOnly(text(ids::recentApplications, "enabled"));
}
bool SettingsCoordinator::documentsEnabled() const {
    return falseOnly(text(ids::documents, "enabled"));
}
bool SettingsCoordinator::documentsCarryOutEnabled() const {
    return falseOnly(text(ids::documents, "carriesOut"));
}
bool SettingsCoordinator::foldersEnabled() const {
    return falseOnly(text(ids::folders, "enabled"));
}
bool SettingsCoordinator::foldersCarryOutEnabled() const {
    return falseOnly(text(ids::folders, "carriesOut"));
}
bool SettingsCoordinator::foldersRevealOnHover() const {
    return falseOnly(text(ids::folders, "revealOnHover"));
}
FolderSortKey SettingsCoordinator::folderSortKey() const {
    const auto stored = text(ids::folders, "sortKey");
    return stored ? parseFolderSortKey(*stored).value_or(FolderSortKey::name) : FolderSortKey::name;
}
FolderSortDirection SettingsCoordinator::folderSortDirection() const {
    return text(ids::folders, "sortDirection") == "descending" ? FolderSortDirection::descending
                                                               : FolderSortDirection::ascending;
}
FolderPresentation SettingsCoordinator::folderPresentation() const {
    const auto stored = text(ids::folders, "presentation");
    return stored ? parseFolderPresentation(*stored).value_or(FolderPresentation::list)
                  : FolderPresentation::list;
}
bool SettingsCoordinator::linksEnabled() const {
    return falseOnly(text(ids::links, "enabled"));
}
bool SettingsCoordinator::volumesEnabled() const {
    return falseOnly(text(ids::volumes, "enabled"));
}
bool SettingsCoordinator::showsDropTargetMark() const {
    return falseOnly(hostSettingText("showDropTargetMark"));
}
bool SettingsCoordinator::showsApplicationMenuEntries() const {
    return falseOnly(hostSettingText("showApplicationMenuEntries"));
}
bool SettingsCoordinator::hidesApplicationMenuDuplicateTitles() const {
    return falseOnly(hostSettingText("hideApplicationMenuDuplicateTitles"));
}
bool SettingsCoordinator::showsRecentDocuments() const {
    return falseOnly(hostSettingText("showRecentDocuments"));
}
BarStepReach SettingsCoordinator::barStepReach() const {
    return BarStepReaches::resolved(hostSettingText(std::string(BarStepReaches::configKey)));
}
BarStepEntryVisibility SettingsCoordinator::barStepEntryVisibility() const {
    return BarStepEntryVisibility::resolved(hostSettingText("barStepShowBack"),
                                            hostSettingText("barStepShowForward"));
}
std::optional<std::string> SettingsCoordinator::hostSettingText(const std::string& key) const {
    return text(ids::host, key);
}
std::optional<std::string>
SettingsCoordinator::applicationVerbSetting(const std::string& verb) const {
    return text(ids::applicationVerbs, "show." + verb);
}

HoverTowerTiming SettingsCoordinator::hoverTowerTiming() const {
    const auto milliseconds = [this](std::string_view key) {
        return HoverTowerTiming::milliseconds(text(ids::hoverTower, std::string(key)));
    };
    return HoverTowerTiming::make(
        milliseconds(HoverTowerTiming::openDwellKey), milliseconds(HoverTowerTiming::swapDwellKey),
        milliseconds(HoverTowerTiming::graceKey), milliseconds(HoverTowerTiming::reentryWindowKey));
}

} // namespace vorlane
