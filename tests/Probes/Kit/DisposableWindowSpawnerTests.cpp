// The disposable spawner on the simulated desktop and virtual time: which instance it answers,
// when it looks for it, how it ends one, and that an identifier handed on to another program is
// never signalled.
#include "Probes/Kit/DisposableWindowSpawner.h"

#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Probes/Kit/ProbeReport.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/MainLoopRun.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;

constexpr const char* spawnerEditorID = "app.vorlane.fixture.editor";

// The simulated workspace, counting how often the running applications are listed.
class CountingWorkspace final : public platform::Workspace {
public:
    explicit CountingWorkspace(std::shared_ptr<SimulatedDesktop> desktop)
        : desktop_(std::move(desktop)) {}

    std::optional<platform::RunningApplication>
    runningApplication(std::int32_t pid) const override {
        return desktop_->runningApplication(pid);
    }
    std::optional<platform::RunningApplication> frontmostApplication() const override {
        return desktop_->frontmostApplication();
    }
    std::vector<platform::RunningApplication> runningApplications() const override {
        ++listings;
        return desktop_->runningApplications();
    }
    std::shared_ptr<platform::Disposable>
    observe(std::function<void(const platform::WorkspaceEvent&)> handler) override {
        return desktop_->observe(std::move(handler));
    }
    bool terminate(std::int32_t pid) override { return desktop_->terminate(pid); }
    bool forceTerminate(std::int32_t pid) override { return desktop_->forceTerminate(pid); }
    std::optional<std::uint64_t> processStartTime(std::int32_t pid) const override {
        return desktop_->processStartTime(pid);
    }

    mutable int listings = 0;

private:
    std::shared_ptr<SimulatedDesktop> desktop_;
};

struct Launch {
    std::string application;
    std::optional<std::string> openArgument;
    bool operator==(const Launch&) const = default;
};

class DisposableWindowSpawnerTest : public vorlane::test_support::ExecutorFixture {
protected:
    // What a launch does: start an instance now, later, never, or fail to start at all.
    std::optional<platform::Duration> appearsAfter = 0ms;
    bool launchStarts = true;
    bool startTimeKnown = true;
    // What the workspace calls the new instance (the X11 workspace adds ".desktop").
    std::string appearsAs = spawnerEditorID;
    std::int32_t nextPID = 700;
    std::vector<Launch> launches;

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    std::shared_ptr<CountingWorkspace> workspace = std::make_shared<CountingWorkspace>(desktop);
    DisposableWindowSpawner spawner{
        workspace,
        [this](const std::string& application, const std::optional<std::string>& openArgument) {
            launches.push_back(Launch{application, openArgument});
            if (!launchStarts) {
                return false;
            }
            if (appearsAfter) {
                const auto pid = nextPID++;
                auto appear = [desktop = desktop, pid, known = startTimeKnown, as = appearsAs] {
                    desktop->addApplication(pid, as);
                    if (!known) {
                        desktop->setProcessStartTime(pid, std::nullopt);
                    }
                };
                if (*appearsAfter == 0ms) {
                    appear();
                } else {
                    (void)executor.schedule(*appearsAfter, appear);
                }
            }
            return true;
        },
        executor};

    platform::Duration elapsed() const { return executor.now() - platform::ManualExecutor::kStart; }

    // Spawns one editor instance and lets it come up.
    std::int32_t spawnEditor() {
        auto pid = finish(spawner.spawnDisposableAXWindow(spawnerEditorID, spawnerEditorID));
        if (!pid) {
            throw std::logic_error("no instance came up");
        }
        return *pid;
    }

    std::vector<std::string> signals() const {
        std::vector<std::string> verbs;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "terminate" || action.verb == "forceTerminate") {
                verbs.push_back(action.verb + " " + action.target);
            }
        }
        return verbs;
    }
};

