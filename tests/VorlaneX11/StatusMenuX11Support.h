// What the bar program's tests of its status menu share: a tray of their own on the server, the
// status item the tray took in and a right click on it, the rows of the menu it opens, and a run
// of the test's own process as an ordinary user, for a test of a folder the bar cannot write
// (root writes into a read-only folder all the same, and the bar is never run as root).
#pragma once

#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Scripts/InstallingUser.h"
#include "tests/Support/ScratchFolder.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace vorlane::test_support {

// The lines a command prints, once it has ended (at most a few seconds).
inline std::vector<std::string> linesOf(std::vector<std::string> command) {
    using namespace std::chrono_literals;
    ChildProcess process(std::move(command));
    std::vector<std::string> lines;
    while (auto line = process.readLine(3s)) {
        lines.push_back(*line);
    }
    (void)process.waitForExit(3s);
    return lines;
}

// The status item: the window of this process that the tray has taken in (the bar's panel has
// the same class and stays out of it). Its middle on the screen; none while the tray holds none.
inline std::optional<std::pair<int, int>> statusItemInTray() {
    std::set<std::string> inTray;
    for (const auto& tray : linesOf({"xdotool", "search", "--class", "trayer"})) {
        for (const auto& line : linesOf({"xwininfo", "-tree", "-id", tray})) {
            std::istringstream words(line);
            std::string first;
            if (words >> first && first.starts_with("0x")) {
                inTray.insert(first);
            }
        }
    }
    for (const auto& window : linesOf({"xdotool", "search", "--all", "--pid",
                                       std::to_string(::getpid()), "--classname", "^Vorlane$"})) {
        std::ostringstream hex;
        hex << "0x" << std::hex << std::stoull(window);
        if (!inTray.contains(hex.str())) {
            continue;
        }
        std::map<std::string, int> geometry;
        for (const auto& line : linesOf({"xdotool", "getwindowgeometry", "--shell", window})) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) {
                geometry[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
            }
        }
        const int x = geometry.contains("X") ? geometry["X"] : -1;
        const int y = geometry.contains("Y") ? geometry["Y"] : -1;
        const int width = geometry["WIDTH"];
        const int height = geometry["HEIGHT"];
        if (x >= 0 && y >= 0 && width > 0 && height > 0) {
            return std::pair{x + width / 2, y + height / 2};
        }
    }
    return std::nullopt;
}

// A right click on the status item in the tray; whether the tray held one to click.
inline bool rightClickTheStatusItem() {
    const auto at = statusItemInTray();
    if (at) {
        xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "3"});
    }
    return at.has_value();
}

// The rows of the menu shown now, separators as "-"; empty without one.
inline std::vector<std::string> shownMenuRows() {
    std::vector<std::string> rows;
    if (auto* menu = shownMenu(); menu && menu->isVisible()) {
        for (const auto* action : menu->actions()) {
            rows.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
    }
    return rows;
}

// Whether the rows show `text` as whole rows: a notice is wrapped into rows by words, so the
// rows are read joined by spaces.
inline bool menuRowsShow(const std::vector<std::string>& rows, const std::string& text) {
    std::string joined;
    for (const auto& row : rows) {
        joined += " " + row;
    }
    return (joined + " ").find(" " + text + " ") != std::string::npos;
}

// Steps that open the status menu with a right click on the status item in the tray, done once
// the menu shows `row`.
inline Step openStatusMenuShowing(const std::string& row) {
    return {"open the status menu from the tray, showing \"" + row + "\"",
            [](BarController&) { return rightClickTheStatusItem(); },
            [row](BarController&) { return menuRowsShow(shownMenuRows(), row); }};
}

// Set in a test's own process run again as an unprivileged user.
inline constexpr const char* unprivilegedRunMark = "VORLANE_TEST_AS_UNPRIVILEGED_USER";

inline bool runsAsUnprivilegedRun() {
    return std::getenv(unprivilegedRunMark) != nullptr;
}

// A test whose bar shows its status item in a tray: the tray owns its selection before the
// program asks for it. A run of the test's own process again as an unprivileged user uses the
// tray of the run that started it.
class TrayX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono_literals;
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        if (runsAsUnprivilegedRun()) {
            return;
        }
        tray.emplace(std::vector<std::string>{"trayer", "--edge", "top", "--align", "right",
                                              "--widthtype", "request", "--height", "32",
                                              "--SetDockType", "true"});
        ASSERT_TRUE(runToEnd({"xdotool", "search", "--sync", "--class", "trayer"}, 20s))
            << "the tray did not start";
    }
    void TearDown() override { tray.reset(); }

    std::optional<ChildProcess> tray;
};

// A folder a user of the system may write, with a name of its own under it for each of the
// places the bar keeps its files.
inline std::map<std::string, std::string> privateHomes(const std::filesystem::path& under) {
    std::map<std::string, std::string> homes;
    for (const auto& [variable, name] :
         std::vector<std::pair<std::string, std::string>>{{"HOME", "home"},
                                                          {"XDG_DATA_HOME", "data"},
                                                          {"XDG_CONFIG_HOME", "config"},
                                                          {"XDG_CACHE_HOME", "cache"},
                                                          {"XDG_RUNTIME_DIR", "run"},
                                                          {"TMPDIR", "tmp"}}) {
        std::filesystem::create_directories(under / name);
        std::filesystem::permissions(under / name, std::filesystem::perms::owner_all);
        homes[variable] = (under / name).string();
    }
    return homes;
}

// Runs the one test of this program that `filter` names again, as the installing user (nobody
// under root), in homes of its own under a scratch folder named `scratchName`, and expects it to
// pass there. Its verdict is read from its own report: at exit the sanitizer may add a leak of
// the session bus library's, which every test of the bar program shows on a desktop without a
// session bus.
inline void expectPassesAsUnprivilegedUser(const std::string& scratchName,
                                           const std::string& filter) {
    const ScratchFolder scratch(scratchName);
    auto environment = privateHomes(scratch.path());
    handOver(scratch.path());
    for (char** each = environ; *each; ++each) {
        const std::string entry = *each;
        const auto equals = entry.find('=');
        if (equals != std::string::npos) {
            environment.emplace(entry.substr(0, equals), entry.substr(equals + 1));
        }
    }
    environment[unprivilegedRunMark] = "1";
    const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto run = runToCompletion(
        asInstallingUser(environment, {self, "--gtest_brief=1", "--gtest_filter=" + filter}),
        std::chrono::seconds(150));
    const auto said = [&run](const std::string& line) {
        return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
    };
    EXPECT_TRUE(run.status.has_value()) << run.text();
    EXPECT_TRUE(said("[  PASSED  ] 1 test.")) << run.text();
}

} // namespace vorlane::test_support
