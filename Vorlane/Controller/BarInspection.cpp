#include "Vorlane/Controller/BarInspection.h"

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Hosting/Settings/SettingsUndoStack.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarSeamParts.h"
#include "Vorlane/Controller/ProgramChromeCoordinator.h"
#include "Vorlane/Controller/ProgramPresetCoordinator.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderStages.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

namespace vorlane {

namespace seam {

std::shared_ptr<RenderCoordinator> renderOf(const BarController& bar) {
    const auto* adapter = dynamic_cast<RenderCoordinatorAdapter*>(bar.renderCoordinator().get());
    return adapter ? adapter->coordinator() : nullptr;
}

std::shared_ptr<input::InputRouter> routerOf(const BarController& bar) {
    const auto* routing = dynamic_cast<input::RouterInputRouting*>(bar.inputRouting().get());
    return routing ? routing->router() : nullptr;
}

std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar) {
    const auto& routing = bar.inputRouting();
    return routing ? std::dynamic_pointer_cast<input::BarDragDestinationView>(
                         routing->dragDestinationView())
                   : nullptr;
}

} // namespace seam

namespace inspection {

namespace {

std::vector<std::shared_ptr<BoxItemView>> topLevelViews(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

} // namespace

ItemViewReading readingOf(const BoxItemView& view) {
    const bool container =
        view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
    ItemViewReading reading{view.identity().token, view.section(), view.frame(),
                            view.isHidden(),       container,      {}};
    if (container) {
        for (const auto& subview : view.subviews()) {
            if (const auto* member = dynamic_cast<const BoxItemView*>(subview.get())) {
                reading.members.push_back(readingOf(*member));
            }
        }
    }
    return reading;
}

std::vector<ItemViewReading> itemViews(const BarController& bar) {
    platform::assertMainThread("inspection.itemViews");
    std::vector<ItemViewReading> readings;
    for (const auto& view : topLevelViews(bar)) {
        readings.push_back(readingOf(*view));
    }
    return readings;
}

std::vector<ItemViewReading> containerItemViews(const BarController& bar) {
    platform::assertMainThread("inspection.containerItemViews");
    std::vector<ItemViewReading> readings;
    const auto render = seam::renderOf(bar);
    const auto& substrate = render ? render->dependencies().substrate : nullptr;
    const auto container = substrate ? substrate->itemContainerView() : nullptr;
    if (!container) {
        return readings;
    }
    for (const auto& subview : container->subviews()) {
        if (const auto* view = dynamic_cast<const BoxItemView*>(subview.get())) {
            readings.push_back(readingOf(*view));
        }
    }
    return readings;
}

std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity) {
    std::optional<ItemViewReading> found;
    readItemView(bar, identity, [&](const BoxItemView& view) { found = readingOf(view); });
    return found;
}

bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readItemView");
    for (const auto& view : topLevelViews(bar)) {
        if (view->identity().token == identity) {
            read(*view);
            return true;
        }
    }
    return false;
}

std::optional<double> interItemGap(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? std::optional(router->interItemGap()) : std::nullopt;
}

std::optional<LayoutReading> layout(const BarController& bar) {
    platform::assertMainThread("inspection.layout");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    LayoutReading reading;
    reading.chrome = render->currentChrome();
    reading.settledGap = render->settled().gap();
    reading.settledContentExtent = render->settled().contentExtent();
    for (const auto& [index, degradation] : render->sizingOutcome().degradations()) {
        if (degradation.iconSide) {
            reading.degradedIconSides.push_back(*degradation.iconSide);
        }
    }
    if (const auto& stages = render->dependencies().stages) {
        reading.mainAxisAvailability = stages->mainAxisAvailability(*render);
    }
    return reading;
}

std::optional<drag::DragSession> dragSession(const BarController& bar) {
    platform::assertMainThread("inspection.dragSession");
    const auto router = seam::routerOf(bar);
    return router ? std::optional<drag::DragSession>(router->dragSession()) : std::nullopt;
}

bool dragMachineActive(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router && router->dragSession().machine.isActive();
}

std::optional<platform::Size> dragImageSize(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->dragImageSize : std::nullopt;
}

std::optional<platform::Rect> panelFrame(const BarController& bar) {
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel ? std::optional(panel->currentFrame()) : std::nullopt;
}

std::optional<platform::Bitmap> panelPicture(const BarController& bar) {
    platform::assertMainThread("inspection.panelPicture");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    const auto content = panel ? panel->contentContainerView() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    const platform::Rect bounds = content->bounds();
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) {
        return std::nullopt;
    }
    // Drawn over the window background, as the panel shows over a desktop; the content's own
    // background is put back before the picture is handed out.
    auto& layer = *content->layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    const double scale = panel->panel().backingScale();
    platform::Bitmap drawn = content->snapshot(bounds, scale > 0 ? scale : 1.0);
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