TEST_F(DisposableWindowSpawnerTest, AnswersTheNewInstanceNeverTheUsers) {
    desktop->addApplication(900, spawnerEditorID); // the user's, with a higher identifier
    desktop->addApplication(650, "app.vorlane.fixture.viewer");
    desktop->addApplication(40, spawnerEditorID); // the user's second
    auto task = spawner.spawnDisposableAXWindow(spawnerEditorID, spawnerEditorID, "/tmp/notes.txt");
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), 700);
    EXPECT_EQ(launches, (std::vector<Launch>{{spawnerEditorID, "/tmp/notes.txt"}}));
    const auto instance = spawner.launchedInstance(700);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->bundleID, spawnerEditorID);
    EXPECT_EQ(instance->startTime, desktop->processStartTime(700));
    EXPECT_FALSE(spawner.launchedInstance(900));
    EXPECT_TRUE(spawner.stillRunsAsLaunched(700));
    EXPECT_FALSE(spawner.stillRunsAsLaunched(900));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceTheWorkspaceNamesByItsDesktopFileIsOurs) {
    appearsAs = std::string(spawnerEditorID) + ".desktop";
    desktop->addApplication(40, appearsAs); // the user's
    desktop->addApplication(650, std::string(spawnerEditorID) + ".viewer.desktop");
    const auto pid = spawnEditor();
    EXPECT_EQ(pid, 700);
    EXPECT_EQ(runningPIDs(*desktop, spawnerEditorID), (std::vector<std::int32_t>{40, 700}));
    EXPECT_TRUE(spawner.stillRunsAsLaunched(700));
    auto ending = spawner.terminateDisposableProcess(700);
    executor.runUntilIdle();
    EXPECT_TRUE(ending.isReady());
    EXPECT_EQ(signals(), std::vector<std::string>{"terminate application 700"});
    EXPECT_FALSE(desktop->runningApplication(700));
    EXPECT_TRUE(namesSameApplication(std::string("a.b.desktop"), "a.b"));
    EXPECT_TRUE(namesSameApplication(std::string("a.b"), "a.b.desktop"));
    EXPECT_FALSE(namesSameApplication(std::string("a.bc"), "a.b"));
    EXPECT_FALSE(namesSameApplication(std::nullopt, "a.b"));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceNamedByItsDesktopFileIdIsStillTheOneLaunched) {
    // The live desktop spells the desktop-file id where the probe names the bare identifier.
    appearsAs = std::string(spawnerEditorID) + ".desktop";
    desktop->addApplication(900, appearsAs); // the user's
    const auto pid = spawnEditor();
    EXPECT_EQ(pid, 700);
    const auto instance = spawner.launchedInstance(700);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->bundleID, appearsAs);
    EXPECT_TRUE(spawner.stillRunsAsLaunched(700));
    EXPECT_EQ(runningPIDs(*desktop, spawnerEditorID), (std::vector<std::int32_t>{700, 900}));
    EXPECT_TRUE(runningPIDs(*desktop, std::string(spawnerEditorID) + "plus").empty());
    auto ending = spawner.terminateDisposableProcess(700);
    executor.runUntilIdle();
    ASSERT_TRUE(ending.isReady());
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    EXPECT_FALSE(desktop->runningApplication(700));
    EXPECT_TRUE(desktop->runningApplication(900));
}

TEST_F(DisposableWindowSpawnerTest, LooksAtOnceThenEveryQuarterSecondForFiveSeconds) {
    struct Case {
        std::optional<platform::Duration> appearsAfter;
        bool answered;
        platform::Duration at;
    };
    for (const auto& c : std::vector<Case>{{0ms, true, 0ms},
                                           {100ms, true, 250ms},
                                           {4700ms, true, 4750ms},
                                           {4800ms, false, 5000ms},
                                           {std::nullopt, false, 5000ms}}) {
        desktop = SimulatedDesktop::create();
        auto counting = std::make_shared<CountingWorkspace>(desktop);
        workspace = counting;
        spawner = DisposableWindowSpawner(
            workspace,
            [this](const std::string&, const std::optional<std::string>&) {
                auto appear = [desktop = desktop] {
                    desktop->addApplication(701, spawnerEditorID);
                };
                if (appearsAfter == 0ms) {
                    appear();
                } else if (appearsAfter) {
                    (void)executor.schedule(*appearsAfter, appear);
                }
                return true;
            },
            executor);
        appearsAfter = c.appearsAfter;
        const auto start = executor.now();
        auto task = spawner.spawnDisposableAXWindow(spawnerEditorID, spawnerEditorID);
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(task.result().has_value(), c.answered);
        EXPECT_EQ(executor.now() - start, c.at);
        if (!c.answered) {
            // The list before the launch, then one look at once and one every 250 ms.
            EXPECT_EQ(counting->listings, 1 + 20);
        }
        executor.runUntilIdle();
        executor.advanceBy(10s);
    }
}

