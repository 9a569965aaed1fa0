// The bar program's update check as a user meets it in a copy run from its build folder, on a
// real X server with a window manager, four desktops and a tray (as scripts/run-headless has):
// an update question left standing leaves the bar and the status menu answering; a download
// shows how far it came in its window and the status menu, which cancels it; a right click on
// the status item in the tray opens the status menu, "Check for Updates…" there opens an alert
// that says this copy runs from its build folder and does not update itself and how to install
// one that does, and its OK button closes it; once a version is installed, Relaunch on its alert
// ends the bar and then starts <root>/current/bin/<program>. Everything goes through the server's
// pointer (xdotool); a screenshot of the alert is kept under the build folder.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreWriteFailure.h"
#include "Platform/Storage/InstanceLock.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Shell/BarLock.h"
#include "Vorlane/Shell/UpdateController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/StatusMenuX11Support.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::menuRowsShow;
using test_support::openStatusMenuShowing;
using test_support::rightClickTheStatusItem;
using test_support::shownMenuRows;
using test_support::Step;

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;
const std::string buildFolderMessage =
    "This copy runs from its build folder and does not update itself.";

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

class ProgramUpdateX11 : public test_support::TrayX11Test {};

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
         [](BarController&) { return rightClickTheStatusItem(); },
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

shell::UpdateController* updateController() {
    const auto* delegate = test_support::scriptedDelegate();
    return delegate ? delegate->updateController().get() : nullptr;
}

platform::update::UpdateItem offeredItem() {
    platform::update::UpdateItem item;
    item.version = "1.0.2";
    item.build = 102;
    item.archive.url = "http://127.0.0.1:1/vorlane-1.0.2.archive";
    item.archive.length = 20'500'000;
    return item;
}

