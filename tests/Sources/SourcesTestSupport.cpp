/*
 * Coroutine bodies for the fakes that the header declares. None of them waits on other work: each
 * runs straight to its co_return, so a test can check the recorded state as soon as the task has
 * finished. A few leave a trace in public fields, such as switches, raised, asked and orders,
 * while the rest only satisfy the interface and ignore their arguments.
 */
#include "tests/Sources/SourcesTestSupport.h"

namespace vorlane::test_support {

// Moves current but leaves physical alone and runs no onSpaceChange handler; changeSpace does
// both. After requestSwitch("8") from "1", current is "8" and physical is still "1".
platform::Task<void> FakeSpaceService::requestSwitch(std::string spaceID) {
    switches.push_back(spaceID);
    current = spaceID;
    co_return;
}

platform::Task<std::optional<std::string>> FakeWindowService::captureToken(ItemIdentity) {
    co_return std::nullopt;
}

platform::Task<void> FakeWindowService::minimize(ItemIdentity) {
    co_return;
}

platform::Task<void> FakeWindowService::close(ItemIdentity) {
    co_return;
}

platform::Task<void> FakeWindowService::raise(ItemIdentity window) {
    raised.push_back(window.token);
    co_return;
}

platform::Task<void> FakeWindowService::hide(ItemIdentity) {
    co_return;
}

platform::Task<void> FakeWindowService::reveal(ItemIdentity) {
    co_return;
}

platform::Task<void> FakeWindowService::move(ItemIdentity, platform::Point) {
    co_return;
}

platform::Task<void> FakeWindowService::resize(ItemIdentity, platform::Size) {
    co_return;
}

platform::Task<void> FakeWindowService::arrange(ItemIdentity, platform::Rect) {
    co_return;
}

platform::Task<void> FakeWindowService::newWindow(ItemIdentity) {
    co_return;
}

platform::Task<std::optional<std::string>> FakeAppService::appIconToken(std::string bundleID) {
    // Recorded before the lookup, so a question about an unknown application shows up too.
    asked.push_back(bundleID);
    const auto found = icons.find(bundleID);
    co_return found == icons.end() ? std::nullopt : std::optional<std::string>(found->second);
}

platform::Task<void> FakeAppService::activate(std::string) {
    co_return;
}

platform::Task<void> FakeAppService::hide(std::string) {
    co_return;
}

platform::Task<void> FakeAppService::hideOthers(std::string) {
    co_return;
}

platform::Task<std::vector<SourceItem>> FixedUpstream::currentItems() {
    ++calls;
    co_return items;
}

platform::Task<std::vector<SourceItem>> FixedSource::items(std::vector<OrderedItem> order) {
    orders.push_back(order);
    co_return items_;
}

} // namespace vorlane::test_support
