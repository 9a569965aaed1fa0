// A simulated desktop with two desktops and two applications, a world model kept by the real
// refresher, and grants the test sets: the ground the live window and Space services stand on.
#pragma once

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::test_support {

// The fields are public and read at each question, so a test can withdraw a grant halfway through
// and services that hold this object see it the next time they ask.
class FixedGrants final : public GrantPreflightReading {
public:
    // Every kind other than axTrust gets the screenCapture answer, so a new GrantKind would
    // silently follow that field.
    bool isGranted(GrantKind kind) const override {
        return kind == GrantKind::axTrust ? axTrust : screenCapture;
    }
    bool axTrust = true;
    bool screenCapture = true;
};

// Services under test are built by derived fixtures from grants, model, live and executor, after
// this SetUp has filled live and created the refresher.
class LiveServicesFixture : public ExecutorFixture {
protected:
    static constexpr std::int32_t editorPID = 10;
    static constexpr std::int32_t viewerPID = 20;

    void SetUp() override {
        ExecutorFixture::SetUp();
        // The tests rely on the first desktop being the current Space at the start.
        firstDesktop = desktop->addDesktopSpace();
        secondDesktop = desktop->addDesktopSpace();
        desktop->addApplication(editorPID, std::string("org.example.Editor"));
        desktop->addApplication(viewerPID, std::string("org.example.Viewer"));
        const auto services = desktop->services();
        // Both enumerations are built from the same services value that goes into live, and the
        // refresher below gets these same two objects, so the model and the services read one
        // desktop.
        live = LiveDesktop{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
        refresher = WorldRefresh::create(
            model, WorldRefreshServices{services, live.windows, live.spaces}, executor);
    }
    void TearDown() override {
        refresher.reset();
        ExecutorFixture::TearDown();
    }

    // Adds the window to the desktop only. Tests call refresh() afterwards where the model has to
    // know it.
    std::uint32_t addWindow(std::int32_t pid, std::uint32_t number, std::string title,
                            std::vector<std::int64_t> spaces = {}) {
        platform::SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = std::move(title);
        description.spaces = std::move(spaces);
        return desktop->addWindow(description);
    }
    // Runs a void task to its end; its failure rethrown.
    void complete(platform::Task<void> task) {
        // Only work that is ready now runs here. A task that waits for a later time is reported by
        // the exception below instead of blocking the test, and such tasks have to be spawned and
        // driven with advanceBy().
        executor.runUntilIdle();
        if (!task.isReady()) {
            throw std::logic_error("the task did not finish");
        }
        task.result();
    }
    // One refresh with an element-tree walk, so the model and the element cache are current.
    void refresh() {
        refresher->refreshTick(executor.wallNow());
        refresher->noteEdge(executor.wallNow());
        // Draining the executor finishes the work queued by the two calls before a test reads the
        // model.
        executor.runUntilIdle();
    }
    // Gives "target detail", for instance "close button of window 2 AXPress", or the bare target
    // such as "application 10" when there is no detail, without a trailing space.
    std::vector<std::string> actionsOf(const std::string& verb) const {
        std::vector<std::string> seen;
        for (const auto& action : desktop->actions()) {
            if (action.verb == verb) {
                seen.push_back(action.target + (action.detail.empty() ? "" : " " + action.detail));
            }
        }
        return seen;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<FixedGrants> grants = std::make_shared<FixedGrants>();
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    LiveDesktop live;
    std::shared_ptr<WorldRefresh> refresher;
    std::int64_t firstDesktop = 0;
    std::int64_t secondDesktop = 0;
};

} // namespace vorlane::test_support
