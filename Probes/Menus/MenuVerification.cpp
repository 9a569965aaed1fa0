// The menu verification pass.
#include "Probes/Menus/MenuVerification.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldModel.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Menus/MenuVerificationServices.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetActs.h"
#include "Sources/Trash/TrashSource.h"
#include "Sources/Windows/WindowSource.h"

#include <algorithm>
#include <map>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view verifyVariable = "VORLANE_VERIFY";
constexpr std::string_view windowSourceID = "app.vorlane.windowsource";
constexpr std::size_t censusLimit = 8;
constexpr std::string_view emptyTrashTitle = "Empty Trash";
constexpr std::string_view openSettingsLabel = "Open Settings";

std::string settingsCommandID() {
    return std::string(Identity::extensionNamespace) + ".bar.settings";
}

const std::vector<std::string>& expectedItemMenu() {
    static const std::vector<std::string> titles{"Activate", "Minimize", "Close"};
    return titles;
}
const std::vector<std::string>& expectedBarMenu() {
    static const std::vector<std::string> titles{"Settings"};
    return titles;
}
const std::vector<std::string>& expectedTrashMenu() {
    static const std::vector<std::string> titles{"Open", "Empty Trash"};
    return titles;
}
const std::vector<std::string>& expectedTileMenu() {
    static const std::vector<std::string> titles{"Activate"};
    return titles;
}

std::vector<std::string> expectedPipelineTitles() {
    std::vector<std::string> titles;
    for (const auto& window : menuVerificationWindows()) {
        titles.push_back(window.title);
    }
    return titles;
}

WindowInfo menuVerificationFixtureWindow(const std::string& owner, const std::string& number,
                                         const std::string& title) {
    WindowInfo window;
    window.identity = ItemIdentity{"window:" + owner + ":" + number};
    window.ownerBundleID = owner;
    window.title = title;
    return window;
}

std::string menuVerificationQuoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The rows of a menu, in order; dividers carry no title.
std::vector<std::string> rowTitles(const std::vector<inspection::MenuRowReading>& menu) {
    std::vector<std::string> titles;
    for (const auto& row : menu) {
        if (row.kind == platform::MenuItem::Kind::row) {
            titles.push_back(row.title);
        }
    }
    return titles;
}

bool roundTripHolds(const PresetRoundTrip& trip) {
    return !trip.exportError && !trip.importError && trip.configMatches && trip.lockfileMatches;
}

std::string roundTripLine(const PresetRoundTrip& trip) {
    if (trip.exportError) {
        return "preset round-trip export failed: " + *trip.exportError;
    }
    if (trip.importError) {
        return "preset round-trip import refused: " + *trip.importError;
    }
    return std::string("preset round-trip: config matches: ") +
           (trip.configMatches ? "true" : "false") +
           ", lockfile matches: " + (trip.lockfileMatches ? "true" : "false") +
           ", warnings: " + std::to_string(trip.warnings);
}

bool declarationHolds(const std::optional<DeclaredCommand>& declaration) {
    // A wrong label fails the check without the combination being compared.
    return declaration && declaration->label == openSettingsLabel &&
           declaration->defaultCombo == ShippedKeyDefaults::openSettings;
}

bool trashMenuHolds(const MenuVerificationResults& results) {
    return results.trashMenuTitles == expectedTrashMenu() && !results.trashMenuAutoenables &&
           results.emptyTrashEnabled && *results.emptyTrashEnabled == !results.liveTrashEmpty;
}

// What the pass keeps until the process ends: the bar (and with it the settings window opened
// over it) and the census's desktop stay alive.
struct KeptAlive {
    std::shared_ptr<BarController> bar;
};

KeptAlive& keptAlive() {
    static KeptAlive* kept = new KeptAlive();
    return *kept;
}

