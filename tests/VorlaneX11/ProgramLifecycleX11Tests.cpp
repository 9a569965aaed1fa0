// The bar program as a user starts and ends it, on a real X server with a window manager
// (scripts/with-x11-desktop): a second start on the same display leaves at once with one line
// while the first bar runs on, alone on the screen; SIGTERM and SIGINT end the bar like "Quit
// Vorlane" (its state written, status 0); a bar that crashed leaves no lock behind.
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

const std::string program = VORLANE_PROGRAM_PATH;

// The user's folders, the runtime folder included, in a scratch folder: the bars under test
// share them, as two starts by one user would.
class ProgramLifecycleX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            std::filesystem::create_directories(scratch.path() / name);
            std::filesystem::permissions(scratch.path() / name, std::filesystem::perms::owner_all);
            ::setenv(name, (scratch.path() / name).c_str(), 1);
        }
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
    static bool barShown(const ChildProcess& bar) {
        ChildProcess search({"timeout", "30", "xdotool", "search", "--sync", "--all",
                             "--onlyvisible", "--pid", std::to_string(bar.pid()), "--classname",
                             "^Vorlane$"});
        return search.waitForExit(40s) == 0;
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
