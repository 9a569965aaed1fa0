// The store isolation probe's own logic: the real-store snapshots and their comparison, the
// children's environment and how their endings count, the bounded wait for a child on the
// virtual clock, a whole run over fake children that write to the real store, and the negative
// control's resolution of the stores with every redirection taken away and put back.
#include "Probes/Versions/ProbeStoreIsolationProbe.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeStoreIsolation.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vorlane::test_support::ScratchFolder;

void writeIsolatedText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

RealStorePaths pathsIn(const fs::path& folder) {
    return RealStorePaths{folder / "config.vorlanepreset", folder / "state.json",
                          folder / "History"};
}

TEST(ProbeStoreIsolationSnapshot, EachRealStoreChangeFailsItsOwnCriterionOnly) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> before;
        std::function<void(const fs::path&)> change;
        bool configuration;
        bool barState;
        bool history;
        const char* historyDetail;
    };
    const auto nothing = [](const fs::path&) {};
    const auto fullStore = [](const fs::path& at) {
        writeIsolatedText(at / "config.vorlanepreset", "config");
        writeIsolatedText(at / "state.json", "state");
        writeIsolatedText(at / "History" / "v1.vorlanepreset", "version one");
    };
    const std::vector<Case> cases = {
        {"no real store at all", nothing, nothing, true, true, true, "before=0 after=0"},
        {"nothing changed", fullStore, nothing, true, true, true, "before=1 after=1"},
        {"configuration rewritten", fullStore,
         [](const fs::path& at) { writeIsolatedText(at / "config.vorlanepreset", "CONFIG"); },
         false, true, true, "before=1 after=1"},
        {"configuration appeared", nothing,
         [](const fs::path& at) { writeIsolatedText(at / "config.vorlanepreset", ""); }, false,
         true, true, "before=0 after=0"},
        {"state removed", fullStore, [](const fs::path& at) { fs::remove(at / "state.json"); },
         true, false, true, "before=1 after=1"},
        // Same name, same size, other bytes: only the content hash tells.
        {"history version rewritten in place", fullStore,
         [](const fs::path& at) {
             writeIsolatedText(at / "History" / "v1.vorlanepreset", "version 0ne");
         },
         true, true, false, "before=1 after=1"},
        {"history version added", fullStore,
         [](const fs::path& at) { writeIsolatedText(at / "History" / "v2.vorlanepreset", "two"); },
         true, true, false, "before=1 after=2"},
        {"history version removed", fullStore,
         [](const fs::path& at) { fs::remove(at / "History" / "v1.vorlanepreset"); }, true, true,
         false, "before=1 after=0"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        c.before(folder.path());
        const auto before = RealStoreSnapshot::take(pathsIn(folder.path()));
        c.change(folder.path());
        const auto after = RealStoreSnapshot::take(pathsIn(folder.path()));
        const auto comparison = compareRealStores(before, after);
        EXPECT_EQ(comparison.configuration, c.configuration) << c.name;
        EXPECT_EQ(comparison.barState, c.barState) << c.name;
        EXPECT_EQ(comparison.history, c.history) << c.name;
        EXPECT_EQ(comparison.historyDetail, c.historyDetail) << c.name;
    }
}

TEST(ProbeStoreIsolationChildren, AChildGetsTheLaunchEnvironmentWithOnlyItsProbeChanged) {
    const std::map<std::string, std::string> launch = {
        {"VORLANE_PROBE_STORE_ISOLATION", ""},
        {"VORLANE_PROBE_STORE_ROOT", "/scratch/root"},
        {"VORLANE_PROBE_FOCUS_LIVE", "0"},
        {"XDG_DATA_HOME", "/home/user/.local/share"},
        {"VORLANE_PLANT_FAULT", "some-fault"}};
    const auto child = childProbeEnvironment(launch, "VORLANE_PROBE_FOCUS_LIVE");
    const std::map<std::string, std::string> expected = {
        {"VORLANE_PROBE_STORE_ROOT", "/scratch/root"},
        {"VORLANE_PROBE_FOCUS_LIVE", "1"},
        {"XDG_DATA_HOME", "/home/user/.local/share"},
        {"VORLANE_PLANT_FAULT", "some-fault"}};
    EXPECT_EQ(child, expected);
}

