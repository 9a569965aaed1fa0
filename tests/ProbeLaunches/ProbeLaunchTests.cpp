// Launches the bar program once for every probe entry it knows (the router's rows, start-up's
// chain and the hooks beside the running bar) and checks each launch's last line and exit
// status; and launches that must be refused before anything is written. Every launch runs on
// the simulated desktop, headless, with its own scratch store root and user folders.
#include "Probes/ProbeTable.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

struct Launch {
    std::string name;
    std::map<std::string, std::string> variables;
    std::vector<std::string> arguments;
    // Filled in when it ran.
    int status = -1;
    std::string output;
    // What it wrote to its standard error, shown only when a check of it fails.
    std::string errors;
    fs::path root;
};

std::string unbuiltLine(std::string_view tag) {
    return "UNMEASURED " + std::string(tag) +
           " unmeasured=every-leg reason=this probe is not built yet";
}

std::string lastLine(const std::string& output) {
    std::string last;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        last = line;
    }
    return last;
}

// The environment of the test without any variable of the program's, headless and simulated.
std::map<std::string, std::string> baseEnvironment(const fs::path& scratch) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string::npos || text.starts_with("VORLANE_")) {
            continue;
        }
        environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    environment["QT_QPA_PLATFORM"] = "offscreen";
    environment["VORLANE_DESKTOP"] = "simulated";
    environment["XDG_CONFIG_HOME"] = (scratch / "user-config").string();
    environment["XDG_DATA_HOME"] = (scratch / "user-data").string();
    environment.erase("DISPLAY");
    return environment;
}

// Runs every launch, a few at a time, each with its output in a file of its own.
void runAll(std::vector<Launch>& launches, const fs::path& scratch) {
    const auto base = baseEnvironment(scratch);
    const std::size_t parallel =
        std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    const auto reap = [&] {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        ASSERT_GT(done, 0);
        const std::size_t index = running.at(done);
        running.erase(done);
        auto& launch = launches[index];
        launch.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const auto read = [&](const std::string& suffix) {
            std::ifstream in(scratch / ("launch-" + std::to_string(index) + suffix));
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        launch.output = read(".out");
        launch.errors = read(".err");
    };
    while (next < launches.size() || !running.empty()) {
        if (next < launches.size() && running.size() < parallel) {
            auto& launch = launches[next];
            if (launch.root.empty()) {
                launch.root = scratch / ("root-" + std::to_string(next));
            }
            auto variables = base;
            variables["VORLANE_PROBE_STORE_ROOT"] = launch.root.string();
            for (const auto& [name, value] : launch.variables) {
                variables[name] = value;
            }
            std::vector<std::string> texts;
            for (const auto& [name, value] : variables) {
                texts.push_back(name + "=" + value);
            }
            std::vector<char*> envp;
            for (auto& text : texts) {
                envp.push_back(text.data());
            }
            envp.push_back(nullptr);
            std::vector<std::string> arguments = {VORLANE_PROGRAM_PATH};
            arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
            std::vector<char*> argv;
            for (auto& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            const fs::path pending = scratch / ("launch-" + std::to_string(next) + ".out");
            const fs::path pendingErrors = scratch / ("launch-" + std::to_string(next) + ".err");
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, pending.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, pendingErrors.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t pid = 0;
            const int spawned = ::posix_spawn(&pid, VORLANE_PROGRAM_PATH, &actions, nullptr,
                                              argv.data(), envp.data());
            posix_spawn_file_actions_destroy(&actions);
            ASSERT_EQ(spawned, 0) << std::strerror(spawned);
            running[pid] = next++;
            continue;
        }
        reap();
    }
}

TEST(ProbeLaunches, EveryProbeEntryNotBuiltYetEndsWithItsUnmeasuredLineAndStatusTwo) {
    vorlane::test_support::ScratchFolder scratch{"vorlane-probe-launches"};
    std::vector<Launch> launches;
    std::vector<std::string> expected;
    // Entries already built are launched by their own lane entries, not here.
    std::size_t built = 0;
    for (const auto& row : probeDispatchTable()) {
        Launch launch{"row " + std::to_string(row.order), {}, {}};
        if (row.selector == ProbeSelector::frame) {
            for (const auto& frame : probeGateFrames(row.gateRow)) {
                const bool alternate = !row.alternateFrame.empty() && frame == row.alternateFrame;
                const auto& entry = alternate ? row.alternate : row.entry;
                if (entry.run != nullptr) {
                    ++built;
                    continue;
                }
                launches.push_back({launch.name + " " + std::string(frame),
                                    {{std::string(row.variable), std::string(frame)}},
                                    {}});
                expected.push_back(unbuiltLine(entry.tag));
            }
            continue;
        }
        if (row.entry.run != nullptr) {
            ++built;
            continue;
        }
        // A variable that names a folder names an absolute one; the others are set empty.
        launch.variables[std::string(row.variable)] =
            row.variable.ends_with("_DIR") ? scratch.path().string() : "";
        launches.push_back(launch);
        expected.push_back(unbuiltLine(row.entry.tag));
    }
    // Row 37's argument alone, which refuses without the on-screen allowance.
    launches.push_back({"the live search argument", {}, {"--probe-search-live"}});
    expected.push_back(
        "UNMEASURED SETTINGS-SEARCH-LIVE unmeasured=every-leg reason=real clicks are posted at "
        "screen coordinates into an activated window set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it "
        "on "
        "a physical display");
    for (const auto& row : launchProbeChain()) {
        if (row.entry.run == nullptr) {
            launches.push_back(
                {"chain " + std::string(row.variable), {{std::string(row.variable), "1"}}, {}});
            expected.push_back(unbuiltLine(row.entry.tag));
        } else {
            ++built;
        }
    }
    // The hooks beside the running bar: the whole start-up runs first, on a staged desktop.
    const fs::path stage = scratch.path() / "stage.json";
    std::ofstream(stage) << R"({"desktops": 2, "frontmost": 41, "applications": [
        {"pid": 41, "bundleID": "app.vorlane.fixture.editor", "name": "Fixture Editor",
         "windows": [{"title": "Untitled", "desktops": [1]}, {"title": "Two", "desktops": [2]}]},
        {"pid": 42, "bundleID": "app.vorlane.fixture.utility", "name": "Fixture Utility",
         "windows": [{"title": "Utility"}]}]})";
    for (const auto& hook : liveProbeHooks()) {
        if (hook.entry.run == nullptr) {
            launches.push_back(
                {"hook " + std::string(hook.variable),
                 {{std::string(hook.variable), ""}, {"VORLANE_DESKTOP_STAGE", stage.string()}},
                 {}});
            expected.push_back(unbuiltLine(hook.entry.tag));
        } else {
            ++built;
        }
    }
    runAll(launches, scratch.path());
    std::size_t checked = 0;
    for (std::size_t index = 0; index < launches.size(); ++index) {
        const auto& launch = launches[index];
        EXPECT_EQ(launch.status, 2) << launch.name << "\n" << launch.output << launch.errors;
        EXPECT_EQ(lastLine(launch.output), expected[index]) << launch.name << "\n" << launch.errors;
        // Every probe launch ran in its own root.
        EXPECT_TRUE(fs::exists(launch.root / ".vorlane-probe-root")) << launch.name;
        ++checked;
    }
    // Every entry of the tables is either launched here or built: building probes moves entries
    // from one count to the other, and no table may lose one.
    EXPECT_GE(checked + built, 218u + 42u + 13u);
    // Nothing reached the user folders of the launches.
    EXPECT_FALSE(fs::exists(scratch.path() / "user-data" / "Vorlane"));
    EXPECT_FALSE(fs::exists(scratch.path() / "user-config" / "Vorlane"));
}

