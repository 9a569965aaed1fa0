// The shared probe routines on virtual time: the disposable editor spawn's launches, presses,
// respawns and pauses, the switch-and-wait, the menu row press and the editor process list.
#include "Probes/Kit/SharedProbeRoutines.h"

#include "Hosting/Services/LiveSpaceService.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Hosting/Services/LiveServicesFixture.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;

constexpr const char* routinesEditorID = "app.vorlane.fixture.editor";

// What a resolver answers: which resolver found which instance's window.
struct TestHandle {
    std::int32_t pid = 0;
    std::string resolver;
    bool operator==(const TestHandle&) const = default;
};

class RoutinesTest : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    // Per launch in turn: whether it starts and whether an instance comes up (true, true beyond).
    std::deque<std::pair<bool, bool>> launchPlan;
    std::int32_t nextPID = 700;
    std::vector<std::string> events;
    std::ostringstream progress;

    // Scripted readings of the window control.
    std::function<std::optional<TestHandle>(std::int32_t pid, const std::string& resolver)>
        resolves = [](std::int32_t, const std::string&) { return std::nullopt; };
    std::function<std::optional<std::uint32_t>(const TestHandle&)> numbers = [](const TestHandle&) {
        return std::uint32_t{9};
    };
    bool rawWindow = false;
    std::vector<std::string> rawAsked;
    // Told each instance that comes up, to script it.
    std::function<void(std::int32_t pid)> onInstance;

    DisposableWindowSpawner spawner{
        desktop,
        [this](const std::string& application, const std::optional<std::string>& openArgument) {
            auto [starts, appears] =
                launchPlan.empty() ? std::pair{true, true} : launchPlan.front();
            if (!launchPlan.empty()) {
                launchPlan.pop_front();
            }
            events.push_back(now() + " launch " + application + (openArgument ? " with" : ""));
            if (starts && appears) {
                const auto pid = nextPID++;
                desktop->addApplication(pid, routinesEditorID);
                if (onInstance) {
                    onInstance(pid);
                }
            }
            return starts;
        },
        executor};

    std::string now() const {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  executor.now() - platform::ManualExecutor::kStart)
                                  .count());
    }

    EditorWindowSteps<TestHandle> steps() {
        EditorWindowSteps<TestHandle> steps;
        steps.pressMenuItem = [this](std::int32_t pid, const std::string& menu,
                                     const std::string& item) {
            events.push_back(now() + " press " + std::to_string(pid) + " " + menu + " > " + item);
            return true;
        };
        steps.resolveWindow = [this](std::int32_t pid) { return resolves(pid, "first"); };
        steps.resolveFullscreenableWindow = [this](std::int32_t pid) {
            return resolves(pid, "fullscreenable");
        };
        steps.cgWindowID = [this](const TestHandle& handle) { return numbers(handle); };
        steps.hasRawWindow = [this](const std::string& bundleID) {
            rawAsked.push_back(bundleID);
            return rawWindow;
        };
        return steps;
    }

    std::optional<DisposableEditorWindow<TestHandle>>
    spawn(EditorWindowResolver resolver = EditorWindowResolver::firstWindow) {
        auto task =
            spawnDisposableEditorWindow<TestHandle>(spawner, steps(), resolver, executor, progress);
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        if (!task.isReady()) {
            throw std::logic_error("the spawn did not finish");
        }
        return task.result();
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        std::istringstream in(progress.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

std::string launchLine(int attempt) {
    return "disposable-spawn attempt " + std::to_string(attempt) +
           ": launch produced no new instance";
}

std::string respawnLine(int attempt, std::int32_t pid) {
    return "disposable-spawn attempt " + std::to_string(attempt) + ": pid " + std::to_string(pid) +
           " never resolved a genuine AX window, respawning";
}

TEST_F(RoutinesTest, FourLaunchesThatStartNothingFollowEachOtherAtOnce) {
    launchPlan = {{false, false}, {false, false}, {false, false}, {false, false}};
    EXPECT_FALSE(spawn());
    EXPECT_EQ(lines(), (std::vector<std::string>{launchLine(1), launchLine(2), launchLine(3),
                                                 launchLine(4)}));
    EXPECT_EQ(events, (std::vector<std::string>{"0 launch app.vorlane.fixture.editor",
                                                "0 launch app.vorlane.fixture.editor",
                                                "0 launch app.vorlane.fixture.editor",
                                                "0 launch app.vorlane.fixture.editor"}));
    EXPECT_TRUE(progress.str().ends_with("\n"));
}

TEST_F(RoutinesTest, LaunchesWhoseInstanceNeverComesUpHaveNoPauseBetweenThem) {
    launchPlan = {{true, false}, {true, false}, {true, false}, {true, false}};
    EXPECT_FALSE(spawn());
    EXPECT_EQ(lines(), (std::vector<std::string>{launchLine(1), launchLine(2), launchLine(3),
                                                 launchLine(4)}));
    // Only the spawner's own 5 s look for each instance lies between them.
    EXPECT_EQ(events, (std::vector<std::string>{"0 launch app.vorlane.fixture.editor",
                                                "5000 launch app.vorlane.fixture.editor",
                                                "10000 launch app.vorlane.fixture.editor",
                                                "15000 launch app.vorlane.fixture.editor"}));
    EXPECT_EQ(now(), "20000");
}

TEST_F(RoutinesTest, AWindowThatResolvesAtOnceIsAnsweredAfterTheFirstPause) {
    desktop->addApplication(40, routinesEditorID); // the user's own
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    numbers = [](const TestHandle&) { return std::uint32_t{31}; };
    const auto spawned = spawn();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 700);
    EXPECT_EQ(spawned->handle, (TestHandle{700, "first"}));
    EXPECT_EQ(spawned->windowNumber, 31u);
    EXPECT_EQ(events, (std::vector<std::string>{"0 launch app.vorlane.fixture.editor",
                                                "800 press 700 File > New"}));
    EXPECT_EQ(now(), "800");
    EXPECT_TRUE(progress.str().empty());
    EXPECT_TRUE(desktop->runningApplication(700));
}

TEST_F(RoutinesTest, TheResolverIsTheOneTheCallerChose) {
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    struct Case {
        EditorWindowResolver resolver;
        const char* expected;
    };
    for (const auto& c :
         std::vector<Case>{{EditorWindowResolver::firstWindow, "first"},
                           {EditorWindowResolver::firstFullscreenableWindow, "fullscreenable"}}) {
        const auto spawned = spawn(c.resolver);
        ASSERT_TRUE(spawned);
        EXPECT_EQ(spawned->handle.resolver, c.expected);
    }
}

// A handle that owns what it refers to, as a window element reference does.
struct OwningHandle {
    std::unique_ptr<std::uint32_t> window;
};

TEST_F(RoutinesTest, TheResolvedHandleIsHandedToTheCaller) {
    EditorWindowSteps<OwningHandle> owning;
    owning.pressMenuItem = [](std::int32_t, const std::string&, const std::string&) {
        return true;
    };
    owning.resolveWindow = [](std::int32_t) {
        return std::optional<OwningHandle>(OwningHandle{std::make_unique<std::uint32_t>(44)});
    };
    owning.resolveFullscreenableWindow = [](std::int32_t) { return std::nullopt; };
    owning.cgWindowID = [](const OwningHandle& handle) {
        return std::optional<std::uint32_t>(*handle.window);
    };
    owning.hasRawWindow = [](const std::string&) { return false; };
    auto task = spawnDisposableEditorWindow<OwningHandle>(
        spawner, owning, EditorWindowResolver::firstWindow, executor, progress);
    executor.advanceBy(1s);
    ASSERT_TRUE(task.isReady());
    auto spawned = std::move(task.result());
    ASSERT_TRUE(spawned);
    ASSERT_TRUE(spawned->handle.window);
    EXPECT_EQ(*spawned->handle.window, 44u);
    EXPECT_EQ(spawned->windowNumber, 44u);
}

TEST_F(RoutinesTest, AHandleWithoutAWindowNumberCountsAsUnresolved) {
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    std::deque<std::optional<std::uint32_t>> answers = {std::nullopt, 0u, std::nullopt, 17u};
    numbers = [&answers](const TestHandle&) {
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    };
    const auto spawned = spawn();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->windowNumber, 17u);
    // Readings at 800, 1050, 1300 and 1550 ms, all after the one press.
    EXPECT_EQ(now(), "1550");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RoutinesTest, ARawWindowEndsEachInstanceAfterOnePress) {
    rawWindow = true;
    EXPECT_FALSE(spawn());
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "0 launch app.vorlane.fixture.editor", "800 press 700 File > New",
                  "6800 launch app.vorlane.fixture.editor", "7600 press 701 File > New",
                  "13600 launch app.vorlane.fixture.editor", "14400 press 702 File > New",
                  "20400 launch app.vorlane.fixture.editor", "21200 press 703 File > New"}));
    EXPECT_EQ(lines(), (std::vector<std::string>{respawnLine(1, 700), respawnLine(2, 701),
                                                 respawnLine(3, 702), respawnLine(4, 703)}));
    EXPECT_EQ(now(), "24200");
    EXPECT_EQ(rawAsked, (std::vector<std::string>(4, routinesEditorID)));
    for (const std::int32_t pid : {700, 701, 702, 703}) {
        EXPECT_FALSE(desktop->runningApplication(pid)) << pid;
    }
}

