// The stand-ins of the coordinators not built yet.
#include "Vorlane/Controller/InterimCoordinators.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/BuiltInIdentifiers.h"

#include <iostream>

namespace vorlane {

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

platform::Task<void> refreshHost(std::weak_ptr<BarController> weakHost) {
    if (auto host = weakHost.lock()) {
        (void)co_await host->refreshUnlessDragging();
    }
}

} // namespace

void SettingsBridge::writeSetting(const std::string& extensionID, const std::string& key,
                                  const std::string& value) {
    platform::spawn(*executor_, &writeAndApply, host_, extensionID, key, value).detach();
}

void SettingsBridge::mergeIntoBag(const decltype(SettingsBag::values)& values,
                                  const std::string& extensionID) {
    if (auto host = host_.lock()) {
        SettingsBag bag = host->settings()->bag(extensionID);
        for (const auto& [key, value] : values) {
            bag.values.insert_or_assign(key, value);
        }
        host->settings()->seed(std::move(bag), extensionID);
    }
}

void SettingsBridge::applyChromeChange(const std::string& extensionID, const std::string&) {
    auto host = host_.lock();
    if (!host) {
        return;
    }
    if (extensionID == builtin::groupingSettings) {
        host->reloadSourceExtensions();
    }
    platform::spawn(*executor_, &refreshHost, host_).detach();
}

SectionModel SettingsBridge::assembleSections() {
    if (auto host = host_.lock()) {
        return host->sectionRegistry()->assemble({}, MainAlign::start);
    }
    return {};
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

platform::Task<void> StatePresetCoordinator::applyRestorePoint(BarRestorePoint) {
    co_return;
}

platform::Task<void> StatePresetCoordinator::applyReset(BarResetScope) {
    co_return;
}

void IdleChromeCoordinator::loadChromeExtension() {
    if (auto host = host_.lock()) {
        (void)host->loadChromeFeature();
    }
}

InterimEdgeChrome::InterimEdgeChrome(std::shared_ptr<BarPanelSubstrate> substrate)
    : substrate_(std::move(substrate)) {}

bool InterimEdgeChrome::applyChrome(std::optional<double>) {
    const auto coordinator = coordinator_.lock();
    if (!coordinator) {
        return false;
    }
    const auto host = coordinator->host();
    if (!host) {
        return false;
    }
    const DockEdge edge = host->edge();
    return substrate_->applyChromeFrame(
        BarGeometry::barFrame(edge, host->screen(), coordinator->barThickness()),
        BarGeometry::physicalEdge(edge), false);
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