TEST(ProbeStoreIsolationChildren, OnlyAnOwnExitWithAVerdictRanToCompletion) {
    using Kind = ChildProbeEnding::Kind;
    struct Case {
        ChildProbeEnding ending;
        bool completed;
        const char* detail;
    };
    for (const auto& c :
         {Case{{Kind::exited, 0}, true, "exit=0"}, Case{{Kind::exited, 1}, true, "exit=1"},
          Case{{Kind::exited, 2}, false, "exit=2"}, Case{{Kind::exited, 134}, false, "exit=134"},
          Case{{Kind::signalled, 9}, false, "exit=signal signal=9"},
          Case{{Kind::timedOut, 0}, false, "exit=timeout"},
          Case{{Kind::lost, 0}, false, "exit=lost"},
          Case{{Kind::neverLaunched, 0}, false, "the child process never launched"}}) {
        EXPECT_EQ(childRanToCompletion(c.ending), c.completed) << c.detail;
        EXPECT_EQ(childEndingDetail(c.ending), c.detail);
    }
}

// Children that end when the virtual clock reaches their own end (never: they hang), and
// what the probe asked of them.
struct FakeChildren {
    platform::ManualExecutor* executor = nullptr;
    std::optional<platform::Duration> runsFor = 3s;
    int exitStatus = 0;
    bool startFails = false;
    // Called as each child starts, with its environment.
    std::function<void(const std::map<std::string, std::string>&)> onStart;

    std::vector<std::map<std::string, std::string>> started;
    std::vector<std::int32_t> ended;
    std::vector<std::int32_t> reaped;
    platform::MonotonicInstant startedAt{};

    ChildProbeProcesses processes() {
        ChildProbeProcesses p;
        p.start =
            [this](const fs::path& program,
                   const std::map<std::string, std::string>& env) -> std::optional<std::int32_t> {
            EXPECT_EQ(program, fs::path("/opt/vorlane/bin/Vorlane"));
            if (startFails) {
                return std::nullopt;
            }
            started.push_back(env);
            startedAt = executor->now();
            if (onStart) {
                onStart(env);
            }
            return 4000 + static_cast<std::int32_t>(started.size());
        };
        p.ended = [this](std::int32_t pid) -> std::optional<ChildProbeEnding> {
            if (runsFor && executor->now() - startedAt >= *runsFor) {
                reaped.push_back(pid);
                return ChildProbeEnding{ChildProbeEnding::Kind::exited, exitStatus};
            }
            return std::nullopt;
        };
        p.end = [this](std::int32_t pid) { ended.push_back(pid); };
        return p;
    }
};

class ProbeStoreIsolationWait : public vorlane::test_support::ExecutorFixture {
protected:
    FakeChildren children{&executor};
    const std::optional<fs::path> program = fs::path("/opt/vorlane/bin/Vorlane");
};

TEST_F(ProbeStoreIsolationWait, AHangingChildIsEndedByItsPidAtTheBoundAndNotBefore) {
    children.runsFor = std::nullopt;
    auto wait = dispatchChildProbe(executor, children.processes(), program, {});
    executor.advanceBy(childProbeBound - 20ms);
    EXPECT_FALSE(wait.isReady());
    EXPECT_TRUE(children.ended.empty());
    executor.advanceBy(20ms);
    ASSERT_TRUE(wait.isReady());
    EXPECT_EQ(wait.result().kind, ChildProbeEnding::Kind::timedOut);
    EXPECT_EQ(children.ended, std::vector<std::int32_t>{4001});
}

TEST_F(ProbeStoreIsolationWait, AChildThatEndsInTimeIsReapedWithItsStatusAndNeverEnded) {
    children.exitStatus = 1;
    auto wait = dispatchChildProbe(executor, children.processes(), program, {});
    executor.advanceBy(3s);
    ASSERT_TRUE(wait.isReady());
    EXPECT_EQ(wait.result().kind, ChildProbeEnding::Kind::exited);
    EXPECT_EQ(wait.result().code, 1);
    EXPECT_EQ(children.reaped, std::vector<std::int32_t>{4001});
    EXPECT_TRUE(children.ended.empty());
}