TEST_F(RoutinesTest, WithNeitherWindowAnInstanceGetsFourPressesBeforeTheNextLaunch) {
    // The first instance never shows a window; the second's resolves at once.
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return pid == 700 ? std::nullopt : std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    const auto spawned = spawn();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 701);
    EXPECT_EQ(events,
              (std::vector<std::string>{"0 launch app.vorlane.fixture.editor",
                                        "800 press 700 File > New", "4600 press 700 File > New",
                                        "8400 press 700 File > New", "12200 press 700 File > New",
                                        // Ended at 15200, then 3 s.
                                        "18200 launch app.vorlane.fixture.editor",
                                        "19000 press 701 File > New"}));
    EXPECT_EQ(lines(), (std::vector<std::string>{respawnLine(1, 700)}));
    EXPECT_FALSE(desktop->runningApplication(700));
    EXPECT_TRUE(desktop->runningApplication(701));
}

TEST_F(RoutinesTest, AnInstanceThatWillNotQuitIsForcedBeforeTheNextLaunch) {
    rawWindow = true;
    onInstance = [this](std::int32_t pid) {
        if (pid == 700) {
            desktop->setDeclinesTermination(pid, true);
        }
    };
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return pid == 700 ? std::nullopt : std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    const auto spawned = spawn();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 701);
    // Asked to quit at 3800, forced at 5800, and the next launch 3 s after it ended.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "0 launch app.vorlane.fixture.editor", "800 press 700 File > New",
                          "8800 launch app.vorlane.fixture.editor", "9600 press 701 File > New"}));
    std::vector<std::string> signals;
    for (const auto& action : desktop->actions()) {
        if (action.verb == "terminate" || action.verb == "forceTerminate") {
            signals.push_back(action.verb + " " + action.target);
        }
    }
    EXPECT_EQ(signals, (std::vector<std::string>{"terminate application 700",
                                                 "forceTerminate application 700"}));
    EXPECT_FALSE(desktop->runningApplication(700));
}