platform::Task<std::vector<std::string>> resolveFixtureWindowTitles() {
    auto windows = std::make_shared<StubWindowService>(menuVerificationWindows());
    auto source = WindowSource::create(std::string(windowSourceID), windows,
                                       std::make_shared<StubSpaceService>(),
                                       std::make_shared<StubAppService>());
    SectionModel sections;
    sections.sections.push_back(SectionSpec{"primary", MainAlign::start});
    sections.intake = "primary";
    auto host = ResolutionHost::create(std::make_shared<FlexLayoutManager>(), sections,
                                       std::make_shared<CoalescingWindow>());
    try {
        source->registerIn(host->sourceRegistry());
    } catch (const std::exception&) {
        // The titles left empty show it.
    }
    const auto items = co_await source->items({});
    std::map<std::string, SourceItem> byID;
    for (const auto& item : items) {
        byID.emplace(item.id, item);
    }
    const auto resolvedSlots = co_await host->resolve();
    std::vector<std::string> titles;
    for (const auto& slot : resolvedSlots) {
        const auto found = byID.find(slot.id);
        if (found == byID.end()) {
            continue;
        }
        if (const auto* icon = found->second.render.as<RenderSpec::Icon>(); icon && icon->title) {
            titles.push_back(*icon->title);
        }
    }
    co_return titles;
}

// Opens the settings window over the bar as the program opens its own, off every screen unless
// the launch allows on-screen placement; whether it shows: visible, with a frame, and its sidebar
// on an entry.
bool openSettingsWindowForVerification(BarController* bar, bool allowsOnscreen) {
    driving::SettingsWindowPlacement placement;
    placement.presented = allowsOnscreen;
    placement.origin =
        platform::windowSystemOrigin(platform::Point{probeOffscreenOrigin, probeOffscreenOrigin});
    return bar && driving::openSettingsWindow(*bar, placement) &&
           inspection::settingsWindowShowsWithSidebar(*bar);
}

PresetRoundTrip verifyPresetRoundTrip(const BarController* bar) {
    PresetRoundTrip trip;
    const auto live = bar ? inspection::liveConfiguration(*bar) : std::nullopt;
    if (!live) {
        trip.exportError = "the bar has no preset coordinator";
        return trip;
    }
    const PresetEnvelope& envelope = *live;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    } catch (const std::exception& error) {
        trip.exportError = error.what();
        return trip;
    }
    try {
        const auto imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette());
        trip.configMatches = imported.snapshot == envelope.config;
        trip.lockfileMatches = imported.lockfile == envelope.lockfile;
        trip.warnings = imported.warnings.size();
    } catch (const std::exception& error) {
        trip.importError = error.what();
    }
    return trip;
}

std::vector<std::string> menuTitles(const BarController* bar, const ItemFacts& facts) {
    return bar ? rowTitles(inspection::itemMenu(*bar, facts)) : std::vector<std::string>{};
}

