// The inert probe bar and its settings.
#include "Probes/Kit/InertProbeBar.h"

#include "Probes/Kit/ProbeBarConstruction.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cstdlib>

namespace vorlane::probes {

namespace {

platform::Task<void> inertBarDone() {
    co_return;
}

platform::Task<std::optional<std::string>> inertBarNothing() {
    co_return std::nullopt;
}

constexpr int paneWidth = 700;
constexpr int rowHeight = 150;
constexpr int minimumPaneHeight = 700;

} // namespace

std::vector<WindowInfo> InertProbeWindowService::currentWindows() const {
    return {};
}
std::vector<ItemIdentity> InertProbeWindowService::focusOrder() const {
    return {};
}
platform::Task<std::optional<std::string>> InertProbeWindowService::captureToken(ItemIdentity) {
    return inertBarNothing();
}
platform::Task<void> InertProbeWindowService::minimize(ItemIdentity) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::close(ItemIdentity) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::raise(ItemIdentity) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::hide(ItemIdentity) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::reveal(ItemIdentity) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::move(ItemIdentity, platform::Point) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::resize(ItemIdentity, platform::Size) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::arrange(ItemIdentity, platform::Rect) {
    return inertBarDone();
}
platform::Task<void> InertProbeWindowService::newWindow(ItemIdentity) {
    return inertBarDone();
}

std::optional<std::string> InertProbeSpaceService::currentSpace() const {
    return std::nullopt;
}
std::optional<std::string> InertProbeSpaceService::currentPhysicalSpace() const {
    return std::nullopt;
}
std::vector<std::string> InertProbeSpaceService::orderedSpaces() const {
    return {};
}
platform::Task<void> InertProbeSpaceService::requestSwitch(std::string) {
    return inertBarDone();
}
std::shared_ptr<platform::Disposable> InertProbeSpaceService::onSpaceChange(std::function<void()>) {
    return std::make_shared<platform::NullDisposable>();
}
std::vector<std::string> InertProbeSpaceService::windowSpaces(std::uint32_t) const {
    return {};
}
std::vector<WindowInfo> InertProbeSpaceService::windows(const std::string&) const {
    return {};
}
std::vector<FullscreenWindow> InertProbeSpaceService::fullscreenWindows() const {
    return {};
}

std::shared_ptr<BarController> initForInertProbeServices(
    ProgramBarBase base, const ScreenMetrics& screen,
    std::shared_ptr<InertProbeWindowService> windows,
    std::shared_ptr<InertProbeSpaceService> spaces, std::shared_ptr<InertProbeAppService> apps,
    std::function<void()> openSettings, std::function<void()> onChromeChange) {
    return createProbeBarController(std::move(base),
                                    ProbeBarParts{screen, std::move(windows), std::move(spaces),
                                                  std::move(apps), std::move(openSettings),
                                                  std::move(onChromeChange)});
}

std::shared_ptr<const SettingsHostModel> makeProbeSettingsModel(const BarController& controller) {
    platform::assertMainThread("makeProbeSettingsModel");
    return inspection::inertSettingsHostModelOver(controller);
}

std::vector<ProbeDestinationOutline> outlineSettingsDestinations(const BarController& controller) {
    platform::assertMainThread("outlineSettingsDestinations");
    std::vector<ProbeDestinationOutline> outline;
    for (const auto& destination : makeProbeSettingsModel(controller)->destinations()) {
        ProbeDestinationOutline entry{destination.title, {}};
        for (const auto& owned : destination.sections) {
            entry.sections.push_back(owned.section);
        }
        outline.push_back(std::move(entry));
    }
    return outline;
}

ProbeGateContext probeGateContext(const std::vector<SettingsSection>& sections,
                                  const std::optional<std::map<std::string, std::string>>& given,
                                  bool panesGatedSet) {
    ProbeGateContext context;
    context.showGated = panesGatedSet || given.has_value();
    context.gateValues = given ? *given : rowOpeningValues(sections);
    return context;
}

std::optional<std::string> probeGateValue(const ProbeGateContext& context, const std::string& key) {
    if (!context.showGated) {
        return std::nullopt;
    }
    if (context.gateValues.empty()) {
        return "true";
    }
    const auto found = context.gateValues.find(key);
    return found == context.gateValues.end() ? std::string("true") : found->second;
}

std::map<std::string, std::string> rowOpeningValues(const std::vector<SettingsSection>& sections) {
    platform::assertMainThread("rowOpeningValues");
    std::map<std::string, std::string> values;
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            if (!row.visibility()) {
                continue;
            }
            if (const auto opening = row.visibility()->openingValues()) {
                for (const auto& [key, value] : *opening) {
                    values[key] = value;
                }
            }
        }
    }
    return values;
}

void readProbeSettingsPage(const std::string& title, const std::vector<SettingsSection>& sections,
                           ProbeSettingValue value, int width, int height, bool layOutWholeTree,
                           const std::function<void(const inspection::LentSettingsPage&)>& read) {
    platform::assertMainThread("readProbeSettingsPage");
    const std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : sections) {
        owned.push_back(OwnedSettingsSection{owner, section});
    }
    inspection::readSettingsPage(
        "probe." + title, title, owned,
        [value = std::move(value)](const std::string&, const std::string& key) {
            return value(key);
        },
        width, height, layOutWholeTree, read);
}

void renderSettingsPaneForProbe(
    const std::string& title, const std::vector<SettingsSection>& sections,
    const std::optional<std::map<std::string, std::string>>& gateValues,
    const std::function<void(const inspection::LentSettingsPage&)>& read) {
    platform::assertMainThread("renderSettingsPaneForProbe");
    const bool panesGated = std::getenv("VORLANE_PROBE_PANES_GATED") != nullptr;
    const auto context = probeGateContext(sections, gateValues, panesGated);
    std::size_t rows = 0;
    for (const auto& section : sections) {
        rows += section.rows.size();
    }
    readProbeSettingsPage(
        title, sections, [context](const std::string& key) { return probeGateValue(context, key); },
        paneWidth, std::max(static_cast<int>(rows) * rowHeight, minimumPaneHeight), false, read);
}

} // namespace vorlane::probes
