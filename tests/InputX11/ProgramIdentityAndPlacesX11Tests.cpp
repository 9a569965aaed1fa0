// Which application each window belongs to, on a real X server with a window manager
// (scripts/with-x11-desktop): one process showing the windows of two applications (an office
// suite's word processor and spreadsheet, each window's class naming its application's desktop
// entry, and a dialog of the suite's own), whose entries are installed while the bar runs: each
// window's item comes under its own application as soon as the entries are written, and so
// again after a restart.
#include "Engine/Model/ItemIdentityForms.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

} // namespace
} // namespace vorlane
