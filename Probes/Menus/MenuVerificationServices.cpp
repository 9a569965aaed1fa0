// The menu verification pass's stand-in services and callbacks.
#include "Probes/Menus/MenuVerificationServices.h"

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane::probes {

namespace {

platform::Task<void> done() {
    co_return;
}

platform::Task<void> recordDispatch(std::shared_ptr<SettingsDispatchCell> cell) {
    platform::assertMainThread("settingsDispatchHandler");
    cell->dispatched = true;
    co_return;
}

} // namespace

StubWindowService::StubWindowService(std::vector<WindowInfo> windows)
    : windows_(std::move(windows)) {}

std::vector<WindowInfo> StubWindowService::currentWindows() const {
    return windows_;
}

std::optional<std::string> StubSpaceService::currentSpace() const {
    return std::string(onlySpace);
}
std::optional<std::string> StubSpaceService::currentPhysicalSpace() const {
    return std::string(onlySpace);
}
std::vector<std::string> StubSpaceService::orderedSpaces() const {
    return {std::string(onlySpace)};
}

FixedTrashService::FixedTrashService(bool empty) : empty_(empty) {}

bool FixedTrashService::isEmpty() const {
    return empty_;
}
platform::Task<void> FixedTrashService::trash(std::vector<std::string>) {
    return done();
}
platform::Task<void> FixedTrashService::empty() {
    return done();
}
void FixedTrashService::open() {}
std::shared_ptr<platform::Disposable> FixedTrashService::onChange(std::function<void()>) {
    return std::make_shared<platform::NullDisposable>();
}

CommandAction settingsDispatchHandler(std::shared_ptr<SettingsDispatchCell> cell) {
    return [cell = std::move(cell)] { return recordDispatch(cell); };
}

AssetSweepStatus assetSweepStatusReadStub() {
    return AssetSweepStatus::nothingToReclaim();
}

void reclaimUnusedMediaStub(std::function<void(AssetSweepStatus)> done) {
    platform::assertMainThread("reclaimUnusedMediaStub");
    if (done) {
        done(AssetSweepStatus::nothingToReclaim());
    }
}

} // namespace vorlane::probes
