// A program the bar starts, started as a desktop's launcher starts it, on a real X server with a
// window manager (scripts/with-x11-desktop): a click on a kept launcher runs an entry whose
// program records where and how it runs before it shows a window. It runs in the user's home
// folder (not the bar's working folder), in a session of its own (so the end of the bar's
// terminal is not its end), with the startup id the bar announced on the root window
// ("new:" on _NET_STARTUP_INFO_BEGIN), and the launch is ended ("remove:") once its window shows.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/StartupListener.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::itemSpotOf;
using test_support::xdotool;

const std::string recordedEntry = "org.example.Recorded.desktop";

// The lines "name=value" the recording program wrote, none before it wrote them all.
std::optional<std::map<std::string, std::string>> recorded(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// The startup id a "new:" or "remove:" message names, quoted or not.
std::string startupIDOf(const std::string& message) {
    const auto at = message.find("ID=");
    if (at == std::string::npos) {
        return {};
    }
    std::string rest = message.substr(at + 3);
    if (!rest.empty() && rest.front() == '"') {
        return rest.substr(1, rest.find('"', 1) - 1);
    }
    return rest.substr(0, rest.find(' '));
}

TEST(ProgramLaunchX11, AKeptLauncherStartsItsProgramAtHomeInASessionOfItsOwnAndAnnouncesIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(dataHome && home);
    const std::filesystem::path folder = std::filesystem::path(dataHome) / "launch-recording";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto record = folder / "launched.txt";
    const auto script = folder / "record.sh";
    std::ofstream(script) << "out=" << record.string() << "\n"
                          << "{ echo \"id=$DESKTOP_STARTUP_ID\"; echo \"folder=$(pwd -P)\";"
                             " echo \"session=$(ps -o sid= -p $$ | tr -d ' ')\"; echo \"pid=$$\"; }"
                             " > \"$out.part\"\n"
                          << "mv \"$out.part\" \"$out\"\n"
                          << "exec " << VORLANE_X11_TEST_CLIENT
                          << " --title 'Launched recorder' --class recorded,Recorded\n";
    const auto entry = std::filesystem::path(dataHome) / "applications" / recordedEntry;
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Recorded\nExec=/bin/sh "
                         << script.string() << "\nStartupWMClass=Recorded\n";
    ASSERT_TRUE(test_support::desktopListsEntry(recordedEntry))
        << "the desktop never listed " << recordedEntry;
    // The bar works in a folder that is not the home folder, as when started from a terminal.
    const auto startedIn = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const test_support::ScratchStore store("launch-store");
    test_support::StartupListener listener;

    std::optional<std::map<std::string, std::string>> values;
    std::vector<test_support::Step> steps{
        {"keep the recorded program on the bar",
         [](BarController& bar) {
             bar.setKeptInBar(recordedEntry, true);
             return true;
         },
         [](BarController& bar) {
             return itemSpotOf(bar, KeptApplications::pinIdentity(recordedEntry).token) &&
                    !test_support::itemViewsMove(drawnBy(bar));
         }},
        {"click its launcher",
         [](BarController& bar) {
             const auto at = itemSpotOf(bar, KeptApplications::pinIdentity(recordedEntry).token);
             if (at) {
                 xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second),
                          "click", "1"});
             }
             return at.has_value();
         },
         [&](BarController&) { return (values = recorded(record)).has_value(); }},
        {"wait for the launch's end on the root window", [](BarController&) { return true; },
         [&](BarController&) {
             const auto& messages = listener.messages();
             return std::any_of(messages.begin(), messages.end(), [](const std::string& message) {
                 return message.rfind("remove:", 0) == 0;
             });
         }},
        {"keep a picture of the desktop with the launched window",
         [](BarController&) {
             std::filesystem::create_directories(VORLANE_TEST_ARTIFACTS);
             (void)test_support::runToEnd(
                 {"import", "-window", "root",
                  std::string(VORLANE_TEST_ARTIFACTS) + "/launched-from-the-bar.png"});
             return true;
         },
         [](BarController&) { return true; }},
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(steps), lastShown);
    std::filesystem::current_path(startedIn);
    // The program runs on as the exec'ed test client, under the pid it recorded.
    if (values && !(*values)["pid"].empty()) {
        ::kill(static_cast<pid_t>(std::stol((*values)["pid"])), SIGTERM);
    }
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)["folder"], std::filesystem::canonical(home).string());
    EXPECT_NE((*values)["session"], std::to_string(::getsid(0)));
    EXPECT_FALSE((*values)["session"].empty());
    const auto& messages = listener.messages();
    std::vector<std::string> announced;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(announced),
                 [](const std::string& message) { return message.rfind("new:", 0) == 0; });
    ASSERT_EQ(announced.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(announced[0].find("APPLICATION_ID=\"" + recordedEntry + "\""), std::string::npos)
        << announced[0];
    EXPECT_NE(announced[0].find("NAME=\"Recorded\""), std::string::npos) << announced[0];
    const std::string id = startupIDOf(announced[0]);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ((*values)["id"], id);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
        return message.rfind("remove:", 0) == 0 && startupIDOf(message) == id;
    })) << ::testing::PrintToString(messages);
}

