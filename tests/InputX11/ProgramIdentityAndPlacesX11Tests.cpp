// Which application each window belongs to, on a real X server with a window manager
// (scripts/with-x11-desktop): one process showing the windows of two applications (an office
// suite's word processor and spreadsheet, each window's class naming its application's desktop
// entry, and a dialog of the suite's own), whose entries are installed while the bar runs: each
// window's item comes under its own application as soon as the entries are written, and so
// again after a restart.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Sources/Applications/KeptApplications.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::runScript;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-identity-and-places-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string writerEntry = "org.example.OfficeWriter.desktop";
const std::string calcEntry = "org.example.OfficeCalc.desktop";

std::filesystem::path applicationsFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    return std::filesystem::path(dataHome ? dataHome : "/tmp") / "applications";
}

// The test client under a program name of its own, in the suite's scratch folder (which goes
// with it): the suite's entries run side by side, and a program file another one runs cannot be
// written over.
std::filesystem::path copiedViewer() {
    const auto folder = applicationsFolder().parent_path().parent_path() / "bin";
    std::filesystem::create_directories(folder);
    const auto viewer = folder / "laterviewer";
    std::filesystem::copy_file(VORLANE_X11_TEST_CLIENT, viewer,
                               std::filesystem::copy_options::overwrite_existing);
    return viewer;
}

// The suite's entry as a package installs it: named by its StartupWMClass alone (neither its
// file name nor its program tells the window's class).
void installEntry(const std::string& id, const std::string& name, const std::string& wmClass) {
    std::ofstream(applicationsFolder() / id)
        << "[Desktop Entry]\nType=Application\nName=" << name
        << "\nExec=/bin/true --office\nStartupWMClass=" << wmClass << "\n";
}

// One process with a word processor's window, a spreadsheet's and a dialog of the suite's own,
// by the X window each shows; empty when it showed no windows.
struct OfficeSuite {
    OfficeSuite()
        : process(std::make_unique<ChildProcess>(std::vector<std::string>{
              VORLANE_X11_TEST_CLIENT, "--title", "Office", "--window-class",
              "libreoffice-writer,libreoffice-writer", "--window-class",
              "libreoffice-calc,libreoffice-calc", "--window-class", "soffice,Soffice"})) {
        for (int i = 0; i < 3; ++i) {
            const auto line = process->readLine(10s);
            unsigned window = 0;
            char instance[64] = {};
            if (!line || std::sscanf(line->c_str(), "window %u %63s", &window, instance) != 2) {
                windows.clear();
                return;
            }
            windows[instance] = std::to_string(window);
        }
    }
    std::unique_ptr<ChildProcess> process;
    std::map<std::string, std::string> windows;
};

// The application of the bar's item of the X window, as its identity names it; none while the
// bar shows no item of it.
std::optional<std::string> applicationOfWindow(BarController& bar, const std::string& window) {
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        if (test_support::windowOf(item.identity) == window) {
            return test_support::applicationOf(item);
        }
    }
    return std::nullopt;
}

// Each of the suite's windows with the application its item stands under, for the messages.
std::string describeSuite(BarController& bar, const OfficeSuite& suite) {
    std::string text;
    for (const auto& [instance, window] : suite.windows) {
        text += instance + " -> " + applicationOfWindow(bar, window).value_or("(no item)") + "\n";
    }
    return text;
}

// The word processor's and the spreadsheet's windows stand under their own entries.
bool eachUnderItsEntry(BarController& bar, const OfficeSuite& suite) {
    return applicationOfWindow(bar, suite.windows.at("libreoffice-writer")) == writerEntry &&
           applicationOfWindow(bar, suite.windows.at("libreoffice-calc")) == calcEntry &&
           applicationOfWindow(bar, suite.windows.at("soffice")).has_value() &&
           !test_support::itemViewsMove(drawnBy(bar));
}