TEST_F(RoutinesTest, ALaunchWithoutAnInstanceIsFollowedAtOnceByTheNext) {
    launchPlan = {{true, false}};
    resolves = [](std::int32_t pid, const std::string& resolver) {
        return std::optional<TestHandle>(TestHandle{pid, resolver});
    };
    const auto spawned = spawn();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(lines(), (std::vector<std::string>{launchLine(1)}));
    EXPECT_EQ(events, (std::vector<std::string>{"0 launch app.vorlane.fixture.editor",
                                                "5000 launch app.vorlane.fixture.editor",
                                                "5800 press 700 File > New"}));
}

// A Space service whose current Space is read from a script, and whose switch requests take
// as long as asked.
class ScriptedSpaces final : public SpaceService {
public:
    explicit ScriptedSpaces(platform::Executor& executor) : executor_(&executor) {}

    std::function<std::optional<std::string>()> current = [] { return std::nullopt; };
    platform::Duration requestTakes = 0ms;
    std::vector<std::string> requests;
    int reads = 0;

    std::optional<std::string> currentSpace() const override { return current(); }
    std::optional<std::string> currentPhysicalSpace() const override {
        ++const_cast<ScriptedSpaces*>(this)->reads;
        return current();
    }
    std::vector<std::string> orderedSpaces() const override { return {}; }
    platform::Task<void> requestSwitch(std::string spaceID) override {
        requests.push_back(std::move(spaceID));
        return pause(executor_, requestTakes);
    }
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()>) override {
        return nullptr;
    }
    std::vector<std::string> windowSpaces(std::uint32_t) const override { return {}; }
    std::vector<WindowInfo> windows(const std::string&) const override { return {}; }
    std::vector<FullscreenWindow> fullscreenWindows() const override { return {}; }