// The program the installed entry runs now, as GIO in this process reads it; empty without one.
std::string installedExecutable(const std::string& desktopID) {
    for (const auto& entry : platform::readInstalledDesktopEntries()) {
        if (entry.id == desktopID) {
            return entry.executable;
        }
    }
    return {};
}

// The user edits an entry's Exec while the bar runs with its launcher kept: the next click runs
// the new program, and the launch the bar announces names that program, not the one the entry
// named when the bar read it first.
TEST(ProgramLaunchX11, ALaunchAfterTheEntrysExecChangedAnnouncesTheProgramItRunsNow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(dataHome);
    const std::string changedEntry = "org.example.Changed.desktop";
    const std::filesystem::path folder = std::filesystem::path(dataHome) / "changed-exec";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto record = folder / "launched.txt";
    const auto script = folder / "record.sh";
    std::ofstream(script)
        << "out=" << record.string() << "\n"
        << "{ echo \"id=$DESKTOP_STARTUP_ID\"; echo \"pid=$$\"; } > \"$out.part\"\n"
        << "mv \"$out.part\" \"$out\"\n"
        << "exec " << VORLANE_X11_TEST_CLIENT
        << " --title 'Changed recorder' --class changed,Changed\n";
    const auto entry = std::filesystem::path(dataHome) / "applications" / changedEntry;
    const auto writeEntry = [&](const std::string& exec) {
        std::ofstream(entry.string() + ".part")
            << "[Desktop Entry]\nType=Application\nName=Changed\nExec=" << exec
            << "\nStartupWMClass=Changed\n";
        std::filesystem::rename(entry.string() + ".part", entry);
    };
    // First the entry runs the test client itself.
    writeEntry(std::string(VORLANE_X11_TEST_CLIENT) + " --class changed,Changed");
    ASSERT_TRUE(test_support::desktopListsEntry(changedEntry))
        << "the desktop never listed " << changedEntry;
    const std::string before = installedExecutable(changedEntry);
    ASSERT_EQ(before, std::filesystem::path(VORLANE_X11_TEST_CLIENT).filename().string());
    const test_support::ScratchStore store("changed-exec-store");
    test_support::StartupListener listener;

    std::optional<std::map<std::string, std::string>> values;
    std::vector<test_support::Step> steps{
        {"keep the program on the bar",
         [&](BarController& bar) {
             bar.setKeptInBar(changedEntry, true);
             return true;
         },
         [&](BarController& bar) {
             return itemSpotOf(bar, KeptApplications::pinIdentity(changedEntry).token) &&
                    !test_support::itemViewsMove(drawnBy(bar));
         }},
        {"change the entry's Exec to the recording script",
         [&](BarController&) {
             writeEntry("/bin/sh " + script.string());
             return true;
         },
         [&](BarController&) { return installedExecutable(changedEntry) == "sh"; }},
        {"click its launcher",
         [&](BarController& bar) {
             const auto at = itemSpotOf(bar, KeptApplications::pinIdentity(changedEntry).token);
             if (at) {
                 xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second),
                          "click", "1"});
             }
             return at.has_value();
         },
         [&](BarController&) { return (values = recorded(record)).has_value(); }},
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(steps), lastShown);
    if (values && !(*values)["pid"].empty()) {
        ::kill(static_cast<pid_t>(std::stol((*values)["pid"])), SIGTERM);
    }
    std::filesystem::remove(entry);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    ASSERT_TRUE(values) << "the new program never ran";
    const auto& messages = listener.messages();
    std::vector<std::string> announced;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(announced),
                 [](const std::string& message) { return message.rfind("new:", 0) == 0; });
    ASSERT_EQ(announced.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_EQ(startupIDOf(announced[0]), (*values)["id"]);
    EXPECT_NE(announced[0].find("BIN=\"sh\""), std::string::npos)
        << "the launch names the program it runs: " << announced[0];
    EXPECT_EQ(announced[0].find(before), std::string::npos)
        << "the launch names the entry's old program: " << announced[0];
}

