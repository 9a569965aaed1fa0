// The program's makers of the bar controller's parts.
#include "Vorlane/Wiring/ProgramFactories.h"

#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/Controller/MadeCoordinators.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Render/BarPanelSubstrateAdapter.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Wiring/HostedSections.h"
#include "Vorlane/Wiring/IdleInputRouter.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramBarPorts.h"
#include "Vorlane/Wiring/ProgramChromeCoordinator.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "Vorlane/Wiring/ProgramSettingsCoordinator.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

namespace vorlane {
namespace {

// Host images (the trash, application icons) are drawn at this point size and backing scale.
constexpr double hostImagePointSize = 64;
constexpr double hostImageScale = 2;

} // namespace

BundledBuiltInCandidates::BundledBuiltInCandidates(
    std::shared_ptr<FileProbe> files, std::shared_ptr<RecentApplicationsReader> recentApplications,
    ApplicationVerbsMenu::StateReader applicationState)
    : inputs_{std::move(files), std::move(recentApplications), std::move(applicationState)} {}

std::optional<ExtensionCandidate>
BundledBuiltInCandidates::candidate(const BuiltInRequest& request) {
    const auto* feature = BuiltInFeatures::find(request.id);
    if (!feature || !feature->make) {
        return std::nullopt;
    }
    return feature->make(request, inputs_);
}

HostLifetimeServices makeHostLifetimeServices(const std::shared_ptr<SpaceService>& spaces,
                                              std::shared_ptr<StoreDamageLedger> ledger,
                                              const std::filesystem::path& stateURL,
                                              platform::Executor& executor) {
    ledger->assessAndRecord(DamagedStoreDeclarations::configDeclaration(ConfigStore::url()));
    HostLifetimeServices services;
    services.stateStore = std::make_shared<BarStateStore>(ledger);
    // The load assesses the state file itself: a damaged one is set aside there, and what it
    // still holds is kept, which an assessment ahead of it would have moved out of reach.
    std::error_code error;
    if (std::filesystem::exists(stateURL, error)) {
        services.restoredState = services.stateStore->load(stateURL);
    }
    services.userGroupStore = std::make_shared<UserGroupStore>();
    if (services.restoredState) {
        services.userGroupStore->seed(services.restoredState->groups);
    }
    services.membershipStore = std::make_shared<MembershipStore>();
    services.renderOverrideStore = std::make_shared<RenderOverrideStore>();
    services.itemPreferenceStore = std::make_shared<ItemPreferenceStore>();
    services.existenceOracle = std::make_shared<ExistenceOracle>(
        spaces, 3, std::chrono::seconds(1), [&executor] { return executor.wallNow(); });
    return services;
}

std::shared_ptr<RenderCoordinatorAdapter>
makeProgramRenderCoordinator(const RenderParts& parts, const ProgramFactoryInputs& inputs,
                             platform::Executor& executor) {
    const auto substrate = parts.substrate ? parts.substrate->barPanel() : nullptr;
    if (!substrate) {
        throw std::invalid_argument("the program's render coordinator needs its panel substrate");
    }
    if (!inputs.installedApplications || !inputs.workspace) {
        throw std::invalid_argument("the program's render coordinator needs its host images");
    }
    // The chrome coordinator the program's chrome maker filed as it made it.
    const auto chrome = parts.made ? parts.made->chrome.lock() : nullptr;
    if (!chrome) {
        throw std::invalid_argument(
            "the program's render coordinator needs its chrome coordinator");
    }
    const auto leafMeasurer = HostLeafMeasurer::forBar(substrate->panel().backingScale());

    RenderCoordinatorDependencies d;
    d.substrate = std::make_shared<BarPanelSubstrateAdapter>(substrate);
    d.resolution = parts.resolution;
    d.images = std::make_shared<HostImageProvider>(std::make_shared<LiveHostImageSources>(
        inputs.installedApplications, inputs.workspace, hostImagePointSize, hostImageScale));
    d.measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
    d.leafMeasurer = leafMeasurer;
    d.settings = parts.settings;
    d.chrome = parts.chrome;
    d.renderOverrideStore = parts.renderOverrides;
    if (inputs.input) {
        d.inputRouter = input::programRenderDrag(parts.routerSlot);
        d.dragDestination = parts.input ? parts.input->dragDestinationView() : nullptr;
    } else {
        // No input routing: nothing drags, and the apply tickets are this machine's.
        d.inputRouter = std::make_shared<NoBarDrag>();
    }
    d.chromeCoordinator = chrome;
    const auto towers = std::make_shared<ProgramTowerPort>();
    d.towerController = towers;
    d.badgeKinds = parts.badgeKinds;
    d.inputBindings = parts.bindings;
    d.workspace = inputs.workspace;
    d.stages = std::make_shared<BarRenderStages>();
    d.windows = parts.windows;
    d.focusRouter = parts.focusRouter;
    d.executor = &executor;
    d.screenCapture = inputs.screenCapture;
    d.motionObserver = inputs.motionObserver;
    d.ownWindows = [] {
        std::vector<OwnWindow> windows;
        for (const auto& shown : platform::Panel::shownPanels()) {
            windows.push_back(OwnWindow{shown.windowNumber, shown.frame});
        }
        return windows;
    };
    auto coordinator = RenderCoordinator::create(std::move(d));

    const std::weak_ptr<RenderCoordinator> weak = coordinator;
    auto earlier = std::move(inputs.installedApplications->onResolve);
    inputs.installedApplications->onResolve = [earlier = std::move(earlier), weak] {
        if (earlier) {
            earlier();
        }
        if (const auto bar = weak.lock()) {
            bar->noteHostImagesChanged();
        }
    };
    if (parts.made) {
        parts.made->render = coordinator;
        parts.made->renderParts = coordinator;
        parts.made->renderPass = coordinator;
    }
    return std::make_shared<RenderCoordinatorAdapter>(std::move(coordinator), parts, towers);
}

BarControllerFactories programFactories(ProgramFactoryInputs inputs, platform::Executor& executor) {
    BarControllerFactories factories;
    factories.hostLifetime = [&executor](const std::shared_ptr<SpaceService>& spaces) {
        return makeHostLifetimeServices(spaces, StoreDamageLedger::shared(), BarStateStore::url(),
                                        executor);
    };
    factories.substrate = [services = inputs.panelServices](DockEdge edge,
                                                            const ScreenMetrics& screen) {
        auto substrate = std::make_shared<BarPanelSubstrate>(
            edge, screen, RenderCoordinator::defaultThickness(), services);
        // Assistive programs see the bar's items as one group.
        substrate->setContainerAccessibilityRole(platform::AccessibilityRole::group);
        return std::make_shared<LivePanelSubstrate>(std::move(substrate));
    };
    factories.sections = [] { return std::make_shared<HostedSections>(); };
    factories.candidates = [files = inputs.files, recent = inputs.recentApplications,
                            state = inputs.applicationState] {
        return std::make_shared<BundledBuiltInCandidates>(files, recent, state);
    };
    factories.barPorts = programBarPorts;
    factories.scanner = [](const ScannerInputs& inputs) -> std::shared_ptr<ExtensionScanning> {
        auto scanner = std::make_shared<ExtensionScanner>(
            inputs.loader, inputs.classifier, std::make_shared<ExtensionState>(inputs.defaults),
            inputs.consentStore, inputs.directory, inputs.signatureReader);
        scanner->setRunnerHosting(inputs.runners);
        return scanner;
    };
    factories.chrome = [&executor, lengthMemory = inputs.lengthMemory](const ChromeParts& parts) {
        auto coordinator =
            std::make_shared<ProgramChromeCoordinator>(parts, executor, lengthMemory);
        if (parts.made) {
            parts.made->chrome = coordinator->coordinator();
            parts.made->chromeLayout = coordinator->coordinator();
            parts.made->programChrome = coordinator;
        }
        return coordinator;
    };
    factories.tower = [inputs, &executor](const TowerParts& parts) {
        if (!inputs.installedApplications || !inputs.workspace) {
            throw std::invalid_argument("the program's towers need their host images");
        }
        ProgramTowerInputs towers;
        towers.images = std::make_shared<HostImageProvider>(std::make_shared<LiveHostImageSources>(
            inputs.installedApplications, inputs.workspace, hostImagePointSize, hostImageScale));
        towers.workspace = inputs.workspace;
        towers.capture = inputs.windowCapture;
        towers.windowServer = inputs.windowServer;
        towers.screenCapture = inputs.screenCapture;
        towers.screens =
            inputs.screens ? inputs.screens : std::make_shared<const platform::QtScreens>();
        auto coordinator =
            std::make_shared<ProgramTowerCoordinator>(parts, std::move(towers), executor);
        if (parts.made) {
            parts.made->tower = coordinator->coordinator();
            parts.made->programTower = coordinator;
        }
        return coordinator;
    };
    factories.inputRouter = [input = inputs.input,
                             &executor](const InputParts& parts) -> std::shared_ptr<InputRouting> {
        if (input) {
            return input::makeProgramInputRouting(*input, parts, executor);
        }
        return std::make_shared<IdleInputRouter>();
    };
    factories.settings = [background = inputs.background, &executor](const SettingsParts& parts) {
        auto coordinator =
            std::make_shared<ProgramSettingsCoordinator>(parts, executor, background);
        if (parts.made) {
            parts.made->settings = coordinator->coordinator();
            parts.made->programSettings = coordinator;
        }
        return coordinator;
    };
    factories.preset = [&executor](const PresetParts& parts) {
        auto coordinator =
            makeProgramPresetCoordinator(parts, StoreDamageLedger::shared(), executor);
        if (parts.made) {
            parts.made->preset = coordinator->coordinator();
        }
        return coordinator;
    };
    factories.render = [inputs, &executor](const RenderParts& parts) {
        return makeProgramRenderCoordinator(parts, inputs, executor);
    };
    return factories;
}

} // namespace vorlane
