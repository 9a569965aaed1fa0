// The fixture bar's service stand-ins.
#include "Probes/Kit/DragProbeServices.h"

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

platform::Task<void> dragServicesDone() {
    co_return;
}

platform::Task<std::optional<std::string>> dragServicesNothing() {
    co_return std::nullopt;
}

} // namespace

std::vector<WindowInfo> DragProbeWindowService::currentWindows() const {
    platform::assertMainThread("DragProbeWindowService.currentWindows");
    return spaceAwareProvider ? spaceAwareProvider() : windows;
}

std::vector<ItemIdentity> DragProbeWindowService::focusOrder() const {
    const auto current = currentWindows();
    if (current.empty()) {
        return {};
    }
    if (frontmostOverride) {
        const auto named = std::find_if(current.begin(), current.end(), [&](const WindowInfo& w) {
            return w.identity == *frontmostOverride;
        });
        if (named != current.end()) {
            return {named->identity};
        }
    }
    return {current.front().identity};
}

platform::Task<std::optional<std::string>> DragProbeWindowService::captureToken(ItemIdentity) {
    return dragServicesNothing();
}

platform::Task<void> DragProbeWindowService::minimize(ItemIdentity) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::close(ItemIdentity) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::raise(ItemIdentity window) {
    platform::assertMainThread("DragProbeWindowService.raise");
    raised.push_back(std::move(window));
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::hide(ItemIdentity) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::reveal(ItemIdentity) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::move(ItemIdentity, platform::Point) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::resize(ItemIdentity, platform::Size) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::arrange(ItemIdentity, platform::Rect) {
    return dragServicesDone();
}

platform::Task<void> DragProbeWindowService::newWindow(ItemIdentity) {
    return dragServicesDone();
}

void DragProbeSpaceService::setCurrentSpaceID(const std::string& id) {
    platform::assertMainThread("DragProbeSpaceService.setCurrentSpaceID");
    currentSpaceID = id;
    // A handler may register another; only those present now run.
    const auto handlers = changeHandlers;
    for (const auto& handler : handlers) {
        if (handler) {
            handler();
        }
    }
}

std::optional<std::string> DragProbeSpaceService::currentSpace() const {
    return currentSpaceID;
}

std::optional<std::string> DragProbeSpaceService::currentPhysicalSpace() const {
    return currentSpaceID;
}

std::vector<std::string> DragProbeSpaceService::orderedSpaces() const {
    // The map keeps its keys in ascending order already.
    std::vector<std::string> spaces;
    for (const auto& [space, windows] : rosterBySpace) {
        spaces.push_back(space);
    }
    return spaces;
}

platform::Task<void> DragProbeSpaceService::requestSwitch(std::string spaceID) {
    platform::assertMainThread("DragProbeSpaceService.requestSwitch");
    switchRequests.push_back(std::move(spaceID));
    return dragServicesDone();
}

std::shared_ptr<platform::Disposable>
DragProbeSpaceService::onSpaceChange(std::function<void()> handler) {
    platform::assertMainThread("DragProbeSpaceService.onSpaceChange");
    changeHandlers.push_back(std::move(handler));
    return std::make_shared<platform::NullDisposable>();
}

std::vector<std::string> DragProbeSpaceService::windowSpaces(std::uint32_t) const {
    return {currentSpaceID};
}

std::vector<WindowInfo> DragProbeSpaceService::windows(const std::string& spaceID) const {
    const auto found = rosterBySpace.find(spaceID);
    return found == rosterBySpace.end() ? std::vector<WindowInfo>{} : found->second;
}

std::vector<FullscreenWindow> DragProbeSpaceService::fullscreenWindows() const {
    return {};
}

platform::Task<std::optional<std::string>> DragProbeAppService::appIconToken(std::string) {
    return dragServicesNothing();
}

platform::Task<std::optional<std::string>>
DragProbeAppService::installedApplicationName(std::string) {
    return dragServicesNothing();
}

std::vector<std::string> DragProbeAppService::runningApps() const {
    return {};
}

platform::Task<void> DragProbeAppService::activate(std::string) {
    return dragServicesDone();
}

platform::Task<void> DragProbeAppService::hide(std::string) {
    return dragServicesDone();
}

platform::Task<void> DragProbeAppService::hideOthers(std::string) {
    return dragServicesDone();
}

std::shared_ptr<DragProbeSpaceService> emptyProbeSpace(std::string spaceID) {
    return probeSpaceOf(std::move(spaceID), {});
}

std::shared_ptr<DragProbeWindowService> probeWindowsOf(std::vector<WindowInfo> records) {
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = std::move(records);
    return windows;
}

std::shared_ptr<DragProbeSpaceService> probeSpaceOf(std::string spaceID,
                                                    std::vector<WindowInfo> records) {
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::move(spaceID);
    spaces->rosterBySpace[spaces->currentSpaceID] = std::move(records);
    return spaces;
}

std::string dragProbeIdentity(std::string_view name) {
    return std::string(dragProbeIdentityPrefix) + std::string(name);
}

WindowInfo makeDragProbeWindow(const std::string& name, const std::string& title,
                               const std::optional<std::string>& bundleID) {
    WindowInfo window;
    window.identity = ItemIdentity{dragProbeIdentity(name)};
    window.ownerBundleID = bundleID.value_or("app.vorlane.probe." + name);
    window.title = title;
    return window;
}

} // namespace vorlane::probes
