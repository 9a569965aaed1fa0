// The recent documents of the bar program on a real X server with a window manager
// (scripts/with-x11-desktop), written by a real GTK program: mousepad opens a file whose name
// needs percent-encoding and records it in the recently-used bookmark file under a name of its
// own ("Mousepad"), which is not its desktop entry's id, while its preferences' entry runs the same
// program, as on a user's system. Once mousepad is closed, its kept
// launcher's menu, opened with a right click, lists the file under "Recent Documents"; moved away,
// the file is still listed, marked missing and not choosable. Screenshots of both submenus are
// kept under the build folder.
#include "Hosting/Files/RecentItemsStores.h"
#include "Sources/Applications/KeptApplications.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using test_support::pointer;
using test_support::Step;

const std::string recentArtifacts = VORLANE_TEST_ARTIFACTS;
const std::string mousepadEntry = "org.xfce.mousepad.desktop";
const std::filesystem::path installedMousepadEntry = "/usr/share/applications/" + mousepadEntry;
const std::filesystem::path installedMousepadSettingsEntry =
    "/usr/share/applications/org.xfce.mousepad-settings.desktop";

// A row of the shown "Recent Documents" submenu.
struct RecentRowSeen {
    std::string title;
    bool enabled = false;
    bool operator==(const RecentRowSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RecentRowSeen& row) {
    return out << '"' << row.title << '"' << (row.enabled ? "" : " (disabled)");
}

std::string textOfRecentFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The "Recent Documents" row of the shown item menu; none without it.
QAction* recentDocumentsRow() {
    auto* menu = test_support::shownMenu();
    if (!menu) {
        return nullptr;
    }
    for (auto* action : menu->actions()) {
        if (action->text() == "Recent Documents" && action->menu()) {
            return action;
        }
    }
    return nullptr;
}

// The rows of the "Recent Documents" submenu, once it is on screen; none before.
std::optional<std::vector<RecentRowSeen>> shownRecentRows(const QPointer<QMenu>& submenu) {
    if (!submenu || !submenu->isVisible()) {
        return std::nullopt;
    }
    std::vector<RecentRowSeen> rows;
    for (auto* action : submenu->actions()) {
        rows.push_back({action->text().toStdString(), action->isEnabled()});
    }
    return rows;
}

// Steps that right-click the launcher, rest the pointer on "Recent Documents", keep a screenshot
// of the open submenu as `shot`, note its rows and close the menus with Escape.
std::vector<Step> recentSubmenuSteps(const std::string& application, const std::string& shot,
                                     std::optional<std::vector<RecentRowSeen>>& seen) {
    const auto launcher = [application](const SourceItem& item) {
        return item.identity.token == KeptApplications::pinIdentity(application).token;
    };
    // Once open, the submenu is the shown popup: it is kept from the item menu's row.
    auto submenu = std::make_shared<QPointer<QMenu>>();
    return {
        {"right-click the kept launcher",
         [launcher](BarController& bar) {
             const auto at = test_support::itemOnScreen(bar, launcher);
             if (at) {
                 pointer({"mousemove", std::to_string(at->first), std::to_string(at->second),
                          "click", "3"});
             }
             return at.has_value();
         },
         [](BarController&) { return recentDocumentsRow() != nullptr; }},
        {"rest the pointer on Recent Documents",
         [submenu](BarController&) {
             auto* row = recentDocumentsRow();
             if (!row) {
                 return false;
             }
             *submenu = row->menu();
             auto* menu = test_support::shownMenu();
             const auto middle = menu->mapToGlobal(menu->actionGeometry(row).center());
             pointer({"mousemove", std::to_string(middle.x()), std::to_string(middle.y())});
             return true;
         },
         [&seen, shot, submenu](BarController&) {
             seen = shownRecentRows(*submenu);
             if (!seen) {
                 return false;
             }
             std::filesystem::create_directories(recentArtifacts);
             (void)test_support::runToEnd(
                 {"import", "-window", "root", recentArtifacts + "/" + shot});
             return true;
         }},
        {"close the menus",
         [](BarController&) {
             pointer({"key", "Escape", "key", "Escape"});
             return true;
         },
         [](BarController&) { return test_support::shownMenu() == nullptr; }},
    };
}

TEST(ProgramRecentDocumentsX11, AFileMousepadOpenedIsListedOnItsLauncherAndMarkedOnceMovedAway) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(std::filesystem::is_regular_file(installedMousepadEntry) &&
                std::filesystem::is_regular_file(installedMousepadSettingsEntry))
        << "mousepad is not installed (scripts/bootstrap installs it)";
    const test_support::ScratchStore store("recent-documents-store");
    const std::filesystem::path dataHome = std::getenv("XDG_DATA_HOME");
    // The bar knows mousepad by its installed entries, as a user's system holds them: the
    // editor's, and its preferences' of the same program, which opens no files.
    for (const auto& entry : {installedMousepadEntry, installedMousepadSettingsEntry}) {
        std::filesystem::copy_file(entry, dataHome / "applications" / entry.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(test_support::desktopListsEntry(entry.filename().string()))
            << "the desktop never listed " << entry.filename();
    }
    const auto xbel = dataHome / "recently-used.xbel";
    std::filesystem::remove(xbel);
    const auto folder = dataHome / "recent-documents";
    const auto elsewhere = dataHome / "recent-documents-moved";
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(elsewhere);
    const std::string name = "notes 100% \u00e9.txt";
    const auto document = folder / name;
    std::ofstream(document) << "a few words\n";
    // The scratch folder's path holds only characters a URI keeps as they are.
    const std::string uri = "file://" + folder.string() + "/notes%20100%25%20%C3%A9.txt";

    // Its settings schemas are the system's, and its settings stay in memory.
    test_support::ChildProcess mousepad({"env", "XDG_DATA_DIRS=/usr/local/share:/usr/share",
                                         "GSETTINGS_BACKEND=memory", "mousepad",
                                         document.string()});
    std::optional<std::vector<std::string>> listedWhileThere;
    std::optional<std::vector<std::string>> listedOnceMoved;
    std::optional<std::vector<RecentRowSeen>> rowsWhileThere;
    std::optional<std::vector<RecentRowSeen>> rowsOnceMoved;
    std::optional<int> mousepadExit;

    std::vector<Step> script{
        {"wait for mousepad's window on the bar", [](BarController&) { return true; },
         [](BarController& bar) {
             const auto shown = test_support::applicationsOn(test_support::drawnBy(bar));
             return std::find(shown.begin(), shown.end(), mousepadEntry) != shown.end();
         }},
        {"wait until mousepad has recorded the file", [](BarController&) { return true; },
         [&](BarController&) {
             return textOfRecentFile(xbel).find("href=\"" + uri + "\"") != std::string::npos;
         }},
    };
    for (auto& step : test_support::itemMenuRowSteps(
             "mousepad", test_support::windowItemOf(mousepadEntry), "Keep on the bar",
             [](BarController&) { return test_support::shownMenu() == nullptr; })) {
        script.push_back(std::move(step));
    }
    script.push_back({"close mousepad",
                      [&](BarController&) { return ::kill(mousepad.pid(), SIGTERM) == 0; },
                      [&](BarController&) {
                          mousepadExit = mousepad.waitForExit(std::chrono::milliseconds(0));
                          return mousepadExit.has_value();
                      }});
    script.push_back({"read mousepad's recent documents through the bar's store",
                      [](BarController&) { return true; },
                      [&](BarController&) {
                          listedWhileThere =
                              LiveRecentDocumentsStore::recentDocumentURLs(mousepadEntry);
                          return true;
                      }});
    for (auto& step : recentSubmenuSteps(mousepadEntry, "recent-documents.png", rowsWhileThere)) {
        script.push_back(std::move(step));
    }
    script.push_back({"move the file away",
                      [&](BarController&) {
                          std::filesystem::rename(document, elsewhere / name);
                          return true;
                      },
                      [&](BarController&) {
                          listedOnceMoved =
                              LiveRecentDocumentsStore::recentDocumentURLs(mousepadEntry);
                          return true;
                      }});
    for (auto& step :
         recentSubmenuSteps(mousepadEntry, "recent-documents-moved.png", rowsOnceMoved)) {
        script.push_back(std::move(step));
    }

    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "\nthe bookmark file:\n"
        << textOfRecentFile(xbel);
    EXPECT_TRUE(mousepadExit.has_value());
    // The store answers the file's URI as the bookmark file holds it, also once it has moved.
    EXPECT_EQ(listedWhileThere, std::vector<std::string>{uri}) << textOfRecentFile(xbel);
    EXPECT_EQ(listedOnceMoved, std::vector<std::string>{uri});
    EXPECT_EQ(rowsWhileThere, (std::vector<RecentRowSeen>{{name, true}}));
    EXPECT_EQ(rowsOnceMoved, (std::vector<RecentRowSeen>{{name + " (missing)", false}}));
}

// The rows of the shown item menu, their labels without the spaces a toolkit pads them with.
std::vector<std::string> shownRowTitles() {
    std::vector<std::string> rows;
    if (auto* menu = test_support::shownMenu()) {
        for (auto* action : menu->actions()) {
            rows.push_back(action->text().trimmed().toStdString());
        }
    }
    return rows;
}

// mousepad offers "Mousepad Preferences" in its desktop entry and "Preferences…" on its menu
// bar, a GTK menu bar (each top-level item a "menu" holding its items) of well over a hundred
// items: its window item's menu shows the command, and choosing it there opens mousepad's
// preferences window.
TEST(ProgramRecentDocumentsX11, MousepadsOwnCommandShowsOnItsItemMenuAndOpensItsWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(std::filesystem::is_regular_file(installedMousepadEntry))
        << "mousepad is not installed (scripts/bootstrap installs it)";
    const test_support::ScratchStore store("own-commands-store");
    const std::filesystem::path dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::copy_file(installedMousepadEntry, dataHome / "applications" / mousepadEntry,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(test_support::desktopListsEntry(mousepadEntry))
        << "the desktop never listed " << mousepadEntry;
    const auto document = dataHome / "own-commands.txt";
    std::ofstream(document) << "a few words\n";
    test_support::ChildProcess mousepad({"env", "-u", "NO_AT_BRIDGE", "GDK_BACKEND=x11",
                                         "XDG_DATA_DIRS=/usr/local/share:/usr/share",
                                         "GSETTINGS_BACKEND=memory", "mousepad",
                                         document.string()});
    const auto isPreferences = [](const std::string& row) {
        return row.rfind("Preferences", 0) == 0;
    };
    std::vector<std::string> rows;
    std::vector<Step> script{
        {"wait for mousepad's window on the bar", [](BarController&) { return true; },
         [](BarController& bar) {
             const auto shown = test_support::applicationsOn(test_support::drawnBy(bar));
             return std::find(shown.begin(), shown.end(), mousepadEntry) != shown.end();
         }},
    };
    // The toolkit joins the accessibility bus a moment after its window shows, and makes its
    // elements as they are first asked for: the menu is opened again until it holds the command.
    for (int attempt = 0; attempt < 20; ++attempt) {
        script.push_back({"right-click mousepad's window item",
                          [&](BarController& bar) {
                              if (std::any_of(rows.begin(), rows.end(), isPreferences)) {
                                  return true;
                              }
                              const auto at = test_support::itemOnScreen(
                                  bar, test_support::windowItemOf(mousepadEntry));
                              if (at) {
                                  pointer({"mousemove", std::to_string(at->first),
                                           std::to_string(at->second), "click", "3"});
                              }
                              return at.has_value();
                          },
                          [&](BarController&) {
                              if (std::any_of(rows.begin(), rows.end(), isPreferences)) {
                                  return true;
                              }
                              if (!test_support::shownMenu()) {
                                  return false;
                              }
                              rows = shownRowTitles();
                              if (!std::any_of(rows.begin(), rows.end(), isPreferences)) {
                                  pointer({"key", "Escape"});
                              }
                              return true;
                          }});
        script.push_back({"wait for the menu to close or hold the command",
                          [](BarController&) { return true; },
                          [&](BarController&) {
                              return std::any_of(rows.begin(), rows.end(), isPreferences) ||
                                     !test_support::shownMenu();
                          }});
    }
    script.push_back(
        {"choose the command",
         [&](BarController&) {
             auto* menu = test_support::shownMenu();
             if (!menu) {
                 return false;
             }
             for (auto* action : menu->actions()) {
                 if (isPreferences(action->text().trimmed().toStdString())) {
                     return test_support::pressShownMenuRow(action->text().toStdString());
                 }
             }
             return false;
         },
         [](BarController&) {
             if (test_support::firstLine({"sh", "-c",
                                          "wmctrl -l | grep -q 'Mousepad Preferences' && echo "
                                          "shown"}) != "shown") {
                 return false;
             }
             std::filesystem::create_directories(recentArtifacts);
             (void)test_support::runToEnd(
                 {"import", "-window", "root", recentArtifacts + "/own-command.png"});
             return true;
         }});
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(script), lastShown);
    if (auto* menu = test_support::shownMenu()) {
        menu->close();
    }
    ::kill(mousepad.pid(), SIGTERM);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << "; the menu's rows were "
                             << ::testing::PrintToString(rows);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), isPreferences))
        << ::testing::PrintToString(rows);
}

} // namespace
} // namespace vorlane