// The update question left standing holds none of the bar's input: a click on another desktop's
// item shows that desktop and a right click on the status item opens its menu while the question
// stands; Not Now then answers it.
TEST_F(ProgramUpdateX11, AnUpdateQuestionLeftOpenLeavesTheBarAndTheStatusMenuAnswering) {
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("program-update-question-x11");
    const std::string question = "Vorlane 1.0.2 is available";
    std::optional<platform::update::UpdateChoice> answer;
    const std::vector<Step> script = {
        {"hear that the updater found a newer version",
         [&](BarController&) {
             auto* controller = updateController();
             if (!controller) {
                 return false;
             }
             controller->updateFound(offeredItem(),
                                     [&answer](platform::update::UpdateChoice c) { answer = c; });
             return true;
         },
         [&](BarController&) { return shownAlert(question) != nullptr; }},
        {"click the second desktop's item while the question stands",
         [](BarController& bar) {
             const auto at = test_support::itemSpotOf(bar, "space:2");
             if (at) {
                 test_support::pointer({"mousemove", std::to_string(at->first),
                                        std::to_string(at->second), "click", "1"});
             }
             return at.has_value();
         },
         [&](BarController&) {
             return test_support::currentDesktopNumber() == 1 && shownAlert(question) != nullptr;
         }},
        openStatusMenuShowing("Settings\u2026"),
        {"close the status menu",
         [](BarController&) {
             test_support::xdotool({"key", "Escape"});
             return true;
         },
         [](BarController&) { return shownMenuRows().empty(); }},
        {"show the first desktop again",
         [](BarController&) {
             test_support::pointer({"set_desktop", "0"});
             return true;
         },
         [](BarController&) { return test_support::currentDesktopNumber() == 0; }},
        {"press Not Now on the question",
         [&](BarController&) { return clickAlertButton(question, "Not Now"); },
         [&](BarController&) { return shownAlert(question) == nullptr && answer.has_value(); }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_EQ(answer, platform::update::UpdateChoice::decline);
    EXPECT_TRUE(test_support::showFirstDesktop());
}

// Escape on the update question, pressed on the server's keyboard in its window, answers it as
// Not Now does: the question goes and the update is declined.
TEST_F(ProgramUpdateX11, EscapeOnTheUpdateQuestionAnswersNotNow) {
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("program-update-question-escape-x11");
    const std::string question = "Vorlane 1.0.2 is available";
    std::optional<platform::update::UpdateChoice> answer;
    const std::vector<Step> script = {
        {"hear that the updater found a newer version",
         [&](BarController&) {
             auto* controller = updateController();
             if (!controller) {
                 return false;
             }
             controller->updateFound(offeredItem(),
                                     [&answer](platform::update::UpdateChoice c) { answer = c; });
             return true;
         },
         [&](BarController&) { return shownAlert(question) != nullptr; }},
        {"press Escape in the question's window",
         [&](BarController&) {
             test_support::xdotool({"search", "--name", question, "windowactivate", "--sync", "%1",
                                    "key", "--clearmodifiers", "Escape"});
             return true;
         },
         [&](BarController&) { return shownAlert(question) == nullptr && answer.has_value(); }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_EQ(answer, platform::update::UpdateChoice::decline);
}

// A check the user asked for says at once that it runs, in a window of its own, while the update
// server has not answered: the answer takes its place; Cancel, pressed with the pointer, takes it
// down and shows nothing else.
TEST_F(ProgramUpdateX11, ACheckSaysItRunsAtOnceAndItsAnswerTakesItsPlace) {
    const test_support::ScratchStore store("program-update-checking-x11");
    const std::string checking = "Checking for Updates\u2026";
    const std::string upToDate = "You\u2019re up to date";
    std::string checkingTexts;
    const auto hearACheckStart = [](BarController&) {
        auto* controller = updateController();
        if (controller) {
            controller->userInitiatedCheckStarted();
        }
        return controller != nullptr;
    };
    const std::vector<Step> script = {
        {"hear that a check the user asked for started", hearACheckStart,
         [&](BarController&) {
             auto* alert = shownAlert(checking);
             checkingTexts = alert ? textsOf(*alert) : std::string();
             return alert != nullptr;
         }},
        {"hear that nothing newer is out",
         [](BarController&) {
             auto* controller = updateController();
             if (controller) {
                 controller->noUpdateFound(platform::update::UpdateError::make(
                     platform::update::UpdateErrorCode::noUpdateAvailable));
                 controller->cycleFinished(std::nullopt);
             }
             return controller != nullptr;
         },
         [&](BarController&) {
             return shownAlert(checking) == nullptr && shownAlert(upToDate) != nullptr;
         }},
        {"press OK on the answer", [&](BarController&) { return clickAlertButton(upToDate, "OK"); },
         [&](BarController&) { return shownAlert(upToDate) == nullptr; }},
        {"hear another check start", hearACheckStart,
         [&](BarController&) { return shownAlert(checking) != nullptr; }},
        {"press Cancel on the checking window",
         [&](BarController&) { return clickAlertButton(checking, "Cancel"); },
         [&](BarController&) { return shownAlert(checking) == nullptr; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_NE(checkingTexts.find("asking the update server"), std::string::npos) << checkingTexts;
}

// A download under way shows how far it came in its own window and in the status menu's row,
// which moves on while the menu stands open; the menu's Cancel Download stops it and takes the
// window down.
TEST_F(ProgramUpdateX11, TheStatusMenuShowsADownloadAsItComesAndCancelsIt) {
    const test_support::ScratchStore store("program-update-download-x11");
    const std::string window = "Downloading Vorlane 1.0.2";
    std::string windowText;
    const std::vector<Step> script = {
        {"hear a download start and its first bytes come",
         [&](BarController&) {
             auto* controller = updateController();
             if (!controller) {
                 return false;
             }
             const auto item = offeredItem();
             controller->downloadWillStart(item, item.archive.url);
             controller->downloadExpectedLength(item.archive.length);
             controller->downloadReceived(6'100'000);
             return true;
         },
         [&](BarController&) {
             auto* alert = shownAlert(window);
             windowText = alert ? textsOf(*alert) : std::string();
             return windowText.find("6.1 of 20.5 MB") != std::string::npos;
         }},
        openStatusMenuShowing("Downloading Vorlane 1.0.2: 6.1 of 20.5 MB"),
        {"more comes while the menu stands open",
         [](BarController&) {
             auto* controller = updateController();
             if (controller) {
                 controller->downloadReceived(12'300'000);
             }
             return controller != nullptr;
         },
         [](BarController&) {
             return menuRowsShow(shownMenuRows(), "Downloading Vorlane 1.0.2: 12.3 of 20.5 MB");
         }},
        {"press Cancel Download",
         [](BarController&) { return test_support::pressShownMenuRow("Cancel Download"); },
         [&](BarController&) {
             auto* controller = updateController();
             return shownMenuRows().empty() && controller && !controller->download() &&
                    shownAlert(window) == nullptr;
         }},
        openStatusMenuShowing("Check for Updates\u2026"),
        {"close the status menu",
         [](BarController&) {
             test_support::xdotool({"key", "Escape"});
             return true;
         },
         [](BarController&) { return shownMenuRows().empty(); }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_NE(windowText.find(window), std::string::npos) << windowText;
}

// The status menu's notices, with the same tray.
class ProgramStatusNoticeX11 : public ProgramUpdateX11 {};

PresetCoordinator& presetsOf(BarController& bar) {
    return *BarControllerTestAccess::made(bar).preset.lock();
}

// The material the stored configuration names; none without one.
std::optional<std::string> storedMaterial(const std::filesystem::path& file) {
    const auto bytes = ConfigStore::read(file);
    if (!bytes) {
        return std::nullopt;
    }
    const auto decoded = PresetEnvelopeIO::decodeEnvelope(*bytes);
    for (const auto& selection : decoded.envelope.config.extensionSettings) {
        if (selection.id != builtin::materials) {
            continue;
        }
        const auto found = selection.settings.values.find(
            std::string(BundledMaterialExtension::materialConfigKey));
        if (found != selection.settings.values.end()) {
            return found->second.asText();
        }
    }
    return std::nullopt;
}

// Run by an ordinary user (root runs this test again as `nobody`, as the bar is never run as
// root, who writes into a read-only folder all the same): with the folder of the bar's stored
// files made read-only, a change the user makes cannot be written; the status menu says which
// file, why, and that the bar keeps the change. Once the folder can be written again, nothing
// more is changed, and the bar quits: the change is stored.
TEST_F(ProgramStatusNoticeX11, AChangeThatCannotBeWrittenIsToldInTheStatusMenuAndStoredOnceItCan) {
    if (test_support::testRunsAsRoot()) {
        test_support::expectPassesAsUnprivilegedUser(
            "vorlane-unwritable-state",
            "ProgramStatusNoticeX11."
            "AChangeThatCannotBeWrittenIsToldInTheStatusMenuAndStoredOnceItCan");
        return;
    }
    const test_support::ScratchStore store("unwritable-state-x11");
    const auto folder = store.stateFile().parent_path();
    const std::string frosted(BundledMaterialKey::frosted);
    ASSERT_NE(storedMaterial(store.configFile()), frosted);
    std::vector<std::string> rows;
    const std::vector<Step> script = {
        {"make the folder of the stored files read-only",
         [&](BarController&) {
             std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
             return true;
         },
         [](BarController&) { return true; }},
        {"choose the frosted material",
         [&](BarController& bar) {
             BarControllerTestAccess::settings(bar)->writeSetting(
                 builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                 frosted);
             return true;
         },
         [&](BarController& bar) { return !presetsOf(bar).writeProblems().empty(); }},
        openStatusMenuShowing(std::string(StoreWriteFailureNoticeText::keptUntilWritten)),
        {"read the notice and close the status menu",
         [&](BarController&) {
             rows = shownMenuRows();
             test_support::xdotool({"key", "Escape"});
             return true;
         },
         [](BarController&) { return shownMenuRows().empty(); }},
        {"make the folder writable again",
         [&](BarController&) {
             std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
             return true;
         },
         [](BarController&) { return true; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    for (const auto& row :
         {std::string(StoreWriteFailureNoticeText::storedConfiguration),
          store.configFile().string() + " could not be written: Permission denied.",
          std::string(StoreWriteFailureNoticeText::keptUntilWritten)}) {
        EXPECT_TRUE(menuRowsShow(rows, row)) << row << " is not among the menu's rows";
    }
    // Written as the bar quit.
    EXPECT_EQ(storedMaterial(store.configFile()), frosted);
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
