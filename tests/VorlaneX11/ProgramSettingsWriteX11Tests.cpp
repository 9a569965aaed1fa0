// The bar program's own settings file (app.vorlane.json in the settings folder) when it cannot
// be written, on a real X server with a window manager and a tray (scripts/with-x11-desktop): a
// first start writes a choice there, the folder is then made read-only, and each of the General
// page's update choices is turned through its checkbox in the settings window, opened from the
// status menu in the tray. The bar answers on, the choices hold, the status menu names the file
// and why it could not be written, and once the folder can be written again the choices are in
// the file when the bar quits. Everything goes through the server's pointer (xdotool).
#include "Hosting/Stores/StoreWriteFailure.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/Update/Updater.h"
#include "Vorlane/Shell/PreReleaseChannelPreference.h"
#include "Vorlane/Shell/UpdateController.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/VorlaneX11/SettingsWindowX11Support.h"
#include "tests/VorlaneX11/StatusMenuX11Support.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace {

using test_support::menuRowsShow;
using test_support::scriptedSettingsWindow;
using test_support::shownMenuRows;
using test_support::Step;

constexpr const char* automaticChecksTitle = "Automatically check for updates";
constexpr const char* preReleaseTitle = "Get pre-release builds";

class ProgramSettingsWriteX11 : public test_support::TrayX11Test {};

// The checkbox of the settings window titled so; none while the window shows none.
QCheckBox* shownCheckbox(const std::string& title) {
    const auto window = scriptedSettingsWindow();
    if (!window || !window->window().isVisible()) {
        return nullptr;
    }
    for (auto* box : window->window().findChildren<QCheckBox*>()) {
        if (box->isVisible() && box->text().toStdString() == title) {
            return box;
        }
    }
    return nullptr;
}

// The scrolling pane the widget stands in; none outside one.
QScrollArea* paneOf(QWidget& widget) {
    for (auto* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* pane = qobject_cast<QScrollArea*>(parent)) {
            return pane;
        }
    }
    return nullptr;
}

// Clicks the checkbox titled so with the server's pointer once the page shows it whole, turning
// the wheel over the page on each turn until it does; false while it cannot click yet.
bool clickCheckboxInView(const std::string& title) {
    auto* box = shownCheckbox(title);
    if (box == nullptr) {
        return false;
    }
    if (auto* pane = paneOf(*box)) {
        auto* viewport = pane->viewport();
        const QRect inViewport(box->mapTo(viewport, QPoint(0, 0)), box->size());
        if (!viewport->rect().contains(inViewport)) {
            const QPoint middle = viewport->mapToGlobal(viewport->rect().center());
            const bool below = inViewport.top() > viewport->rect().top();
            test_support::pointer({"mousemove", std::to_string(middle.x()),
                                   std::to_string(middle.y()), "click", below ? "5" : "4"});
            return false;
        }
    }
    test_support::clickOnWidget(*box);
    return true;
}

shell::AppDelegate& delegate() {
    return *test_support::scriptedDelegate();
}

// Steps that open the settings window from the status menu in the tray and show its General
// page.
std::vector<Step> openGeneralPage() {
    return {test_support::openStatusMenuShowing("Settings\u2026"),
            {"choose Settings\u2026",
             [](BarController&) { return test_support::pressShownMenuRow("Settings\u2026"); },
             [](BarController&) {
                 const auto window = scriptedSettingsWindow();
                 return window && window->window().isVisible();
             }},
            {"show the General page",
             [](BarController&) { return test_support::showSettingsPageTitled("General"); },
             [](BarController&) { return shownCheckbox(preReleaseTitle) != nullptr; }}};
}

Step closeSettingsWindowStep() {
    return {"close the settings window",
            [](BarController&) {
                const auto window = scriptedSettingsWindow();
                if (window) {
                    window->window().close();
                }
                return window != nullptr;
            },
            [](BarController&) { return !scriptedSettingsWindow()->window().isVisible(); }};
}

// What the settings file holds, read afresh as the next start reads it.
std::optional<bool> storedChoice(const std::string_view key) {
    return platform::JsonFileUserDefaults(platform::configDirectory(), "app.vorlane").boolean(key);
}

void setFolderWritable(const std::filesystem::path& folder, bool writable) {
    const auto change =
        writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove;
    const auto write = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                       std::filesystem::perms::others_write;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), write, change);
    }
    std::filesystem::permissions(folder, write, change);
}