TEST_F(DisposableWindowSpawnerTest, ALaunchThatDoesNotStartAnswersNoneAtOnce) {
    launchStarts = false;
    desktop->addApplication(40, spawnerEditorID);
    auto task = spawner.spawnDisposableAXWindow(spawnerEditorID, spawnerEditorID);
    ASSERT_TRUE(task.isReady());
    EXPECT_FALSE(task.result());
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(DisposableWindowSpawnerTest, EndingAnInstanceThatIsGoneOrNotOursReturnsAtOnce) {
    desktop->addApplication(40, spawnerEditorID);
    const auto pid = spawnEditor();
    desktop->terminateApplication(pid);
    desktop->clearActions();
    auto gone = spawner.terminateDisposableProcess(pid);
    EXPECT_TRUE(gone.isReady());
    auto users = spawner.terminateDisposableProcess(40);
    EXPECT_TRUE(users.isReady());
    EXPECT_TRUE(signals().empty());
    EXPECT_TRUE(desktop->runningApplication(40));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceThatQuitsWhenAskedIsNeverForced) {
    const auto pid = spawnEditor();
    auto task = spawner.terminateDisposableProcess(pid);
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    EXPECT_FALSE(desktop->runningApplication(pid));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceThatDeclinesToQuitIsForcedAfterTwoSeconds) {
    const auto pid = spawnEditor();
    desktop->setDeclinesTermination(pid, true);
    const auto start = executor.now();
    auto task = spawner.terminateDisposableProcess(pid);
    executor.advanceBy(1999ms);
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    executor.advanceBy(1ms);
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700",
                                                   "forceTerminate application 700"}));
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(executor.now() - start, 2s);
    EXPECT_FALSE(desktop->runningApplication(pid));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceThatSurvivesTheForceIsLeftAfterTwoSecondsMore) {
    const auto pid = spawnEditor();
    desktop->setDeclinesTermination(pid, true);
    desktop->setRefusesForceTermination(pid, true);
    const auto start = executor.now();
    auto task = spawner.terminateDisposableProcess(pid);
    while (!task.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(executor.now() - start, 4s);
    EXPECT_TRUE(desktop->runningApplication(pid));
}

TEST_F(DisposableWindowSpawnerTest, AnIdentifierHandedOnToAnotherProgramIsNeverSignalled) {
    struct Case {
        const char* name;
        std::optional<std::string> nowRunning;
    };
    for (const auto& c : std::vector<Case>{{"another application", "org.example.Other"},
                                           {"the same application started again", spawnerEditorID},
                                           {"a process without an identifier", std::nullopt}}) {
        desktop->clearActions();
        const auto pid = spawnEditor();
        desktop->terminateApplication(pid);
        desktop->addApplication(pid, c.nowRunning); // a later start time
        EXPECT_FALSE(spawner.stillRunsAsLaunched(pid)) << c.name;
        EXPECT_FALSE(spawner.forceTerminateLaunched(pid)) << c.name;
        auto task = spawner.terminateDisposableProcess(pid);
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady()) << c.name;
        EXPECT_TRUE(signals().empty()) << c.name;
        EXPECT_TRUE(desktop->runningApplication(pid)) << c.name;
        desktop->terminateApplication(pid);
    }
}

TEST_F(DisposableWindowSpawnerTest, AnIdentifierHandedOnDuringThePoliteWaitIsNotForced) {
    const auto pid = spawnEditor();
    desktop->setDeclinesTermination(pid, true);
    auto task = spawner.terminateDisposableProcess(pid);
    executor.advanceBy(600ms);
    // The instance ends by itself between two looks and another program gets its identifier.
    desktop->terminateApplication(pid);
    desktop->addApplication(pid, "org.example.Other");
    executor.advanceBy(5s);
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    EXPECT_TRUE(desktop->runningApplication(pid));
}