TEST(ProgramIdentityAndPlacesX11, OneProcessesWindowsStandUnderTheEntriesTheirClassesName) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("identity-office-suite-store");
    const OfficeSuite suite;
    ASSERT_EQ(suite.windows.size(), 3u) << "the test client showed no office windows";

    std::string seen;
    std::string lastShown;
    const std::string stopped = runScript(
        {{"wait for the suite's three windows on the bar", [](BarController&) { return true; },
          [&](BarController& bar) {
              for (const auto& [instance, window] : suite.windows) {
                  if (!applicationOfWindow(bar, window)) {
                      return false;
                  }
              }
              return true;
          }},
         {"install the suite's two entries while the bar runs",
          [](BarController&) {
              installEntry(writerEntry, "Example Writer", "libreoffice-writer");
              installEntry(calcEntry, "Example Calc", "libreoffice-calc");
              return true;
          },
          [&](BarController& bar) {
              seen = describeSuite(bar, suite);
              return eachUnderItsEntry(bar, suite);
          }}},
        lastShown);
    EXPECT_EQ(stopped, "") << "installed while the bar ran, the windows stood under:\n"
                           << seen << "the bar showed: " << lastShown;

    // Twice: which of the process's windows the desktop lists first differs from start to
    // start, and must not decide.
    for (int restart = 1; restart <= 2; ++restart) {
        EXPECT_EQ(runScript({{"wait for each window under its entry after a restart",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  seen = describeSuite(bar, suite);
                                  return eachUnderItsEntry(bar, suite);
                              }}},
                            lastShown),
                  "")
            << "after restart " << restart << " the windows stood under:\n"
            << seen << "the bar showed: " << lastShown;
        // The other window in front for the next start.
        test_support::xdotool(
            {"windowactivate", "--sync",
             suite.windows.at(restart == 1 ? "libreoffice-calc" : "libreoffice-writer")});
    }
    std::filesystem::remove(applicationsFolder() / writerEntry);
    std::filesystem::remove(applicationsFolder() / calcEntry);
}

// ---- Places after a restart ----

// The test client's window of the numbered application, as a user's program shows one.
std::unique_ptr<ChildProcess> numberedWindow(int number, const std::string& title) {
    auto process = std::make_unique<ChildProcess>(std::vector<std::string>{
        VORLANE_X11_TEST_CLIENT, "--title", title, "--class", test_support::numberedClass(number)});
    EXPECT_TRUE(process->readLine(10s)) << "the test client showed no window for " << title;
    return process;
}

// The bar-state file as stored, for the messages.
// The steps that keep the viewer through its window item's "Keep on the bar" row, until the
// launcher membership keeps it under the name its window's class gives it.
void keepTheViewer(std::vector<Step>& script) {
    for (auto& step : test_support::itemMenuRowSteps(
             "the viewer", test_support::windowItemOf("laterviewer"), "Keep on the bar",
             [](BarController& bar) {
                 return KeptApplications::isKept(BarControllerTestAccess::membership(bar)->current(
                                                     builtin::launcherSource, ContextKey{}),
                                                 "laterviewer");
             })) {
        script.push_back(std::move(step));
    }
}

std::string storedState(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The order of the bar's items by name, once it reads the same on two turns in a row.
std::function<bool(BarController&)>
standsStill(std::function<std::vector<std::string>(BarController&)> read,
            std::vector<std::string>& kept, std::size_t count) {
    auto last = std::make_shared<std::vector<std::string>>();
    return [read = std::move(read), &kept, count, last](BarController& bar) {
        const auto now = read(bar);
        const bool still = now.size() == count && now == *last;
        *last = now;
        if (still) {
            kept = now;
        }
        return still;
    };
}

// The places tests' desktop: the viewer, a program of its own name (so no installed entry's
// program names its windows), then three numbered applications started after it so they stand
// after it; the application each name stands for (the viewer's until its entry is installed).
struct ViewerAndThree {
    ViewerAndThree() {
        windows.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            copiedViewer().string(), "--title", "Picture", "--class", "laterviewer,LaterViewer"}));
        viewerShown = windows.back()->readLine(10s).has_value();
        for (int number = 1; viewerShown && number <= 3; ++number) {
            windows.push_back(numberedWindow(number, "Placed " + std::to_string(number)));
            applications[test_support::numberedApplication(number)] =
                test_support::numberedEntry(number);
        }
    }
    std::vector<std::unique_ptr<ChildProcess>> windows;
    std::map<std::string, std::string> applications{{"viewer", "laterviewer"}};
    bool viewerShown = false;
};

