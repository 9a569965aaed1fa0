// The bar program as a user starts and ends it, on a real X server with a window manager
// (scripts/with-x11-desktop): a second start on the same display leaves at once with one line
// while the first bar runs on, alone on the screen; SIGTERM and SIGINT end the bar like "Quit
// Vorlane" (its state written, status 0), and still end it within five seconds when its main
// loop is held, with the state it saved last whole on disk and one line on stderr saying so; a
// bar that crashed leaves no lock behind; a launch with VORLANE_CONFIG_OVERRIDE_PATH reads and
// writes only the file it names.
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildErrors;
using test_support::ChildProcess;

const std::string program = VORLANE_PROGRAM_PATH;

// The user's folders, the runtime folder included, in a scratch folder: the bars under test
// share them, as two starts by one user would.
class ProgramLifecycleX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        scratch.holdTheUsersFolders();
        ::unsetenv("VORLANE_DEBUG");
    }

    // The bar's saved state files under the user's data folder (the support folder's name
    // depends on where the program was built).
    std::vector<std::filesystem::path> stateFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(scratch.path() / "XDG_DATA_HOME")) {
            if (entry.path().filename() == "state.json") {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // The files beside the state file whose names start with its own hidden temporary prefix:
    // writes that never reached their rename.
    static std::vector<std::filesystem::path> temporariesBeside(const std::filesystem::path& file) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with("." + file.filename().string() +
                                                             ".tmp-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    static std::string textOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The program's windows that are on the screen now.
    static std::vector<std::string> visibleWindows(const std::string& pid = {}) {
        std::vector<std::string> arguments{"xdotool", "search", "--all", "--onlyvisible"};
        if (!pid.empty()) {
            arguments.insert(arguments.end(), {"--pid", pid});
        }
        arguments.insert(arguments.end(), {"--classname", "^Vorlane$"});
        ChildProcess search(arguments);
        std::vector<std::string> windows;
        while (const auto line = search.readLine(10s)) {
            windows.push_back(*line);
        }
        search.waitForExit(10s);
        return windows;
    }

    // Waits, within a time limit, until a window of the bar started as `bar` is on the screen.
    // A search that meets a window as it goes (an earlier bar's, just ended) fails with an X
    // error at once; it is asked again while time is left.
    static bool barShown(const ChildProcess& bar) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            ChildProcess search({"timeout", "30", "xdotool", "search", "--sync", "--all",
                                 "--onlyvisible", "--pid", std::to_string(bar.pid()), "--classname",
                                 "^Vorlane$"});
            if (search.waitForExit(40s) == 0) {
                return true;
            }
        }
        return false;
    }

    test_support::ScratchFolder scratch{"vorlane-lifecycle-x11"};
};

TEST_F(ProgramLifecycleX11, ASecondStartOnTheSameDisplayLeavesWhileTheFirstRunsOn) {
    ChildProcess first({program});
    ASSERT_TRUE(barShown(first));
    const auto shownBefore = visibleWindows();

    ChildProcess second({program});
    const auto line = second.readLine(30s);
    ASSERT_TRUE(line.has_value()) << "the second start said nothing";
    const std::string display = std::getenv("DISPLAY");
    EXPECT_EQ(*line, "Vorlane is already running on display " + display +
                         " for this user; this start ends here.");
    EXPECT_EQ(second.waitForExit(30s), 0);
    EXPECT_EQ(first.waitForExit(0ms), std::nullopt) << "the first bar ended";
    EXPECT_EQ(visibleWindows(), shownBefore) << "the second start showed a window";
    EXPECT_EQ(visibleWindows(std::to_string(second.pid())).size(), 0u);

    ASSERT_EQ(::kill(first.pid(), SIGTERM), 0);
    EXPECT_EQ(first.waitForExit(60s), 0);
}

TEST_F(ProgramLifecycleX11, TermAndIntEndTheBarWithItsStateWrittenAndStatusZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ChildProcess bar({program});
        ASSERT_TRUE(barShown(bar)) << signal;
        // Whatever start-up wrote goes, so the file found afterwards is the one written on the
        // way out.
        for (const auto& file : stateFiles()) {
            std::filesystem::remove(file);
        }
        ASSERT_EQ(::kill(bar.pid(), signal), 0);
        EXPECT_EQ(bar.waitForExit(60s), 0) << signal;
        EXPECT_EQ(stateFiles().size(), 1u) << signal;
    }
}

