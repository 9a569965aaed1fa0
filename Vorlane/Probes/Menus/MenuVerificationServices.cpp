// The menu verification pass's stand-in services and callbacks.
#include "Vorlane/Probes/Menus/MenuVerificationServices.h"

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane::probes {

namespace {

// Already has nothing left to do when it runs. The stub methods return it instead of being
// coroutines themselves, so their unused arguments are not kept in a frame.
platform::Task<void> done() {
    co_return;
}

platform::Task<std::optional<std::string>> nothing() {
    co_return std::nullopt;
}

// The cell is held by value, so it stays alive until the body has run even if the handler is gone
// by then.
platform::Task<void> recordDispatch(std::shared_ptr<SettingsDispatchCell> cell) {
    platform::assertMainThread("settingsDispatchHandler");
    // The flag is only ever raised here: it tells that a dispatch happened, not how many.
    cell->dispatched = true;
    co_return;
}

} // namespace

StubWindowService::StubWindowService(std::vector<WindowInfo> windows)
    : windows_(std::move(windows)) {}

std::vector<WindowInfo> StubWindowService::currentWindows() const {
    // The list stays as constructed. Closing, hiding or moving a window through this stub
    // completes without changing what is reported here.
    return windows_;
}
std::vector<ItemIdentity> StubWindowService::focusOrder() const {
    return {};
}
platform::Task<std::optional<std::string>> StubWindowService::captureToken(ItemIdentity) {
    // Capturing completes normally but yields no token, whichever window is asked for.
    return nothing();
}
platform::Task<void> StubWindowService::minimize(ItemIdentity) {
    return done();
}
platform::Task<void> StubWindowService::close(ItemIdentity) {
    return done();
}
platform::Task<void> StubWindowService::raise(ItemIdentity) {
    return done();
}
platform::Task<void> StubWindowService::hide(ItemIdentity) {
    return done();
}
platform::Task<void> StubWindowService::reveal(ItemIdentity) {
    return done();
}
platform::Task<void> StubWindowService::move(ItemIdentity, platform::Point) {
    return done();
}
platform::Task<void> StubWindowService::resize(ItemIdentity, platform::Size) {
    return done();
}
platform::Task<void> StubWindowService::arrange(ItemIdentity, platform::Rect) {
    return done();
}
platform::Task<void> StubWindowService::newWindow(ItemIdentity) {
    return done();
}

std::optional<std::string> StubSpaceService::currentSpace() const {
    // The current Space, the physical one and the ordered list all give the same identifier, so
    // the current Space is found in the list.
    return std::string(onlySpace);
}
std::optional<std::string> StubSpaceService::currentPhysicalSpace() const {
    return std::string(onlySpace);
}
std::vector<std::string> StubSpaceService::orderedSpaces() const {
    return {std::string(onlySpace)};
}
platform::Task<void> StubSpaceService::requestSwitch(std::string) {
    // The switch completes without effect: the current Space stays the same and no change is
    // announced.
    return done();
}
std::shared_ptr<platform::Disposable> StubSpaceService::onSpaceChange(std::function<void()>) {
    // The callback is dropped and so never called. The caller still gets a real object to dispose
    // of, not a null pointer.
    return std::make_shared<platform::NullDisposable>();
}
std::vector<std::string> StubSpaceService::windowSpaces(std::uint32_t) const {
    // No window is placed on the one Space, even when the window stub lists some.
    return {};
}
std::vector<WindowInfo> StubSpaceService::windows(const std::string&) const {
    return {};
}
std::vector<FullscreenWindow> StubSpaceService::fullscreenWindows() const {
    return {};
}

FixedTrashService::FixedTrashService(bool empty) : empty_(empty) {}

bool FixedTrashService::isEmpty() const {
    // Fixed at construction: neither trashing nor emptying changes the answer, so a menu can be
    // checked in either state.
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
    // Each invocation passes a copy of the shared pointer, so the handler can run repeatedly and
    // report into the same cell.
    return [cell = std::move(cell)] { return recordDispatch(cell); };
}

AssetSweepStatus assetSweepStatusReadStub() {
    return AssetSweepStatus::nothingToReclaim();
}

void reclaimUnusedMediaStub(std::function<void(AssetSweepStatus)> done) {
    platform::assertMainThread("reclaimUnusedMediaStub");
    // The parameter hides the helper of the same name above. The callback runs before this
    // function returns, so a caller must be ready for its result during the call.
    if (done) {
        done(AssetSweepStatus::nothingToReclaim());
    }
}

} // namespace vorlane::probes