// Run by an ordinary user (root runs it again as `nobody`, who cannot write into a read-only
// folder as root can).
TEST_F(ProgramSettingsWriteX11, AnUpdateChoiceThatCannotBeWrittenIsKeptAndToldInTheStatusMenu) {
    if (test_support::testRunsAsRoot()) {
        test_support::expectPassesAsUnprivilegedUser(
            "vorlane-unwritable-settings",
            "ProgramSettingsWriteX11."
            "AnUpdateChoiceThatCannotBeWrittenIsKeptAndToldInTheStatusMenu");
        return;
    }
    const test_support::ScratchStore store("unwritable-settings-x11");
    const auto folder = platform::configDirectory();
    const auto file = folder / "app.vorlane.json";
    std::filesystem::remove(file);
    const std::string preReleaseKey(shell::PreReleaseChannelPreference::key);
    const std::string automaticKey(platform::update::Updater::automaticChecksKey);

    // The first start: the pre-release choice is written to the settings file.
    std::vector<Step> first = openGeneralPage();
    first.push_back({"tick Get pre-release builds",
                     [](BarController&) { return clickCheckboxInView(preReleaseTitle); },
                     [](BarController&) {
                         auto* box = shownCheckbox(preReleaseTitle);
                         return box && box->isChecked() &&
                                delegate().preReleaseChannel().isEnabled();
                     }});
    first.push_back(closeSettingsWindowStep());
    std::string lastShown;
    ASSERT_EQ(test_support::runScript(first, lastShown), "") << lastShown;
    ASSERT_EQ(storedChoice(preReleaseKey), true);
    const std::optional<bool> automaticBefore = storedChoice(automaticKey);

    setFolderWritable(folder, false);
    std::optional<bool> automaticShown;
    std::vector<std::string> rows;
    std::optional<bool> preReleaseWhileUnwritable;
    std::optional<bool> automaticWhileUnwritable;
    std::vector<Step> second = openGeneralPage();
    second.push_back({"untick Get pre-release builds",
                      [](BarController&) { return clickCheckboxInView(preReleaseTitle); },
                      [](BarController&) {
                          auto* box = shownCheckbox(preReleaseTitle);
                          return box && !box->isChecked() &&
                                 !delegate().preReleaseChannel().isEnabled();
                      }});
    second.push_back({"turn Automatically check for updates",
                      [&](BarController&) {
                          auto* box = shownCheckbox(automaticChecksTitle);
                          if (box == nullptr) {
                              return false;
                          }
                          automaticShown = box->isChecked();
                          return clickCheckboxInView(automaticChecksTitle);
                      },
                      [&](BarController&) {
                          const auto& updates = delegate().updateController();
                          auto* box = shownCheckbox(automaticChecksTitle);
                          return box && box->isChecked() != *automaticShown && updates &&
                                 updates->automaticallyChecksForUpdates() != *automaticShown;
                      }});
    second.push_back(closeSettingsWindowStep());
    second.push_back(test_support::openStatusMenuShowing(
        file.string() + " could not be written: Permission denied."));
    second.push_back({"read the status menu and close it",
                      [&](BarController&) {
                          rows = shownMenuRows();
                          preReleaseWhileUnwritable = storedChoice(preReleaseKey);
                          automaticWhileUnwritable = storedChoice(automaticKey);
                          test_support::xdotool({"key", "Escape"});
                          return true;
                      },
                      [](BarController&) { return shownMenuRows().empty(); }});
    second.push_back({"make the settings folder writable again",
                      [&](BarController&) {
                          setFolderWritable(folder, true);
                          return true;
                      },
                      [](BarController&) { return true; }});
    const auto stoppedAt = test_support::runScript(second, lastShown);
    setFolderWritable(folder, true);
    EXPECT_EQ(stoppedAt, "") << lastShown;
    for (const auto& row : {std::string(StoreWriteFailureNoticeText::storedConfiguration),
                            file.string() + " could not be written: Permission denied.",
                            std::string(StoreWriteFailureNoticeText::keptUntilWritten)}) {
        EXPECT_TRUE(menuRowsShow(rows, row)) << row << " is not among the menu's rows";
    }
    // While the folder could not be written the file kept what the first start wrote.
    EXPECT_EQ(preReleaseWhileUnwritable, true);
    EXPECT_EQ(automaticWhileUnwritable, automaticBefore);
    // Written as the bar quit.
    ASSERT_TRUE(automaticShown.has_value());
    EXPECT_EQ(storedChoice(preReleaseKey), false);
    EXPECT_EQ(storedChoice(automaticKey), !*automaticShown);
}

} // namespace
} // namespace vorlane
