// A simulated desktop for the focus probes that launch disposable editor instances, on virtual
// time: each launch adds a new editor whose File > New opens one window, the probe's output is
// recorded with the status it ended with, and the main screen is a 1440 x 900 one.
#pragma once

#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Screens.h"
#include "Probes/Focus/FocusHelperApplications.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes::test_support {

class FocusHelperFixture : public vorlane::test_support::ExecutorFixture {
protected:
    static constexpr std::int32_t selfPID = 7;
    static constexpr const char* editor = "app.vorlane.fixture.editor";

    std::shared_ptr<platform::SimulatedDesktop> simulated = platform::SimulatedDesktop::create();
    std::int32_t nextPID = 500;
    std::vector<std::int32_t> launched;
    // How many launches bring up an instance; the later ones start nothing.
    int launchesThatWork = 100;
    // The windows the editors' File > New opens.
    std::optional<platform::Size> windowMaximumSize;
    std::ostringstream out;
    std::optional<int> status;
    std::shared_ptr<platform::SimulatedScreens> screens =
        std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
            platform::Screen{platform::Rect{{0.0, 0.0}, {1440.0, 900.0}},
                             platform::Rect{{0.0, 0.0}, {1440.0, 875.0}}, 1.0, "main"}});

    void SetUp() override {
        ExecutorFixture::SetUp();
        simulated->setCurrentSpace(simulated->addDesktopSpace());
        simulated->addApplication(selfPID, std::string("app.vorlane.Vorlane"));
    }

    bool launch() {
        if (launchesThatWork-- <= 0) {
            return false;
        }
        const auto pid = nextPID++;
        simulated->addApplication(pid, std::string(editor));
        launched.push_back(pid);
        const auto bar = simulated->menuBar(pid);
        const auto item = simulated->addElement(bar, "AXMenuBarItem", "File", {});
        const auto menu = simulated->addElement(item, "AXMenu", "File", {});
        const auto row = simulated->addElement(menu, "AXMenuItem", "New", {"AXPress"});
        const std::weak_ptr<platform::SimulatedDesktop> weak = simulated;
        const auto maximum = windowMaximumSize;
        simulated->setPressEffect(row, [weak, pid, maximum] {
            if (const auto held = weak.lock()) {
                platform::SimulatedWindowDescription window;
                window.pid = pid;
                window.title = "Untitled";
                window.maximumSize = maximum;
                held->focusWindow(held->addWindow(window));
            }
        });
        return true;
    }

    FocusHelperServices services() {
        const auto desktopServices = simulated->services();
        LiveDesktop live{desktopServices, std::make_shared<WindowEnumeration>(desktopServices),
                         std::make_shared<SpaceEnumeration>(desktopServices.spaces)};
        ProbeOutput output;
        output.out = &out;
        output.endProcess = [this](int code) { status = code; };
        FocusHelperServices services{
            live,
            DisposableWindowSpawner(
                simulated,
                [this](const std::string&, const std::optional<std::string>&) { return launch(); },
                executor),
            desktopEditorWindowSteps(live), &executor, &out};
        services.grants = std::make_shared<vorlane::test_support::FixedGrants>();
        services.output = output;
        services.selfPID = selfPID;
        services.screens = screens;
        return services;
    }

    void settle(platform::Task<void> task) {
        executor.runUntilIdle();
        for (int steps = 0; !task.isReady() && executor.nextDueTime() && steps < 100000; ++steps) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    // The lines that begin "PROBE ".
    std::vector<std::string> probeLines() const {
        std::vector<std::string> result;
        for (const auto& line : lines()) {
            if (line.starts_with("PROBE ")) {
                result.push_back(line);
            }
        }
        return result;
    }

    bool anyLaunchedRuns() const {
        return std::any_of(launched.begin(), launched.end(), [this](std::int32_t pid) {
            return simulated->runningApplication(pid).has_value();
        });
    }

    std::vector<std::string> actionsOf(const std::string& verb) const {
        std::vector<std::string> seen;
        for (const auto& action : simulated->actions()) {
            if (action.verb == verb) {
                seen.push_back(action.target);
            }
        }
        return seen;
    }
};

} // namespace vorlane::probes::test_support