TEST(ProbeLaunches, RefusedLaunchesEndWithStatusTwoBeforeAnythingIsWritten) {
    vorlane::test_support::ScratchFolder scratch{"vorlane-probe-refusals"};
    const fs::path userSupport = scratch.path() / "user-data" / "Vorlane";
    fs::create_directories(userSupport);
    std::vector<Launch> launches;
    for (const auto& gate : probeGateTable()) {
        launches.push_back(
            {"gate " + gate.variable, {{gate.variable, "not-a-frame\nOK forged"}}, {}});
    }
    launches.push_back({"a relative evidence folder",
                        {{"VORLANE_PROBE_DIM", ""}, {"VORLANE_PROBE_DIM_DIR", "x"}}});
    launches.push_back(
        {"an empty evidence folder", {{"VORLANE_PROBE_DIM", ""}, {"VORLANE_PROBE_DIM_DIR", ""}}});
    launches.push_back({"a desktop stage that cannot be read",
                        {{"VORLANE_VERIFY", ""},
                         {"VORLANE_DESKTOP_STAGE", (scratch.path() / "missing.json").string()}}});
    runAll(launches, scratch.path());
    for (const auto& launch : launches) {
        EXPECT_EQ(launch.status, 2) << launch.name << "\n" << launch.output;
        EXPECT_TRUE(launch.output.starts_with("Vorlane refused to launch: ")) << launch.name;
        // A value's line feed is shown escaped: the refusal's three lines stay three.
        EXPECT_EQ(launch.output.find("\nOK forged"), std::string::npos) << launch.name;
        EXPECT_FALSE(fs::exists(launch.root)) << launch.name;
    }

    // A store root inside the user's own support folder.
    std::ofstream(scratch.path() / "user-data" / "Vorlane" / "state.json") << "mine";
    std::vector<Launch> unsafe = {{"a root inside the support folder", {{"VORLANE_VERIFY", ""}}}};
    unsafe[0].root = userSupport / "probe-root";
    runAll(unsafe, scratch.path());
    EXPECT_EQ(unsafe[0].status, 2) << unsafe[0].output;
    EXPECT_TRUE(unsafe[0].output.starts_with("Vorlane refused to launch: the probe store root"))
        << unsafe[0].output;
    EXPECT_FALSE(fs::exists(unsafe[0].root));
    EXPECT_EQ(std::distance(fs::directory_iterator(userSupport), fs::directory_iterator()), 1);
}

} // namespace
} // namespace vorlane::probes
