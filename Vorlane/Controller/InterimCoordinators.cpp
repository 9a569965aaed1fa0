// The stand-ins of the coordinators not built yet.
#include "Vorlane/Controller/InterimCoordinators.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/BuiltInIdentifiers.h"

#include <iostream>
#include <map>

namespace vorlane {

ItemListRenderCoordinator::ItemListRenderCoordinator(std::shared_ptr<ResolutionHost> resolution,
                                                     platform::Executor& executor)
    : resolution_(std::move(resolution)), executor_(&executor) {}

std::vector<BarListItem>
ItemListRenderCoordinator::barList(const ResolutionHost& resolution,
                                   const std::vector<ResolvedSlot>& slots) {
    const auto items = resolution.resolvedItemsByID();
    std::map<std::string, std::size_t> sectionRank;
    const auto& sections = resolution.sectionModel().sections;
    for (std::size_t index = 0; index < sections.size(); ++index) {
        sectionRank.emplace(sections[index].affinity, index);
    }
    std::vector<BarListItem> list;
    for (const auto& slot : slots) {
        const auto item = items.find(slot.id);
        list.push_back(
            BarListItem{slot.section, slot.position, slot.id,
                        item == items.end() ? std::string() : item->second.identity.token});
    }
    std::stable_sort(list.begin(), list.end(), [&](const BarListItem& a, const BarListItem& b) {
        const auto rank = [&](const std::string& section) {
            const auto found = sectionRank.find(section);
            return found == sectionRank.end() ? sections.size() : found->second;
        };
        if (rank(a.section) != rank(b.section)) {
            return rank(a.section) < rank(b.section);
        }
        return a.position < b.position;
    });
    return list;
}

platform::Task<bool> ItemListRenderCoordinator::refresh() {
    return run(shared_from_this());
}

platform::Task<bool>
ItemListRenderCoordinator::run(std::shared_ptr<ItemListRenderCoordinator> self) {
    auto resolution = self->resolution_;
    const std::vector<ResolvedSlot> slots = co_await resolution->resolve();
    self->items_ = barList(*resolution, slots);
    ++self->refreshCount_;
    if (platform::debugLoggingEnabled()) {
        platform::debugLog("bar refresh resolved " + std::to_string(self->items_.size()) +
                           " items");
        for (const auto& item : self->items_) {
            platform::debugLog("bar item " + item.section + " " + std::to_string(item.position) +
                               " " + item.identity);
        }
    }
    co_return true;
}

void ItemListRenderCoordinator::refreshFromSpaceChange() {
    platform::debugLog("refreshFromSpaceChange started");
    platform::spawn(*executor_, [self = shared_from_this()] { return run(self); }).detach();
}

SettingsBridge::SettingsBridge(platform::Executor& executor) : executor_(&executor) {}

namespace {

platform::Task<void> writeAndApply(std::weak_ptr<BarController> weakHost, std::string extensionID,
                                   std::string key, std::string value) {
    auto host = weakHost.lock();
    if (!host) {
        co_return;
    }
    auto writer = host->settings()->writer();
    host.reset();
    co_await writer->setString(value, key, extensionID);
    host = weakHost.lock();
    if (!host) {
        co_return;
    }
    if (extensionID == builtin::groupingSettings) {
        host->reloadSourceExtensions();
    }
    host->scheduleConfigurationPersist();
    (void)co_await host->refreshUnlessDragging();
}

} // namespace

void SettingsBridge::writeSetting(const std::string& extensionID, const std::string& key,
                                  const std::string& value) {
    platform::spawn(*executor_, &writeAndApply, host_, extensionID, key, value).detach();
}

void SettingsBridge::setGrouping(bool grouped) {
    auto host = host_.lock();
    if (!host || grouped == host->groupedActive()) {
        return;
    }
    platform::debugLog(std::string("grouping toggled to ") + (grouped ? "ON" : "OFF"));
    writeSetting(builtin::groupingSettings,
                 std::string(GroupingSettingsExtension::groupByAppSettingsKey),
                 grouped ? "true" : "false");
}

void SettingsBridge::reloadSourceExtensions() {
    if (auto host = host_.lock()) {
        host->reloadSourceExtensions();
    }
}

bool StatePresetCoordinator::loadPersistedConfig() {
    if (auto host = host_.lock()) {
        host->applyLaunchGroupedChoice();
    }
    return false;
}

void StatePresetCoordinator::persistNow() {
    persistScheduled_ = false;
    persistConfiguration();
}

void StatePresetCoordinator::persistConfiguration() {
    auto host = host_.lock();
    if (!host || !host->stateStore()) {
        return;
    }
    ++writes_;
    if (!host->stateStore()->persist(host->currentBarState(), BarStateStore::url())) {
        // Reported whether or not debug lines are on: the user's arrangement was not saved.
        std::cerr << "[vorlane] state persist failed, last good file kept" << std::endl;
    }
}

void IdleChromeCoordinator::loadChromeExtension() {
    if (auto host = host_.lock()) {
        (void)host->loadChromeFeature();
    }
}

platform::Task<void> IdleTowerCoordinator::reopenGroup(ItemIdentity, platform::Rect) {
    co_return;
}

void IdleInputRouter::setClickMonitor(std::shared_ptr<platform::Disposable> token) {
    if (clickMonitor_ && clickMonitor_ != token) {
        clickMonitor_->dispose();
    }
    clickMonitor_ = std::move(token);
}

void IdleInputRouter::teardown() {
    if (clickMonitor_) {
        clickMonitor_->dispose();
        clickMonitor_.reset();
    }
}

} // namespace vorlane
