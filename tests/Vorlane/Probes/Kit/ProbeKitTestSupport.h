// What the probe kit's tests share: a fixture bar staged on virtual time over the program's
// makers, with quiet stand-ins for the services beside windows, Spaces and applications, stores
// redirected into a scratch folder before the kit isolates them, and the simulated screens.
#pragma once

#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Screens.h"
#include "Sources/Decorations/BrowserProfile.h"
#include "Vorlane/Controller/ProbeBarConstruction.h"
#include "Vorlane/Probes/Kit/ProbeBarController.h"
#include "tests/Sources/Decorations/DecorationTestSupport.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace vorlane::probes::test_support {

using namespace std::chrono_literals;

class NoRecentApplications final : public RecentApplicationsReader {
public:
    platform::Task<std::vector<std::string>> recentBundleIDs() override {
        co_return std::vector<std::string>{};
    }
};

class AllGranted final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind) const override { return true; }
};

// The program's services but windows, Spaces and applications, quiet, over the program's own
// makers with its input router.
inline ProgramBarBase quietProgramBarBase(platform::Executor& executor, platform::Worker& worker,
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
    ProgramFactoryInputs inputs{std::make_shared<LiveFileProbe>(),
                                std::make_shared<NoRecentApplications>(),
                                index,
                                desktop,
                                BarPanelSubstrate::Services{[] { return true; }, nullptr},
                                {},
                                live};
    return ProgramBarBase{std::move(services), std::move(inputs)};
}

class ProbeKitSuite : public vorlane::test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        // Whatever the kit copies or restores stays in this scratch folder.
        BarStateStore::setTestOverrideURL(scratch.path() / "state.json");
        ConfigStore::setTestOverrideURL(scratch.path() / "config.vorlanepreset");
        HistoryStore::setTestOverrideDirectoryURL(scratch.path() / "History");
    }
    void TearDown() override {
        executor.runUntilIdle();
        BarStateStore::setTestOverrideURL(std::nullopt);
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        GuiTestSuite::TearDown();
    }

    ProgramBarBase base() {
        return quietProgramBarBase(executor, worker, desktop, scratch.path() / "Extensions");
    }

    // The stage of a fixture bar on this suite's executor and screens.
    ProbeBarStage stage(bool allowsOnscreen = false) {
        ProbeBarStage staged;
        staged.executor = &executor;
        staged.screens = screens;
        staged.allowsOnscreen = allowsOnscreen;
        staged.base = [this] { return std::optional<ProgramBarBase>(base()); };
        return staged;
    }

    // Runs the task on virtual time, stepping the clock until it finishes (bounded).
    template <class T> T settle(platform::Task<T> task) {
        for (int step = 0; step < 200 && !task.isReady(); ++step) {
            executor.runUntilIdle();
            if (!task.isReady()) {
                executor.advanceBy(50ms);
            }
        }
        executor.runUntilIdle();
        if (!task.isReady()) {
            throw std::logic_error("the task did not finish");
        }
        if constexpr (std::is_void_v<T>) {
            task.result();
        } else {
            return std::move(task.result());
        }
    }

    vorlane::test_support::ScratchFolder scratch;
    platform::InlineWorker worker;
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<platform::SimulatedScreens> screens =
        std::make_shared<platform::SimulatedScreens>();
};

// The three fixture windows "a", "b", "c" titled "A", "B", "C", on the Space "probe.space".
struct FixtureServices {
    std::shared_ptr<DragProbeWindowService> windows = std::make_shared<DragProbeWindowService>();
    std::shared_ptr<DragProbeSpaceService> spaces = std::make_shared<DragProbeSpaceService>();

    FixtureServices() {
        windows->windows = {makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
                            makeDragProbeWindow("c", "C")};
        spaces->currentSpaceID = "probe.space";
        spaces->rosterBySpace = {{"probe.space", windows->windows}};
    }
};

} // namespace vorlane::probes::test_support