TEST_F(ProbeStoreIsolationWait, NoProgramOrAFailedStartNeverLaunches) {
    auto withoutProgram = dispatchChildProbe(executor, children.processes(), std::nullopt, {});
    children.startFails = true;
    auto failedStart = dispatchChildProbe(executor, children.processes(), program, {});
    executor.runUntilIdle();
    ASSERT_TRUE(withoutProgram.isReady());
    ASSERT_TRUE(failedStart.isReady());
    EXPECT_EQ(withoutProgram.result().kind, ChildProbeEnding::Kind::neverLaunched);
    EXPECT_EQ(failedStart.result().kind, ChildProbeEnding::Kind::neverLaunched);
    EXPECT_TRUE(children.started.empty());
}

// The system's own launcher over small scripts: the child gets exactly the environment given,
// its status comes back as it exited, and one still running is ended by its process id.
class ProbeStoreIsolationSystemChildren : public ::testing::Test {
protected:
    fs::path script(const std::string& name, const std::string& body) {
        const fs::path file = folder.path() / name;
        writeIsolatedText(file, "#!/bin/sh\n" + body + "\n");
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    // Waits for the child's end, at most ten seconds, on its process descriptor.
    static std::optional<ChildProbeEnding> endingOf(ChildProbeProcesses& processes,
                                                    std::int32_t pid) {
        const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (watch >= 0) {
            pollfd descriptor{watch, POLLIN, 0};
            ::poll(&descriptor, 1, 10'000);
            ::close(watch);
        }
        return processes.ended(pid);
    }

    ScratchFolder folder;
    ChildProbeProcesses processes = ChildProbeProcesses::system();
};

TEST_F(ProbeStoreIsolationSystemChildren, TheChildSeesOnlyItsEnvironmentAndItsStatusComesBack) {
    const auto program = script("child", "[ \"$VORLANE_PROBE_FOCUS_LIVE\" = 1 ] || exit 3\n"
                                         "[ -z \"${HOME+set}\" ] || exit 4\n"
                                         "echo into-the-null-device; exit 1");
    const auto pid = processes.start(program, {{"VORLANE_PROBE_FOCUS_LIVE", "1"}});
    ASSERT_TRUE(pid);
    const auto ending = endingOf(processes, *pid);
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, ChildProbeEnding::Kind::exited);
    EXPECT_EQ(ending->code, 1);

    const auto without = processes.start(program, {{"VORLANE_PROBE_FOCUS_LIVE", "0"}});
    ASSERT_TRUE(without);
    const auto refused = endingOf(processes, *without);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 3);
}

TEST_F(ProbeStoreIsolationSystemChildren,
       ARunningChildIsEndedByItsPidAndAMissingProgramNeverStarts) {
    const auto program = script("hanging", "exec sleep 600");
    const auto pid = processes.start(program, {});
    ASSERT_TRUE(pid);
    EXPECT_FALSE(processes.ended(*pid));
    processes.end(*pid);
    // Ended and reaped: no longer a child of ours.
    const auto after = processes.ended(*pid);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->kind, ChildProbeEnding::Kind::lost);
    EXPECT_FALSE(processes.start(folder.path() / "no-such-program", {}));
}

class ProbeStoreIsolationRun : public vorlane::test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        writeIsolatedText(real.path() / "config.vorlanepreset", "config");
        writeIsolatedText(real.path() / "state.json", "state");
        writeIsolatedText(real.path() / "History" / "v1.vorlanepreset", "version one");
    }

    std::vector<std::string> run(StubbedOffReadings stubbed) {
        StoreIsolationSetup setup;
        setup.real = pathsIn(real.path());
        setup.program = fs::path("/opt/vorlane/bin/Vorlane");
        setup.environment = {{"VORLANE_PROBE_STORE_ISOLATION", ""},
                             {"VORLANE_PROBE_STORE_ROOT", "/scratch/root"}};
        setup.processes = children.processes();
        setup.stubbedOff = [stubbed] { return stubbed; };
        platform::spawn(executor, &runStoreIsolation, &executor, output.output(), std::move(setup))
            .detach();
        executor.advanceBy(30min);
        return output.lines();
    }

    static StubbedOffReadings allReachReal() { return {false, true, true, true}; }

    ScratchFolder real;
    FakeChildren children{&executor};
    test_support::RecordedOutput output;
};