private:
    static platform::Task<void> pause(platform::Executor* executor, platform::Duration delay) {
        if (delay > 0ms) {
            co_await platform::sleepFor(*executor, delay);
        }
    }

    platform::Executor* executor_;
};

class ReachSpaceTest : public RoutinesTest {
protected:
    std::shared_ptr<ScriptedSpaces> spaces = std::make_shared<ScriptedSpaces>(executor);

    // How long the routine took.
    platform::Duration reach(std::string target, platform::Duration timeout) {
        const auto start = executor.now();
        auto task = reachSpace(std::move(target), spaces, timeout, executor);
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        if (!task.isReady()) {
            throw std::logic_error("the wait did not finish");
        }
        return executor.now() - start;
    }
};

TEST_F(ReachSpaceTest, AtTheTargetAlreadyNothingIsRequested) {
    spaces->current = [] { return std::optional<std::string>("2"); };
    EXPECT_EQ(reach("2", 10s), 0ms);
    EXPECT_TRUE(spaces->requests.empty());
    EXPECT_EQ(spaces->reads, 1);
}

TEST_F(ReachSpaceTest, AnUnreadableSpaceIsSwitchedFromAndWaitedOnForTheWholeTimeOut) {
    spaces->requestTakes = 1s;
    // Counted from the moment the request returned: one read at once, then every 250 ms.
    EXPECT_EQ(reach("2", 5s), 6s);
    EXPECT_EQ(spaces->requests, (std::vector<std::string>{"2"}));
    EXPECT_EQ(spaces->reads, 1 + 20);
}

TEST_F(ReachSpaceTest, TheWaitEndsAtTheFirstReadingOfTheTarget) {
    const auto start = executor.now();
    spaces->current = [this, start] {
        return std::optional<std::string>(executor.now() - start >= 2100ms ? "2" : "1");
    };
    EXPECT_EQ(reach("2", 10s), 2250ms);
    EXPECT_EQ(spaces->requests, (std::vector<std::string>{"2"}));
}

TEST_F(ReachSpaceTest, SpacesAreComparedAsExactTexts) {
    spaces->current = [] { return std::optional<std::string>("02"); };
    EXPECT_EQ(reach("2", 5s), 5s);
    EXPECT_EQ(spaces->requests, (std::vector<std::string>{"2"}));
}

class ReachLiveSpaceTest : public vorlane::test_support::LiveServicesFixture {};

TEST_F(ReachLiveSpaceTest, TheLiveServiceIsAskedOnlyWhenTheDisplayShowsAnotherSpace) {
    const auto spaces = LiveSpaceService::create(grants, model, live, executor);
    auto stay = reachSpace(std::to_string(firstDesktop), spaces, 5s, executor);
    executor.runUntilIdle();
    EXPECT_TRUE(stay.isReady());
    EXPECT_TRUE(actionsOf("switchSpace").empty());

    const auto start = executor.now();
    auto move = reachSpace(std::to_string(secondDesktop), spaces, 5s, executor);
    while (!move.isReady() && executor.nextDueTime() && executor.now() - start < 10s) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(move.isReady());
    EXPECT_EQ(desktop->currentSpace(), secondDesktop);
    EXPECT_EQ(actionsOf("switchSpace").size(), 1u);
    EXPECT_LT(executor.now() - start, 5s);
}