// The title of the first window whose class's name is `name`; none while no such window shows.
std::optional<std::string> titleOfWindowOfClass(const std::string& name) {
    return test_support::firstLine(
        {"xdotool", "search", "--classname", "^" + name + "$", "getwindowname", "%1"});
}

// Clicks the item of that identity where the bar shows it; false while it shows none.
bool clickItemAt(BarController& bar, const std::string& identity) {
    const auto at = itemSpotOf(bar, identity);
    if (at) {
        xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "1"});
    }
    return at.has_value();
}

// An application no desktop entry describes, kept on the bar through its window's menu while it
// runs, then closed: a click on its launcher starts it again as it was started, its program with
// the same arguments, handed over whole (a title no shell may split or expand).
TEST(ProgramLaunchX11, AKeptApplicationWithoutAnEntryStartsAgainAsItWasStarted) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("kept-command-store");
    const std::string title = "Kept clock; echo $HOME 'quoted' * ~";
    // A program of its own name, so that no installed entry's program names its window.
    const auto program = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "keptclock";
    std::filesystem::copy_file(VORLANE_X11_TEST_CLIENT, program,
                               std::filesystem::copy_options::overwrite_existing);
    ChildProcess first({program.string(), "--title", title, "--class", "keptclock,KeptClock"});
    ASSERT_TRUE(first.readLine(10s)) << "the test client showed no window";
    const auto launcher = KeptApplications::pinIdentity("keptclock").token;
    std::vector<test_support::Step> steps = test_support::itemMenuRowSteps(
        "the clock", test_support::windowItemOf("keptclock"), "Keep on the bar",
        [](BarController& bar) {
            return KeptApplications::isKept(BarControllerTestAccess::membership(bar)->current(
                                                builtin::launcherSource, ContextKey{}),
                                            "keptclock");
        });
    steps.insert(
        steps.end(),
        {
            {"close the clock's window",
             [](BarController&) {
                 return test_support::runToEnd({"wmctrl", "-c", "Kept clock"});
             },
             [&](BarController& bar) {
                 return !titleOfWindowOfClass("keptclock") && itemSpotOf(bar, launcher) &&
                        !test_support::itemViewsMove(drawnBy(bar));
             }},
            {"click its launcher", [&](BarController& bar) { return clickItemAt(bar, launcher); },
             [&](BarController&) { return titleOfWindowOfClass("keptclock").has_value(); }},
        });
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(steps), lastShown);
    const auto shown = titleOfWindowOfClass("keptclock");
    (void)test_support::runToEnd({"wmctrl", "-c", "Kept clock"});
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    EXPECT_EQ(shown, title);
}

// A launcher kept with no command to start it (kept while it did not run, or by a bar that kept
// none), of an application no entry describes: a click says why nothing starts.
TEST(ProgramLaunchX11, AKeptApplicationWithNeitherEntryNorCommandSaysWhyItDoesNotStart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("kept-no-command-store");
    const auto launcher = KeptApplications::pinIdentity("goneclock").token;
    std::vector<std::string> texts;
    std::vector<test_support::Step> steps{
        {"keep an application that does not run",
         [](BarController& bar) {
             bar.setKeptInBar("goneclock", true);
             return true;
         },
         [&](BarController& bar) {
             return itemSpotOf(bar, launcher) && !test_support::itemViewsMove(drawnBy(bar));
         }},
        {"click its launcher", [&](BarController& bar) { return clickItemAt(bar, launcher); },
         [&](BarController&) {
             texts = test_support::shownAlertTexts();
             return !texts.empty();
         }},
        {"press OK", [](BarController&) { return test_support::pressAlertButton("OK"); },
         [](BarController&) { return QApplication::activeModalWidget() == nullptr; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(steps), lastShown), "")
        << "the bar showed: " << lastShown;
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Could not open goneclock.",
                         "It has no desktop entry, and no command to start it was kept with it. "
                         "Start it yourself once, stop keeping it on the bar and keep it again "
                         "while it runs, and the bar will start it the same way."}));
}

} // namespace
} // namespace vorlane