// Versions, history, stores and menus

namespace {

std::shared_ptr<PresetCoordinator> presetsOf(const BarController& bar) {
    const auto* program =
        dynamic_cast<const ProgramPresetCoordinator*>(bar.presetCoordinator().get());
    return program ? program->coordinator() : nullptr;
}

platform::Task<std::vector<SettingsListRow>> noLibraryRows() {
    co_return std::vector<SettingsListRow>{};
}

} // namespace

std::optional<PresetEnvelope> liveConfiguration(const BarController& bar) {
    platform::assertMainThread("inspection.liveConfiguration");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->liveSnapshot()) : std::nullopt;
}

std::optional<BarState> liveBarState(const BarController& bar) {
    platform::assertMainThread("inspection.liveBarState");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->liveBarState()) : std::nullopt;
}

std::optional<ChromeConfig> liveChrome(const BarController& bar) {
    platform::assertMainThread("inspection.liveChrome");
    const auto* program =
        dynamic_cast<const ProgramChromeCoordinator*>(bar.chromeCoordinator().get());
    return program && program->coordinator() ? std::optional(program->coordinator()->chromeConfig())
                                             : std::nullopt;
}

std::optional<std::string> storedSetting(const BarController& bar, const std::string& extensionID,
                                         const std::string& key) {
    platform::assertMainThread("inspection.storedSetting");
    const auto& settings = bar.settingsStore();
    const auto reader = settings ? settings->reader(extensionID) : nullptr;
    return reader ? reader->string(key) : std::nullopt;
}

std::vector<UserGroupRecord> userGroups(const BarController& bar) {
    platform::assertMainThread("inspection.userGroups");
    const auto groups = bar.readout().userGroupStore;
    return groups ? groups->records() : std::vector<UserGroupRecord>{};
}

std::optional<PresetApplyCounts> presetApplies(const BarController& bar) {
    platform::assertMainThread("inspection.presetApplies");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto& counts = presets->applyFollowUps();
    return PresetApplyCounts{counts.applied, counts.skippedAsStale};
}

std::optional<LaunchLoadReading> launchLoad(const BarController& bar) {
    platform::assertMainThread("inspection.launchLoad");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(LaunchLoadReading{presets->launchRecoveryOutcome(),
                                                     presets->launchDropWarnings()})
                   : std::nullopt;
}

std::optional<HistoryPreviewReading> historyPreview(const BarController& bar) {
    platform::assertMainThread("inspection.historyPreview");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto& preview = presets->historyPreview();
    return HistoryPreviewReading{preview.baseline, preview.entries, preview.position,
                                 preview.dropWarnings};
}

std::string shippedPresetIdentifier(int index) {
    using Preset = PresetCoordinator::FlagshipPreset;
    switch (index) {
    case 0:
        return PresetCoordinator::identifier(Preset::berth);
    case 1:
        return PresetCoordinator::identifier(Preset::keel);
    case 2:
        return PresetCoordinator::identifier(Preset::spar);
    default:
        return {};
    }
}

std::optional<SettingsStepsReading> settingsSteps(const BarController& bar) {
    platform::assertMainThread("inspection.settingsSteps");
    const auto settings =
        std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator());
    if (!settings || !settings->coordinator()) {
        return std::nullopt;
    }
    const SettingsUndoStack& stack = settings->coordinator()->undoStack();
    SettingsStepsReading reading;
    reading.open = stack.hasOpenWindow();
    // The stack is a plain value: copies are stepped to list its steps, the bar's own untouched.
    SettingsUndoStack backward = stack;
    while (auto step = backward.undo()) {
        reading.back.push_back(std::move(step->name));
    }
    SettingsUndoStack forward = stack;
    while (auto step = forward.redo()) {
        reading.forward.push_back(std::move(step->name));
    }
    return reading;
}

std::string_view hostSettingsOwner() {
    return input::InputRouter::hostSettingsOwner;
}

bool panelShown(const BarController& bar) {
    platform::assertMainThread("inspection.panelShown");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel && !panel->isHidden();
}

std::optional<platform::Rect> panelContentBounds(const BarController& bar) {
    platform::assertMainThread("inspection.panelContentBounds");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    const auto content = panel ? panel->contentContainerView() : nullptr;
    return content ? std::optional(content->bounds()) : std::nullopt;
}

platform::Task<std::vector<SettingsListRow>> mediaLibraryReadAgain(const BarController& bar) {
    platform::assertMainThread("inspection.mediaLibraryReadAgain");
    const auto settings =
        std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator());
    return settings ? settings->rereadMediaLibraryRows() : noLibraryRows();
}

} // namespace inspection

} // namespace vorlane