// The first line of the bar's output, within a time limit, that contains `text` (that starts
// with it, for `atStart`).
std::optional<std::string> lineContaining(ChildProcess& bar, const std::string& text,
                                          std::chrono::milliseconds limit, bool atStart = false) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto line = bar.readLine(std::max(left, 0ms));
        if (!line) {
            return std::nullopt;
        }
        const auto found = line->find(text);
        if (atStart ? found == 0 : found != std::string::npos) {
            return line;
        }
    }
}

// A bar whose main loop is held still ends within five seconds of the signal, by that signal,
// without its clean quit: the state file is the one the last clean quit wrote, whole, and one
// line says why. The loop is held by planted faults: on its first turn after start-up (with the
// bar's other threads held too, or not), or inside the quit's own write of the state, held before
// its rename with the new file complete beside the old one.
TEST_F(ProgramLifecycleX11, ASignalEndsABarWhoseMainLoopIsHeldWithItsLastStateWhole) {
    // The state a clean quit wrote: the last one written before the held bars.
    {
        ChildProcess bar({program});
        ASSERT_TRUE(barShown(bar));
        ASSERT_EQ(::kill(bar.pid(), SIGTERM), 0);
        ASSERT_EQ(bar.waitForExit(60s), 0);
    }
    const auto files = stateFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::filesystem::path stateFile = files.front();
    const std::string saved = textOf(stateFile);
    ASSERT_TRUE(nlohmann::json::accept(saved)) << saved;

    struct Case {
        const char* fault;
        // The line the fault prints once it holds the loop, when it holds it before the signal.
        const char* heldBeforeSignal;
        // Sent one after the other; the process ends by one of them.
        std::vector<int> signals;
        // The line, "{signal}" standing for the name of the signal the process ended by.
        std::string says;
        // Whether the held write's complete temporary is left beside the old file.
        bool leavesTemporary;
    };
    const std::vector<Case> cases = {
        {"main-loop-held-after-start",
         "planted fault main-loop-held-after-start",
         {SIGTERM},
         "Vorlane did not answer {signal} within 3 s (its main loop is held); it ends now without "
         "quitting cleanly, keeping the state it saved last.",
         false},
        // Two different signals, as the same one sent twice at once may arrive as one; taken by
        // two threads, either may be the second.
        {"main-loop-held-after-start",
         "planted fault main-loop-held-after-start",
         {SIGTERM, SIGINT},
         "Vorlane was sent a second termination signal ({signal}) while it waited to quit; it "
         "ends now without quitting cleanly, keeping the state it saved last.",
         false},
        // Every thread but the one a signal interrupts held too, the watchdog's included, as by
        // a debugger that stopped the bar to run a call of its own.
        {"threads-held-as-by-a-debugger",
         "planted fault threads-held-as-by-a-debugger",
         {SIGTERM},
         "Vorlane did not answer {signal} within 3 s (its main loop is held); it ends now without "
         "quitting cleanly, keeping the state it saved last.",
         false},
        {"threads-held-as-by-a-debugger",
         "planted fault threads-held-as-by-a-debugger",
         {SIGTERM, SIGINT},
         "Vorlane was sent a second termination signal ({signal}) while it waited to quit; it "
         "ends now without quitting cleanly, keeping the state it saved last.",
         false},
        {"storage-write-held:state.json",
         nullptr,
         {SIGTERM},
         "Vorlane did not finish quitting within 3 s of {signal}; it ends now without quitting "
         "cleanly, keeping the state it saved last (a file it was still writing keeps its "
         "previous content).",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.says);
        ::setenv("VORLANE_PLANT_FAULT", c.fault, 1);
        ChildProcess bar({program}, ChildErrors::readAsOutput);
        ::unsetenv("VORLANE_PLANT_FAULT");
        if (c.heldBeforeSignal) {
            // Held on its first turn, the bar may never get its window on the screen.
            ASSERT_TRUE(lineContaining(bar, c.heldBeforeSignal, 30s)) << "the loop was not held";
        } else {
            // Started, so the signal reaches the quit that writes the state.
            ASSERT_TRUE(barShown(bar));
        }
        for (const int signal : c.signals) {
            ASSERT_EQ(::kill(bar.pid(), signal), 0);
        }
        const auto status = bar.waitForExit(5s);
        ASSERT_TRUE(status.has_value()) << "not ended within 5 s";
        const int endedBy = *status - 128;
        ASSERT_NE(std::find(c.signals.begin(), c.signals.end(), endedBy), c.signals.end())
            << "not ended by the signal but with status " << *status;
        std::string says = c.says;
        says.replace(says.find("{signal}"), 8, endedBy == SIGTERM ? "SIGTERM" : "SIGINT");
        const auto line = lineContaining(bar, "Vorlane ", 10s, true);
        ASSERT_TRUE(line.has_value()) << "nothing said on stderr";
        EXPECT_EQ(*line, says);
        EXPECT_EQ(lineContaining(bar, "Vorlane ", 10s, true), std::nullopt) << "more than one line";

        EXPECT_EQ(stateFiles(), files);
        EXPECT_EQ(textOf(stateFile), saved) << "not the state the last clean quit wrote";
        const auto temporaries = temporariesBeside(stateFile);
        if (c.leavesTemporary) {
            // The write really was cut off after its new content was complete.
            ASSERT_EQ(temporaries.size(), 1u);
            EXPECT_TRUE(nlohmann::json::accept(textOf(temporaries.front())));
            std::filesystem::remove(temporaries.front());
        } else {
            EXPECT_TRUE(temporaries.empty());
        }
    }
}