TEST_F(DisposableWindowSpawnerTest, AnInstanceWhoseStartTimeCannotBeToldIsNeverSignalled) {
    startTimeKnown = false;
    const auto pid = spawnEditor();
    const auto instance = spawner.launchedInstance(pid);
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->startTime);
    // Nothing shows the identifier still names it, so it is left rather than risk another's.
    EXPECT_FALSE(spawner.stillRunsAsLaunched(pid));
    EXPECT_FALSE(spawner.forceTerminateLaunched(pid));
    auto task = spawner.terminateDisposableProcess(pid);
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(signals().empty());
    EXPECT_TRUE(desktop->runningApplication(pid));
}

TEST_F(DisposableWindowSpawnerTest, TheFinishEndsOnlyTheProcessesStillRunningAsLaunched) {
    const auto kept = spawnEditor();
    const auto handedOn = spawnEditor();
    desktop->terminateApplication(handedOn);
    desktop->addApplication(handedOn, "org.example.Other");
    desktop->addApplication(41, spawnerEditorID); // the user's own
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.criterion("ac1", true);
    report.finishTerminatingProcesses(
        "KEEP", true, "every criterion held", {kept, handedOn, 41},
        [this](std::int32_t pid) { return spawner.stillRunsAsLaunched(pid); });
    EXPECT_EQ(recorded.events,
              (std::vector<std::string>{"terminate " + std::to_string(kept), "restore", "exit 0"}));
}

TEST(DisposableLaunch, APlainLaunchGoesThroughTheInstalledApplications) {
    const auto applications = platform::SimulatedApplicationDirectory::create();
    applications->install(spawnerEditorID,
                          {"/usr/share/applications/editor.desktop", "Fixture Editor", {}});
    const auto launch = launchThroughApplications(applications);
    EXPECT_TRUE(launch(spawnerEditorID, std::nullopt));
    EXPECT_FALSE(launch("app.vorlane.fixture.absent", std::nullopt));
    EXPECT_EQ(applications->launches(),
              (std::vector<std::string>{spawnerEditorID, "app.vorlane.fixture.absent"}));
}

TEST(DisposableLaunch, ADocumentMustBeAnAbsolutePathOfAKnownApplication) {
    const auto applications = platform::SimulatedApplicationDirectory::create();
    applications->install(spawnerEditorID, {"/nonexistent/editor.desktop", "Fixture Editor", {}});
    const auto launch = launchThroughApplications(applications);
    EXPECT_FALSE(launch(spawnerEditorID, "notes.txt"));
    EXPECT_FALSE(launch("app.vorlane.fixture.absent", "/tmp/notes.txt"));
    EXPECT_FALSE(launch(spawnerEditorID, "/tmp/notes.txt")); // no entry to launch there
    EXPECT_TRUE(applications->launches().empty());
}

platform::Task<bool> waitForFile(std::filesystem::path path) {
    for (int look = 0; look < 1000; ++look) {
        if (std::filesystem::exists(path)) {
            co_return true;
        }
        co_await platform::sleepFor(platform::mainExecutor(), 10ms);
    }
    co_return false;
}

TEST(DisposableLaunch, ADocumentReachesANewProcessOfTheEntryAsItsOneFile) {
    vorlane::test_support::ScratchFolder scratch;
    const auto folder = scratch.path() / "applications";
    std::filesystem::create_directories(folder);
    {
        std::ofstream entry(folder / "app.vorlane.test.toucher.desktop");
        entry << "[Desktop Entry]\nType=Application\nName=Toucher\nExec=/usr/bin/touch %f\n";
    }
    const auto applications = platform::DesktopEntryDirectory::create({folder.string()}, {});
    const auto launch = launchThroughApplications(applications);
    // A shell would split this name; handed over as a file it stays one.
    const auto document = scratch.path() / "notes; touch other.txt";
    ASSERT_TRUE(launch("app.vorlane.test.toucher", document.string()));
    const auto seen = vorlane::test_support::runOnMainLoop<bool>(
        [document] { return waitForFile(document); }, 10s);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(*seen);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "notes;"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "other.txt"));
}

} // namespace
} // namespace vorlane::probes
