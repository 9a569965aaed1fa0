// The inert probe bar and its settings.
#include "Probes/Kit/InertProbeBar.h"

#include "Probes/Kit/InertSettingsHost.h"
#include "Probes/Kit/ProbeBarConstruction.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarInspection.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"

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

SettingsHostActions probeHostActions(std::vector<BadgeKindDescriptor> badgeKinds) {
    InertHostActionDependencies dependencies;
    dependencies.badgeKinds = std::move(badgeKinds);
    return inertSettingsHostActions(std::move(dependencies));
}

std::shared_ptr<const SettingsHostModel> makeProbeSettingsModel(const BarController& controller) {
    platform::assertMainThread("makeProbeSettingsModel");
    auto actions = std::make_shared<const SettingsHostActions>(
        probeHostActions(inspection::badgeKinds(controller)));
    return inspection::settingsHostModelOver(controller, std::move(actions));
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

SettingsListView* makeProbeListView(const SettingsList& list, const SettingsHostActions& actions) {
    platform::assertMainThread("makeProbeListView");
    auto controls = SettingsListCatalog::controls(list.key, actions, {});
    if (!controls) {
        return nullptr;
    }
    return &SettingsListView::make(list, std::move(*controls));
}

void buildProbeSettingsPage(DetailViewController& pane, const std::string& title,
                            const std::vector<SettingsSection>& sections,
                            std::function<std::optional<std::string>(const std::string& key)> value,
                            std::shared_ptr<const SettingsHostActions> actions,
                            std::shared_ptr<SettingsGeneralHost> host) {
    platform::assertMainThread("buildProbeSettingsPage");
    const std::string pageID = "probe." + title;
    const std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : sections) {
        owned.push_back(OwnedSettingsSection{owner, section});
    }
    const auto page = SettingsSectionOwnership::page(pageID, title, owned);
    pane.buildExtensionPage(
        pageID, title, owned, page, {}, DetailViewController::controllingKeys(owned),
        [value = std::move(value)](const std::string&, const std::string& key) {
            return value(key);
        },
        [](const std::string&, const std::string&, const std::string&) {},
        // The views hold the host weakly; the lambda keeps it for as long as the pane lives.
        [actions, host](const std::string& viewKey) {
            return SettingsCustomViewFactory::makeView(viewKey, *actions,
                                                       std::weak_ptr<SettingsGeneralHost>(host));
        },
        [actions](const SettingsList& list) -> QWidget* {
            auto* made = makeProbeListView(list, *actions);
            return made ? &made->view() : nullptr;
        });
    pane.layOutDetachedPane();
}

std::shared_ptr<DetailViewController>
renderSettingsPaneForProbe(const std::string& title, const std::vector<SettingsSection>& sections,
                           const std::optional<std::map<std::string, std::string>>& gateValues) {
    platform::assertMainThread("renderSettingsPaneForProbe");
    const bool panesGated = std::getenv("VORLANE_PROBE_PANES_GATED") != nullptr;
    const auto context = probeGateContext(sections, gateValues, panesGated);

    auto controller = DetailViewController::make();
    std::size_t rows = 0;
    for (const auto& section : sections) {
        rows += section.rows.size();
    }
    controller->setDetachedPaneSize(
        paneWidth, std::max(static_cast<int>(rows) * rowHeight, minimumPaneHeight));
    buildProbeSettingsPage(
        *controller, title, sections,
        [context](const std::string& key) { return probeGateValue(context, key); },
        std::make_shared<const SettingsHostActions>(probeHostActions({})),
        std::make_shared<InertSettingsGeneralHost>());
    return controller;
}

} // namespace vorlane::probes
