#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include "Hosting/Media/AssetMeasurements.h"

#include <utility>

namespace vorlane::probes::test_support {

platform::Task<std::vector<std::string>> NoRecentApplications::recentBundleIDs() {
    co_return std::vector<std::string>{};
}

bool AllGranted::isGranted(GrantKind) const {
    return true;
}

ProgramBarBase quietProgramBarBase(platform::Executor& executor, platform::Worker& worker,
                                   std::shared_ptr<platform::SimulatedDesktop> desktop,
                                   const std::filesystem::path& extensions) {
    BarControllerServices services;
    services.grants = std::make_shared<AllGranted>();
    services.links = std::make_shared<vorlane::test_support::QuietLinks>();
    services.trash = std::make_shared<vorlane::test_support::QuietTrash>();
    services.documents = std::make_shared<vorlane::test_support::QuietDocuments>();
    services.folders = std::make_shared<vorlane::test_support::QuietFolders>();
    services.volumes = std::make_shared<vorlane::test_support::ListedVolumes>();
    services.volumeEjecter = std::make_shared<vorlane::test_support::AnsweringEjecter>();
    services.notificationBadges = std::make_shared<vorlane::test_support::FakeNotificationBadges>();
    services.browserProfiles = std::make_shared<vorlane::test_support::FakeBrowserProfiles>();
    services.unresponsiveness = std::make_shared<vorlane::test_support::FakeUnresponsiveness>();
    services.defaults = std::make_shared<platform::InMemoryUserDefaults>();
    services.extensionsDirectory = extensions;
    services.executor = &executor;
    auto index = InstalledApplicationIndex::create(
        platform::SimulatedApplicationDirectory::create(), worker, executor);
    // The program's own input router, answering the pointer and drags as the bar's does.
    input::ProgramInputServices live;
    live.workspace = desktop;
    live.menuPresenter = std::make_shared<platform::ScriptedMenuPresenter>();
    live.alertPresenter = std::make_shared<platform::ScriptedAlertPresenter>();
    live.menuWorker = &worker;
    live.iconWorker = &worker;
    ProgramFactoryInputs inputs{std::make_shared<LiveFileProbe>(),
                                std::make_shared<NoRecentApplications>(),
                                index,
                                desktop,
                                BarPanelSubstrate::Services{[] { return true; }, nullptr},
                                {},
                                live};
    return ProgramBarBase{std::move(services), std::move(inputs)};
}

void ProbeKitSuite::SetUp() {
    GuiTestSuite::SetUp();
    BarStateStore::setTestOverrideURL(scratch.path() / "state.json");
    ConfigStore::setTestOverrideURL(scratch.path() / "config.vorlanepreset");
    HistoryStore::setTestOverrideDirectoryURL(scratch.path() / "History");
}

void ProbeKitSuite::TearDown() {
    executor.runUntilIdle();
    BarStateStore::setTestOverrideURL(std::nullopt);
    ConfigStore::setTestOverrideURL(std::nullopt);
    HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
    GuiTestSuite::TearDown();
}

ProgramBarBase ProbeKitSuite::base() {
    return quietProgramBarBase(executor, worker, desktop, scratch.path() / "Extensions");
}

ProbeBarStage ProbeKitSuite::stage(bool allowsOnscreen) {
    ProbeBarStage staged;
    staged.executor = &executor;
    staged.screens = screens;
    staged.allowsOnscreen = allowsOnscreen;
    staged.base = [this] { return std::optional<ProgramBarBase>(base()); };
    return staged;
}

ProbeBarStage ProbeKitSuite::stageWearing(std::shared_ptr<AssetStore> assets,
                                          std::shared_ptr<CanvasPort> canvases) {
    std::filesystem::create_directories(scratch.path() / "media");
    auto staged = stage();
    staged.base = [this, assets = std::move(assets), canvases = std::move(canvases)] {
        auto made = base();
        made.inputs.background.assets = assets;
        made.inputs.background.measurements =
            AssetMeasurements::create(scratch.path() / "media", worker, executor);
        made.inputs.background.worker = &worker;
        made.inputs.background.canvases = canvases;
        return std::optional<ProgramBarBase>(std::move(made));
    };
    return staged;
}

FixtureServices::FixtureServices() {
    windows->windows = {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
                        makeDragProbeWindow("c", "C")};
    spaces->currentSpaceID = "probe.space";
    spaces->rosterBySpace = {{"probe.space", windows->windows}};
}

} // namespace vorlane::probes::test_support