TEST(PressMenuRow, OnlyTheFirstRowOfATitleIsTriedAndTitlesMatchExactly) {
    std::vector<std::string> ran;
    platform::Menu menu;
    menu.addItem(platform::MenuItem::separator());
    menu.addItem(platform::MenuItem::row("Quit"));
    menu.addItem(platform::MenuItem::row("Quit", [&] { ran.push_back("second quit"); }));
    menu.addItem(platform::MenuItem::row("Hide", [&] { ran.push_back("hide"); }));
    menu.addItem(platform::MenuItem::row("Hide", [&] { ran.push_back("second hide"); }));
    struct Case {
        const char* title;
        bool chosen;
        std::vector<std::string> ran;
    };
    for (const auto& c : std::vector<Case>{{"Quit", false, {}},
                                           {"Hide", true, {"hide"}},
                                           {"hide", false, {}},
                                           {"HIDE", false, {}},
                                           {"Show", false, {}},
                                           {"", false, {}}}) {
        ran.clear();
        EXPECT_EQ(pressMenuRow(c.title, menu), c.chosen) << c.title;
        // Run before the answer, not on a later turn.
        EXPECT_EQ(ran, c.ran) << c.title;
    }
}

// Running applications in a fixed order, not the order of their identifiers.
class ListedWorkspace final : public platform::Workspace {
public:
    std::vector<platform::RunningApplication> listed;

    std::optional<platform::RunningApplication>
    runningApplication(std::int32_t pid) const override {
        for (const auto& application : listed) {
            if (application.pid == pid) {
                return application;
            }
        }
        return std::nullopt;
    }
    std::optional<platform::RunningApplication> frontmostApplication() const override {
        return std::nullopt;
    }
    std::vector<platform::RunningApplication> runningApplications() const override {
        return listed;
    }
    std::shared_ptr<platform::Disposable>
    observe(std::function<void(const platform::WorkspaceEvent&)>) override {
        return nullptr;
    }
};

TEST(RunningEditorPIDs, ListsTheEditorsInTheWorkspacesOrder) {
    ListedWorkspace workspace;
    EXPECT_TRUE(runningEditorPIDs(workspace).empty());
    workspace.listed = {{52, routinesEditorID},
                        {31, std::string("app.vorlane.fixture.files")},
                        {33, std::nullopt},
                        {30, routinesEditorID},
                        {34, std::string("app.vorlane.fixture.editor.helper")}};
    EXPECT_EQ(runningEditorPIDs(workspace), (std::vector<std::int32_t>{52, 30}));
}

// The spawn over the desktop's own window control: File > New through the element tree opens a
// window that resolves with its number.
TEST_F(RoutinesTest, OverTheDesktopsWindowControlFileNewGivesTheWindowItOpened) {
    const auto services = desktop->services();
    const LiveDesktop live{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
    desktop->addDesktopSpace();
    std::uint32_t opened = 0;
    onInstance = [&](std::int32_t pid) {
        const auto entry = desktop->addElement(desktop->menuBar(pid), "AXMenuBarItem", "File", {});
        const auto menu = desktop->addElement(entry, "AXMenu", "", {});
        const auto item = desktop->addElement(menu, "AXMenuItem", "New", {"AXPress"});
        desktop->setPressEffect(item, [this, pid, &opened] {
            platform::SimulatedWindowDescription window;
            window.pid = pid;
            window.number = 4242;
            window.title = "Untitled";
            opened = desktop->addWindow(window);
        });
    };
    auto task = spawnDisposableEditorWindow<ProbeWindowHandle>(
        spawner, desktopEditorWindowSteps(live), EditorWindowResolver::firstWindow, executor,
        progress);
    while (!task.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(task.isReady());
    const auto spawned = task.result();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->pid, 700);
    EXPECT_EQ(spawned->windowNumber, opened);
    EXPECT_EQ(spawned->handle.ownerPID, 700);
    EXPECT_TRUE(progress.str().empty());
}

} // namespace
} // namespace vorlane::probes