platform::Task<void> verificationPass(ProbeRun run) {
    platform::assertMainThread("runMenuVerification");
    ProbeReport report(run.output);
    platform::Executor& executor = *run.executor;

    // 1. The census of the machine's windows: informational.
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    auto world = std::make_shared<WorldModel>();
    auto refresh = WorldRefresh::create(
        world, WorldRefreshServices{live.desktop, live.windows, live.spaces}, executor);
    refresh->refreshTick(executor.wallNow());
    refresh->noteEdge(executor.wallNow());
    auto liveWindows = LiveWindowService::create(std::make_shared<LiveGrantReader>(), world,
                                                 nullptr, live, nullptr);
    const auto census = liveWindows->currentWindows();
    report.fact("live window count: " + std::to_string(census.size()));
    for (std::size_t index = 0; index < std::min(census.size(), censusLimit); ++index) {
        report.fact("  window: " + census[index].ownerBundleID + " | " + census[index].title);
    }

    MenuVerificationResults results;
    // 2. The pipeline over the fixture windows.
    results.pipelineTitles = co_await resolveFixtureWindowTitles();

    // 3. The bar, built and never started.
    auto base = makeProgramBarBase();
    std::shared_ptr<TrashService> liveTrash;
    std::shared_ptr<BarController> bar;
    if (base) {
        liveTrash = base->services.trash;
        bar = createProbeBarController(
            std::move(*base), ProbeBarParts{ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}},
                                                          platform::Rect{{0, 0}, {1440, 875}}},
                                            liveWindows, std::make_shared<StubSpaceService>(),
                                            std::make_shared<StubAppService>(), [] {}, [] {}});
    }
    keptAlive().bar = bar;

    // 4. and 5. The window item's menu and the bar's own.
    results.itemMenuTitles = menuTitles(bar.get(), menuVerificationWindowItem());
    if (bar) {
        results.barMenuTitles = rowTitles(inspection::barMenu(*bar));
    }

    // 6. The Empty Trash rule over an empty and a full trash.
    const auto enabledOver = [](bool empty) {
        return inspection::itemMenuRowEnabledOver(
            std::string(TrashSource::emptyVerb), false,
            std::make_shared<StubWindowService>(std::vector<WindowInfo>{}),
            std::make_shared<FixedTrashService>(empty));
    };
    results.trashSeamHolds = !enabledOver(true) && enabledOver(false);

    // 7. The trash's menu against the user's (here the scratch) trash.
    if (bar) {
        const auto trashItem = menuVerificationTrashItem();
        const auto menu = inspection::itemMenu(*bar, trashItem);
        if (const auto autoenables = inspection::itemMenuAutoenables(*bar, trashItem)) {
            results.trashMenuTitles = rowTitles(menu);
            results.trashMenuAutoenables = *autoenables;
            const auto empty = std::ranges::find_if(menu, [](const auto& row) {
                return row.kind == platform::MenuItem::Kind::row && row.title == emptyTrashTitle;
            });
            if (empty != menu.end()) {
                results.emptyTrashEnabled = empty->enabled;
            }
        }
    }
    results.liveTrashEmpty = liveTrash ? liveTrash->isEmpty() : true;

    // 8. The Space tile's menu: the expandable key is structural and yields no row.
    results.tileMenuTitles = menuTitles(bar.get(), menuVerificationSpaceTile());

    // 9. A command registered under the bar's settings identifier is reached by its dispatch.
    {
        CommandRegistryHost registry{std::string(Identity::extensionNamespace)};
        const auto cell = std::make_shared<SettingsDispatchCell>();
        std::shared_ptr<platform::Disposable> registration;
        try {
            registration =
                registry.registerCommand(settingsCommandID(), settingsDispatchHandler(cell));
        } catch (const std::exception&) {
            // The dispatch then finds no handler and the cell stays false.
        }
        try {
            co_await registry.dispatch(settingsCommandID());
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception&) {
            // Shows as "settings dispatched: false".
        }
        results.settingsDispatched = cell->dispatched;
    }

    // 10. The bar's own commands declare Open Settings with its shipped combination.
    if (bar) {
        driving::declareAppCommandsAsAtLaunch(*bar);
        for (const auto& declared : inspection::declaredCommands(*bar)) {
            if (declared.id == settingsCommandID()) {
                results.openSettingsDeclaration = declared;
                break;
            }
        }
    }

    // 11. to 13.
    results.sidebarOpened =
        openSettingsWindowForVerification(bar.get(), probeAllowsOnscreen(run.launch));
    results.quitReached = inspection::generalQuitControlReachesQuit();
    results.roundTrip = verifyPresetRoundTrip(bar.get());

    const auto lines = menuVerificationLines(results);
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
        report.fact(lines[index]);
    }
    report.endWith(lines.back(), menuVerificationPassed(results) ? 0 : 1);
}

} // namespace

bool menuVerificationRequested(const ProbeLaunch& launch) {
    return launch.has(verifyVariable);
}

void runMenuVerification(const ProbeRun& run) {
    platform::assertMainThread("runMenuVerification");
    platform::spawn(*run.executor, [run] { return verificationPass(run); }).detach();
}

std::vector<WindowInfo> menuVerificationWindows() {
    return {menuVerificationFixtureWindow("app.vorlane.fixture.browser", "101", "Start Page"),
            menuVerificationFixtureWindow("app.vorlane.fixture.editor", "202", "main.cpp")};
}