TEST_F(ProbeStoreIsolationRun, ChildrenThatLeaveTheRealStoreAlonePassEveryLine) {
    const auto lines = run(allReachReal());
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "PROBE a-genuine-probe-dispatch-ran-to-completion: OK (exit=0)");
    EXPECT_EQ(lines[3], "PROBE the-developers-real-history-is-byte-identical-across-a-dispatched-"
                        "probe: OK (before=1 after=1)");
    EXPECT_EQ(lines[4], "PROBE focus-live-apply-ran-to-completion: OK (exit=0)");
    EXPECT_EQ(lines[27], "PROBE history-page-live-leaves-the-developers-real-history-byte-"
                         "identical: OK (before=1 after=1)");
    EXPECT_EQ(lines.back(), "OK STORE-ISOLATION the router protects the developer's real files "
                            "across a genuine dispatch, and a stubbed-off redirect is shown "
                            "losing that protection");
    EXPECT_EQ(output.exits, std::vector<int>{0});
    // The genuine dispatch first, then the rows in order, each with only its own probe set.
    ASSERT_EQ(children.started.size(), 7u);
    EXPECT_EQ(children.started[0].count("VORLANE_PROBE_NO_OVERRIDE"), 1u);
    for (std::size_t row = 0; row < 6; ++row) {
        const auto& env = children.started[row + 1];
        EXPECT_EQ(env.at(std::string(dispatchedChildProbes()[row].variable)), "1");
        EXPECT_EQ(env.count("VORLANE_PROBE_STORE_ISOLATION"), 0u);
        EXPECT_EQ(env.at("VORLANE_PROBE_STORE_ROOT"), "/scratch/root");
        EXPECT_EQ(env.size(), 2u);
    }
}

// The no-override child ends with status 2 while it is not built: its completion is unmeasured,
// never a pass, and the verdict names it; a row child that measures nothing is unmeasured too.
TEST_F(ProbeStoreIsolationRun, AChildThatMeasuredNothingLeavesItsCompletionUnmeasured) {
    children.onStart = [this](const std::map<std::string, std::string>& env) {
        children.exitStatus =
            env.count("VORLANE_PROBE_NO_OVERRIDE") || env.count("VORLANE_PROBE_SETTINGS_UNDO_LIVE")
                ? 2
                : 0;
    };
    const auto lines = run(allReachReal());
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "PROBE a-genuine-probe-dispatch-ran-to-completion: UNMEASURED (exit=2, "
                        "the child measured nothing (refused, or not built yet))");
    EXPECT_EQ(lines[1], "PROBE the-developers-real-configuration-is-byte-identical-across-a-"
                        "dispatched-probe: OK");
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "PROBE settings-undo-live-persistence-ran-to-completion: UNMEASURED "
                         "(exit=2, the child measured nothing (refused, or not built yet))"),
              1);
    EXPECT_EQ(lines.back(), "OK STORE-ISOLATION the router protects the developer's real files "
                            "across a genuine dispatch, and a stubbed-off redirect is shown "
                            "losing that protection unmeasured=a-genuine-probe-dispatch-ran-to-"
                            "completion,settings-undo-live-persistence-ran-to-completion");
    EXPECT_EQ(output.exits, std::vector<int>{0});
}

TEST_F(ProbeStoreIsolationRun, AChildWritingTheRealStateFailsItsRowAndTheNegativeControlOnly) {
    children.onStart = [this](const std::map<std::string, std::string>& env) {
        if (env.count("VORLANE_PROBE_SETTINGS_UNDO_LIVE")) {
            writeIsolatedText(real.path() / "state.json", "state written by a probe launch");
        }
    };
    const auto lines = run(allReachReal());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "FAIL STORE-ISOLATION failed: settings-undo-live-persistence-leaves-"
                            "the-developers-real-state-byte-identical, "
                            "the-negative-control-itself-wrote-nothing");
    EXPECT_EQ(output.exits, std::vector<int>{1});
}

TEST_F(ProbeStoreIsolationRun, HungChildrenAndAnIsolationThatStaysOnFailTheirCriteria) {
    children.runsFor = std::nullopt;
    const auto lines = run({true, false, true, true});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "PROBE a-genuine-probe-dispatch-ran-to-completion: FAIL (exit=timeout)");
    EXPECT_EQ(children.ended.size(), 7u);
    const std::string verdict = lines.back();
    EXPECT_NE(verdict.find("history-page-live-ran-to-completion"), std::string::npos);
    EXPECT_NE(verdict.find("stubbed-off-the-router-installs-no-isolation-at-all, "
                           "stubbed-off-a-write-through-the-normal-api-would-reach-the-real-"
                           "configuration"),
              std::string::npos);
    EXPECT_EQ(verdict.find("reach-the-real-state"), std::string::npos);
    EXPECT_EQ(output.exits, std::vector<int>{1});
}

