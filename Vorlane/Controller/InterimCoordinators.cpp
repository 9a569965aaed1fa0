// The stand-ins of the coordinators not built yet.
#include "Vorlane/Controller/InterimCoordinators.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"

namespace vorlane {

platform::Task<void> IdleInputRouter::stepGroupWindow(bool, std::vector<UserGroupRecord>) {
    co_return;
}

void IdleChromeCoordinator::loadChromeExtension() {
    if (const auto bar = bar_.lock()) {
        (void)bar->loadChromeFeature();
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
