// What the probe kit's tests share: a fixture bar staged on virtual time over the program's
// makers, with quiet stand-ins for the services beside windows, Spaces and applications, stores
// redirected into a scratch folder before the kit isolates them, and the simulated screens. The
// bodies that build the base and stage the bar live in ProbeKitTestSupport.cpp, compiled once
// rather than in each of the kit's test units.
#pragma once

#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Sources/Decorations/BrowserProfile.h"
#include "Vorlane/Wiring/ProgramBarBase.h"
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
    platform::Task<std::vector<std::string>> recentBundleIDs() override;
};

class AllGranted final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind) const override;
};

// The program's services but windows, Spaces and applications, quiet, over the program's own
// makers with its input router.
ProgramBarBase quietProgramBarBase(platform::Executor& executor, platform::Worker& worker,
                                   std::shared_ptr<platform::SimulatedDesktop> desktop,
                                   const std::filesystem::path& extensions);

class ProbeKitSuite : public vorlane::test_support::GuiTestSuite {
protected:
    // Whatever the kit copies or restores stays in this suite's scratch folder.
    void SetUp() override;
    void TearDown() override;

    ProgramBarBase base();

    // The stage of a fixture bar on this suite's executor and screens.
    ProbeBarStage stage(bool allowsOnscreen = false);
    // The same, its background keeping what is picked in `assets` (measured in the scratch
    // folder's "media") and making its canvases through `canvases`.
    ProbeBarStage stageWearing(std::shared_ptr<AssetStore> assets,
                               std::shared_ptr<CanvasPort> canvases);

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

    FixtureServices();
};

} // namespace vorlane::probes::test_support