// An isolated launch as the launch isolation leaves this process: every store pointed into a
// root, the support folder too, and the per-user folder variables inside it.
class ProbeStoreIsolationNegativeControl : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            const char* value = std::getenv(name);
            saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        savedConfig = ConfigStore::testOverrideURL();
        savedState = BarStateStore::testOverrideURL();
        savedHistory = HistoryStore::testOverrideDirectoryURL();
        savedSupport = SupportDirectory::testOverrideURL();

        // Where the stores resolve for the launch's own data folder: the real store.
        ::setenv("XDG_DATA_HOME", (user.path() / "data").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_STATE_HOME");
        ConfigStore::setTestOverrideURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        SupportDirectory::setTestOverrideURL(std::nullopt);
        real = RealStorePaths{ConfigStore::url(), BarStateStore::url(),
                              HistoryStore::defaultDirectory()};

        const fs::path root = user.path() / "root";
        ConfigStore::setTestOverrideURL(root / "config.vorlanepreset");
        BarStateStore::setTestOverrideURL(root / "state.json");
        HistoryStore::setTestOverrideDirectoryURL(root / "History");
        SupportDirectory::setTestOverrideURL(root);
        ::setenv("XDG_DATA_HOME", (root / "xdg-data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "xdg-config").c_str(), 1);
        launch = test_support::launchOf({{"VORLANE_PROBE_STORE_ISOLATION", ""},
                                         {"XDG_DATA_HOME", (user.path() / "data").string()}});
    }

    void TearDown() override {
        ConfigStore::setTestOverrideURL(savedConfig);
        BarStateStore::setTestOverrideURL(savedState);
        HistoryStore::setTestOverrideDirectoryURL(savedHistory);
        SupportDirectory::setTestOverrideURL(savedSupport);
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        setProbeStoreIsolationOff(false);
    }

    ScratchFolder user;
    RealStorePaths real;
    ProbeLaunch launch;
    std::map<std::string, std::optional<std::string>> saved;
    std::optional<fs::path> savedConfig, savedState, savedHistory, savedSupport;
};

TEST_F(ProbeStoreIsolationNegativeControl, StubbedOffTheStoresResolveToTheRealFilesThenGoBack) {
    const auto readings = readStubbedOffStores(launch, real);
    EXPECT_FALSE(readings.isolationInstalled);
    EXPECT_TRUE(readings.configurationReachesReal);
    EXPECT_TRUE(readings.barStateReachesReal);
    EXPECT_TRUE(readings.historyReachesReal);

    // Every redirection of the isolated launch is back, and the switch is off again.
    const fs::path root = user.path() / "root";
    EXPECT_EQ(ConfigStore::testOverrideURL(), root / "config.vorlanepreset");
    EXPECT_EQ(BarStateStore::testOverrideURL(), root / "state.json");
    EXPECT_EQ(HistoryStore::testOverrideDirectoryURL(), root / "History");
    EXPECT_EQ(SupportDirectory::testOverrideURL(), root);
    EXPECT_EQ(std::string(std::getenv("XDG_DATA_HOME")), (root / "xdg-data").string());
    EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), (root / "xdg-config").string());
    EXPECT_EQ(std::getenv("XDG_STATE_HOME"), nullptr);
    EXPECT_FALSE(probeStoreIsolationOff());
    // Nothing was written anywhere.
    EXPECT_FALSE(fs::exists(user.path() / "data"));
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(ProbeStoreIsolationNegativeControl, RealPathsElsewhereAreNotReached) {
    const auto readings = readStubbedOffStores(launch, pathsIn(user.path() / "elsewhere"));
    EXPECT_FALSE(readings.isolationInstalled);
    EXPECT_FALSE(readings.configurationReachesReal);
    EXPECT_FALSE(readings.barStateReachesReal);
    EXPECT_FALSE(readings.historyReachesReal);
}

} // namespace
} // namespace vorlane::probes