ItemFacts menuVerificationWindowItem() {
    const auto window = menuVerificationWindows().front();
    ItemFacts facts;
    facts.id = window.identity.token;
    facts.identity = window.identity;
    facts.section = "primary";
    facts.capabilityKeys = {std::string(CapabilityKeys::activate),
                            std::string(WindowSource::minimizeVerb),
                            std::string(WindowSource::closeVerb)};
    facts.traits = {"app:" + window.ownerBundleID};
    return facts;
}

ItemFacts menuVerificationTrashItem() {
    ItemFacts facts;
    facts.id = "type:trash";
    facts.identity = ItemIdentity{"type:trash"};
    facts.section = "widgets";
    facts.capabilityKeys = {std::string(CapabilityKeys::activate),
                            std::string(CapabilityKeys::acceptDrop),
                            std::string(TrashSource::emptyVerb)};
    return facts;
}

ItemFacts menuVerificationSpaceTile() {
    ItemFacts facts;
    facts.id = "space:" + std::string(StubSpaceService::onlySpace);
    facts.identity = ItemIdentity{facts.id};
    facts.section = "primary";
    facts.capabilityKeys = {std::string(CapabilityKeys::activate),
                            std::string(CapabilityKeys::expandable)};
    return facts;
}

std::string verificationList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t index = 0; index < items.size(); ++index) {
        text += (index == 0 ? "" : ", ") + menuVerificationQuoted(items[index]);
    }
    return text + "]";
}

std::string optionalBoolText(const std::optional<bool>& value) {
    if (!value) {
        return "nil";
    }
    return std::string("Optional(") + truthText(*value) + ")";
}

std::string declarationText(const std::optional<DeclaredCommand>& declaration) {
    if (!declaration) {
        return "nil";
    }
    return "DeclaredCommand(id: " + menuVerificationQuoted(declaration->id) +
           ", label: " + menuVerificationQuoted(declaration->label) +
           ", defaultCombo: " + menuVerificationQuoted(declaration->defaultCombo) + ")";
}

bool menuVerificationPassed(const MenuVerificationResults& results) {
    return results.pipelineTitles == expectedPipelineTitles() &&
           results.itemMenuTitles == expectedItemMenu() &&
           results.barMenuTitles == expectedBarMenu() && results.trashSeamHolds &&
           trashMenuHolds(results) && results.tileMenuTitles == expectedTileMenu() &&
           results.settingsDispatched && declarationHolds(results.openSettingsDeclaration) &&
           results.sidebarOpened && results.quitReached && roundTripHolds(results.roundTrip);
}

std::vector<std::string> menuVerificationLines(const MenuVerificationResults& results) {
    return {
        "pipeline resolved titles: " + verificationList(results.pipelineTitles),
        "settings sidebar opened: " + truthText(results.sidebarOpened),
        roundTripLine(results.roundTrip),
        "item menu titles: " + verificationList(results.itemMenuTitles),
        "bar menu titles: " + verificationList(results.barMenuTitles),
        "open settings declares a Shortcuts row (label + default combo): " +
            truthText(declarationHolds(results.openSettingsDeclaration)) +
            ", declaration: " + declarationText(results.openSettingsDeclaration),
        "trash enablement seam (empty disables, full enables): " +
            truthText(results.trashSeamHolds),
        "trash menu titles: " + verificationList(results.trashMenuTitles) +
            ", autoenables off: " + truthText(!results.trashMenuAutoenables) +
            ", empty-trash enabled: " + optionalBoolText(results.emptyTrashEnabled) +
            " vs live trash empty: " + truthText(results.liveTrashEmpty),
        "tile menu titles (structural keys filtered): " + verificationList(results.tileMenuTitles),
        "settings dispatched: " + truthText(results.settingsDispatched),
        "general quit control reaches SettingsHostActions.quit: " + truthText(results.quitReached),
        menuVerificationPassed(results) ? "VERIFY OK" : "VERIFY FAIL",
    };
}

} // namespace vorlane::probes
