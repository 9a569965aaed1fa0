// The bar program's update check as a user meets it in a copy run from its build folder, on a
// real X server with a window manager and a tray (as scripts/run-headless has): a right click on
// the status item in the tray opens the status menu, "Check for Updates…" there opens an alert
// that says this copy runs from its build folder and does not update itself and how to install
// one that does, and its OK button closes it; once a version is installed, Relaunch on its alert
// ends the bar and then starts <root>/current/bin/<program>. Everything goes through the server's
// pointer (xdotool); a screenshot of the alert is kept under the build folder.
#include "Platform/Storage/InstanceLock.h"
#include "Vorlane/Shell/BarLock.h"
#include "Vorlane/Shell/UpdateController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/Support/ScratchFolder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::Step;

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;
const std::string buildFolderMessage =
    "This copy runs from its build folder and does not update itself.";

// The lines a command prints, once it has ended (at most a few seconds).
std::vector<std::string> linesOf(std::vector<std::string> command) {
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
std::optional<std::pair<int, int>> statusItemInTray() {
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

// The alert on screen whose bold message reads `message`; none while none is shown.
QDialog* shownAlert(const std::string& message) {
    for (auto* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible()) {
            continue;
        }
        for (const auto* label : dialog->findChildren<QLabel*>()) {
            if (label->text().toStdString() == message) {
                return dialog;
            }
        }
    }
    return nullptr;
}

// Clicks the alert's button of that title with the server's pointer; false without one.
bool clickAlertButton(const std::string& message, const std::string& title) {
    auto* alert = shownAlert(message);
    if (!alert) {
        return false;
    }
    for (auto* button : alert->findChildren<QPushButton*>()) {
        if (button->text().toStdString() == title) {
            const auto middle = button->mapToGlobal(button->rect().center());
            test_support::xdotool({"mousemove", std::to_string(middle.x()),
                                   std::to_string(middle.y()), "click", "1"});
            return true;
        }
    }
    return false;
}

// Every text of the alert's labels, joined.
std::string textsOf(const QDialog& dialog) {
    std::string texts;
    for (const auto* label : dialog.findChildren<QLabel*>()) {
        texts += label->text().toStdString() + "\n";
    }
    return texts;
}

class ProgramUpdateX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        // The tray owns its selection before the program asks for it.
        tray.emplace(std::vector<std::string>{"trayer", "--edge", "top", "--align", "right",
                                              "--widthtype", "request", "--height", "32",
                                              "--SetDockType", "true"});
        ASSERT_TRUE(
            test_support::runToEnd({"xdotool", "search", "--sync", "--class", "trayer"}, 20s))
            << "the tray did not start";
    }
    void TearDown() override { tray.reset(); }

    std::optional<ChildProcess> tray;
};

TEST_F(ProgramUpdateX11, TheStatusMenuSaysABuildFolderCopyDoesNotUpdateItselfAndHowToGetOne) {
    const test_support::ScratchStore store("program-update-x11");
    std::string alertTexts;
    // Why the program's update controller says this copy cannot update, as its updater found.
    std::optional<int> cannotUpdate;
    const std::filesystem::path shot = std::filesystem::path(artifactFolder) / "update-alert.png";
    std::filesystem::create_directories(shot.parent_path());
    std::filesystem::remove(shot);
    const std::vector<Step> script = {
        {"open the status menu from the tray",
         [](BarController&) {
             const auto at = statusItemInTray();
             if (at) {
                 test_support::xdotool({"mousemove", std::to_string(at->first),
                                        std::to_string(at->second), "click", "3"});
             }
             return at.has_value();
         },
         [](BarController&) { return test_support::shownMenu() != nullptr; }},
        {"choose Check for Updates\u2026",
         [](BarController&) { return test_support::pressShownMenuRow("Check for Updates\u2026"); },
         [&](BarController&) {
             auto* alert = shownAlert(buildFolderMessage);
             if (alert) {
                 alertTexts = textsOf(*alert);
                 const auto* delegate = test_support::scriptedDelegate();
                 if (delegate && delegate->updateController() &&
                     delegate->updateController()->cannotUpdate()) {
                     cannotUpdate = delegate->updateController()->cannotUpdate()->code;
                 }
             }
             return alert != nullptr;
         }},
        {"keep a screenshot of the alert",
         [&](BarController&) {
             return test_support::runToEnd({"scrot", "--overwrite", shot.string()});
         },
         [&](BarController&) { return std::filesystem::exists(shot); }},
        {"press OK on the alert",
         [](BarController&) { return clickAlertButton(buildFolderMessage, "OK"); },
         [](BarController&) { return shownAlert(buildFolderMessage) == nullptr; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_NE(alertTexts.find("scripts/install"), std::string::npos) << alertTexts;
    EXPECT_EQ(cannotUpdate, static_cast<int>(platform::update::UpdateErrorCode::buildFolderCopy));
}

TEST_F(ProgramUpdateX11, RelaunchEndsThisBarAndThenStartsTheCurrentVersion) {
    const test_support::ScratchStore store("program-update-relaunch-x11");
    // An install root whose current version's program only notes whether the bar's lock was
    // free when it ran: held, it would have found a bar running and left at once.
    const test_support::ScratchFolder scratch("vorlane-relaunch");
    const auto root = scratch.path() / "install";
    const auto version = root / "versions" / "2.0.0";
    std::filesystem::create_directories(version / "bin");
    std::filesystem::create_symlink("versions/2.0.0", root / "current");
    const auto program = std::filesystem::read_symlink("/proc/self/exe").filename();
    const auto started = scratch.path() / "started";
    const auto lock = platform::runtimeDirectory() /
                      shell::barLockFileName(shell::displayOfServer(std::getenv("DISPLAY")));
    {
        std::ofstream script(version / "bin" / program);
        script << "#!/bin/sh\n"
               << "if flock -n '" << lock.string() << "' true; then echo free; else echo held; fi"
               << " > '" << started.string() << "'\n";
    }
    std::filesystem::permissions(version / "bin" / program, std::filesystem::perms(0755));
    const std::string installedMessage = "Vorlane 2.0.0 is installed";
    const std::vector<Step> script = {
        {"hear that the updater installed a version",
         [&](BarController&) {
             const auto* delegate = test_support::scriptedDelegate();
             if (!delegate || !delegate->updateController()) {
                 return false;
             }
             delegate->updateController()->installed(version, false);
             return true;
         },
         [&](BarController&) { return shownAlert(installedMessage) != nullptr; }},
        {"press Relaunch on the alert",
         [&](BarController&) { return clickAlertButton(installedMessage, "Relaunch"); },
         [&](BarController&) { return shownAlert(installedMessage) == nullptr; }},
        // The bar ends by itself from here; this step only waits for that.
        {"the bar ends", [](BarController&) { return true; }, [](BarController&) { return false; }},
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    // Relaunch quit the bar before its script ran out.
    EXPECT_EQ(stoppedAt, "") << lastShown;
    std::string noted;
    for (int i = 0; i < 100 && noted.empty(); ++i) {
        std::ifstream(started) >> noted;
        if (noted.empty()) {
            std::this_thread::sleep_for(50ms);
        }
    }
    EXPECT_EQ(noted, "free") << "the current version's program never ran, or ran beside the bar";
}

} // namespace
} // namespace vorlane