// An application without a desktop entry stands first, before three others of which the last
// two the user groups by resting one on the other; its entry is then installed while the bar
// runs, and two more applications open. The first one comes under its entry and keeps its place,
// and after a restart every item stands where it stood, the group among the others.
TEST(ProgramIdentityAndPlacesX11,
     ItemsKeepTheirPlacesWhenAnApplicationIsInstalledAndAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-installed-and-restart-store", true);
    // Away from the bar, where a test before may have left it.
    ASSERT_TRUE(test_support::xdotool({"mousemove", "400", "300"}));
    ViewerAndThree started;
    ASSERT_TRUE(started.viewerShown) << "the viewer showed no window";
    auto& windows = started.windows;
    auto& applications = started.applications;
    std::string group;
    std::vector<std::string> grouped;
    // The items in bar order by name, the group's members as the group.
    const auto itemsAlongTheBar = [&](BarController& bar) {
        std::vector<std::pair<std::string, std::optional<test_support::DrawnItem>>> items;
        for (const auto& [name, application] : applications) {
            if (std::find(grouped.begin(), grouped.end(), name) == grouped.end()) {
                items.emplace_back(
                    name, test_support::drawnItem(bar, test_support::windowItemOf(application)));
            }
        }
        if (!group.empty()) {
            items.emplace_back("group", test_support::drawnToken(bar, group));
        }
        return test_support::namesInBarOrder(bar, items);
    };
    std::vector<std::string> atFirst;
    std::vector<Step> script{{"wait for the four windows standing still on the bar",
                              [](BarController&) { return true; },
                              standsStill(itemsAlongTheBar, atFirst, 4)}};
    for (auto& step :
         test_support::groupByResting([&] { return applications.at(atFirst[2]); },
                                      [&] { return applications.at(atFirst[3]); }, group)) {
        script.push_back(std::move(step));
    }
    std::vector<std::string> withGroup;
    script.push_back({"wait for the bar to stand still with the group",
                      [&](BarController&) {
                          grouped = {atFirst[2], atFirst[3]};
                          return true;
                      },
                      standsStill(itemsAlongTheBar, withGroup, 3)});
    std::vector<std::string> installed;
    script.push_back({"install the viewer's entry while the bar runs",
                      [&](BarController&) {
                          std::ofstream(applicationsFolder() / "laterviewer.desktop")
                              << "[Desktop Entry]\nType=Application\nName=Later Viewer\n"
                                 "Exec=/bin/true --viewer\n";
                          applications["viewer"] = "laterviewer.desktop";
                          return true;
                      },
                      standsStill(itemsAlongTheBar, installed, 3)});
    // Two more only once the group is made, so the drag crosses no other item.
    script.push_back({"open two more applications' windows",
                      [&](BarController&) {
                          for (int number = 4; number <= 5; ++number) {
                              windows.push_back(
                                  numberedWindow(number, "Placed " + std::to_string(number)));
                              applications[test_support::numberedApplication(number)] =
                                  test_support::numberedEntry(number);
                          }
                          return true;
                      },
                      [](BarController&) { return true; }});
    std::vector<std::string> beforeQuit;
    script.push_back({"wait for the bar to stand still with the two",
                      [](BarController&) { return true; },
                      standsStill(itemsAlongTheBar, beforeQuit, 5)});
    std::string lastShown;
    ASSERT_EQ(test_support::runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(installed, withGroup) << "the viewer's item moved once its entry was installed";

    std::vector<std::string> afterRestart;
    EXPECT_EQ(runScript({{"wait for the items after a restart", [](BarController&) { return true; },
                          standsStill(itemsAlongTheBar, afterRestart, 5)}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(afterRestart, beforeQuit) << "stored:\n" << storedState(store.stateFile());
    std::filesystem::remove(applicationsFolder() / "laterviewer.desktop");
}

// The same with the viewer kept on the bar, and its entry installed while the bar is not
// running: after the restart the viewer stands under its entry once (not as a launcher beside
// its window) and where it stood.
TEST(ProgramIdentityAndPlacesX11, AKeptApplicationInstalledBetweenRunsKeepsItsPlace) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("places-installed-between-runs-store", true);
    ASSERT_TRUE(test_support::xdotool({"mousemove", "400", "300"}));
    ViewerAndThree started;
    ASSERT_TRUE(started.viewerShown) << "the viewer showed no window";
    auto& applications = started.applications;
    std::string group;
    std::vector<std::string> grouped;
    // Each application's item, its window's or its launcher's; the group's members as the group.
    const auto itemsAlongTheBar = [&](BarController& bar) {
        std::vector<std::pair<std::string, std::optional<test_support::DrawnItem>>> items;
        for (const auto& [name, application] : applications) {
            if (std::find(grouped.begin(), grouped.end(), name) == grouped.end()) {
                items.emplace_back(name, test_support::drawnItem(bar, [&](const SourceItem& item) {
                                       return test_support::applicationOf(item) == application;
                                   }));
            }
        }
        if (!group.empty()) {
            items.emplace_back("group", test_support::drawnToken(bar, group));
        }
        return test_support::namesInBarOrder(bar, items);
    };
    std::vector<std::string> atFirst;
    std::vector<Step> script{{"wait for the four windows standing still on the bar",
                              [](BarController&) { return true; },
                              standsStill(itemsAlongTheBar, atFirst, 4)}};
    keepTheViewer(script);
    for (auto& step :
         test_support::groupByResting([&] { return applications.at(atFirst[2]); },
                                      [&] { return applications.at(atFirst[3]); }, group)) {
        script.push_back(std::move(step));
    }
    std::vector<std::string> beforeQuit;
    script.push_back({"wait for the bar to stand still with the group",
                      [&](BarController&) {
                          grouped = {atFirst[2], atFirst[3]};
                          return true;
                      },
                      standsStill(itemsAlongTheBar, beforeQuit, 3)});
    std::string lastShown;
    ASSERT_EQ(test_support::runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown;

    std::ofstream(applicationsFolder() / "laterviewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Later Viewer\nExec=/bin/true --viewer\n";
    ASSERT_TRUE(test_support::desktopListsEntry("laterviewer.desktop"));
    applications["viewer"] = "laterviewer.desktop";
    std::vector<std::string> afterRestart;
    std::size_t viewerItems = 0;
    EXPECT_EQ(
        runScript(
            {{"wait for the items after a restart", [](BarController&) { return true; },
              [&, still = standsStill(itemsAlongTheBar, afterRestart, 3)](BarController& bar) {
                  viewerItems = 0;
                  for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
                      const auto application = test_support::applicationOf(item);
                      const auto kept = KeptApplications::pinnedBundleID(item.identity);
                      viewerItems += application == "laterviewer.desktop" ||
                                     kept == "laterviewer" || kept == "laterviewer.desktop";
                  }
                  return still(bar);
              }}},
            lastShown),
        "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(afterRestart, beforeQuit) << "stored:\n" << storedState(store.stateFile());
    EXPECT_EQ(viewerItems, 1u) << "the bar showed: " << lastShown;
    std::filesystem::remove(applicationsFolder() / "laterviewer.desktop");
}

// The launcher membership holds no identity of the viewer, under the name its window's class gave
// it nor under its entry's.
bool viewerNotKept(BarController& bar) {
    const auto membership =
        BarControllerTestAccess::membership(bar)->current(builtin::launcherSource, ContextKey{});
    const auto kept = KeptApplications::keptBundleIDs(membership);
    return !KeptApplications::isKept(membership, "laterviewer.desktop") &&
           !textSetContains(kept, "laterviewer") && !textSetContains(kept, "laterviewer.desktop");
}

// The viewer's kept launcher on the bar, under either name.
bool viewerLauncherShown(BarController& bar) {
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        const auto kept = KeptApplications::pinnedBundleID(item.identity);
        if (kept == "laterviewer" || kept == "laterviewer.desktop") {
            return true;
        }
    }
    return false;
}

// The viewer kept on the bar before it had a desktop entry, its entry installed while the bar
// runs, then "Stop keeping it on the bar" chosen on its item, now under the entry: the viewer is
// kept under neither name, and once it has quit no launcher of it comes back after a restart.
TEST(ProgramIdentityAndPlacesX11, AnApplicationKeptBeforeItsEntryIsUnkeptUnderItsEntry) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("unkept-after-its-entry-store");
    std::filesystem::remove(applicationsFolder() / "laterviewer.desktop");
    ASSERT_TRUE(test_support::xdotool({"mousemove", "400", "300"}));
    auto viewer = std::make_unique<ChildProcess>(std::vector<std::string>{
        copiedViewer().string(), "--title", "Picture", "--class", "laterviewer,LaterViewer"});
    ASSERT_TRUE(viewer->readLine(10s)) << "the viewer showed no window";
    // Another application's window, so the bar after the restart has something to show once its
    // windows are read.
    const auto other = numberedWindow(1, "Beside");

    std::vector<Step> script{
        {"wait for the viewer's window on the bar", [](BarController&) { return true; },
         [](BarController& bar) {
             return test_support::drawnItem(bar, test_support::windowItemOf("laterviewer"))
                 .has_value();
         }}};
    keepTheViewer(script);
    script.push_back({"install the viewer's entry while the bar runs",
                      [](BarController&) {
                          std::ofstream(applicationsFolder() / "laterviewer.desktop")
                              << "[Desktop Entry]\nType=Application\nName=Later Viewer\n"
                                 "Exec=/bin/true --viewer\n";
                          return true;
                      },
                      [](BarController& bar) {
                          return test_support::drawnItem(
                                     bar, test_support::windowItemOf("laterviewer.desktop"))
                              .has_value();
                      }});
    for (auto& step : test_support::itemMenuRowSteps(
             "the viewer under its entry", test_support::windowItemOf("laterviewer.desktop"),
             "Stop keeping it on the bar",
             [](BarController&) { return test_support::shownMenu() == nullptr; })) {
        script.push_back(std::move(step));
    }
    // Once the viewer has quit: whether its launcher stands on the bar and whether it is still
    // kept, read when the other window is drawn and the bar has stood still for a while (the kept
    // launchers are drawn with the first windows).
    struct Reading {
        bool launcherShown = true;
        bool notKept = false;
    };
    const auto settled = [](Reading& reading) {
        return [&reading, turnsStill = std::make_shared<int>(0)](BarController& bar) {
            const bool drawn =
                test_support::drawnItem(bar,
                                        test_support::windowItemOf(test_support::numberedEntry(1)))
                    .has_value() &&
                !test_support::drawnItem(bar, test_support::windowItemOf("laterviewer.desktop"))
                     .has_value();
            reading.launcherShown = viewerLauncherShown(bar);
            reading.notKept = viewerNotKept(bar);
            *turnsStill = drawn && !test_support::itemViewsMove(drawnBy(bar)) ? *turnsStill + 1 : 0;
            return *turnsStill >= 10;
        };
    };
    Reading beforeRestart;
    script.push_back({"quit the viewer",
                      [&](BarController&) {
                          viewer.reset();
                          return true;
                      },
                      settled(beforeRestart)});
    std::string lastShown;
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_FALSE(beforeRestart.launcherShown)
        << "the viewer's launcher stood on the bar once it quit; the bar showed: " << lastShown;
    EXPECT_TRUE(beforeRestart.notKept) << "stored:\n" << storedState(store.stateFile());

    Reading afterRestart;
    EXPECT_EQ(runScript({{"wait for the bar after a restart", [](BarController&) { return true; },
                          settled(afterRestart)}},
                        lastShown),
              "")
        << "the bar showed: " << lastShown;
    EXPECT_FALSE(afterRestart.launcherShown)
        << "the viewer came back as a launcher; the bar showed: " << lastShown << "\nstored:\n"
        << storedState(store.stateFile());
    EXPECT_TRUE(afterRestart.notKept) << "stored:\n" << storedState(store.stateFile());
    std::filesystem::remove(applicationsFolder() / "laterviewer.desktop");
}

} // namespace
} // namespace vorlane