// The configuration files under the user's data folder, wherever the support folder is.
std::vector<std::filesystem::path> configurationFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("config.vorlanepreset")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A launch with VORLANE_CONFIG_OVERRIDE_PATH keeps its whole configuration in the file it names:
// the first launch writes it there, the next reads what it holds (an item size put into it comes
// back in the bar's next write of it), and the support folder's configuration is never written.
TEST_F(ProgramLifecycleX11, AConfigurationOverrideIsTheOnlyConfigurationReadAndWritten) {
    const auto named = scratch.path() / "elsewhere" / "named.vorlanepreset";
    ::setenv("VORLANE_CONFIG_OVERRIDE_PATH", named.c_str(), 1);
    const auto launchAndQuit = [] {
        ChildProcess bar({program});
        ASSERT_TRUE(barShown(bar));
        ASSERT_EQ(::kill(bar.pid(), SIGTERM), 0);
        EXPECT_EQ(bar.waitForExit(60s), 0);
    };
    launchAndQuit();
    ASSERT_TRUE(std::filesystem::exists(named)) << "the named file was never written";
    EXPECT_EQ(configurationFilesUnder(scratch.path() / "XDG_DATA_HOME"),
              std::vector<std::filesystem::path>{})
        << "the support folder's configuration was written";

    auto document = nlohmann::json::parse(textOf(named));
    ASSERT_TRUE(document["config"]["chrome"]["itemSize"].is_number());
    ASSERT_NE(document["config"]["chrome"]["itemSize"].get<double>(), 52.0);
    document["config"]["chrome"]["itemSize"] = 52.0;
    // Indented, unlike the bar's own writing, so its next write shows.
    const std::string seeded = document.dump(2);
    std::ofstream(named, std::ios::binary | std::ios::trunc) << seeded;
    launchAndQuit();
    ::unsetenv("VORLANE_CONFIG_OVERRIDE_PATH");
    const std::string written = textOf(named);
    EXPECT_NE(written, seeded) << "the bar did not write the named file again";
    ASSERT_TRUE(nlohmann::json::accept(written)) << written;
    EXPECT_EQ(nlohmann::json::parse(written)["config"]["chrome"]["itemSize"], 52.0)
        << "the bar did not read the named file";
    EXPECT_EQ(configurationFilesUnder(scratch.path() / "XDG_DATA_HOME"),
              std::vector<std::filesystem::path>{});
}

TEST_F(ProgramLifecycleX11, ABarThatCrashedLeavesNoLockBehind) {
    {
        ChildProcess crashed({program});
        ASSERT_TRUE(barShown(crashed));
        ASSERT_EQ(::kill(crashed.pid(), SIGKILL), 0);
        ASSERT_EQ(crashed.waitForExit(30s), 128 + SIGKILL);
    }
    ChildProcess next({program});
    ASSERT_TRUE(barShown(next)) << "the next start did not show its bar";
    ASSERT_EQ(::kill(next.pid(), SIGTERM), 0);
    EXPECT_EQ(next.waitForExit(60s), 0);
}

} // namespace
} // namespace vorlane
