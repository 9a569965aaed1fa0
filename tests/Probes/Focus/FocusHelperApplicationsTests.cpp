// The capped helper's launch on virtual time: its window looked for at once and after each
// pause, the instance ended when no window ever resolved, and the hidden states read.
#include "Probes/Focus/FocusHelperApplications.h"

#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;

class CappedHelperTest : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    std::int32_t nextPID = 700;
    // How long after its launch the instance's window shows; none: it never shows one.
    std::optional<platform::Duration> windowAfter = 0ms;
    std::ostringstream progress;

    FocusHelperServices services() {
        const auto desktopServices = desktop->services();
        LiveDesktop live{desktopServices, std::make_shared<WindowEnumeration>(desktopServices),
                         std::make_shared<SpaceEnumeration>(desktopServices.spaces)};
        DisposableWindowSpawner spawner(
            desktop,
            [this](const std::string& application, const std::optional<std::string>&) {
                const auto pid = nextPID++;
                desktop->addApplication(pid, application);
                if (windowAfter) {
                    executor.schedule(*windowAfter, [this, pid] {
                        if (!desktop->runningApplication(pid)) {
                            return;
                        }
                        platform::SimulatedWindowDescription window;
                        window.pid = pid;
                        window.title = "Fixture Capped";
                        desktop->addWindow(window);
                    });
                }
                return true;
            },
            executor);
        return FocusHelperServices{live, spawner, desktopEditorWindowSteps(live), &executor,
                                   &progress};
    }

    std::optional<DisposableEditorWindow<ProbeWindowHandle>> spawn(HelperWindowLookups lookups) {
        auto task = spawnCappedHelper(services(), lookups);
        executor.runUntilIdle();
        executor.advanceBy(20s);
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady());
        return task.result();
    }

    std::vector<std::string> terminations() const {
        std::vector<std::string> verbs;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "terminate" || action.verb == "forceTerminate") {
                verbs.push_back(action.verb + " " + action.target);
            }
        }
        return verbs;
    }
};

TEST_F(CappedHelperTest, AWindowThereAtOnceIsTakenWithItsNumber) {
    const auto spawned = spawn({});
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 700);
    EXPECT_NE(spawned->windowNumber, 0u);
    EXPECT_TRUE(terminations().empty());
}

TEST_F(CappedHelperTest, AWindowShownWithinTheLookupsIsTaken) {
    // Looked for at 0, 300, 600 and 900 ms: a window from 700 ms on is found by the fourth look.
    windowAfter = 700ms;
    const auto spawned = spawn(HelperWindowLookups{4, 300ms});
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 700);
    EXPECT_TRUE(terminations().empty());
}

TEST_F(CappedHelperTest, AnInstanceWhoseWindowComesTooLateIsEndedBeforeTheAnswer) {
    windowAfter = 1000ms;
    EXPECT_FALSE(spawn(HelperWindowLookups{4, 300ms}));
    EXPECT_EQ(terminations(), std::vector<std::string>{"terminate application 700"});
    EXPECT_FALSE(desktop->runningApplication(700));
}

TEST_F(CappedHelperTest, AnInstanceWithoutAWindowIsEnded) {
    windowAfter.reset();
    EXPECT_FALSE(spawn({}));
    EXPECT_EQ(terminations(), std::vector<std::string>{"terminate application 700"});
}

TEST(FocusHelperHiddenStates, AGoneApplicationHasNoHiddenState) {
    const auto desktop = SimulatedDesktop::create();
    desktop->addApplication(40, std::string("app.vorlane.fixture.editor"));
    desktop->addApplication(41, std::string("app.vorlane.fixture.capped"));
    desktop->setHidden(41, true);
    EXPECT_EQ(runningHiddenState(*desktop, 40), false);
    EXPECT_EQ(runningHiddenState(*desktop, 41), true);
    EXPECT_EQ(runningHiddenState(*desktop, 42), std::nullopt);
    EXPECT_EQ(hiddenApplicationPIDs(*desktop), (std::set<std::int32_t>{41}));
}

} // namespace
} // namespace vorlane::probes
