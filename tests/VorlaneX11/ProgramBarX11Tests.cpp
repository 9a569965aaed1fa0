// The bar program as it starts, on a real X server with a window manager
// (scripts/with-x11-desktop): its own entry builds the shell, the live services, the controller
// and its makers, and the panel shows one item per running application along the bottom edge,
// each with its icon from the icon theme; a file moved to the trash from outside changes the
// trash item's picture by itself, and the Desktop items of the other desktops stand in the Spaces
// sections. A stored configuration is what the bar draws (its edge and icon size, and auto-hide,
// which the real pointer resting at the edge undoes for as long as it stays), a damaged one is set
// aside for the version the history kept, and quitting stores the configuration the bar ran with;
// a bar never shown maps no panel, and one never shown in full screen stands clear over a
// full-screen terminal until the pointer rests at its edge; a terminal moved into the strip the
// bar reserves is clamped out of it, and windows beside the strip come back where they were from
// minimized, hidden, full screen and maximized. A program of its own, since the entry makes its
// own application object. Screenshots of the panel are kept under the build folder.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/Contrast.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/UI/Panel.h"
#include "Platform/X11/X11Desktop.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Shell/RunnerProgram.h"
#include "Vorlane/Shell/SettingsActions.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramChromeCoordinator.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "Vorlane/Wiring/ProgramSettingsCoordinator.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/Platform/Media/Support/H264Clip.h"
#include "tests/PlatformWeb/Support/WebMClip.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/DesktopWait.h"
#include "tests/PlatformX11/RootBackground.h"
#include "tests/PlatformX11/XSettingsManager.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"
#include "tests/VorlaneX11/LauncherEntrySender.h"

#include <nlohmann/json.hpp>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;
const std::filesystem::path runnerFixtureImage = VORLANE_RUNNER_FIXTURE_IMAGE;
const std::filesystem::path runnerProgram = VORLANE_RUNNER_PROGRAM;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-program-bar-x11-tests", testClient));

// An application whose windows' class names neither its entry's id nor any part of it: only the
// entry's StartupWMClass ties them together. Written once the scratch folders are set, before any
// test runs.
const std::string scribeEntry = "org.example.Scribe.desktop";
class ScribeApplication : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr);
        std::ofstream(std::filesystem::path(dataHome) / "applications" / scribeEntry)
            << "[Desktop Entry]\nType=Application\nName=Scribe\nExec=" << testClient
            << " --class scribe-window,ScribeMain\nStartupWMClass=ScribeMain\n";
    }
};
[[maybe_unused]] const auto* const scribe =
    ::testing::AddGlobalTestEnvironment(new ScribeApplication);

// Forty applications for a crowded bar, org.example.Crowd01 to org.example.Crowd40, whose windows
// carry the class "crowdN,CrowdN": the test client's windows would otherwise all be taken for the
// first entry that runs it.
constexpr int crowdApplications = 40;
class CrowdApplications : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr);
        for (int i = 1; i <= crowdApplications; ++i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            std::ofstream(std::filesystem::path(dataHome) / "applications" /
                          ("org.example.Crowd" + number + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=Crowd " << number
                << "\nExec=" << testClient << " --class crowd" << i << ",Crowd" << i
                << "\nStartupWMClass=Crowd" << i << "\n";
        }
    }
};
[[maybe_unused]] const auto* const crowd =
    ::testing::AddGlobalTestEnvironment(new CrowdApplications);

// What the running program showed once the bar had both applications with their icons.
struct Seen {
    std::vector<std::string> applications;
    bool panelVisible = false;
    platform::Rect panelFrame;
    platform::Rect visibleFrame;
    QImage shot;
};

// The running bar's controller, reached through the shell's port.
std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

// The bar's panel substrate, behind the program's panel port.
BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// The render pass the program's render maker made behind the bar's render port.
RenderCoordinator& renderOf(const BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

// Chooses "Settings…" in the status menu; false while the menu has no such row yet.
bool chooseSettingsInStatusMenu(shell::AppDelegate& delegate) {
    platform::Menu menu;
    delegate.rebuildStatusMenu(menu);
    const auto* row = menu.item("Settings\u2026");
    if (row == nullptr || !row->action) {
        return false;
    }
    row->action();
    return true;
}

// How the bar's first section aligns its items.
MainAlign firstSectionJustify(BarController& bar) {
    return BarControllerTestAccess::resolution(bar)->sectionModel().sections.front().justify;
}

// Types "justify" into the settings window's search, opens the Regions result and picks the
// start alignment there, as a user would; false while any of those is not there yet. Keeps the
// paths of the results it saw.
bool pickStartAlignmentThroughSearch(SettingsSidebarController& window,
                                     std::vector<std::string>* resultPaths = nullptr) {
    window.sidebar().updateSearch("justify");
    const auto& results = window.sidebar().results();
    if (resultPaths != nullptr) {
        resultPaths->clear();
        for (const auto& result : results) {
            resultPaths->push_back(result.path());
        }
    }
    const auto regions = std::ranges::find_if(
        results, [](const auto& result) { return result.destinationTitle == "Regions"; });
    if (regions == results.end()) {
        return false;
    }
    window.openSearchResult(*regions);
    const auto& controls = window.detail().controlsByRowLabel();
    const auto control = controls.find({regions->extensionID, regions->rowKey});
    auto* picker = control == controls.end() ? nullptr : qobject_cast<QComboBox*>(control->second);
    const int start = picker ? picker->findText("Start") : -1;
    if (start < 0) {
        return false;
    }
    picker->setCurrentIndex(start);
    Q_EMIT picker->activated(start);
    return true;
}

struct ProgramRun {
    int status = -1;
    bool controllerFound = false;
    bool reached = false;
};

// Runs the program and, on every turn of a 50 ms timer in its loop, calls `step` with its
// controller and its delegate until `step` answers true or `limit` passes; then asks the program
// to quit.
ProgramRun runProgramUntil(std::chrono::seconds limit,
                           const std::function<bool(BarController&, shell::AppDelegate&)>& step,
                           std::chrono::milliseconds every = 50ms) {
    ProgramRun run;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    run.status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        run.controllerFound = controllerOf(delegate) != nullptr;
        if (!run.controllerFound) {
            delegate.requestQuit();
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&delegate, &run, &watch, &step, deadline] {
            const auto bar = controllerOf(delegate);
            run.reached = step(*bar, delegate);
            if (!run.reached && std::chrono::steady_clock::now() < deadline) {
                return;
            }
            watch->stop();
            // A step that gave up with a dialog up closes it, so the program can end.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                if (QApplication::activeModalWidget() == modal) {
                    break;
                }
            }
            delegate.requestQuit();
        });
        watch->start(every);
    });
    watch.reset();
    return run;
}

ProgramRun runProgramUntil(std::chrono::seconds limit,
                           const std::function<bool(BarController&)>& step) {
    return runProgramUntil(limit,
                           [&step](BarController& bar, shell::AppDelegate&) { return step(bar); });
}

// The picture the trash item shows now; absent while the bar draws no trash item.
std::optional<platform::Bitmap> trashPicture(const RenderCoordinator& coordinator) {
    const RenderCoordinator& state = coordinator;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token != "type:trash") {
            continue;
        }
        const auto image = state.itemViews()[i]->imageView();
        if (image && image->image() && !image->image()->isNull()) {
            return image->image()->bitmap();
        }
    }
    return std::nullopt;
}

// Where a test keeps the bar's configuration and history: a folder of its own in the scratch data
// folder, given to the stores for the length of the test.
class StoredConfiguration {
public:
    explicit StoredConfiguration(const std::string& name) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ConfigStore::setTestOverrideURL(file());
        HistoryStore::setTestOverrideDirectoryURL(folder_ / "History");
    }
    ~StoredConfiguration() {
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
    }
    std::filesystem::path file() const { return folder_ / "config.vorlanepreset"; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Starts the test client as "Probe one" of the probe class; false when it showed no window.
bool startProbeClient(std::vector<std::unique_ptr<ChildProcess>>& clients) {
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    return clients.back()->readLine(10s).has_value();
}

std::vector<std::uint8_t> bytesOf(const PresetEnvelope& envelope) {
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

TEST(ProgramBarX11, TheProgramShowsOneItemPerRunningApplicationWithItsIcon) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // A full-axis bottom bar at the default icon size is what the bar loads.
    const StoredConfiguration stored("full-axis-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(FlagshipPresets::spar()), stored.file()));
    // The two applications run before the bar starts, as they would on a user's desktop.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Program bar terminal"}));
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Probe one", "--class", "probe,Probe"}));
    const auto line = clients.back()->readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";

    const std::vector<std::string> both{test_support::probeEntry, test_support::terminalEntry};
    std::optional<Seen> seen;
    std::string lastShown;
    // Checked on every turn of a timer while the program's loop runs, until the bar shows both
    // applications with their icons or the limit passes; either way the program is asked to quit.
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        const bool ready = test_support::applicationsOn(coordinator) == both &&
                           test_support::showsIcon(coordinator, test_support::probeEntry) &&
                           test_support::showsIcon(coordinator, test_support::terminalEntry) &&
                           !test_support::itemViewsMove(coordinator);
        if (ready) {
            auto& substrate = substrateOf(bar);
            seen = Seen{
                test_support::applicationsOn(coordinator), substrate.panel().isVisible(),
                substrate.panel().frame(), BarControllerTestAccess::shape(bar).screen.visibleFrame,
                test_support::panelScreenshot(substrate, artifactFolder, "program-bar.png")};
        }
        return ready;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(seen) << "the bar never showed both applications with icons: " << lastShown;
    EXPECT_EQ(seen->applications, both) << "one item per running application";
    EXPECT_TRUE(seen->panelVisible);
    // Along the bottom of the visible frame, its full width, as thick as an item and its pads.
    EXPECT_EQ(seen->panelFrame.minY(), seen->visibleFrame.minY());
    EXPECT_EQ(seen->panelFrame.minX(), seen->visibleFrame.minX());
    EXPECT_EQ(seen->panelFrame.width(), seen->visibleFrame.width());
    EXPECT_EQ(seen->panelFrame.height(), 36 + 2 * 4);
    EXPECT_TRUE(test_support::showsColour(seen->shot, test_support::terminalColor));
    EXPECT_TRUE(test_support::showsColour(seen->shot, test_support::probeColor));
}

// A hundred applications, a window each, all end at once (a session closing): the bar sheds
// every one of their items and is left with the items it drew before they came.
TEST(ProgramBarX11, ManyApplicationsEndingAtOnceLeaveNoneOfTheirItems) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    constexpr std::size_t ending = 100;
    const auto isEnding = [](const std::string& application) {
        return application.find("ending") != std::string::npos;
    };
    const auto endingOn = [&](const RenderCoordinator& coordinator) {
        const auto applications = test_support::applicationsOn(coordinator);
        return static_cast<std::size_t>(
            std::count_if(applications.begin(), applications.end(), isEnding));
    };
    // The test client under a name of its own: the scratch entries start the client by its own
    // name, which would make every window one of theirs.
    const auto program = std::filesystem::temp_directory_path() /
                         ("vorlane-ending-client-" + std::to_string(::getpid()));
    std::filesystem::copy_file(testClient, program,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::optional<std::vector<std::string>> before;
    bool allShown = false;
    std::string lastShown;
    const auto run = runProgramUntil(55s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        if (!before) {
            // The bar's own items, once it has drawn them, before the applications come.
            if (coordinator.itemViewSourceItems().empty()) {
                return false;
            }
            before = test_support::applicationsOn(coordinator);
            for (std::size_t index = 0; index < ending; ++index) {
                const std::string number = std::to_string(index);
                clients.push_back(std::make_unique<ChildProcess>(
                    std::vector<std::string>{program.string(), "--title", "Ending " + number,
                                             "--class", "ending" + number + ",Ending" + number}));
            }
            return false;
        }
        if (!allShown) {
            if (endingOn(coordinator) < ending) {
                return false;
            }
            allShown = true;
            for (const auto& client : clients) {
                ::kill(client->pid(), SIGKILL);
            }
            return false;
        }
        return test_support::applicationsOn(coordinator) == *before;
    });
    clients.clear();
    std::filesystem::remove(program);

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(allShown) << "the bar never drew all " << ending << " applications: " << lastShown;
    EXPECT_TRUE(run.reached) << "the items of the ended applications stayed: " << lastShown;
}

// The desktop's settings manager names a theme of the user's own that inherits from a second
// one, which holds the probe's icon in another colour than hicolor's: the bar draws the
// inherited theme's icon, as the freedesktop lookup finds it before hicolor's.
TEST(ProgramBarX11, AnApplicationsIconComesFromTheThemeTheSettingsManagerNamesAndItsParent) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("icon-theme-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(FlagshipPresets::spar()), stored.file()));
    const std::filesystem::path dataHome = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path dataDirs = std::getenv("XDG_DATA_DIRS");
    const auto themeFolder = [](const std::filesystem::path& base, const std::string& name,
                                const std::string& body) {
        std::filesystem::create_directories(base / name / "48x48" / "apps");
        std::ofstream(base / name / "index.theme")
            << "[Icon Theme]\nName=" << name << "\n"
            << body << "Directories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n";
        return base / name / "48x48" / "apps";
    };
    const auto own = themeFolder(dataHome / "icons", "VorlaneOwn", "Inherits=VorlaneParent\n");
    const auto parent = themeFolder(dataDirs / "icons", "VorlaneParent", "");
    const QColor themed(30, 170, 60);
    QImage icon(48, 48, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.setBrush(themed);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(6, 6, 36, 36));
    }
    // An application of this test's own, so no icon an earlier bar of this process read stands
    // in: hicolor holds its icon too, in the probe's colour.
    const std::string themedEntry = "org.example.Themed.desktop";
    std::ofstream(dataHome / "applications" / themedEntry)
        << "[Desktop Entry]\nType=Application\nName=Themed\nIcon=org.example.Themed\nExec="
        << testClient << " --class themed,Themed\nStartupWMClass=Themed\n";
    ASSERT_TRUE(icon.save(QString::fromStdString((parent / "org.example.Themed.png").string())));
    const auto hicolorIcon =
        dataHome / "icons" / "hicolor" / "48x48" / "apps" / "org.example.Themed.png";
    ASSERT_TRUE(std::filesystem::copy_file(
        dataHome / "icons" / "hicolor" / "48x48" / "apps" / "org.example.Probe.png", hicolorIcon,
        std::filesystem::copy_options::overwrite_existing));
    const auto removeThemes = [&] {
        std::filesystem::remove_all(own.parent_path().parent_path());
        std::filesystem::remove_all(parent.parent_path().parent_path());
        std::filesystem::remove(dataHome / "applications" / themedEntry);
        std::filesystem::remove(hicolorIcon);
    };
    const test_support::XSettingsManager manager(
        std::getenv("DISPLAY"),
        test_support::SettingsBytes(false).text("Net/IconThemeName", "VorlaneOwn").bytes());

    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Themed", "--class", "themed,Themed"}));
    if (!clients.back()->readLine(10s)) {
        removeThemes();
        FAIL() << "the test client showed no window";
    }
    std::optional<QImage> shot;
    std::string lastShown;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        if (!test_support::showsIcon(coordinator, themedEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        shot = test_support::panelScreenshot(substrateOf(bar), artifactFolder, "themed-icon.png");
        return test_support::showsColour(*shot, themed);
    });
    clients.clear();
    removeThemes();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(shot) << "the bar never showed the application's icon: " << lastShown;
    EXPECT_TRUE(test_support::showsColour(*shot, themed)) << "the inherited theme's icon";
    EXPECT_FALSE(test_support::showsColour(*shot, test_support::probeColor)) << "hicolor's icon";
}

// A window that names an unrelated process in _NET_WM_PID: the bar shows it as its own client's
// application, and its Force Quit, chosen as a user does (a right click on the item, the menu's
// row, the confirmation's button), ends that client while the named process lives on.
TEST(ProgramBarX11, ForceQuitOfAWindowNamingAnotherProcessEndsItsClientAndSparesTheOther) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("pid-lie");
    ChildProcess bystander({"sleep", "60"});
    ChildProcess liar({testClient, "--title", "PidLie", "--class", "probe,Probe", "--claim-pid",
                       std::to_string(bystander.pid())});
    ASSERT_TRUE(liar.readLine(10s)) << "the lying client showed no window";

    // The confirmation on screen: the dialog with a Force Quit button.
    const auto confirmButton = []() -> QPushButton* {
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible()) {
                continue;
            }
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Force Quit") {
                    return button;
                }
            }
        }
        return nullptr;
    };
    std::optional<int> liarEnd;
    auto script = test_support::itemMenuRowSteps(
        "the lying client's application", test_support::windowItemOf(test_support::probeEntry),
        "Force Quit", [&](BarController&) { return confirmButton() != nullptr; });
    script.push_back({"confirm the Force Quit",
                      [&](BarController&) {
                          auto* button = confirmButton();
                          if (button) {
                              const auto middle = button->mapToGlobal(button->rect().center());
                              test_support::xdotool({"mousemove", std::to_string(middle.x()),
                                                     std::to_string(middle.y()), "click", "1"});
                          }
                          return button != nullptr;
                      },
                      [&](BarController&) {
                          liarEnd = liar.waitForExit(0ms);
                          return liarEnd.has_value();
                      }});
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(script, lastShown), "") << lastShown;
    EXPECT_EQ(liarEnd, 128 + SIGKILL) << "the window's own client was not ended";
    EXPECT_FALSE(bystander.waitForExit(0ms).has_value()) << "the named process was signalled";
}

// The running and active marks under an application's item, read from the panel's own picture
// as the screen shows it: each one stands out from what is drawn right beside it (its plate, or
// the bar's surface) by at least the ratio a mark that is not text needs. Without a compositing
// manager the server shows a translucent window's pixels over black, so the default bar's glass
// (white at an eighth) shows as a dark gray, whatever its own colour is.
TEST(ProgramBarX11, TheRunningAndActiveMarksStandOutFromTheSurfaceBehindThem) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The bar as it starts, on the theme's solid colour (a light one on this desktop) chosen
    // while it runs, and started again on the configuration that choice left: the marks must
    // stand out from the surface drawn, whichever way it came.
    struct Surface {
        std::string name;
        // The Background page's choice, when one is made.
        std::optional<std::string_view> material;
        // Started on the configuration the case before stored.
        bool restarted = false;
    };
    const std::vector<Surface> surfaces{{"default", std::nullopt},
                                        {"system-solid", BundledMaterialKey::solidSystem},
                                        {"system-solid-restarted", std::nullopt, true}};
    std::string carried;
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        const StoredConfiguration stored("marks-configuration-" + surface.name);
        if (surface.restarted) {
            ASSERT_FALSE(carried.empty()) << "the case before stored no configuration";
            std::ofstream(stored.file(), std::ios::binary) << carried;
        }
        bool chosen = !surface.material;
        // Three windows of one application: three marks, the frontmost one solid.
        std::vector<std::unique_ptr<ChildProcess>> clients;
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--title", "Marked", "--class", "probe,Probe", "--count", "3"}));
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
        }

        struct Mark {
            QColor ink;
            QColor ground;
            double ratio = 0;
        };
        std::vector<Mark> marks;
        std::string lastShown;
        // A pixel of the panel as the server shows it: laid over black.
        const auto colour = [](const QColor& pixel) {
            const double a = pixel.alphaF();
            return CodableColor{pixel.redF() * a, pixel.greenF() * a, pixel.blueF() * a, 1};
        };
        bool compositing = false;
        const auto run = runProgramUntil(30s, [&](BarController& bar) {
            const RenderCoordinator& coordinator = renderOf(bar);
            lastShown = test_support::describe(coordinator);
            const auto system = platform::panelWindowSystem();
            compositing = system && system->compositing();
            if (!chosen) {
                BarControllerTestAccess::settings(bar)->writeSetting(
                    builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                    std::string(*surface.material));
                chosen = true;
                return false;
            }
            std::shared_ptr<BoxItemView> item;
            for (std::size_t i = 0; i < coordinator.itemViews().size(); ++i) {
                if (test_support::applicationOf(coordinator.itemViewSourceItems()[i]) ==
                    test_support::probeEntry) {
                    item = coordinator.itemViews()[i];
                }
            }
            if (!item || item->multiplicitySlotLayers.size() != 3 ||
                !item->windowSetOrdinal->activeIndex || test_support::itemViewsMove(coordinator)) {
                return false;
            }
            const QImage shot = test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                                              "marks-" + surface.name + ".png");
            marks.clear();
            for (const auto& layer : item->multiplicitySlotLayers) {
                if (layer->model().hidden) {
                    return false;
                }
                const platform::Rect inWindow = item->convertToWindow(layer->model().frame);
                const QRect area(static_cast<int>(std::floor(inWindow.minX())),
                                 static_cast<int>(std::floor(shot.height() - inWindow.maxY())),
                                 std::max(1, static_cast<int>(std::floor(inWindow.width()))),
                                 std::max(1, static_cast<int>(std::floor(inWindow.height()))));
                // Right beside the mark, inside any plate it was given.
                Mark mark;
                mark.ground = shot.pixelColor(area.left() - 2, area.center().y());
                // The mark's own colour: its pixel that differs most from that ground.
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const QColor pixel = shot.pixelColor(x, y);
                        const double ratio = Contrast::ratio(colour(pixel), colour(mark.ground));
                        if (ratio > mark.ratio) {
                            mark.ratio = ratio;
                            mark.ink = pixel;
                        }
                    }
                }
                marks.push_back(mark);
            }
            return true;
        });
        clients.clear();

        EXPECT_EQ(run.status, 0);
        ASSERT_FALSE(compositing) << "run without a compositing manager, which would blend the "
                                     "panel with what lies beneath it";
        ASSERT_EQ(marks.size(), 3u) << "the bar never drew three marks: " << lastShown;
        const auto shown = [&colour](const QColor& pixel) {
            const CodableColor c = colour(pixel);
            return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue))
                .name()
                .toStdString();
        };
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_GE(marks[i].ratio, Contrast::nonTextFloor)
                << "mark " << i << " shows " << shown(marks[i].ink) << " beside "
                << shown(marks[i].ground);
        }
        std::ifstream kept(stored.file(), std::ios::binary);
        carried.assign(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>());
    }
}

TEST(ProgramBarX11, AFileMovedToTheTrashChangesTheTrashPictureWithNoOtherEvent) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The trash of the scratch data folder the test environment set: never the user's.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const std::filesystem::path doomed = std::filesystem::path(dataHome) / "doomed.txt";
    std::ofstream(doomed) << "moved to the trash by the test\n";

    std::optional<platform::Bitmap> before;
    std::optional<int> trashStatus;
    std::string lastShown;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        const auto picture = trashPicture(coordinator);
        if (!before) {
            // The empty trash is on the bar: move the file in from outside the program, the
            // way a file manager would, and do nothing else.
            before = picture;
            if (before) {
                ChildProcess gio({"gio", "trash", doomed.string()});
                trashStatus = gio.waitForExit(10s);
            }
            return false;
        }
        return picture && !(*picture == *before);
    });

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(before) << "the bar never drew the trash item: " << lastShown;
    ASSERT_EQ(trashStatus, 0) << "gio could not move the file to the trash";
    EXPECT_FALSE(std::filesystem::exists(doomed));
    EXPECT_TRUE(run.reached) << "the trash item still shows the empty trash: " << lastShown;
}

// The text of the notification badge the application's item draws now; absent while it draws
// none.
std::optional<std::string> drawnNotificationCount(const RenderCoordinator& coordinator,
                                                  const std::string& application) {
    const RenderCoordinator& state = coordinator;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (test_support::applicationOf(state.itemViewSourceItems()[i]) != application) {
            continue;
        }
        for (const auto& placed : state.itemViews()[i]->placedBadges()) {
            const auto label = std::dynamic_pointer_cast<platform::Label>(placed.glyph);
            if (placed.badge.kind() == "notifications" && placed.view && !placed.view->isHidden() &&
                label && !label->isHidden()) {
                return label->text().text;
            }
        }
    }
    return std::nullopt;
}

// A client on the session bus sends launcher-entry counts for two running applications, one
// whose windows match their entry only by its StartupWMClass, and stays on the bus: each change
// (a count, its visibility, the sender leaving) is drawn with no other event on the desktop. The
// time from each of ten sent counts to its drawn badge is printed, not judged.
TEST(ProgramBarX11, LauncherEntryCountsAreDrawnAsTheySignalAndGoWithTheirSender) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run through dbus-run-session";
    const StoredConfiguration stored("launcher-entry-configuration");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        testClient, "--title", "Scribe one", "--class", "scribe-window,ScribeMain"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the scribe client showed no window";
    test_support::LauncherEntrySender sender;
    ASSERT_TRUE(sender.connected()) << "no session bus";

    using Clock = std::chrono::steady_clock;
    const std::string probe = test_support::probeEntry;
    enum class Phase { waitForItems, firstCounts, changedCount, hidden, timed, left, done };
    Phase phase = Phase::waitForItems;
    Clock::time_point sentAt;
    int timedCount = 0;
    std::optional<Clock::time_point> seenAt;
    std::vector<double> signalToBadge;
    std::string lastShown;
    QImage counted;
    const auto send = [&](const std::string& entry, std::int64_t count, bool visible) {
        EXPECT_TRUE(sender.send(entry, count, visible));
        sentAt = Clock::now();
    };
    // Each change is to show by itself, long before anything else would redraw the bar.
    constexpr auto changeShowsWithin = 5s;
    bool gaveUp = false;
    const auto run = runProgramUntil(
        60s,
        [&](BarController& bar, shell::AppDelegate&) {
            const RenderCoordinator& coordinator = renderOf(bar);
            const auto probeCount = drawnNotificationCount(coordinator, probe);
            const auto scribeCount = drawnNotificationCount(coordinator, scribeEntry);
            lastShown = test_support::describe(coordinator) +
                        " probe badge: " + probeCount.value_or("none") +
                        ", scribe badge: " + scribeCount.value_or("none");
            for (const auto& [id, attributes] :
                 BarControllerTestAccess::resolution(bar)->decoratedAttributesByID()) {
                for (const auto& badge : attributes.badges) {
                    if (badge.kind() == "notifications") {
                        const auto* text = badge.value().as<CodableBadge::Value::Text>();
                        lastShown += " decorated " + id + " " + (text ? text->text : "?");
                    }
                }
            }
            if (phase != Phase::waitForItems && phase != Phase::done &&
                Clock::now() - sentAt > changeShowsWithin) {
                gaveUp = true;
                return true;
            }
            switch (phase) {
            case Phase::waitForItems: {
                const auto shown = test_support::applicationsOn(coordinator);
                if (std::ranges::count(shown, probe) == 1 &&
                    std::ranges::count(shown, scribeEntry) == 1) {
                    send(probe, 5, true);
                    send(scribeEntry, 7, true);
                    phase = Phase::firstCounts;
                }
                return false;
            }
            case Phase::firstCounts:
                // The bar subscribes on its bus connection as it starts, which can be after a
                // first signal: said again each second, a count that already arrived is no change.
                if (Clock::now() - sentAt > 1s) {
                    send(probe, 5, true);
                    send(scribeEntry, 7, true);
                }
                if (probeCount == "5" && scribeCount == "7") {
                    counted = test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                                            "program-bar-launcher-counts.png");
                    send(probe, 12, true);
                    phase = Phase::changedCount;
                }
                return false;
            case Phase::changedCount:
                if (probeCount == "12") {
                    send(probe, 12, false);
                    phase = Phase::hidden;
                }
                return false;
            case Phase::hidden:
                if (!probeCount && scribeCount == "7") {
                    send(probe, timedCount = 1, true);
                    phase = Phase::timed;
                }
                return false;
            case Phase::timed:
                if (probeCount == std::to_string(timedCount) && !seenAt) {
                    seenAt = Clock::now();
                    signalToBadge.push_back(
                        std::chrono::duration<double, std::milli>(*seenAt - sentAt).count());
                }
                // Each count comes on its own, once the pass that drew the one before is long
                // over, as a user's counts do.
                if (seenAt && Clock::now() - *seenAt > 300ms) {
                    seenAt.reset();
                    if (timedCount < 10) {
                        send(probe, ++timedCount, true);
                    } else {
                        sender.leave();
                        sentAt = Clock::now();
                        phase = Phase::left;
                    }
                }
                return false;
            case Phase::left:
                if (!probeCount && !scribeCount) {
                    phase = Phase::done;
                }
                return phase == Phase::done;
            case Phase::done:
                return true;
            }
            return false;
        },
        5ms);
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    EXPECT_FALSE(gaveUp) << "a change did not show by itself";
    EXPECT_EQ(phase, Phase::done) << "stuck at step " << static_cast<int>(phase)
                                  << " of the counts: " << lastShown;
    if (!counted.isNull()) {
        EXPECT_TRUE(test_support::showsColour(counted, QColor(255, 59, 48)))
            << "no notification red on the panel";
    }
    std::ranges::sort(signalToBadge);
    if (!signalToBadge.empty()) {
        std::cout << "signal to drawn badge, ms (sorted):";
        for (const double ms : signalToBadge) {
            std::cout << " " << ms;
        }
        std::cout << "; median " << signalToBadge[signalToBadge.size() / 2] << "\n";
    }
}

TEST(ProgramBarX11, SpaceItemsStandInTheirOwnSections) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // Each Space item's identity and the section the last pass placed it in.
    std::vector<std::pair<std::string, std::string>> placed;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        placed.clear();
        const auto items = BarControllerTestAccess::resolution(bar)->resolvedItemsByID();
        for (const auto& slot : BarControllerTestAccess::resolution(bar)->lastSlots()) {
            const auto item = items.find(slot.id);
            if (item != items.end() && item->second.identity.token.rfind("space:", 0) == 0) {
                placed.emplace_back(item->second.identity.token, slot.section);
            }
        }
        // The window manager keeps four desktops; the first is current and holds no window, so
        // each of the other three has a Desktop item.
        return placed.size() == 3;
    });

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(run.reached) << "the bar placed " << placed.size() << " Space items";
    for (const auto& [identity, section] : placed) {
        // Every other desktop comes after the current one.
        EXPECT_EQ(section, "spaces.after") << identity;
    }
}

// Makes the desktop at the 0-based index current for the length of a test, and the first one
// current again after it, whatever the test's outcome: the other tests start on the first.
class CurrentDesktop {
public:
    explicit CurrentDesktop(int index)
        : switched_(test_support::runToEnd({"wmctrl", "-s", std::to_string(index)})) {}
    ~CurrentDesktop() { (void)test_support::runToEnd({"wmctrl", "-s", "0"}); }
    CurrentDesktop(const CurrentDesktop&) = delete;
    CurrentDesktop& operator=(const CurrentDesktop&) = delete;
    bool switched() const { return switched_; }

private:
    bool switched_;
};

// Each Space item and Space group of the last pass, by identity, with the section it went to.
std::map<std::string, std::string> spaceSlots(BarController& bar) {
    std::map<std::string, std::string> placed;
    const auto items = BarControllerTestAccess::resolution(bar)->resolvedItemsByID();
    for (const auto& slot : BarControllerTestAccess::resolution(bar)->lastSlots()) {
        const auto item = items.find(slot.id);
        if (item == items.end()) {
            continue;
        }
        const std::string& token = item->second.identity.token;
        if (token.rfind("space:", 0) == 0 || token.rfind("group:space:", 0) == 0) {
            placed.emplace(token, slot.section);
        }
    }
    return placed;
}

// The item view on the bar with the identity, if any.
std::shared_ptr<BoxItemView> viewWithToken(const RenderCoordinator& coordinator,
                                           const std::string& token) {
    for (const auto& view : coordinator.itemViews()) {
        if (view->identity().token == token) {
            return view;
        }
    }
    return nullptr;
}

// The member views a group container draws inside itself.
std::vector<std::shared_ptr<BoxItemView>> memberViewsOf(const BoxItemView& container) {
    std::vector<std::shared_ptr<BoxItemView>> views;
    for (const auto& subview : container.subviews()) {
        if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
            views.push_back(std::move(member));
        }
    }
    return views;
}

// Whether the view draws the generic window symbol: a template picture, tinted by the bar, rather
// than an application's own icon.
bool drawsWindowSymbol(const BoxItemView& view) {
    const auto icon = view.imageView();
    return icon && icon->image() && !icon->image()->isNull() && icon->image()->isTemplate();
}

// The identities of the items (and the members of group containers) that the bar draws for
// windows of the application.
std::vector<std::string> drawnWindowsOf(const RenderCoordinator& coordinator,
                                        const std::string& application) {
    std::vector<std::string> found;
    const auto prefix = "window:" + application + ":";
    for (const auto& view : coordinator.itemViews()) {
        if (view->identity().token.rfind(prefix, 0) == 0) {
            found.push_back(view->identity().token);
        }
        for (const auto& member : memberViewsOf(*view)) {
            if (member->identity().token.rfind(prefix, 0) == 0) {
                found.push_back(view->identity().token + "/" + member->identity().token);
            }
        }
    }
    return found;
}

TEST(ProgramBarX11, OnTheSecondOfFourDesktopsTheOthersShowAroundItAndAGroupShowsItsWindows) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // A window of the probe application on the first desktop, then the second made current.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    const CurrentDesktop second(1);
    ASSERT_TRUE(second.switched()) << "wmctrl could not switch to the second desktop";

    const std::map<std::string, std::string> expected{
        {"group:space:1", "spaces.before"},
        {"space:3", "spaces.after"},
        {"space:4", "spaces.after"},
    };
    std::map<std::string, std::string> placed;
    std::size_t members = 0;
    bool memberIcon = false;
    std::string lastShown;
    QImage shot;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        placed = spaceSlots(bar);
        const auto group = viewWithToken(coordinator, "group:space:1");
        const auto drawn =
            group ? memberViewsOf(*group) : std::vector<std::shared_ptr<BoxItemView>>{};
        members = drawn.size();
        memberIcon = members == 1 && drawsWindowSymbol(*drawn.front());
        if (placed != expected || !memberIcon || test_support::itemViewsMove(coordinator)) {
            return false;
        }
        shot = test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                             "program-bar-second-desktop.png");
        return true;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    // The current desktop, empty as it is, has no item: what it holds are the bar's main items.
    EXPECT_EQ(placed, expected) << lastShown;
    EXPECT_EQ(members, 1u) << "the first desktop's group draws its one window";
    // A member of another desktop's group is drawn as a window, with its title, not as its
    // application: the application's own item stands for it among the main items.
    EXPECT_TRUE(memberIcon) << "the member is not drawn with the window symbol: " << lastShown;
}

TEST(ProgramBarX11, AWindowMovedToAnotherDesktopLeavesTheMainItemsForThatDesktopsGroupAtOnce) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        testClient, "--title", "Probe to move", "--class", "probe,Probe"}));
    const auto line = clients.back()->readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const auto window = std::stoul(line->substr(7));
    // Another program's window holds the focus, so the move changes nothing but the desktop that
    // holds the probe's window: no activation comes along to make the bar look again.
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        testClient, "--title", "Focused", "--class", test_support::numberedClass(1)}));
    const auto focusedLine = clients.back()->readLine(10s);
    ASSERT_TRUE(focusedLine && focusedLine->rfind("window ", 0) == 0)
        << "the second test client showed no window";
    ASSERT_TRUE(test_support::runToEnd({"wmctrl", "-i", "-a", focusedLine->substr(7)}));
    const std::string application = test_support::probeEntry;
    const std::string token = "window:" + application + ":" + std::to_string(window);
    // Whatever the outcome, the window comes back to the first desktop for the tests after.
    std::ostringstream hex;
    hex << "0x" << std::hex << window;
    const std::string id = hex.str();
    struct MoveBack {
        std::string id;
        ~MoveBack() { (void)test_support::runToEnd({"wmctrl", "-i", "-r", id, "-t", "0"}); }
    } moveBack{id};

    // Generous beside the moment a new window takes to show on the bar; a move the bar hears of
    // only through some later, unrelated change takes far longer or never shows. The later moves
    // come once the bar's start-up has long settled, when nothing else makes it look again.
    constexpr auto bound = 3s;
    struct Move {
        int desktop; // 0-based, as wmctrl counts
        std::vector<std::string> shows;
    };
    const std::vector<Move> moves{
        {1, {"group:space:2/" + token}},
        {0, {token}},
        {2, {"group:space:3/" + token}},
    };
    std::size_t next = 0;
    std::optional<std::chrono::steady_clock::time_point> movedAt;
    std::vector<std::chrono::steady_clock::duration> tookToShow;
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool moveRan = true;
    const auto run = runProgramUntil(40s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        const auto drawn = drawnWindowsOf(coordinator, application);
        if (!movedAt) {
            // One main item for the window on the current desktop, settled.
            if (drawn != std::vector<std::string>{token} ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            before = drawn;
        } else {
            after = drawn;
            if (drawn != moves[next].shows) {
                return std::chrono::steady_clock::now() - *movedAt > bound;
            }
            tookToShow.push_back(std::chrono::steady_clock::now() - *movedAt);
            if (++next == moves.size()) {
                return true;
            }
        }
        moveRan = test_support::runToEnd(
            {"wmctrl", "-i", "-r", id, "-t", std::to_string(moves[next].desktop)});
        movedAt = std::chrono::steady_clock::now();
        return !moveRan;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_EQ(before, std::vector<std::string>{token}) << "the window never showed as a main item";
    ASSERT_TRUE(moveRan) << "wmctrl could not move the window";
    ASSERT_EQ(tookToShow.size(), moves.size())
        << "within " << bound.count() << " s of the move to desktop "
        << moves[std::min(next, moves.size() - 1)].desktop + 1 << " the bar drew "
        << ::testing::PrintToString(after);
    for (const auto took : tookToShow) {
        EXPECT_LT(took, bound);
    }
}

PresetCoordinator& presetsOf(BarController& bar) {
    return *BarControllerTestAccess::made(bar).preset.lock();
}

// A bar crowded as a user crowds it: forty applications, each with a window of its own, on the
// first of four desktops, so the three others stand as desktop items after them, and the trash.
struct CrowdedView {
    std::string token;
    platform::Rect frame; // in the X server's pixels, top-left origin
};

// Every item view the bar shows, in bar order, in the X server's pixels.
std::vector<CrowdedView> shownItems(BarController& bar) {
    const RenderCoordinator& state = renderOf(bar);
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    std::vector<CrowdedView> shown;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& view = state.itemViews()[i];
        if (view->isHidden()) {
            continue;
        }
        const auto frame = view->convertToScreen(view->bounds());
        if (!frame) {
            continue;
        }
        shown.push_back({state.itemViewSourceItems()[i].identity.token,
                         platform::Rect{frame->origin.x, height - frame->maxY(), frame->width(),
                                        frame->height()}});
    }
    return shown;
}

// The tightest gap of the Crowding page: the default, at which neighbours overlap by up to three
// quarters of an icon, or 0, at which they stand side by side.
class CrowdedProgramBar : public ::testing::TestWithParam<const char*> {};

// Whether the panel's picture shows the bar's plate (as drawn at its leading end) halfway between
// two items, at the middle of their height: neither is drawn there. The panel and the
// items in the X server's pixels.
bool plateBetween(const QImage& shot, const platform::Rect& panel, const CrowdedView& leading,
                  const CrowdedView& trailing) {
    const int y = static_cast<int>(std::lround(leading.frame.midY() - panel.origin.y));
    const QColor plate = shot.pixelColor(4, y);
    // Inside the gap, the items' antialiased edges left out; a section's divider may stand in
    // its middle, the plate beside it.
    const int from = static_cast<int>(std::ceil(leading.frame.maxX() - panel.origin.x)) + 1;
    const int to = static_cast<int>(std::floor(trailing.frame.origin.x - panel.origin.x)) - 1;
    for (int x = from; x <= to; ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        if (std::abs(pixel.red() - plate.red()) <= 24 &&
            std::abs(pixel.green() - plate.green()) <= 24 &&
            std::abs(pixel.blue() - plate.blue()) <= 24) {
            return true;
        }
    }
    return false;
}

TEST_P(CrowdedProgramBar, FortyApplicationsStayOnTheBarAndTheDesktopItemsStandApart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    constexpr int applications = crowdApplications;
    for (int i = 1; i <= applications; ++i) {
        const std::string name = "crowd" + std::to_string(i);
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--title", "Crowd " + std::to_string(i), "--class",
            name + ",Crowd" + std::to_string(i), "--icon",
            "48:" + QColor::fromHsv(i * 9 % 360, 200, 210).name().mid(1).toStdString()}));
    }
    for (auto& client : clients) {
        ASSERT_TRUE(client->readLine(10s)) << "a test client showed no window";
    }
    const std::string gapMinimum = GetParam();
    const bool sideBySide = gapMinimum == "0";
    bool seeded = false;
    std::vector<CrowdedView> shown;
    std::vector<CrowdedView> previous;
    std::size_t stillPasses = 0;
    platform::Rect panel;
    std::string lastShown;
    QImage shot;
    const auto run = runProgramUntil(40s, [&](BarController& bar) {
        if (!seeded) {
            BarControllerTestAccess::settingsStore(bar)->seed(
                SettingsBag{{{"gap-minimum", SettingsValue::text(gapMinimum)}}},
                builtin::compaction);
            // An even plate, so the pixels between two items tell the plate from an item: the
            // default glass is lit unevenly across the bar.
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                std::string(BundledMaterialKey::frosted));
            seeded = true;
        }
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        shown = shownItems(bar);
        const auto count = [&](std::string_view prefix) {
            return std::ranges::count_if(
                shown, [&](const CrowdedView& view) { return view.token.starts_with(prefix); });
        };
        if (count("window:") != applications || count("space:") != 3 || count("type:trash") != 1 ||
            test_support::itemViewsMove(coordinator)) {
            stillPasses = 0;
            return false;
        }
        // The last of forty windows may still push the bar down a step: the frames must hold
        // for a while.
        const bool same = std::ranges::equal(shown, previous, [](const auto& a, const auto& b) {
            return a.token == b.token && a.frame == b.frame;
        });
        previous = shown;
        stillPasses = same ? stillPasses + 1 : 0;
        if (stillPasses < 10) {
            return false;
        }
        // The panel in the X server's pixels, as the items are.
        panel = substrateOf(bar).panel().frame();
        panel.origin.y = BarControllerTestAccess::shape(bar).screen.frame.height() - panel.maxY();
        shot = test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                             std::string("program-bar-crowded-") +
                                                 (sideBySide ? "gap-0" : "gap-default") + ".png");
        return true;
    });
    clients.clear();
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.controllerFound) << "the shell runs no bar controller";
    ASSERT_TRUE(run.reached) << lastShown;

    // Every item on the bar, in order along it.
    for (const auto& view : shown) {
        EXPECT_GE(view.frame.origin.x, panel.origin.x - 0.5) << view.token;
        EXPECT_LE(view.frame.maxX(), panel.maxX() + 0.5) << view.token;
    }
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const auto& leading = shown[i - 1];
        const auto& trailing = shown[i];
        EXPECT_GT(trailing.frame.origin.x, leading.frame.origin.x) << trailing.token;
        if (sideBySide) {
            // At 0 none stands over another.
            EXPECT_GE(trailing.frame.origin.x, leading.frame.maxX() - 0.5)
                << leading.token << " and " << trailing.token;
        }
        // A desktop item stands clear of its neighbours, the bar's plate drawn between them.
        if (leading.token.starts_with("space:") || trailing.token.starts_with("space:")) {
            EXPECT_GT(trailing.frame.origin.x, leading.frame.maxX() + 1)
                << leading.token << " and " << trailing.token;
            EXPECT_TRUE(plateBetween(shot, panel, leading, trailing))
                << leading.token << " and " << trailing.token;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TightestGaps, CrowdedProgramBar, ::testing::Values("-3.375", "0"));

// The share of the panel's width, from its start, before which the colour first shows; 1 when
// it never does.
double firstShownAt(const QImage& image, const QColor& colour) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 &&
                std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12) {
                return static_cast<double>(x) / image.width();
            }
        }
    }
    return 1.0;
}

TEST(ProgramBarX11, AStoredConfigurationIsDrawnAndQuittingStoresTheOneTheBarRan) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("stored-configuration");
    // A configuration whose sections align their items to the start of the bar.
    ASSERT_TRUE(ConfigStore::write(bytesOf(FlagshipPresets::keel()), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    std::optional<PresetEnvelope> live;
    std::optional<MainAlign> justify;
    double probeAt = 1.0;
    std::string lastShown;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        if (!test_support::showsIcon(coordinator, test_support::probeEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        auto& substrate = substrateOf(bar);
        probeAt = firstShownAt(
            test_support::panelScreenshot(substrate, artifactFolder, "stored-configuration.png"),
            test_support::probeColor);
        justify = firstSectionJustify(bar);
        live = presetsOf(bar).liveSnapshot();
        return true;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.reached) << "the bar never drew the application: " << lastShown;
    EXPECT_EQ(justify, MainAlign::start);
    EXPECT_LT(probeAt, 0.4) << "the items are drawn from the start of the bar";
    const auto written = ConfigStore::read(stored.file());
    ASSERT_TRUE(written);
    ASSERT_TRUE(live);
    EXPECT_EQ(PresetEnvelopeIO::decodeEnvelope(*written).envelope, *live)
        << "the stored configuration reads back as the one the bar ran with";
}

TEST(ProgramBarX11, AStoredLeftEdgeAndIconSizeFrameThePanelOnTheLeftAtThatSize) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("left-edge-configuration");
    PresetEnvelope envelope = FlagshipPresets::keel();
    // Stored as "edge" "left" and "icon-size" "48" when the configuration loads.
    envelope.config.chrome.orientation = Orientation::vertical;
    envelope.config.chrome.crossSide = CrossSide::start;
    envelope.config.chrome.itemSize = 48;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    std::optional<Seen> seen;
    std::string lastShown;
    platform::Size probeIcon;
    double thickness = 0;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        lastShown = test_support::describe(coordinator);
        auto& substrate = substrateOf(bar);
        // Waits for the panel's window to reach the frame the chrome gave it.
        if (!test_support::showsIcon(coordinator, test_support::probeEntry) ||
            substrate.appliedEdge() != PhysicalEdge::left ||
            substrate.panel().frame() != substrate.panelFrame() ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        for (std::size_t i = 0; i < coordinator.itemViews().size(); ++i) {
            const auto& image = coordinator.itemViews()[i]->imageView();
            if (coordinator.itemViewSourceItems()[i].identity.token.starts_with(
                    "window:org.example.Probe") &&
                image) {
                probeIcon = image->frame().size;
            }
        }
        // Read between a render pass and the draw that lays its views out, the icon has no size
        // yet: the reading waits for that draw.
        if (probeIcon == platform::Size{}) {
            return false;
        }
        thickness = BarControllerTestAccess::render(bar)->currentThickness();
        seen =
            Seen{test_support::applicationsOn(coordinator), substrate.panel().isVisible(),
                 substrate.panel().frame(), BarControllerTestAccess::shape(bar).screen.visibleFrame,
                 test_support::panelScreenshot(substrate, artifactFolder, "left-edge.png")};
        return true;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(seen) << "the bar never stood on the left edge with the application: " << lastShown;
    EXPECT_TRUE(seen->panelVisible);
    // Along the left of the visible frame, its full height, as thick as its items measure; the
    // application's icon is drawn at 48 points.
    EXPECT_EQ(seen->panelFrame.minX(), seen->visibleFrame.minX());
    EXPECT_EQ(seen->panelFrame.minY(), seen->visibleFrame.minY());
    EXPECT_EQ(seen->panelFrame.height(), seen->visibleFrame.height());
    EXPECT_EQ(seen->panelFrame.width(), thickness);
    EXPECT_GE(thickness, 48 + 2 * envelope.config.chrome.crossPad);
    EXPECT_EQ(probeIcon, (platform::Size{48, 48}));
    EXPECT_TRUE(test_support::showsColour(seen->shot, test_support::probeColor));
}

// Moves the real pointer to a point of the screen (top-left origin, as X counts) the way a
// mouse does: its last step is device motion (XTest), which the desktop reports to every
// program, where a warp alone would tell only the windows the pointer crosses.
void movePointer(double x, double y) {
    const int row = static_cast<int>(y);
    const bool fromAbove = row > 0;
    ChildProcess move({"xdotool", "mousemove", std::to_string(static_cast<int>(x)),
                       std::to_string(fromAbove ? row - 1 : row + 1), "mousemove_relative", "--",
                       "0", fromAbove ? "1" : "-1"});
    (void)move.waitForExit(3s);
}

TEST(ProgramBarX11, AnAutoHiddenBarComesBackWhileThePointerRestsAtTheEdgeAndLeavesAfter) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("auto-hide-configuration");
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.autoHide = true;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    // hidden at first, then shown with the pointer at the edge, then hidden once it left; while
    // hidden with the pointer away and still, nothing samples the pointer on the clock.
    std::vector<std::string> seen;
    std::vector<bool> polledWhileAway;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        auto& substrate = substrateOf(bar);
        const ChromeCoordinator& chrome = *BarControllerTestAccess::made(bar).chrome.lock();
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        const platform::Rect window = substrate.panel().frame();
        const bool settled = window == substrate.panelFrame();
        const bool offScreen = window.maxY() <= screen.visibleFrame.minY();
        const double middle = screen.frame.midX();
        if (seen.empty() && test_support::showsIcon(coordinator, test_support::probeEntry) &&
            substrate.concealment().isSlidOffEdge && settled && offScreen) {
            seen.push_back("hidden");
            polledWhileAway.push_back(chrome.pollsThePointer());
            movePointer(middle, screen.frame.height() - 1);
        } else if (seen.size() == 1 && test_support::barShownWhole(substrate)) {
            seen.push_back("shown");
            (void)test_support::panelScreenshot(substrate, artifactFolder, "auto-hide-shown.png");
            movePointer(middle, screen.frame.height() / 2);
        } else if (seen.size() == 2 && substrate.concealment().isSlidOffEdge && settled &&
                   offScreen) {
            seen.push_back("hidden");
            polledWhileAway.push_back(chrome.pollsThePointer());
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "shown", "hidden"}));
    EXPECT_EQ(polledWhileAway, (std::vector<bool>{false, false}));
}

TEST(ProgramBarX11, ABarNeverShownMapsNoPanel) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("never-shown-configuration");
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.normalPresence = BarPresenceMode::neverShown;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    bool mapped = true;
    bool withdrawn = false;
    const auto run = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        auto& substrate = substrateOf(bar);
        // Once the items are drawn the stored presence has been applied.
        if (!test_support::showsIcon(coordinator, test_support::probeEntry)) {
            return false;
        }
        mapped = substrate.panel().isVisible();
        withdrawn = substrate.concealment().isWithdrawn;
        return withdrawn && !mapped;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(withdrawn);
    EXPECT_FALSE(mapped) << "the panel's window is still mapped";
}

// The panel window's _NET_WM_WINDOW_OPACITY as a fraction, as a compositing manager reads it;
// 1 when the window carries none (fully opaque).
std::optional<double> windowOpacity(std::uint64_t window) {
    ChildProcess xprop({"xprop", "-id", std::to_string(window), "_NET_WM_WINDOW_OPACITY"});
    const auto line = xprop.readLine(3s);
    (void)xprop.waitForExit(3s);
    if (!line) {
        return std::nullopt;
    }
    const auto equals = line->find(" = ");
    if (equals == std::string::npos) {
        return line->find("not found") != std::string::npos ? std::optional(1.0) : std::nullopt;
    }
    return static_cast<double>(std::stoul(line->substr(equals + 3))) / 4294967295.0;
}

// What the screen shows now in the strip a bottom panel of this frame stands in (the X server's
// own pixels: whatever window is on top there).
QImage screenStrip(const platform::Rect& panel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const int height = static_cast<int>(panel.height());
    return screen
        ->grabWindow(0, 0, screen->geometry().height() - height, screen->geometry().width(), height)
        .toImage();
}

TEST(ProgramBarX11, ABarNeverShownInFullScreenStaysClearOverAFullScreenWindowUntilThePointerRests) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("full-screen-never-shown-configuration");
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.normalPresence = BarPresenceMode::alwaysShown;
    envelope.config.chrome.fullscreenPresence = BarPresenceMode::neverShown;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    const std::string terminalTitle = "Full screen terminal";
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", terminalTitle}));

    // clear over the full-screen terminal, shown while the pointer rests in the edge band, clear
    // again once it left.
    std::vector<std::string> seen;
    std::string last;
    bool madeFullScreen = false;
    const auto run = runProgramUntil(40s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        auto& substrate = substrateOf(bar);
        if (!test_support::showsIcon(coordinator, test_support::probeEntry)) {
            return false;
        }
        if (!madeFullScreen) {
            ChildProcess wmctrl({"wmctrl", "-r", terminalTitle, "-b", "add,fullscreen"});
            ChildProcess activate({"wmctrl", "-a", terminalTitle});
            madeFullScreen = wmctrl.waitForExit(5s) == 0 && activate.waitForExit(5s) == 0;
            return false;
        }
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        const platform::Rect frame = substrate.panel().frame();
        const auto opacity = windowOpacity(substrate.panel().windowNumber());
        const QImage strip = screenStrip(frame);
        const bool iconShows = test_support::showsColour(strip, test_support::probeColor);
        last = "mapped " + std::to_string(substrate.panel().isVisible()) + ", alpha hidden " +
               std::to_string(substrate.concealment().isAlphaHidden) + ", opacity " +
               (opacity ? std::to_string(*opacity) : std::string("unread")) + ", icon shows " +
               std::to_string(iconShows);
        const bool clear = substrate.panel().isVisible() && substrate.concealment().isAlphaHidden &&
                           opacity == 0.0 && !iconShows;
        const bool shown = substrate.panel().isVisible() &&
                           !substrate.concealment().isAlphaHidden && opacity == 1.0 && iconShows;
        if (seen.empty() && clear) {
            seen.push_back("clear");
            strip.save(QString::fromStdString(artifactFolder + "/full-screen-clear.png"), "PNG");
            movePointer(screen.frame.midX(), screen.frame.height() - 1);
        } else if (seen.size() == 1 && shown) {
            seen.push_back("shown");
            strip.save(QString::fromStdString(artifactFolder + "/full-screen-shown.png"), "PNG");
            movePointer(screen.frame.midX(), screen.frame.height() / 2);
        } else if (seen.size() == 2 && clear) {
            seen.push_back("clear");
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(madeFullScreen) << "wmctrl could not make the terminal full screen";
    EXPECT_EQ(seen, (std::vector<std::string>{"clear", "shown", "clear"})) << "last seen: " << last;
}

// How many pixels of the screen over `frame` (the screens' coordinates, bottom left) differ
// from the screen's row `above` pixels over the frame's top, in the same column: the test
// client's stripes are alike from top to bottom, so over a window of it nothing but the bar (a
// plate, its items, a black box) makes a pixel differ. -1 when the screen cannot be read.
int pixelsUnlikeTheWindowBeneath(const platform::Rect& frame, int above = 48) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return -1;
    }
    const QImage shot = screen->grabWindow(0).toImage();
    const int height = shot.height();
    const int top = height - static_cast<int>(std::lround(frame.maxY()));
    const int bottom = height - static_cast<int>(std::lround(frame.minY()));
    const int left = std::max(0, static_cast<int>(std::lround(frame.minX())));
    const int right = std::min(shot.width(), static_cast<int>(std::lround(frame.maxX())));
    const int reference = top - above;
    if (reference < 0 || left >= right) {
        return -1;
    }
    int differing = 0;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y) {
        for (int x = left; x < right; ++x) {
            differing += shot.pixel(x, y) != shot.pixel(x, reference) ? 1 : 0;
        }
    }
    return differing;
}

// Moves the pointer once, with no motion after it.
void placePointerOnce(double x, double yFromTop) {
    ChildProcess move({"xdotool", "mousemove", std::to_string(static_cast<int>(x)),
                       std::to_string(static_cast<int>(yFromTop))});
    (void)move.waitForExit(3s);
}

// The test client's striped window, made to cover the screen (full screen, or maximized); false
// when the window manager was not asked.
bool coverTheScreenWith(const std::string& title, bool fullScreen) {
    ChildProcess state({"wmctrl", "-r", title, "-b",
                        fullScreen ? "add,fullscreen" : "add,maximized_vert,maximized_horz"});
    ChildProcess activate({"wmctrl", "-a", title});
    return state.waitForExit(5s) == 0 && activate.waitForExit(5s) == 0;
}

// Out of sight over the window beneath (its pixels, not a plate, items or a black box, where the
// bar stood); then, the pointer put at the bottom edge once and left still, back after its dwell;
// out of sight again once the pointer left. `hidden` says the bar is concealed now, `docked`
// where it stands when shown.
struct OutOfSightRun {
    std::vector<std::string> seen;
    std::string last;
    double revealedAfter = -1;
    bool covered = false;
    int status = -1;
};

// An override-redirect window over the bottom rows of the screen, as a notification or a popup
// stands there, out of the window manager's hands: on a connection of its own, mapped while the
// object lives.
class WindowOverTheEdge {
public:
    explicit WindowOverTheEdge(std::uint16_t rows) : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {0x00c03030u, 1u};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0,
                          static_cast<std::int16_t>(screen->height_in_pixels - rows),
                          screen->width_in_pixels, rows, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(connection_, window_);
        // The reply comes once the server has mapped it.
        std::free(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window_), nullptr));
    }
    ~WindowOverTheEdge() { xcb_disconnect(connection_); }
    WindowOverTheEdge(const WindowOverTheEdge&) = delete;
    WindowOverTheEdge& operator=(const WindowOverTheEdge&) = delete;

    bool shown() const { return window_ != 0; }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

// `overTheEdge`, when given, is called once the bar is out of sight, before the pointer comes
// to the edge; false when it could not put there what it puts. What it holds goes once the bar
// is shown.
OutOfSightRun runOutOfSight(bool fullScreen, const std::function<bool(BarPanelSubstrate&)>& hidden,
                            const std::function<std::shared_ptr<void>()>& overTheEdge = {}) {
    OutOfSightRun result;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    const std::string title = "Striped cover";
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", title, "--class", "probe,Probe"}));
    if (!clients.back()->readLine(10s)) {
        return result;
    }
    std::chrono::steady_clock::time_point placed;
    std::string shotName;
    std::shared_ptr<void> overEdge;
    const auto run = runProgramUntil(45s, [&](BarController& bar) {
        if (shotName.empty()) {
            std::filesystem::create_directories(artifactFolder);
            const auto system = platform::panelWindowSystem();
            shotName = std::string(fullScreen ? "full-screen" : "auto-hide") +
                       (system && system->compositing() ? "-composited" : "-plain");
        }
        auto& substrate = substrateOf(bar);
        if (!test_support::showsIcon(renderOf(bar), test_support::probeEntry)) {
            return false;
        }
        if (!result.covered) {
            placePointerOnce(200, 200);
            result.covered = coverTheScreenWith(title, fullScreen);
            return false;
        }
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        const platform::Rect docked = substrate.revealedTargetFrame();
        const int unlike = pixelsUnlikeTheWindowBeneath(docked);
        const bool isHidden = hidden(substrate);
        result.last = "hidden " + std::to_string(isHidden) + ", pixels unlike the window " +
                      std::to_string(unlike) + " over " + std::to_string(docked.width()) + "x" +
                      std::to_string(docked.height());
        const bool clear = isHidden && unlike == 0;
        // Shown: drawn where it stood (an item under the pointer may be rising meanwhile).
        const bool shown = !isHidden && unlike > 0;
        if (result.seen.empty() && clear) {
            result.seen.push_back("clear");
            (void)QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromStdString(artifactFolder + "/out-of-sight-" + shotName +
                                       "-hidden.png"),
                "PNG");
            if (overTheEdge) {
                overEdge = overTheEdge();
                if (!overEdge) {
                    result.last = "nothing could be put over the edge";
                    return true;
                }
            }
            placePointerOnce(docked.midX(), screen.frame.height() - 1);
            placed = std::chrono::steady_clock::now();
        } else if (result.seen.size() == 1 && shown) {
            result.seen.push_back("shown");
            result.revealedAfter =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - placed).count();
            (void)QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromStdString(artifactFolder + "/out-of-sight-" + shotName + "-shown.png"),
                "PNG");
            overEdge.reset();
            placePointerOnce(docked.midX(), screen.frame.height() / 2);
        } else if (result.seen.size() == 2 && clear) {
            result.seen.push_back("clear");
            return true;
        }
        return false;
    });
    clients.clear();
    result.status = run.status;
    return result;
}

// The reveal dwell the bars below run with ("reveal-debounce" at its default).
constexpr double revealDwell = 0.5;

TEST(ProgramBarOutOfSightX11, OverAFullScreenWindowTheBarIsOutOfSightUntilAPointerRestsAtTheEdge) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // No stored configuration: the bar as it first starts, never shown over a full-screen window.
    const StoredConfiguration stored("out-of-sight-full-screen-configuration");
    const auto run = runOutOfSight(
        true, [](BarPanelSubstrate& substrate) { return substrate.concealment().isAlphaHidden; });

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.covered) << "wmctrl could not make the striped window full screen";
    EXPECT_EQ(run.seen, (std::vector<std::string>{"clear", "shown", "clear"}))
        << "last seen: " << run.last;
    // Not before its dwell: the pointer's arrival alone does not bring it back.
    EXPECT_GE(run.revealedAfter, revealDwell - 0.05);
}

// A popup or a notification held over the bottom rows of the screen takes the pointer's arrival
// at the edge from the bar's strip: a pointer put at the edge once, and still after, brings the
// bar back all the same, within its dwell and half a second.
TEST(ProgramBarOutOfSightX11, OverAFullScreenWindowAWindowOverTheEdgeKeepsNoRestingPointerOut) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("out-of-sight-covered-edge-configuration");
    const auto run = runOutOfSight(
        true, [](BarPanelSubstrate& substrate) { return substrate.concealment().isAlphaHidden; },
        []() -> std::shared_ptr<void> {
            auto window = std::make_shared<WindowOverTheEdge>(10);
            return window->shown() ? window : nullptr;
        });

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.covered) << "wmctrl could not make the striped window full screen";
    ASSERT_GE(run.seen.size(), 2u) << "last seen: " << run.last;
    EXPECT_EQ(run.seen[1], "shown");
    EXPECT_GE(run.revealedAfter, revealDwell - 0.05);
    EXPECT_LE(run.revealedAfter, revealDwell + 0.5);
}

TEST(ProgramBarOutOfSightX11, AnAutoHiddenBarSlidAwayLeavesNothingAndComesBackToAResting) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("out-of-sight-auto-hide-configuration");
    PresetEnvelope envelope = FlagshipPresets::berth();
    envelope.config.chrome.autoHide = true;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    const auto run = runOutOfSight(false, [](BarPanelSubstrate& substrate) {
        return substrate.concealment().isSlidOffEdge &&
               substrate.panel().frame() == substrate.panelFrame();
    });

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.covered) << "wmctrl could not maximize the striped window";
    EXPECT_EQ(run.seen, (std::vector<std::string>{"clear", "shown", "clear"}))
        << "last seen: " << run.last;
    EXPECT_GE(run.revealedAfter, revealDwell - 0.05);
}

// Whether the window manager's check window is gone: with no window manager the root keeps
// naming it, but the server no longer has it.
bool windowManagerGone() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name),
                              nullptr),
        &std::free);
    bool gone = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                nullptr),
            &std::free);
        if (property && xcb_get_property_value_length(property.get()) == 4) {
            const auto check = *static_cast<xcb_window_t*>(xcb_get_property_value(property.get()));
            xcb_generic_error_t* error = nullptr;
            std::free(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, check), &error));
            gone = error != nullptr;
            std::free(error);
        }
    }
    xcb_disconnect(connection);
    return gone;
}

// The window manager of this display: the openbox process whose environment names it.
std::optional<pid_t> windowManagerProcess() {
    const std::string display = std::string("DISPLAY=") + std::getenv("DISPLAY");
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (!std::getline(comm, command) || command != "openbox") {
            continue;
        }
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environ, variable, '\0');) {
            if (variable == display) {
                return static_cast<pid_t>(std::stol(name));
            }
        }
    }
    return std::nullopt;
}

// The steps the runs below share, one turn of the program's loop at a time: the striped window
// made full screen over the bar, the bar out of sight there (`hidden` says when), the window
// manager killed (it leaves the windows' states as they were, and the server hands them back to
// the root above the bar), and once it is gone, the pointer put at the bottom edge once, still
// after.
class TheManagerEndsUnderAHiddenBar {
public:
    TheManagerEndsUnderAHiddenBar(std::string title, std::function<bool(BarPanelSubstrate&)> hidden)
        : title_(std::move(title)), hidden_(std::move(hidden)) {}

    // False while the steps go on; true once the pointer was placed, or when a step could not
    // be taken (`failed` then says which).
    bool step(BarController& bar) {
        auto& substrate = substrateOf(bar);
        switch (stage_) {
        case Stage::covering:
            if (!test_support::showsIcon(renderOf(bar), test_support::probeEntry)) {
                return false;
            }
            placePointerOnce(200, 200);
            if (!coverTheScreenWith(title_, true)) {
                failed = "wmctrl could not make the striped window full screen";
                return true;
            }
            stage_ = Stage::hiding;
            return false;
        case Stage::hiding:
            if (!hidden_(substrate) ||
                pixelsUnlikeTheWindowBeneath(substrate.revealedTargetFrame()) != 0) {
                return false;
            }
            if (const auto manager = windowManagerProcess();
                !manager || ::kill(*manager, SIGKILL) != 0) {
                failed = "no window manager to end";
                return true;
            }
            stage_ = Stage::ending;
            return false;
        case Stage::ending:
            if (!windowManagerGone()) {
                return false;
            }
            placePointerOnce(substrate.revealedTargetFrame().midX(),
                             BarControllerTestAccess::shape(bar).screen.frame.height() - 1);
            placed = std::chrono::steady_clock::now();
            stage_ = Stage::placed;
            return true;
        case Stage::placed:
            return true;
        }
        return true;
    }

    std::optional<std::string> failed;
    std::chrono::steady_clock::time_point placed;

private:
    enum class Stage { covering, hiding, ending, placed };
    Stage stage_ = Stage::covering;
    std::string title_;
    std::function<bool(BarPanelSubstrate&)> hidden_;
};

// The window manager ends while the bar is out of sight over a full-screen window: the window,
// handed back to the root, lies over the bar's strip, and a pointer put at the edge once, still
// after, brings the bar back all the same, within its dwell and half a second. Once that window
// closes, nothing is full screen any more, and the bar stands shown with the pointer away from
// it, as over any desktop. A server of its own: its window manager is gone after it.
TEST(ProgramBarWindowManagerEndsX11,
     AFullScreenWindowLeftOverTheStripHidesTheBarOnlyWhileItIsThere) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("window-manager-ends-configuration");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    const std::string title = "Striped cover";
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", title, "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
    TheManagerEndsUnderAHiddenBar ending(
        title, [](BarPanelSubstrate& substrate) { return substrate.concealment().isAlphaHidden; });
    enum class Stage { ending, revealing, leaving, closing, done };
    Stage stage = Stage::ending;
    std::string last;
    double revealedAfter = -1;
    const auto run = runProgramUntil(45s, [&](BarController& bar) {
        auto& substrate = substrateOf(bar);
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        const platform::Rect docked = substrate.revealedTargetFrame();
        const bool hidden = substrate.concealment().isAlphaHidden;
        last = "stage " + std::to_string(static_cast<int>(stage)) + ", hidden " +
               std::to_string(hidden);
        switch (stage) {
        case Stage::ending:
            if (!ending.step(bar)) {
                return false;
            }
            if (ending.failed) {
                last = *ending.failed;
                return true;
            }
            stage = Stage::revealing;
            return false;
        case Stage::revealing:
            if (hidden) {
                return false;
            }
            revealedAfter =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - ending.placed)
                    .count();
            placePointerOnce(docked.midX(), screen.frame.height() / 2);
            stage = Stage::leaving;
            return false;
        case Stage::leaving:
            // Still over the full-screen window: out of sight again once the pointer left.
            if (!hidden) {
                return false;
            }
            clients.clear();
            stage = Stage::closing;
            return false;
        case Stage::closing:
            if (hidden) {
                return false;
            }
            (void)QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromStdString(artifactFolder + "/window-manager-ended-closed.png"), "PNG");
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return true;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(stage, Stage::done) << "last seen: " << last;
    EXPECT_GE(revealedAfter, revealDwell - 0.05);
    EXPECT_LE(revealedAfter, revealDwell + 0.5);
}

// Where the window stands among the root's children, bottom first, read on a connection of its
// own; none when it is no child of the root (a window manager's frame holds it).
std::optional<std::size_t> stackedAmongRootsChildren(std::uint32_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<std::size_t> at;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr),
            &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            const auto found = std::find(children, children + count, window);
            if (found != children + count) {
                at = static_cast<std::size_t>(found - children);
            }
        }
    }
    xcb_disconnect(connection);
    return at;
}

// The window manager is killed while the bar is out of sight over a full-screen window (or slid
// away, auto-hidden there): the server hands that window back to the root over the bar. With nobody
// to keep the bar above, a pointer resting at the edge brings it back over that window all the
// same: above it among the root's children, and drawn where it stands. A server of its own for each
// case: its window manager is gone after it.
struct HiddenWhenTheManagerEnds {
    std::string name;
    // Out of sight over the full-screen window, or slid away as auto-hidden there.
    bool autoHide = false;
};

class ProgramBarManagerKilledX11 : public ::testing::TestWithParam<HiddenWhenTheManagerEnds> {};

TEST_P(ProgramBarManagerKilledX11, TheRevealedBarStandsOverTheWindowLeftOverIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const auto& hiding = GetParam();
    const StoredConfiguration stored("manager-killed-" + hiding.name + "-configuration");
    if (hiding.autoHide) {
        PresetEnvelope envelope = FlagshipPresets::berth();
        envelope.config.chrome.autoHide = true;
        envelope.config.chrome.visibleInFullscreen = true;
        ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    const std::string title = "Striped cover";
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", title, "--class", "probe,Probe"}));
    const auto line = clients.back()->readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const auto cover = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
    TheManagerEndsUnderAHiddenBar ending(title, [&](BarPanelSubstrate& substrate) {
        return hiding.autoHide ? substrate.concealment().isSlidOffEdge &&
                                     substrate.panel().frame() == substrate.panelFrame()
                               : substrate.concealment().isAlphaHidden;
    });
    bool raised = false;
    std::string last;
    const auto run = runProgramUntil(45s, [&](BarController& bar) {
        if (!ending.step(bar)) {
            return false;
        }
        if (ending.failed) {
            last = *ending.failed;
            return true;
        }
        auto& substrate = substrateOf(bar);
        const int unlike = pixelsUnlikeTheWindowBeneath(substrate.revealedTargetFrame());
        const bool revealed = hiding.autoHide ? !substrate.concealment().isSlidOffEdge
                                              : !substrate.concealment().isAlphaHidden;
        const auto barAt =
            stackedAmongRootsChildren(static_cast<std::uint32_t>(substrate.panel().windowNumber()));
        const auto coverAt = stackedAmongRootsChildren(cover);
        last = "revealed " + std::to_string(revealed) + ", pixels unlike the window " +
               std::to_string(unlike) + ", the bar at " +
               (barAt ? std::to_string(*barAt) : "none") + ", the window at " +
               (coverAt ? std::to_string(*coverAt) : "none");
        if (!revealed || !barAt || !coverAt || *barAt < *coverAt || unlike == 0) {
            return false;
        }
        std::filesystem::create_directories(artifactFolder);
        (void)QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString(artifactFolder + "/manager-killed-" + hiding.name +
                                   "-revealed.png"),
            "PNG");
        raised = true;
        return true;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(raised) << "last seen: " << last;
}

INSTANTIATE_TEST_SUITE_P(Hiding, ProgramBarManagerKilledX11,
                         ::testing::Values(HiddenWhenTheManagerEnds{"overAFullScreenWindow", false},
                                           HiddenWhenTheManagerEnds{"autoHidden", true}),
                         [](const auto& info) { return info.param.name; });

// On a display where no window manager runs, the bar is on the desktop the server has: an item
// for the program running there before it started, its windows over one mapped after it, and a
// line in the status menu that says what cannot be done without a manager.
TEST(ProgramBarWithoutWindowManagerX11, TheBarShowsTheRunningProgramsStaysAboveAndSaysWhatItLacks) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_FALSE(windowManagerProcess()) << "run through scripts/with-x11-desktop "
                                            "--no-window-manager";
    const StoredConfiguration stored("without-window-manager-configuration");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    std::optional<std::uint32_t> later;
    bool itemShown = false;
    bool lineShown = false;
    bool above = false;
    std::string last;
    const auto run = runProgramUntil(45s, [&](BarController& bar, shell::AppDelegate& delegate) {
        auto& substrate = substrateOf(bar);
        itemShown = itemShown || test_support::showsIcon(renderOf(bar), test_support::probeEntry);
        platform::Menu menu;
        delegate.rebuildStatusMenu(menu);
        lineShown = menu.item(std::string(StatusMenuNoticeText::withoutWindowManager)) != nullptr;
        if (!itemShown || !substrate.panel().isVisible()) {
            last = "no item for the running program";
            return false;
        }
        if (!later) {
            clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
                testClient, "--title", "Mapped later", "--class", "later,Later"}));
            const auto line = clients.back()->readLine(10s);
            if (!line || line->rfind("window ", 0) != 0) {
                last = "the later client showed no window";
                return true;
            }
            later = static_cast<std::uint32_t>(std::stoul(line->substr(7)));
            return false;
        }
        const auto barAt =
            stackedAmongRootsChildren(static_cast<std::uint32_t>(substrate.panel().windowNumber()));
        const auto laterAt = stackedAmongRootsChildren(*later);
        last = std::string("the status line ") + (lineShown ? "shown" : "missing") +
               ", the bar at " + (barAt ? std::to_string(*barAt) : "none") +
               ", the later window at " + (laterAt ? std::to_string(*laterAt) : "none");
        above = barAt && laterAt && *barAt > *laterAt;
        return above && lineShown;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(itemShown) << "last seen: " << last;
    EXPECT_TRUE(above) << "last seen: " << last;
    EXPECT_TRUE(lineShown) << "last seen: " << last;
}

// A window's number and frame (y down from the top of the screen), by its title.
std::optional<std::pair<std::uint32_t, platform::Rect>>
windowTitled(const platform::x11::X11Desktop& desktop, const std::string& title) {
    const auto list = desktop.windowList(platform::WindowListScope::all);
    for (const auto& entry : list ? *list : std::vector<platform::WindowListEntry>{}) {
        if (entry.name == title && entry.number && entry.bounds) {
            return std::pair{static_cast<std::uint32_t>(*entry.number), *entry.bounds};
        }
    }
    return std::nullopt;
}

// A bar of `itemSize` points at the screen's very edge that always shows and reserves its strip.
PresetEnvelope reservingBar(double itemSize) {
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.itemSize = itemSize;
    envelope.config.chrome.edgeInset = 0;
    envelope.config.chrome.reservesSpace = true;
    envelope.config.chrome.normalPresence = BarPresenceMode::alwaysShown;
    return envelope;
}

// The titled terminal's window and frame once the bar has drawn its items at the frame it
// settled at; none before.
std::optional<std::pair<std::uint32_t, platform::Rect>>
terminalBesideSettledBar(BarController& bar, platform::x11::X11Desktop& desktop,
                         const std::string& title) {
    desktop.processEvents();
    auto terminal = windowTitled(desktop, title);
    auto& substrate = substrateOf(bar);
    if (!terminal || renderOf(bar).itemViews().empty() ||
        substrate.panel().frame() != substrate.panelFrame()) {
        return std::nullopt;
    }
    return terminal;
}

TEST(ProgramBarX11, AWindowMovedIntoTheStripIsClampedOutOfAStripAsDeepAsTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("reserve-configuration");
    // Thicker than the bar the reserve would assume without measuring one.
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(64)), stored.file()));
    // The test's own view of the desktop, to read where the terminal's frame is.
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);
    const std::string title = "Reserve terminal";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", title}));

    double thickness = 0;
    double screenHeight = 0;
    std::optional<platform::Rect> zone;
    std::optional<platform::Rect> askedFrame;
    std::optional<platform::Rect> last;
    const auto run = runProgramUntil(40s, [&](BarController& bar, shell::AppDelegate& delegate) {
        const auto terminal = terminalBesideSettledBar(bar, *desktop, title);
        if (!terminal) {
            return false;
        }
        auto& substrate = substrateOf(bar);
        last = terminal->second;
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        if (!askedFrame) {
            thickness = substrate.panel().frame().height();
            screenHeight = screen.frame.height();
            zone = delegate.controller()->reservedZone(screen);
            // The panel can stand at its measured thickness a pass before the reserve has
            // followed it; the move waits for the reserve, or it would be clamped out of the
            // strip the reserve held before.
            if (!zone || zone->height() != thickness) {
                return false;
            }
            // Its top 250 points above the screen's bottom, its lower part in the strip.
            const platform::Point to{100, screenHeight - 250};
            ChildProcess move({"xdotool", "windowmove", std::to_string(terminal->first),
                               std::to_string(static_cast<int>(to.x)),
                               std::to_string(static_cast<int>(to.y))});
            EXPECT_EQ(move.waitForExit(5s), 0);
            askedFrame = platform::Rect{to, terminal->second.size};
            return false;
        }
        return terminal->second.origin.y == askedFrame->origin.y &&
               terminal->second.maxY() <= screenHeight - thickness + 0.5;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(askedFrame) << "the bar never settled beside the terminal with a reserve as deep "
                               "as it: the panel was "
                            << thickness << " deep, the reserve "
                            << (zone ? std::to_string(zone->height()) : std::string("none"));
    EXPECT_GT(thickness, RenderCoordinator::defaultThickness());
    ASSERT_TRUE(zone);
    // Along the bottom of the screen, as deep as the bar.
    EXPECT_EQ(zone->minY(), screenHeight - thickness);
    EXPECT_EQ(zone->height(), thickness);
    EXPECT_GT(askedFrame->maxY(), screenHeight - thickness) << "the move reached into the strip";
    ASSERT_TRUE(last);
    EXPECT_TRUE(run.reached) << "the terminal stayed at y " << last->minY() << " to "
                             << last->maxY() << ", the strip begins at "
                             << screenHeight - thickness;
    // Its far side stayed; its near side is at the strip, within one line of the terminal.
    EXPECT_EQ(last->minY(), askedFrame->minY());
    EXPECT_GT(last->maxY(), screenHeight - thickness - 30);
}

// A focused terminal that already reaches into the strip when the bar starts is trimmed to end
// at the bar's edge: the trim follows the bar as it is first drawn, not the strip a bar of the
// default size would keep.
TEST(ProgramBarX11, AWindowInTheStripWhenTheBarStartsIsTrimmedToTheBarItDraws) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("reserve-at-start-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(64)), stored.file()));
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);
    const std::string title = "Terminal in the strip";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", title}));
    ChildProcess geometry({"xdotool", "getdisplaygeometry"});
    const auto size = geometry.readLine(5s);
    ASSERT_TRUE(size);
    (void)geometry.waitForExit(5s);
    const double screenHeight = std::stod(size->substr(size->find(' ') + 1));

    // Before the bar starts: the terminal's top 250 points above the screen's bottom (its lower
    // part where the strip will be), focused; xdotool waits for each step, the first until the
    // window manager has placed the terminal and shows it (a move before would be placed over).
    const int top = static_cast<int>(screenHeight) - 250;
    ChildProcess place({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                        title, "windowmove", "--sync", "%1", "100", std::to_string(top),
                        "windowactivate", "--sync", "%1"});
    ASSERT_EQ(place.waitForExit(25s), 0) << "the terminal could not be placed in the strip";

    double thickness = 0;
    std::optional<platform::Rect> last;
    const auto run = runProgramUntil(40s, [&](BarController& bar, shell::AppDelegate&) {
        const auto terminal = terminalBesideSettledBar(bar, *desktop, title);
        if (!terminal) {
            return false;
        }
        last = terminal->second;
        thickness = substrateOf(bar).panel().frame().height();
        return last->maxY() <= screenHeight - thickness + 0.5;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_GT(thickness, RenderCoordinator::defaultThickness());
    ASSERT_TRUE(last);
    EXPECT_TRUE(run.reached) << "the terminal stayed at y " << last->minY() << " to "
                             << last->maxY() << ", the bar's edge is at "
                             << screenHeight - thickness;
    // Its far side stayed; its near side is at the bar's edge, within one line of the terminal.
    EXPECT_EQ(last->minY(), top);
    EXPECT_GT(last->maxY(), screenHeight - thickness - 30);
}

// A window property of 32-bit values as the X server holds it now (xprop); empty when the window
// carries none, absent when xprop could not read the window. Window 0 is the root.
std::optional<std::vector<std::uint32_t>> cardinalProperty(std::uint64_t window,
                                                           const std::string& property) {
    ChildProcess xprop(
        window == 0 ? std::vector<std::string>{"xprop", "-root", property}
                    : std::vector<std::string>{"xprop", "-id", std::to_string(window), property});
    const auto line = xprop.readLine(3s);
    (void)xprop.waitForExit(3s);
    if (!line) {
        return std::nullopt;
    }
    if (line->find("not found") != std::string::npos ||
        line->find("no such") != std::string::npos) {
        return std::vector<std::uint32_t>{};
    }
    const auto equals = line->find(" = ");
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> values;
    std::stringstream rest(line->substr(equals + 3));
    std::string value;
    while (std::getline(rest, value, ',')) {
        values.push_back(static_cast<std::uint32_t>(std::stoul(value)));
    }
    return values;
}

std::string describeValues(const std::optional<std::vector<std::uint32_t>>& values) {
    if (!values) {
        return "unread";
    }
    std::string text = "[";
    for (const auto value : *values) {
        text += (text.size() > 1 ? ", " : "") + std::to_string(value);
    }
    return text + "]";
}

// The bar declares the strip it stands on as a dock does (_NET_WM_STRUT_PARTIAL and
// _NET_WM_STRUT): along the bottom edge, as deep as its reserved zone and as wide as the panel,
// following the bar as it grows, and none while it reserves no space or hides itself. The bar
// itself stays at the screen's edge, and a terminal the window manager maximizes stops at the
// bar's edge.
TEST(ProgramBarX11, TheBarDeclaresItsStripAndAMaximizedWindowStopsAtIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("strut-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(48)), stored.file()));
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);
    const std::string title = "Strut terminal";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", title}));

    enum class Stage { declared, maximized, grown, unreserved, reservedAgain, autoHidden, done };
    Stage stage = Stage::declared;
    std::vector<std::string> reached;
    std::string last;
    double screenHeight = 0;
    double firstDepth = 0;
    std::optional<platform::Rect> maximized;
    bool barAtItsEdge = true;
    const auto write = [](BarController& bar, std::string_view key, const std::string& value) {
        BarControllerTestAccess::settings(bar)->writeSetting(builtin::chrome, std::string(key),
                                                             value);
    };
    const auto run = runProgramUntil(50s, [&](BarController& bar, shell::AppDelegate& delegate) {
        desktop->processEvents();
        auto& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        const auto terminal = windowTitled(*desktop, title);
        if (!terminal || coordinator.itemViews().empty() ||
            substrate.panel().frame() != substrate.panelFrame() || !substrate.panel().isVisible()) {
            return false;
        }
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        screenHeight = screen.frame.height();
        const platform::Rect frame = substrate.panel().frame();
        const auto zone = delegate.controller()->reservedZone(screen);
        const auto window = substrate.panel().windowNumber();
        const auto partial = cardinalProperty(window, "_NET_WM_STRUT_PARTIAL");
        const auto strut = cardinalProperty(window, "_NET_WM_STRUT");
        last = "partial " + describeValues(partial) + ", strut " + describeValues(strut) +
               ", panel " + platform::toText(frame) + ", terminal " +
               platform::toText(terminal->second);
        // The panel's own frame stands on the screen's bottom edge whatever it declares.
        barAtItsEdge = barAtItsEdge && (stage == Stage::autoHidden || frame.minY() == 0.0);
        const auto declaresTheZone = [&] {
            if (!zone || !partial || !strut || partial->size() != 12 || strut->size() != 4) {
                return false;
            }
            const auto depth = static_cast<std::uint32_t>(std::lround(screenHeight - zone->minY()));
            const std::vector<std::uint32_t> expected{0,
                                                      0,
                                                      0,
                                                      depth,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      static_cast<std::uint32_t>(frame.minX()),
                                                      static_cast<std::uint32_t>(frame.maxX()) - 1};
            return depth == static_cast<std::uint32_t>(frame.height()) && *partial == expected &&
                   *strut == std::vector<std::uint32_t>{0, 0, 0, depth};
        };
        const auto declaresNone = [&] {
            const auto none = [](const std::optional<std::vector<std::uint32_t>>& values) {
                return values && std::all_of(values->begin(), values->end(),
                                             [](std::uint32_t value) { return value == 0; });
            };
            return none(partial) && none(strut);
        };
        switch (stage) {
        case Stage::declared:
            if (!declaresTheZone()) {
                return false;
            }
            firstDepth = frame.height();
            reached.push_back("declared");
            {
                ChildProcess maximize(
                    {"wmctrl", "-r", title, "-b", "add,maximized_vert,maximized_horz"});
                EXPECT_EQ(maximize.waitForExit(5s), 0);
            }
            stage = Stage::maximized;
            return false;
        case Stage::maximized:
            // Maximized: taller than half the screen, and its bottom at the bar's edge.
            if (terminal->second.height() < screenHeight / 2 ||
                std::abs(terminal->second.maxY() - (screenHeight - firstDepth)) > 0.5) {
                return false;
            }
            maximized = terminal->second;
            reached.push_back("maximized");
            write(bar, BundledChromeStrategyExtension::iconSizeConfigKey, "72");
            stage = Stage::grown;
            return false;
        case Stage::grown:
            if (frame.height() <= firstDepth || !declaresTheZone()) {
                return false;
            }
            reached.push_back("grown");
            write(bar, BundledChromeStrategyExtension::reserveSpaceConfigKey, "false");
            stage = Stage::unreserved;
            return false;
        case Stage::unreserved:
            if (!declaresNone()) {
                return false;
            }
            reached.push_back("unreserved");
            write(bar, BundledChromeStrategyExtension::reserveSpaceConfigKey, "true");
            stage = Stage::reservedAgain;
            return false;
        case Stage::reservedAgain:
            if (!declaresTheZone()) {
                return false;
            }
            reached.push_back("reserved again");
            write(bar, BundledChromeStrategyExtension::normalPresenceConfigKey,
                  std::string(toString(BarPresenceMode::autoHide)));
            stage = Stage::autoHidden;
            return false;
        case Stage::autoHidden:
            if (!declaresNone()) {
                return false;
            }
            reached.push_back("auto-hidden");
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(reached, (std::vector<std::string>{"declared", "maximized", "grown", "unreserved",
                                                 "reserved again", "auto-hidden"}))
        << "last seen: " << last;
    EXPECT_TRUE(barAtItsEdge) << "the bar moved off the screen's edge: " << last;
    if (maximized) {
        EXPECT_EQ(maximized->maxY(), screenHeight - firstDepth);
    }
}

// What the X server holds of windows, read on a connection of the test's own: in the server's
// pixels, whatever scale the bar's toolkit counts in.
class ServerView {
public:
    ServerView() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        }
    }
    ~ServerView() { xcb_disconnect(connection_); }
    ServerView(const ServerView&) = delete;
    ServerView& operator=(const ServerView&) = delete;

    bool connected() const { return screen_ != nullptr; }
    platform::Rect root() const {
        return {{0, 0}, {double(screen_->width_in_pixels), double(screen_->height_in_pixels)}};
    }

    struct Placement {
        // In root coordinates, the border included.
        platform::Rect rect;
        bool viewable = false;
        bool inputOnly = false;
        bool overrideRedirect = false;
    };
    // None for a window gone.
    std::optional<Placement> placement(std::uint32_t window) const {
        const auto geometryCookie = xcb_get_geometry(connection_, window);
        const auto originCookie =
            xcb_translate_coordinates(connection_, window, screen_->root, 0, 0);
        const auto attributesCookie = xcb_get_window_attributes(connection_, window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection_, geometryCookie, nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(connection_, originCookie, nullptr), &std::free);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr), &std::free);
        if (!geometry || !origin || !attributes) {
            return std::nullopt;
        }
        const double border = geometry->border_width;
        return Placement{{{origin->dst_x - border, origin->dst_y - border},
                          {geometry->width + 2 * border, geometry->height + 2 * border}},
                         attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                         attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY,
                         attributes->override_redirect != 0};
    }

    // The root's children, bottom first.
    std::vector<std::uint32_t> children() const {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr),
            &std::free);
        if (!tree) {
            return {};
        }
        const auto* first = xcb_query_tree_children(tree.get());
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }

    // The strips the program that made `ownWindow` waits on at the screen's edges: its viewable
    // input-only windows on the root, out of the window manager's hands.
    std::vector<platform::Rect> edgeStripsBeside(std::uint64_t ownWindow) const {
        const std::uint32_t mask = xcb_get_setup(connection_)->resource_id_mask;
        std::vector<platform::Rect> strips;
        for (const auto child : children()) {
            if ((child & ~mask) != (static_cast<std::uint32_t>(ownWindow) & ~mask)) {
                continue;
            }
            const auto placed = placement(child);
            if (placed && placed->viewable && placed->inputOnly && placed->overrideRedirect) {
                strips.push_back(placed->rect);
            }
        }
        return strips;
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

std::string describeRects(const std::vector<platform::Rect>& rects) {
    std::string text;
    for (const auto& rect : rects) {
        text += (text.empty() ? "" : ", ") + platform::toText(rect);
    }
    return "[" + text + "]";
}

// The bar's window as the server holds it: not viewable, or lying wholly off `screen`.
bool leavesNothingOn(const std::optional<ServerView::Placement>& placed,
                     const platform::Rect& screen) {
    return placed && (!placed->viewable || !placed->rect.intersects(screen));
}

// At a scale of 2 (a 3840 × 2160 screen, the toolkit counting 1920 × 1080), what the bar tells
// the server is in the server's pixels: its window stands on the screen's bottom edge, its strut
// is as deep and as wide as that window, the work area the window manager keeps stops at the
// bar, and the strip an auto-hidden bar waits on runs along the whole bottom edge.
TEST(ProgramBarHighResolutionX11, StrutsAndTheEdgeStripAreInTheServersPixels) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const ServerView server;
    ASSERT_TRUE(server.connected());
    const platform::Rect root = server.root();
    const StoredConfiguration stored("high-resolution-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(48)), stored.file()));

    enum class Stage { declared, autoHidden, done };
    Stage stage = Stage::declared;
    double scale = 0;
    std::string last;
    std::vector<std::string> reached;
    const auto run = runProgramUntil(50s, [&](BarController& bar, shell::AppDelegate&) {
        auto& substrate = substrateOf(bar);
        if (renderOf(bar).itemViews().empty() ||
            substrate.panel().frame() != substrate.panelFrame() || !substrate.panel().isVisible()) {
            return false;
        }
        scale = substrate.panel().backingScale();
        const auto window = substrate.panel().windowNumber();
        const auto placed = server.placement(static_cast<std::uint32_t>(window));
        const auto partial = cardinalProperty(window, "_NET_WM_STRUT_PARTIAL");
        const auto workArea = cardinalProperty(0, "_NET_WORKAREA");
        const auto strips = server.edgeStripsBeside(window);
        last = "scale " + std::to_string(scale) + ", panel " +
               platform::toText(substrate.panel().frame()) + ", window " +
               (placed ? platform::toText(placed->rect) : std::string("gone")) + ", partial " +
               describeValues(partial) + ", work area " + describeValues(workArea) + ", strips " +
               describeRects(strips);
        if (!placed) {
            return false;
        }
        switch (stage) {
        case Stage::declared: {
            const platform::Rect& rect = placed->rect;
            const auto depth = static_cast<std::uint32_t>(root.maxY() - rect.minY());
            const std::vector<std::uint32_t> expected{0,
                                                      0,
                                                      0,
                                                      depth,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      static_cast<std::uint32_t>(rect.minX()),
                                                      static_cast<std::uint32_t>(rect.maxX()) - 1};
            if (rect.maxY() != root.maxY() || partial != expected || !workArea ||
                workArea->size() < 4 || (*workArea)[3] != root.height() - depth) {
                return false;
            }
            reached.push_back("declared");
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::chrome,
                std::string(BundledChromeStrategyExtension::normalPresenceConfigKey),
                std::string(toString(BarPresenceMode::autoHide)));
            stage = Stage::autoHidden;
            return false;
        }
        case Stage::autoHidden:
            if (!substrate.concealment().isSlidOffEdge || strips.size() != 1 ||
                strips[0].minX() != 0 || strips[0].width() != root.width() ||
                strips[0].maxY() != root.maxY() || !leavesNothingOn(placed, root)) {
                return false;
            }
            reached.push_back("auto-hidden");
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scale, 2.0) << "the toolkit does not count at a scale of 2 here";
    EXPECT_EQ(reached, (std::vector<std::string>{"declared", "auto-hidden"}))
        << "last seen: " << last;
}

// Another program's dock window along the bottom edge, reserving its strip (as a desktop's panel
// does): the bar docks above it, and yet the strip that brings it back lies along the screen's
// own edge, over a full-screen window as when auto-hidden, where the hidden bar leaves nothing of
// itself on the screen (nor over the other panel).
TEST(ProgramBarBesideDocksX11,
     BesideAnotherPanelTheStripLiesAtTheScreensEdgeAndAHiddenBarLeavesNothing) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const ServerView server;
    ASSERT_TRUE(server.connected());
    const platform::Rect root = server.root();
    constexpr double panelDepth = 40;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", "Bottom panel", "--class", "panel,Panel",
                                 "--dock-bottom", std::to_string(static_cast<int>(panelDepth))}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the panel showed no window";
    const std::string title = "Full screen cover";
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", title, "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
    const StoredConfiguration stored("beside-a-panel-configuration");
    PresetEnvelope envelope = reservingBar(48);
    envelope.config.chrome.fullscreenPresence = BarPresenceMode::neverShown;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));

    enum class Stage { docked, fullScreen, autoHidden, done };
    Stage stage = Stage::docked;
    std::string last;
    std::vector<std::string> reached;
    const auto stripAtTheEdge = [&](const std::vector<platform::Rect>& strips) {
        return strips.size() == 1 && strips[0].minX() == 0 && strips[0].width() == root.width() &&
               strips[0].maxY() == root.maxY();
    };
    const auto run = runProgramUntil(50s, [&](BarController& bar, shell::AppDelegate&) {
        auto& substrate = substrateOf(bar);
        if (!test_support::showsIcon(renderOf(bar), test_support::probeEntry) ||
            !substrate.panel().isVisible()) {
            return false;
        }
        const auto window = substrate.panel().windowNumber();
        const auto placed = server.placement(static_cast<std::uint32_t>(window));
        const auto strips = server.edgeStripsBeside(window);
        last = "panel " + platform::toText(substrate.panel().frame()) + ", window " +
               (placed ? platform::toText(placed->rect) +
                             (placed->viewable ? " viewable" : " not viewable")
                       : std::string("gone")) +
               ", strips " + describeRects(strips);
        if (!placed) {
            return false;
        }
        switch (stage) {
        case Stage::docked:
            // Standing on the other panel, not over it.
            if (substrate.panel().frame() != substrate.panelFrame() ||
                placed->rect.maxY() != root.maxY() - panelDepth) {
                return false;
            }
            reached.push_back("docked above the panel");
            if (!coverTheScreenWith(title, true)) {
                last = "wmctrl could not make the window full screen";
                return true;
            }
            stage = Stage::fullScreen;
            return false;
        case Stage::fullScreen:
            if (!substrate.concealment().isAlphaHidden || !stripAtTheEdge(strips)) {
                return false;
            }
            reached.push_back("full screen");
            {
                ChildProcess back({"wmctrl", "-r", title, "-b", "remove,fullscreen"});
                (void)back.waitForExit(5s);
            }
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::chrome,
                std::string(BundledChromeStrategyExtension::normalPresenceConfigKey),
                std::string(toString(BarPresenceMode::autoHide)));
            stage = Stage::autoHidden;
            return false;
        case Stage::autoHidden:
            if (!substrate.concealment().isSlidOffEdge ||
                substrate.panel().frame() != substrate.panelFrame() || !stripAtTheEdge(strips) ||
                !leavesNothingOn(placed, root)) {
                return false;
            }
            reached.push_back("auto-hidden");
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(reached,
              (std::vector<std::string>{"docked above the panel", "full screen", "auto-hidden"}))
        << "last seen: " << last;
}

// The window manager's own toolbar along the bottom edge (fluxbox's as it first starts: a
// window of its own out of its hands, declaring no strut): the bar stands clear of it, above it,
// as it does above another program's panel, and reserves its strip from the screen's edge.
TEST(ProgramBarFluxboxX11, TheBarStandsClearOfTheWindowManagersToolbar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop --fluxbox";
    const ServerView server;
    ASSERT_TRUE(server.connected());
    const platform::Rect root = server.root();
    const StoredConfiguration stored("beside-a-toolbar-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(48)), stored.file()));

    // The toolbar, as the window manager names its role.
    const auto toolbar = [&]() -> std::optional<platform::Rect> {
        for (const auto child : server.children()) {
            ChildProcess xprop({"xprop", "-id", std::to_string(child), "WM_WINDOW_ROLE"});
            const auto line = xprop.readLine(3s);
            (void)xprop.waitForExit(3s);
            const auto placed = server.placement(child);
            if (line && line->find("\"fluxbox-toolbar\"") != std::string::npos && placed &&
                placed->viewable) {
                return placed->rect;
            }
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(toolbar) << "fluxbox shows no toolbar";
    ASSERT_EQ(toolbar->maxY(), root.maxY()) << "the toolbar is not along the bottom edge";

    std::string last;
    const auto run = runProgramUntil(40s, [&](BarController& bar, shell::AppDelegate&) {
        auto& substrate = substrateOf(bar);
        if (renderOf(bar).itemViews().empty() ||
            substrate.panel().frame() != substrate.panelFrame() || !substrate.panel().isVisible()) {
            return false;
        }
        const auto window = substrate.panel().windowNumber();
        const auto placed = server.placement(static_cast<std::uint32_t>(window));
        const auto partial = cardinalProperty(window, "_NET_WM_STRUT_PARTIAL");
        last = "window " + (placed ? platform::toText(placed->rect) : std::string("gone")) +
               ", toolbar " + platform::toText(*toolbar) + ", partial " + describeValues(partial);
        return placed && placed->viewable && placed->rect.maxY() == toolbar->minY() && partial &&
               partial->size() == 12 &&
               (*partial)[3] == static_cast<std::uint32_t>(root.maxY() - placed->rect.minY());
    });

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reached) << "the bar did not stand on the toolbar: " << last;
}

// The bar stays on every desktop (_NET_WM_DESKTOP 0xFFFFFFFF, on screen on another desktop)
// through every change of its presence: a window in full screen and back, never shown and back,
// auto-hide and back.
TEST(ProgramBarX11, TheBarStaysOnEveryDesktopThroughEveryPresenceChange) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("every-desktop-configuration");
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.normalPresence = BarPresenceMode::alwaysShown;
    envelope.config.chrome.fullscreenPresence = BarPresenceMode::neverShown;
    ASSERT_TRUE(ConfigStore::write(bytesOf(envelope), stored.file()));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    const std::string terminalTitle = "Every desktop terminal";
    clients.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-title", terminalTitle}));

    const auto run = [](std::vector<std::string> command) {
        ChildProcess process(std::move(command));
        return process.waitForExit(5s) == 0;
    };
    const auto write = [](BarController& bar, const std::string& value) {
        BarControllerTestAccess::settings(bar)->writeSetting(
            builtin::chrome, std::string(BundledChromeStrategyExtension::normalPresenceConfigKey),
            value);
    };
    const std::string always(toString(BarPresenceMode::alwaysShown));
    // Each step acts, then waits for the bar to be shown as a dock on every desktop again.
    struct Change {
        std::string name;
        std::function<bool(BarController&)> act;
        // What shows the change took effect before the bar is back.
        std::function<bool(BarPanelSubstrate&)> took;
        std::function<void(BarController&)> back;
    };
    std::vector<Change> changes{
        {"full screen",
         [&](BarController&) {
             return run({"wmctrl", "-r", terminalTitle, "-b", "add,fullscreen"}) &&
                    run({"wmctrl", "-a", terminalTitle});
         },
         [](BarPanelSubstrate& substrate) { return substrate.concealment().isAlphaHidden; },
         [&](BarController&) {
             (void)run({"wmctrl", "-r", terminalTitle, "-b", "remove,fullscreen"});
         }},
        {"never shown",
         [&](BarController& bar) {
             write(bar, std::string(toString(BarPresenceMode::neverShown)));
             return true;
         },
         [](BarPanelSubstrate& substrate) { return substrate.concealment().isWithdrawn; },
         [&](BarController& bar) { write(bar, always); }},
        {"auto-hide",
         [&](BarController& bar) {
             write(bar, std::string(toString(BarPresenceMode::autoHide)));
             return true;
         },
         [](BarPanelSubstrate& substrate) { return substrate.concealment().isSlidOffEdge; },
         [&](BarController& bar) { write(bar, always); }},
    };
    std::size_t next = 0;
    enum class Phase { settled, changed, back };
    Phase phase = Phase::settled;
    std::vector<std::string> onEveryDesktop;
    std::string last;
    bool onTheSecondDesktop = false;
    std::unique_ptr<CurrentDesktop> secondDesktop;
    bool populated = false;
    const auto result = runProgramUntil(80s, [&](BarController& bar) {
        auto& substrate = substrateOf(bar);
        // The test client's item shows the bar is up; on the second desktop it may rightly be
        // gone, since the client's window stays on the first.
        populated = populated || test_support::showsIcon(renderOf(bar), test_support::probeEntry);
        if (!populated) {
            return false;
        }
        const auto window = substrate.panel().windowNumber();
        const auto desktopOf = cardinalProperty(window, "_NET_WM_DESKTOP");
        const bool shown =
            substrate.panel().isVisible() && !substrate.concealment().isAlphaHidden &&
            !substrate.concealment().isWithdrawn && !substrate.concealment().isSlidOffEdge &&
            test_support::windowViewable(window);
        const bool sticky = desktopOf == std::vector<std::uint32_t>{0xFFFFFFFFu};
        last = "desktop " + describeValues(desktopOf) + ", shown " + std::to_string(shown);
        switch (phase) {
        case Phase::settled:
            if (!shown || !sticky) {
                return false;
            }
            onEveryDesktop.push_back(next == 0 ? "at start" : "after " + changes[next - 1].name);
            if (next == changes.size()) {
                // On another desktop the bar is still there.
                secondDesktop = std::make_unique<CurrentDesktop>(1);
                phase = Phase::back;
                return false;
            }
            if (changes[next].act(bar)) {
                phase = Phase::changed;
            }
            return false;
        case Phase::changed:
            if (!changes[next].took(substrate)) {
                return false;
            }
            changes[next].back(bar);
            ++next;
            phase = Phase::settled;
            return false;
        case Phase::back: {
            const auto current = cardinalProperty(0, "_NET_CURRENT_DESKTOP");
            last += ", switched " + std::to_string(secondDesktop->switched()) +
                    ", current desktop " + describeValues(current);
            onTheSecondDesktop = secondDesktop->switched() &&
                                 current == std::vector<std::uint32_t>{1} && shown && sticky;
            return onTheSecondDesktop;
        }
        }
        return false;
    });
    secondDesktop.reset();
    clients.clear();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(onEveryDesktop, (std::vector<std::string>{"at start", "after full screen",
                                                        "after never shown", "after auto-hide"}))
        << "last seen: " << last;
    EXPECT_TRUE(onTheSecondDesktop) << "on the second desktop: " << last;
}

// A terminal and the test client stand well clear of the strip the bar reserves. Minimized and
// restored (from outside, as xdotool and wmctrl do, and as the bar's own items ask), hidden and
// shown again (as focus mode does), taken into full screen and out, maximized and back, each
// comes back where it was: the window manager slides a window being minimized or restored
// through the strip, and takes a window out of full screen in steps, and none of that is a window
// moved into the strip. The reserve still clamps the client once it is really moved there.
TEST(ProgramBarX11, WindowsRestoredBesideTheReserveComeBackWhereTheyWere) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("restore-configuration");
    ASSERT_TRUE(ConfigStore::write(bytesOf(reservingBar(64)), stored.file()));
    const auto desktop = platform::x11::X11Desktop::connect();
    ASSERT_TRUE(desktop);
    const std::string terminalTitle = "Restored terminal";
    const std::string probeTitle = "Restored probe";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", terminalTitle, "-geometry", "80x24+604+140"}));
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{testClient, "--title", probeTitle, "--class", "probe,Probe"}));
    ASSERT_TRUE(clients.back()->readLine(10s)) << "the test client showed no window";
    const auto probePid = clients.back()->pid();
    const auto run = [](std::vector<std::string> arguments) {
        ChildProcess command(std::move(arguments));
        return command.waitForExit(5s) == 0;
    };
    // The client where a user put it, before the bar starts.
    std::optional<std::pair<std::uint32_t, platform::Rect>> probe;
    ASSERT_TRUE(test_support::waitOnDesktop(
        *desktop, [&] { return (probe = windowTitled(*desktop, probeTitle)).has_value(); }, 10s));
    ASSERT_TRUE(run({"xdotool", "windowmove", std::to_string(probe->first), "300", "100"}));
    ASSERT_TRUE(test_support::waitOnDesktop(
        *desktop,
        [&] {
            probe = windowTitled(*desktop, probeTitle);
            return probe && probe->second.origin == platform::Point{300, 100};
        },
        10s));

    const auto frameOf = [&](const std::string& title) -> std::optional<platform::Rect> {
        const auto found = windowTitled(*desktop, title);
        return found ? std::optional<platform::Rect>(found->second) : std::nullopt;
    };
    const auto numberOf = [&](const std::string& title) {
        const auto found = windowTitled(*desktop, title);
        return found ? found->first : 0u;
    };
    const auto atRest = [&](const std::string& title) {
        const auto number = numberOf(title);
        return number != 0 && !desktop->isMinimized(number) && !desktop->isSettling(number);
    };
    // Minimized once the frame, drawn sliding away, is unmapped: restoring it sooner would cut
    // the window manager's drawing short.
    const auto minimized = [&](const std::string& title) {
        const auto number = numberOf(title);
        if (number == 0 || !desktop->isMinimized(number)) {
            return false;
        }
        const auto frame = test_support::frameWindow(number);
        return frame && !test_support::windowViewable(*frame);
    };
    const auto terminal = [&] { return std::to_string(numberOf(terminalTitle)); };
    const auto client = [&] { return std::to_string(numberOf(probeTitle)); };

    struct Phase {
        std::string what;
        std::function<bool()> act;
        std::function<bool()> done;
        // The window that must be back where it was once the phase is done, by its title.
        std::string restored;
    };
    double screenHeight = 0;
    double thickness = 0;
    std::map<std::string, platform::Rect> rest;
    std::vector<std::pair<std::string, std::optional<platform::Rect>>> cameBack;
    const std::vector<Phase> phases = {
        {"the terminal minimized",
         [&] {
             return run({"xdotool", "windowminimize", terminal()});
         },
         [&] { return minimized(terminalTitle); }, ""},
        {"the terminal restored by wmctrl -a",
         [&] {
             return run({"wmctrl", "-i", "-a", terminal()});
         },
         [&] { return atRest(terminalTitle); }, terminalTitle},
        {"the client minimized",
         [&] {
             return run({"xdotool", "windowminimize", client()});
         },
         [&] { return minimized(probeTitle); }, ""},
        {"the client restored by activation",
         [&] { return desktop->activateWindow(numberOf(probeTitle)); },
         [&] { return atRest(probeTitle); }, probeTitle},
        {"the client hidden", [&] { return desktop->hideApplication(probePid); },
         [&] { return minimized(probeTitle); }, ""},
        {"the client shown again", [&] { return desktop->unhideApplication(probePid); },
         [&] { return atRest(probeTitle); }, probeTitle},
        {"the terminal in full screen",
         [&] {
             return run({"wmctrl", "-i", "-r", terminal(), "-b", "add,fullscreen"});
         },
         [&] { return desktop->isFullScreen(numberOf(terminalTitle)) && atRest(terminalTitle); },
         ""},
        {"the terminal out of full screen",
         [&] {
             return run({"wmctrl", "-i", "-r", terminal(), "-b", "remove,fullscreen"});
         },
         [&] { return !desktop->isFullScreen(numberOf(terminalTitle)) && atRest(terminalTitle); },
         terminalTitle},
        {"the terminal maximized",
         [&] {
             return run(
                 {"wmctrl", "-i", "-r", terminal(), "-b", "add,maximized_vert,maximized_horz"});
         },
         [&] {
             const auto frame = frameOf(terminalTitle);
             return frame && frame->height() > rest.at(terminalTitle).height() &&
                    atRest(terminalTitle);
         },
         ""},
        {"the terminal out of maximized",
         [&] {
             return run(
                 {"wmctrl", "-i", "-r", terminal(), "-b", "remove,maximized_vert,maximized_horz"});
         },
         [&] {
             const auto frame = frameOf(terminalTitle);
             return frame && frame->height() < screenHeight && atRest(terminalTitle);
         },
         terminalTitle},
        // The reserve follows the frontmost application's windows.
        {"the client activated", [&] { return desktop->activateWindow(numberOf(probeTitle)); },
         [&] { return desktop->activeWindow() == numberOf(probeTitle); }, ""},
        // The reserve is on: the client moved with its lower part into the strip is clamped.
        {"the client moved into the strip",
         [&] {
             return run({"xdotool", "windowmove", client(), "300",
                         std::to_string(static_cast<int>(screenHeight - 150))});
         },
         [&] {
             const auto frame = frameOf(probeTitle);
             return frame && frame->minY() == screenHeight - 150 &&
                    frame->maxY() <= screenHeight - thickness + 0.5;
         },
         ""},
    };
    std::size_t phase = 0;
    bool settled = false;
    bool acted = false;
    std::string stuck;
    const auto result = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        desktop->processEvents();
        if (!settled) {
            auto& substrate = substrateOf(bar);
            const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
            const auto zone = delegate.controller()->reservedZone(screen);
            thickness = substrate.panel().frame().height();
            screenHeight = screen.frame.height();
            if (renderOf(bar).itemViews().empty() ||
                substrate.panel().frame() != substrate.panelFrame() || !zone ||
                zone->height() != thickness || !atRest(terminalTitle) || !atRest(probeTitle)) {
                stuck = "the bar and both windows settling";
                return false;
            }
            for (const auto& title : {terminalTitle, probeTitle}) {
                rest[title] = *frameOf(title);
                EXPECT_FALSE(rest[title].intersects(*zone)) << title << " starts in the strip";
            }
            settled = true;
        }
        if (phase == phases.size()) {
            return true;
        }
        const Phase& current = phases[phase];
        stuck = current.what;
        if (!acted) {
            EXPECT_TRUE(current.act()) << current.what;
            acted = true;
            return false;
        }
        if (!current.done()) {
            return false;
        }
        if (!current.restored.empty()) {
            cameBack.emplace_back(current.what, frameOf(current.restored));
        }
        ++phase;
        acted = false;
        return false;
    });
    const auto terminalAtEnd = frameOf(terminalTitle);
    clients.clear();

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.reached) << "stuck at: " << stuck;
    ASSERT_TRUE(settled);
    for (const auto& [what, frame] : cameBack) {
        const std::string title =
            what.find("terminal") != std::string::npos ? terminalTitle : probeTitle;
        EXPECT_TRUE(frame == rest.at(title))
            << what << ": came back at "
            << (frame ? platform::toText(*frame) : std::string("nowhere")) << " from "
            << platform::toText(rest.at(title));
    }
    EXPECT_EQ(cameBack.size(), 5u);
    EXPECT_TRUE(terminalAtEnd == rest.at(terminalTitle))
        << "the terminal was moved later on, to "
        << (terminalAtEnd ? platform::toText(*terminalAtEnd) : std::string("nowhere"));
}

TEST(ProgramBarX11, ADamagedConfigurationIsSetAsideForTheRetainedVersion) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("damaged-configuration");
    std::ofstream(stored.file()) << "not a configuration";
    const PresetEnvelope kept = FlagshipPresets::keel();
    HistoryMintOptions options;
    const auto minted = HistoryStore().mint(bytesOf(kept), kept.config, options).entry();
    ASSERT_TRUE(minted);

    std::optional<ConfigRecoveryPolicy::Outcome> outcome;
    std::optional<MainAlign> justify;
    std::vector<std::string> statusRows;
    std::optional<bool> revealRowEnabled;
    const auto run = runProgramUntil(20s, [&](BarController& bar, shell::AppDelegate& delegate) {
        outcome = presetsOf(bar).launchRecoveryOutcome();
        justify = firstSectionJustify(bar);
        // The status menu as it would open now.
        platform::Menu menu;
        delegate.rebuildStatusMenu(menu);
        statusRows = menu.titles();
        if (const auto* reveal = menu.item(std::string(StatusMenuNoticeText::revealRow))) {
            revealRowEnabled = menu.isEnabled(*reveal);
        }
        return justify == MainAlign::start;
    });

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(outcome, ConfigRecoveryPolicy::Outcome::recovered(*minted));
    EXPECT_EQ(justify, MainAlign::start) << "the retained version is what the bar runs";
    // The status menu tells what was set aside, where it lies, and what the bar recovered.
    const auto row = [&statusRows](const std::string& title) {
        return std::ranges::find(statusRows, title) - statusRows.begin();
    };
    const auto settingsRow = row("Settings\u2026");
    ASSERT_LT(settingsRow, static_cast<std::ptrdiff_t>(statusRows.size()));
    EXPECT_LT(row(std::string(DamagedStoreDeclarations::configSubject) +
                  std::string(StatusMenuNoticeText::unreadableSuffix)),
              row(std::string(StatusMenuNoticeText::revealRow)));
    EXPECT_LT(row(std::string(StatusMenuNoticeText::revealRow)), settingsRow);
    EXPECT_EQ(revealRowEnabled, true) << "the row shows where the renamed file lies";
    const auto recovery = std::ranges::find_if(statusRows, [](const std::string& title) {
        return title.starts_with(ConfigRecoveryNoticeText::recoveredPrefix);
    });
    ASSERT_NE(recovery, statusRows.end()) << "no recovery line among the status rows";
    EXPECT_LT(recovery - statusRows.begin(), settingsRow);
    const auto aside = stored.folder() / "config (unreadable).vorlanepreset";
    ASSERT_TRUE(std::filesystem::exists(aside)) << "the damaged file is kept under a new name";
    std::string asideText;
    std::getline(std::ifstream(aside), asideText);
    EXPECT_EQ(asideText, "not a configuration");
    const auto written = ConfigStore::read(stored.file());
    ASSERT_TRUE(written) << "quitting stores a configuration again";
    EXPECT_EQ(PresetEnvelopeIO::decodeEnvelope(*written).envelope.config.sections,
              kept.config.sections);
}

// The lines the log always gets while it lives (the program puts the system log in place only
// for debug).
class LogLines {
public:
    LogLines() {
        ::unsetenv("VORLANE_DEBUG");
        platform::rereadLoggingEnvironment();
        previous_ =
            platform::setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogLines() { stop(); }
    void stop() {
        if (previous_) {
            platform::setDebugLogSink(std::move(*previous_));
            previous_.reset();
        }
    }
    bool holds(const std::string& text) const {
        return std::ranges::any_of(lines_, [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    std::vector<std::string> lines_;
    std::optional<platform::DebugLogSink> previous_;
};

// A state file whose last record is cut in half (another writer's crash, a full disk): the bar
// keeps every record before the cut, tells in the status menu and the log what it kept and where
// the damaged copy lies, and has the kept records on disk again.
TEST(ProgramBarX11, AStateFileWithARecordCutInHalfKeepsEveryRecordBeforeItAndSaysSo) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("cut-state");
    const auto statePath = stored.folder() / "state.json";
    const auto aside = stored.folder() / "state (unreadable).json";
    BarStateStore::setTestOverrideURL(statePath);
    StoreDamageLedger::shared()->clear();
    UserGroupRecord kept;
    kept.identityToken = "group:usergroup:kept";
    kept.name = "Kept";
    kept.memberIdentities = {BundleIdentity::make("org.example.Probe.desktop"),
                             BundleIdentity::make(scribeEntry)};
    UserGroupRecord cut = kept;
    cut.identityToken = "group:usergroup:cut";
    cut.name = "Cut";
    const std::string whole =
        platform::dumpCompact(toJson(BarState::make({kept, cut}, {}, {}, {}, {})));
    const auto cutAt = whole.find("group:usergroup:cut");
    ASSERT_NE(cutAt, std::string::npos);
    const std::string damaged = whole.substr(0, cutAt + 10);
    std::ofstream(statePath, std::ios::binary) << damaged;

    LogLines log;
    std::optional<std::vector<UserGroupRecord>> groups;
    std::vector<std::string> statusRows;
    const std::string keptRow = std::string(StatusMenuNoticeText::keptPrefix) +
                                "1 group. The damaged copy is " + aside.string() + ".";
    const auto run = runProgramUntil(20s, [&](BarController& bar, shell::AppDelegate& delegate) {
        groups = BarControllerTestAccess::userGroups(bar)->records();
        platform::Menu menu;
        delegate.rebuildStatusMenu(menu);
        statusRows = menu.titles();
        return std::ranges::find(statusRows, keptRow) != statusRows.end();
    });
    log.stop();
    BarStateStore::setTestOverrideURL(std::nullopt);
    StoreDamageLedger::shared()->clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reached) << "no row tells what was kept";
    // The bar runs with the kept group.
    EXPECT_EQ(groups, std::vector<UserGroupRecord>{kept});
    EXPECT_TRUE(log.holds("stored file " + statePath.string() + " could not be read"));
    EXPECT_TRUE(log.holds("the damaged copy is " + aside.string()));
    EXPECT_TRUE(log.holds("kept from " + aside.string() + ": 1 group"));
    std::ifstream asideFile(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(asideFile), {}), damaged);
    std::ifstream stateFile(statePath, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(stateFile), {});
    const auto reread = BarStateStore::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    ASSERT_TRUE(reread) << "no whole state file after the run";
    EXPECT_EQ(reread->groups, std::vector<UserGroupRecord>{kept});
}

// A configuration file whose last record is cut in half, with no retained version to go back
// to: the bar starts from the default, as the recovery says, and keeps every setting and section
// the file still holds as a version on the History page; the status menu and the log tell what
// was kept and where the damaged copy lies, and applying that version on the History page brings
// the file's look and alignment back and stores them.
TEST(ProgramBarX11, AConfigurationWithARecordCutInHalfKeepsWhatStillReadsAsAVersionAndSaysSo) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("cut-configuration");
    const auto aside = stored.folder() / "config (unreadable).vorlanepreset";
    StoreDamageLedger::shared()->clear();
    // Items from the start of a full-width bar at 56 points: none of it the default's.
    PresetEnvelope envelope = FlagshipPresets::keel();
    envelope.config.chrome.itemSize = 56;
    const auto bytes = bytesOf(envelope);
    const std::string whole(bytes.begin(), bytes.end());
    // The item source is the configuration's last record: cut in the middle of its name.
    const auto sourcesAt = whole.find("\"sources\":[");
    ASSERT_NE(sourcesAt, std::string::npos);
    const auto cutAt = whole.find(builtin::grouping, sourcesAt);
    ASSERT_NE(cutAt, std::string::npos);
    const std::string damaged = whole.substr(0, cutAt + 10);
    std::ofstream(stored.file(), std::ios::binary) << damaged;
    // What lies before the cut: every look member, every key of the bags, every section.
    const auto document = nlohmann::json::parse(whole);
    const auto& config = document["config"];
    std::size_t settings = config["chrome"].size();
    for (const char* slot : {"chromeStrategy", "expansionStrategy", "layoutManager"}) {
        settings += config[slot]["settings"]["values"].size();
    }
    for (const auto& entry : config["extensionSettings"]) {
        settings += entry["settings"]["values"].size();
    }
    const std::string kept = PresetCoordinator::salvagedText(
        std::to_string(settings) + " settings, " +
            std::to_string(config["sections"]["sections"].size()) + " sections",
        "what followed where the file breaks off");
    const std::string keptRow = std::string(StatusMenuNoticeText::keptPrefix) + kept +
                                ". The damaged copy is " + aside.string() + ".";
    const auto probeIconSize = [](const RenderCoordinator& coordinator) {
        for (std::size_t i = 0; i < coordinator.itemViews().size(); ++i) {
            const auto& image = coordinator.itemViews()[i]->imageView();
            if (coordinator.itemViewSourceItems()[i].identity.token.find("org.example.Probe") !=
                    std::string::npos &&
                image) {
                return image->frame().size;
            }
        }
        return platform::Size{};
    };

    LogLines log;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    enum class Stage { started, opening, listing, previewing, applying, done };
    Stage stage = Stage::started;
    std::optional<ConfigRecoveryPolicy::Outcome> outcome;
    platform::Size startIcon;
    std::optional<MainAlign> startJustify;
    std::vector<std::string> statusRows;
    std::optional<HistoryEntry> keptVersion;
    platform::Size appliedIcon;
    std::optional<ChromeConfig> appliedChrome;
    const auto run = runProgramUntil(40s, [&](BarController& bar, shell::AppDelegate& delegate) {
        const RenderCoordinator& coordinator = renderOf(bar);
        const bool settled = test_support::showsIcon(coordinator, test_support::probeEntry) &&
                             !test_support::itemViewsMove(coordinator);
        const auto window = delegate.settingsWindow();
        auto* list = window ? window->historyList() : nullptr;
        switch (stage) {
        case Stage::started: {
            platform::Menu menu;
            delegate.rebuildStatusMenu(menu);
            statusRows = menu.titles();
            if (!settled || std::ranges::find(statusRows, keptRow) == statusRows.end()) {
                return false;
            }
            outcome = presetsOf(bar).launchRecoveryOutcome();
            startIcon = probeIconSize(coordinator);
            // Read between a render pass and the draw that lays its views out, the icon has no
            // size yet: the reading waits for that draw.
            if (startIcon == platform::Size{}) {
                return false;
            }
            startJustify = firstSectionJustify(bar);
            (void)test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                                "cut-configuration-default.png");
            if (!chooseSettingsInStatusMenu(delegate)) {
                return false;
            }
            stage = Stage::opening;
            return false;
        }
        case Stage::opening:
            if (!window) {
                return false;
            }
            window->showDestination(std::string(SettingsHostModel::historyID));
            stage = Stage::listing;
            return false;
        case Stage::listing: {
            if (list == nullptr) {
                return false;
            }
            const auto versions = window->actions()->ports.presetsOrNone().historyEntries();
            // The oldest version: the store's history was empty, and the damaged file is read,
            // and what it kept minted, before the bar keeps the configuration it runs.
            const auto found = versions.begin();
            const auto rows = list->rowViews();
            if (found == versions.end() || rows.size() != versions.size()) {
                return false;
            }
            keptVersion = *found;
            auto* button = dynamic_cast<QAbstractButton*>(
                rows[static_cast<std::size_t>(found - versions.begin())]);
            if (button == nullptr) {
                return false;
            }
            button->click();
            stage = Stage::previewing;
            return false;
        }
        case Stage::previewing:
            // The version shows on the bar before it is applied.
            if (!settled || list == nullptr || firstSectionJustify(bar) != MainAlign::start) {
                return false;
            }
            list->applyButton().click();
            stage = Stage::applying;
            return false;
        case Stage::applying:
            appliedIcon = probeIconSize(coordinator);
            if (!settled || appliedIcon != platform::Size{56, 56} ||
                firstSectionJustify(bar) != MainAlign::start) {
                return false;
            }
            appliedChrome = presetsOf(bar).liveSnapshot().config.chrome;
            (void)test_support::panelScreenshot(substrateOf(bar), artifactFolder,
                                                "cut-configuration-applied.png");
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();
    log.stop();
    StoreDamageLedger::shared()->clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.reached) << "stopped at stage " << static_cast<int>(stage);
    // At launch: the default, and the menu says so and what was kept.
    EXPECT_EQ(outcome, ConfigRecoveryPolicy::Outcome::noUsableVersion());
    EXPECT_EQ(startIcon, (platform::Size{44, 44}));
    EXPECT_NE(startJustify, MainAlign::start);
    EXPECT_NE(std::ranges::find(statusRows, std::string(ConfigRecoveryNoticeText::noUsableVersion)),
              statusRows.end());
    EXPECT_TRUE(log.holds("stored file " + stored.file().string() + " could not be read"));
    EXPECT_TRUE(log.holds("the damaged copy is " + aside.string()));
    EXPECT_TRUE(log.holds("kept from " + aside.string() + ": " + kept));
    std::ifstream asideFile(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(asideFile), {}), damaged);
    // Applied from the History page: the file's look and alignment, stored again.
    ASSERT_TRUE(keptVersion);
    ASSERT_TRUE(appliedChrome);
    EXPECT_EQ(appliedChrome->sizing, envelope.config.chrome.sizing);
    EXPECT_EQ(appliedChrome->itemSize, 56.0);
    const auto written = ConfigStore::read(stored.file());
    ASSERT_TRUE(written) << "no configuration file after the run";
    const auto reread = PresetEnvelopeIO::decodeEnvelope(*written).envelope.config;
    EXPECT_EQ(reread.chrome.itemSize, 56.0);
    EXPECT_EQ(reread.sections, envelope.config.sections);
}

TEST(ProgramBarX11, SettingsFromTheStatusMenuMoveTheItemsToTheStartOfTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("settings-window");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    std::optional<MainAlign> first;
    std::optional<MainAlign> justify;
    bool chosenSettings = false;
    bool pickedStart = false;
    bool movedToStart = false;
    bool undone = false;
    QString title;
    bool shown = false;
    std::optional<std::string> firstPage;
    bool generalHasControls = false;
    std::optional<std::vector<std::string>> listedExtensions;
    std::vector<std::string> resultPaths;
    QString undoLabel;
    const auto run = runProgramUntil(30s, [&](BarController& bar, shell::AppDelegate& delegate) {
        justify = firstSectionJustify(bar);
        if (!first) {
            first = justify;
        }
        if (!chosenSettings) {
            if (!chooseSettingsInStatusMenu(delegate)) {
                return false;
            }
            chosenSettings = true;
            return false;
        }
        const auto window = delegate.settingsWindow();
        if (!window) {
            return false;
        }
        title = window->window().windowTitle();
        shown = window->window().isVisible();
        if (!firstPage) {
            // The window opens on the program's own General page, with its controls.
            firstPage = window->detail().renderedTitle();
            generalHasControls = window->detail().controlsByRowLabel().contains(
                {"app.vorlane.host", "showDropTargetMark"});
        }
        if (!listedExtensions) {
            // The Extensions page lists the built-in extensions the bar loaded.
            window->showDestination(std::string("host.extensions"));
            const auto& controls = window->detail().controlsByRowLabel();
            const auto control = controls.find({"app.vorlane.host", "installedExtensionList"});
            const auto* list =
                control == controls.end() ? nullptr : SettingsListView::of(control->second);
            if (list == nullptr) {
                return false;
            }
            listedExtensions.emplace();
            for (const auto& row : list->rows()) {
                listedExtensions->push_back(row.title);
            }
        }
        if (!pickedStart) {
            // Typing "justify" and choosing the Regions result.
            if (!pickStartAlignmentThroughSearch(*window, &resultPaths)) {
                return false;
            }
            pickedStart = true;
            return false;
        }
        if (!movedToStart) {
            movedToStart = justify == MainAlign::start;
            return false;
        }
        if (!undone) {
            // "Undo" in the header, once the change has settled into a step it can take back.
            auto* back = window->window().findChild<QAbstractButton*>("settings.step.back");
            if (back == nullptr) {
                return false;
            }
            undoLabel = back->accessibleName();
            if (!back->isEnabled() || !undoLabel.startsWith("Undo ") ||
                !undoLabel.endsWith(", available")) {
                return false;
            }
            back->click();
            undone = true;
            return false;
        }
        return justify == first;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(title, "Vorlane Settings");
    EXPECT_TRUE(shown);
    EXPECT_EQ(firstPage, "General");
    EXPECT_TRUE(generalHasControls);
    ASSERT_TRUE(listedExtensions) << "the Extensions page showed no list";
    EXPECT_FALSE(listedExtensions->empty());
    EXPECT_TRUE(pickedStart) << "results: " << ::testing::PrintToString(resultPaths);
    EXPECT_NE(first, MainAlign::start) << "the bar must start elsewhere for the move to show";
    EXPECT_TRUE(movedToStart);
    EXPECT_TRUE(undone) << "the undo button said: " << undoLabel.toStdString();
    EXPECT_TRUE(run.reached) << "undo did not move the items back";
    EXPECT_EQ(justify, first);

    // Started again, the bar is as it was left: the undone alignment, not the start.
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    std::optional<MainAlign> relaunched;
    const auto again = runProgramUntil(20s, [&](BarController& bar) {
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!test_support::showsIcon(coordinator, test_support::probeEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        relaunched = firstSectionJustify(bar);
        return true;
    });
    clients.clear();
    EXPECT_EQ(again.status, 0);
    ASSERT_TRUE(again.reached) << "the relaunched bar never drew the application";
    EXPECT_EQ(relaunched, first);
}

TEST(ProgramBarX11, AnOlderVersionChosenOnTheHistoryPageIsPreviewedCancelledAndApplied) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("history-list");
    // The bar runs a centred configuration; the history keeps one aligned to the start.
    ASSERT_TRUE(ConfigStore::write(bytesOf(FlagshipPresets::spar()), stored.file()));
    const PresetEnvelope older = FlagshipPresets::keel();
    const auto minted =
        HistoryStore().mint(bytesOf(older), older.config, HistoryMintOptions{}).entry();
    ASSERT_TRUE(minted);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    enum class Stage { settling, opening, listing, previewing, cancelling, again, applying, done };
    Stage stage = Stage::settling;
    std::optional<MainAlign> first;
    double firstAt = 1.0;
    double previewAt = 1.0;
    double cancelledAt = 1.0;
    double appliedAt = 1.0;
    std::size_t olderRow = 0;
    std::size_t versionsBefore = 0;
    std::size_t versionsAfter = 0;
    bool rowMarked = false;
    std::string applyTitle;
    bool buttonsHiddenAfterCancel = false;
    bool buttonsHiddenAfterApply = false;
    std::size_t rowsAfterApply = 0;
    std::optional<std::string> newestID;
    std::optional<std::string> previewedAfterApply = "unread";
    const auto run = runProgramUntil(45s, [&](BarController& bar, shell::AppDelegate& delegate) {
        const RenderCoordinator& coordinator = renderOf(bar);
        const bool settled = test_support::showsIcon(coordinator, test_support::probeEntry) &&
                             !test_support::itemViewsMove(coordinator);
        const auto justify = firstSectionJustify(bar);
        auto probeAt = [&](const char* name) {
            return firstShownAt(
                test_support::panelScreenshot(substrateOf(bar), artifactFolder, name),
                test_support::probeColor);
        };
        const auto window = delegate.settingsWindow();
        auto* list = window ? window->historyList() : nullptr;
        auto rowButton = [&](std::size_t index) -> QAbstractButton* {
            const auto rows = list ? list->rowViews() : std::vector<QWidget*>{};
            return index < rows.size() ? dynamic_cast<QAbstractButton*>(rows[index]) : nullptr;
        };
        switch (stage) {
        case Stage::settling: {
            if (!settled) {
                return false;
            }
            first = justify;
            firstAt = probeAt("history-before.png");
            if (!chooseSettingsInStatusMenu(delegate)) {
                return false;
            }
            stage = Stage::opening;
            return false;
        }
        case Stage::opening: {
            if (!window) {
                return false;
            }
            window->showDestination(std::string(SettingsHostModel::historyID));
            stage = Stage::listing;
            return false;
        }
        case Stage::listing: {
            if (!list) {
                return false;
            }
            const auto versions = window->actions()->ports.presetsOrNone().historyEntries();
            const auto found = std::ranges::find_if(
                versions, [&](const HistoryEntry& entry) { return entry.id == minted->id; });
            if (found == versions.end() || list->rowViews().size() != versions.size()) {
                return false;
            }
            olderRow = static_cast<std::size_t>(found - versions.begin());
            versionsBefore = versions.size();
            auto* button = rowButton(olderRow);
            if (button == nullptr) {
                return false;
            }
            button->click();
            stage = Stage::previewing;
            return false;
        }
        case Stage::previewing: {
            if (!settled || justify != MainAlign::start) {
                return false;
            }
            // As when a setting is changed: the pass that moves the items comes after.
            previewAt = probeAt("history-preview.png");
            if (previewAt + 0.1 >= firstAt) {
                return false;
            }
            rowMarked = list != nullptr && list->isRowMarked(static_cast<int>(olderRow));
            if (list == nullptr) {
                return false;
            }
            applyTitle = list->applyButton().text().toStdString();
            list->cancelButton().click();
            buttonsHiddenAfterCancel = list->buttonRow().isHidden();
            stage = Stage::cancelling;
            return false;
        }
        case Stage::cancelling: {
            if (!settled || justify != first) {
                return false;
            }
            cancelledAt = probeAt("history-cancelled.png");
            auto* button = rowButton(olderRow);
            if (button == nullptr) {
                return false;
            }
            button->click();
            stage = Stage::again;
            return false;
        }
        case Stage::again: {
            if (!settled || justify != MainAlign::start || list == nullptr) {
                return false;
            }
            list->applyButton().click();
            stage = Stage::applying;
            return false;
        }
        case Stage::applying: {
            const auto versions = window ? window->actions()->ports.presetsOrNone().historyEntries()
                                         : std::vector<HistoryEntry>{};
            if (!settled || versions.size() != versionsBefore + 1 || list == nullptr) {
                return false;
            }
            versionsAfter = versions.size();
            newestID = versions.back().id;
            rowsAfterApply = list->rowViews().size();
            buttonsHiddenAfterApply = list->buttonRow().isHidden();
            previewedAfterApply =
                window->actions()->ports.presetsOrNone().previewedHistoryVersionID();
            appliedAt = probeAt("history-applied.png");
            stage = Stage::done;
            return true;
        }
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.reached) << "stopped at stage " << static_cast<int>(stage);
    EXPECT_NE(first, MainAlign::start) << "the bar must start elsewhere for the preview to show";
    // The preview shows on the bar: the items move towards its start, and back on Cancel.
    EXPECT_LT(previewAt + 0.1, firstAt) << "before " << firstAt << ", previewed " << previewAt;
    // The settings window's own item now stands on the bar too, so the items come back to the
    // centre without their exact places.
    EXPECT_GT(cancelledAt, previewAt + 0.1) << "cancelled at " << cancelledAt;
    EXPECT_TRUE(rowMarked);
    EXPECT_EQ(applyTitle, "Apply " + HistoryPageProjection::timestampText(minted->timestamp));
    EXPECT_TRUE(buttonsHiddenAfterCancel);
    // Applied, the older version stays on the bar and a new version ends the list.
    EXPECT_NEAR(appliedAt, previewAt, 0.02);
    EXPECT_EQ(versionsAfter, versionsBefore + 1);
    EXPECT_EQ(rowsAfterApply, versionsAfter);
    EXPECT_NE(newestID, minted->id);
    EXPECT_TRUE(buttonsHiddenAfterApply);
    EXPECT_EQ(previewedAfterApply, std::nullopt);
    const auto written = ConfigStore::read(stored.file());
    ASSERT_TRUE(written);
    EXPECT_EQ(PresetEnvelopeIO::decodeEnvelope(*written).envelope.config.sections,
              older.config.sections)
        << "the applied version is what the bar keeps";
}

// The modal the program shows now, when it has the object name given.
QWidget* modalNamed(const char* name) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(name) ? modal : nullptr;
}

// Every text a modal shows in its labels and boxes, in the order they were made.
std::vector<std::string> textsOf(QWidget& modal) {
    std::vector<std::string> texts;
    for (auto* label : modal.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.push_back(label->text().toStdString());
        }
    }
    for (auto* box : modal.findChildren<QCheckBox*>()) {
        texts.push_back(box->accessibleName().toStdString());
    }
    return texts;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    return std::ranges::any_of(
        texts, [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

TEST(ProgramBarX11, ASavedFileLoadsBackWithItsReviewAndTheLoadIsOneUndoStep) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("shared-file");
    ASSERT_TRUE(ConfigStore::write(bytesOf(FlagshipPresets::spar()), stored.file()));
    const auto shared = stored.folder() / "Trip.vorlaneshare";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    enum class Stage {
        settling,
        opening,
        saving,
        saved,
        changing,
        changed,
        loading,
        reviewing,
        loaded,
        restored,
        undoing,
        done
    };
    Stage stage = Stage::settling;
    std::optional<MainAlign> first;
    double firstAt = 1.0;
    double changedAt = 1.0;
    double restoredAt = 1.0;
    double undoneAt = 1.0;
    std::vector<std::string> savedTexts;
    std::vector<std::string> reviewTexts;
    std::vector<std::string> loadedTexts;
    QString undoLabel;
    // A click that opens a modal runs from a turn of its own, so this step's timer keeps
    // answering while the modal's loop runs.
    auto clickLater = [](QAbstractButton* button) {
        QTimer::singleShot(0, button, [button] { button->click(); });
    };
    auto clickAlertButton = [&](QWidget& modal, int index) {
        auto* button =
            modal.findChild<QAbstractButton*>(QStringLiteral("preset-alert-button-%1").arg(index));
        if (button != nullptr) {
            clickLater(button);
        }
        return button != nullptr;
    };
    // Chooses the shared file in the file panel of this name, once it is up.
    auto chooseSharedFile = [&](const char* panelName, Stage next) {
        auto* panel = qobject_cast<QFileDialog*>(modalNamed(panelName));
        // The toolkit's dialog leaves its name field alone when selectFile is called while the
        // field has the focus, so the name is typed into the field as a user would.
        auto* name = panel ? panel->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (name != nullptr) {
            panel->setDirectory(QString::fromStdString(shared.parent_path().string()));
            name->setText(QString::fromStdString(shared.filename().string()));
            static_cast<QDialog*>(panel)->accept();
            // The panel refuses while it has not yet listed the folder; it is asked again on
            // the next turn.
            if (!panel->isVisible()) {
                stage = next;
            }
        }
    };
    // Keeps what the preset alert up now says and answers its first button.
    auto answerAlert = [&](std::vector<std::string>& texts, Stage next) {
        auto* alert = modalNamed("preset-alert");
        if (alert != nullptr) {
            texts = textsOf(*alert);
            if (clickAlertButton(*alert, 0)) {
                stage = next;
            }
        }
    };
    auto commandButton = [](SettingsSidebarController& window, const QString& title) {
        for (auto* button : window.window().findChildren<QPushButton*>()) {
            if (button->text() == title && button->isVisible()) {
                return button;
            }
        }
        return static_cast<QPushButton*>(nullptr);
    };
    const auto run = runProgramUntil(60s, [&](BarController& bar, shell::AppDelegate& delegate) {
        const RenderCoordinator& coordinator = renderOf(bar);
        const bool settled = test_support::showsIcon(coordinator, test_support::probeEntry) &&
                             !test_support::itemViewsMove(coordinator);
        const auto justify = firstSectionJustify(bar);
        auto probeAt = [&](const char* name) {
            return firstShownAt(
                test_support::panelScreenshot(substrateOf(bar), artifactFolder, name),
                test_support::probeColor);
        };
        const auto window = delegate.settingsWindow();
        switch (stage) {
        case Stage::settling: {
            if (!settled) {
                return false;
            }
            first = justify;
            firstAt = probeAt("shared-before.png");
            if (!chooseSettingsInStatusMenu(delegate)) {
                return false;
            }
            stage = Stage::opening;
            return false;
        }
        case Stage::opening: {
            auto* save = window ? commandButton(*window, QStringLiteral("Save\u2026")) : nullptr;
            if (save == nullptr) {
                return false;
            }
            clickLater(save);
            stage = Stage::saving;
            return false;
        }
        case Stage::saving:
            chooseSharedFile("preset-save-panel", Stage::saved);
            return false;
        case Stage::saved:
            answerAlert(savedTexts, Stage::changing);
            return false;
        case Stage::changing: {
            if (QApplication::activeModalWidget() != nullptr || !window) {
                return false;
            }
            // The bar's items go to its start, as the Regions page sets them.
            if (!pickStartAlignmentThroughSearch(*window)) {
                return false;
            }
            stage = Stage::changed;
            return false;
        }
        case Stage::changed: {
            if (!settled || justify != MainAlign::start || !window) {
                return false;
            }
            // The alignment is written before the pass that moves the items runs: until that
            // pass, nothing moves and the strip still shows the old places.
            changedAt = probeAt("shared-changed.png");
            if (changedAt + 0.1 >= firstAt) {
                return false;
            }
            window->showDestination(std::string(SettingsHostModel::generalID));
            auto* load = commandButton(*window, QStringLiteral("Load\u2026"));
            if (load == nullptr) {
                return false;
            }
            clickLater(load);
            stage = Stage::loading;
            return false;
        }
        case Stage::loading:
            chooseSharedFile("preset-open-panel", Stage::reviewing);
            return false;
        case Stage::reviewing:
            // Load, with the parts the review offers.
            answerAlert(reviewTexts, Stage::loaded);
            return false;
        case Stage::loaded:
            answerAlert(loadedTexts, Stage::restored);
            return false;
        case Stage::restored: {
            if (QApplication::activeModalWidget() != nullptr || !settled || justify != first ||
                !window) {
                return false;
            }
            // As when changed: the alignment is back before the pass that moves the items, so
            // the strip is read again until they stand where they stood when saved.
            restoredAt = probeAt("shared-loaded.png");
            if (std::abs(restoredAt - firstAt) > 0.02) {
                return false;
            }
            auto* back = window->window().findChild<QAbstractButton*>("settings.step.back");
            if (back == nullptr || !back->isEnabled()) {
                return false;
            }
            undoLabel = back->accessibleName();
            back->click();
            stage = Stage::undoing;
            return false;
        }
        case Stage::undoing:
            if (!settled || justify != MainAlign::start) {
                return false;
            }
            // Undone, the items go back to the start they were changed to.
            undoneAt = probeAt("shared-undone.png");
            if (std::abs(undoneAt - changedAt) > 0.02) {
                return false;
            }
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.reached) << "stopped at stage " << static_cast<int>(stage)
                             << "; the review showed " << ::testing::PrintToString(reviewTexts);
    EXPECT_TRUE(std::filesystem::exists(shared));
    EXPECT_TRUE(anyContains(savedTexts, "Preset saved")) << ::testing::PrintToString(savedTexts);
    EXPECT_NE(first, MainAlign::start) << "the bar must start elsewhere for the change to show";
    EXPECT_TRUE(anyContains(reviewTexts, "What this file would change"));
    // The review names the part the change lies in and the value it would take back.
    EXPECT_TRUE(anyContains(reviewTexts, "Regions")) << ::testing::PrintToString(reviewTexts);
    EXPECT_TRUE(anyContains(loadedTexts, "Preset applied"))
        << ::testing::PrintToString(loadedTexts);
    EXPECT_LT(changedAt + 0.1, firstAt) << "before " << firstAt << ", changed " << changedAt;
    // Loaded, the items stand where they stood when the file was saved.
    EXPECT_NEAR(restoredAt, firstAt, 0.02);
    EXPECT_TRUE(undoLabel.startsWith("Undo ")) << undoLabel.toStdString();
    EXPECT_NEAR(undoneAt, changedAt, 0.02) << "the load undone, the items stand at the start again";
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

// The share of the strip's pixels within a small distance of the colour.
double shareOf(const QImage& strip, const QColor& colour) {
    if (strip.width() == 0 || strip.height() == 0) {
        return 0.0;
    }
    std::size_t near = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QColor pixel = strip.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 &&
                std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12) {
                ++near;
            }
        }
    }
    return static_cast<double>(near) / (static_cast<double>(strip.width()) * strip.height());
}

// The colour most of the strip shows, by pixels of exactly that colour.
QColor mostCommonColour(const QImage& strip) {
    std::map<QRgb, std::size_t> counts;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            ++counts[strip.pixel(x, y) | 0xff000000u];
        }
    }
    const auto most = std::ranges::max_element(
        counts, [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

TEST(ProgramBarX11, ASolidColorBackgroundPaintsThePanelAndUndoBringsBackItsSurface) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("solid-background");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    const QColor chosen(200, 30, 150);
    const CodableColor chosenColor{200.0 / 255.0, 30.0 / 255.0, 150.0 / 255.0, 1.0};
    std::optional<QColor> before;
    double beforeShare = 0.0;
    bool written = false;
    bool painted = false;
    bool undone = false;
    double chosenShare = 0.0;
    double afterShare = 0.0;
    QColor after;
    bool evenSurface = false;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!evenSurface) {
            // The surface undo must bring back, one step of its own: an even one, whose most
            // common color covers the bar (the default glass is lit unevenly across it).
            const auto& settings = BarControllerTestAccess::settings(bar);
            settings->writeSetting(builtin::materials,
                                   std::string(BundledMaterialExtension::materialConfigKey),
                                   std::string(BundledMaterialKey::frosted));
            settings->settleOpenUndoStep();
            evenSurface = true;
            return false;
        }
        if (!substrate.panel().isVisible() ||
            !test_support::showsIcon(coordinator, test_support::probeEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        // The screen's own pixels under the bar's rectangle (a bottom bar).
        const platform::Rect frame = substrate.currentFrame();
        const QImage strip = screenStrip(frame).copy(static_cast<int>(frame.minX()), 0,
                                                     static_cast<int>(frame.width()),
                                                     static_cast<int>(frame.height()));
        const auto& settings = BarControllerTestAccess::settings(bar);
        if (!written) {
            // The surface the panel draws before the change, once the screen shows it too.
            before = mostCommonColour(
                test_support::panelScreenshot(substrate, artifactFolder, "background-before.png"));
            beforeShare = shareOf(strip, *before);
            strip.save(QString::fromStdString(artifactFolder + "/background-before-screen.png"));
            if (beforeShare < 0.15) {
                return false;
            }
            settings->writeSetting(builtin::materials,
                                   std::string(BundledMaterialExtension::solidColorConfigKey),
                                   chosenColor.settingsToken());
            settings->writeSetting(builtin::materials,
                                   std::string(BundledMaterialExtension::materialConfigKey),
                                   std::string(BundledMaterialExtension::solidFormChoice));
            written = true;
            return false;
        }
        if (!painted) {
            chosenShare = shareOf(strip, chosen);
            if (chosenShare < 0.15) {
                return false;
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder, "background-solid.png");
            painted = true;
            settings->settleOpenUndoStep();
            settings->undo();
            undone = true;
            return false;
        }
        afterShare = shareOf(strip, *before);
        after = mostCommonColour(strip);
        return shareOf(strip, chosen) < 0.01 && afterShare >= 0.15;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(written) << "the bar never showed its item";
    ASSERT_TRUE(before.has_value());
    EXPECT_GE(beforeShare, 0.15) << "the screen never showed the panel's own surface colour";
    EXPECT_NE(before->rgb(), chosen.rgb()) << "the bar must start in another colour";
    EXPECT_TRUE(painted) << "the chosen colour covered only " << chosenShare << " of the bar";
    EXPECT_TRUE(undone);
    EXPECT_TRUE(run.reached) << "after undo the first colour covered " << afterShare
                             << " of the bar, which showed " << after.name().toStdString()
                             << " more than any other colour, not " << before->name().toStdString();
}

// The settings window's page of this title, once the window is up; false before.
bool showSettingsPage(SettingsSidebarController& window, shell::AppDelegate& delegate,
                      const std::string& title) {
    for (const auto& destination : shell::renderedSettingsDestinations(delegate.weak_from_this())) {
        if (destination.title == title) {
            window.showDestination(destination);
            return true;
        }
    }
    return false;
}

// Picks a file for the bar's background as a user does: "Your Own Media" as the background,
// then "Choose…" on the Background page and the file in the open panel. Each call takes the next
// step that can be taken now; true once the panel took the file.
class MediaPickSteps {
public:
    explicit MediaPickSteps(std::filesystem::path file) : file_(std::move(file)) {}

    bool advance(BarController& bar, shell::AppDelegate& delegate) {
        const auto window = delegate.settingsWindow();
        switch (stage_) {
        case Stage::choosingMedia:
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                std::string(BundledMaterialExtension::mediaFormChoice));
            if (chooseSettingsInStatusMenu(delegate)) {
                stage_ = Stage::opening;
            }
            return false;
        case Stage::opening:
            if (window && showSettingsPage(*window, delegate, "Background")) {
                stage_ = Stage::clicking;
            }
            return false;
        case Stage::clicking: {
            auto* choose = findButton(window->window(), "Choose\u2026");
            if (choose == nullptr) {
                return false;
            }
            // The panel runs its own loop: it is opened from a later turn, not from inside
            // this step.
            QTimer::singleShot(0, choose, &QAbstractButton::click);
            stage_ = Stage::picking;
            return false;
        }
        case Stage::picking: {
            auto* panel = qobject_cast<QFileDialog*>(modalNamed("open-panel"));
            auto* name = panel ? panel->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (name == nullptr) {
                return false;
            }
            panel->setDirectory(QString::fromStdString(file_.parent_path().string()));
            name->setText(QString::fromStdString(file_.filename().string()));
            static_cast<QDialog*>(panel)->accept();
            if (!panel->isVisible()) {
                stage_ = Stage::done;
            }
            return false;
        }
        case Stage::done:
            return true;
        }
        return false;
    }

    // How far the pick got, for a failure to say.
    std::string stageName() const {
        static const char* const names[] = {"choosing the media background", "opening Settings",
                                            "clicking Choose…", "picking in the open panel",
                                            "done"};
        return names[static_cast<int>(stage_)];
    }

private:
    enum class Stage { choosingMedia, opening, clicking, picking, done };

    static QAbstractButton* findButton(QWidget& root, const char* text) {
        for (auto* button : root.findChildren<QAbstractButton*>()) {
            if (button->text() == QString::fromUtf8(text) && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }

    std::filesystem::path file_;
    Stage stage_ = Stage::choosingMedia;
};

// The screen's own pixels under the bar (a bottom bar).
QImage barStrip(BarPanelSubstrate& substrate) {
    const platform::Rect frame = substrate.currentFrame();
    return screenStrip(frame).copy(static_cast<int>(frame.minX()), 0,
                                   static_cast<int>(frame.width()),
                                   static_cast<int>(frame.height()));
}

// The rows of the strip above its items (its top eighth, but for the edge itself), from `left`
// (inclusive) to `right`: where only the background shows.
struct Band {
    int left = 0;
    int right = 0;
};

std::vector<QRgb> pixelsAboveItems(const QImage& strip, Band band) {
    std::vector<QRgb> pixels;
    for (int y = 2; y < std::max(3, strip.height() / 8); ++y) {
        for (int x = std::max(band.left, 0); x < std::min(band.right, strip.width()); ++x) {
            pixels.push_back(strip.pixel(x, y));
        }
    }
    return pixels;
}

QColor meanOf(const std::vector<QRgb>& pixels) {
    if (pixels.empty()) {
        return QColor();
    }
    double red = 0;
    double green = 0;
    double blue = 0;
    for (const QRgb pixel : pixels) {
        red += qRed(pixel);
        green += qGreen(pixel);
        blue += qBlue(pixel);
    }
    const auto count = static_cast<double>(pixels.size());
    return QColor(static_cast<int>(red / count), static_cast<int>(green / count),
                  static_cast<int>(blue / count));
}

// The median step of the red channel from one pixel to the next along the rows above the items:
// 255 over the stripes themselves, near 0 once they are blurred.
int medianRedStep(const QImage& strip, Band band) {
    std::vector<int> steps;
    for (int y = 2; y < std::max(3, strip.height() / 8); ++y) {
        for (int x = std::max(band.left, 0); x + 1 < std::min(band.right, strip.width()); ++x) {
            steps.push_back(std::abs(qRed(strip.pixel(x + 1, y)) - qRed(strip.pixel(x, y))));
        }
    }
    if (steps.empty()) {
        return 255;
    }
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                     steps.end());
    return steps[steps.size() / 2];
}

// What a background drawn over the desktop's picture showed: its two ends and how sharp it is.
struct BlurReading {
    QColor leftEnd;
    QColor rightEnd;
    int medianStep = 255;
    double floorShare = 1.0;

    // Red stripes show through on the left and blue ones on the right, blurred smooth: the left
    // is redder than the right, the right bluer than the left.
    bool showsTheBlurredPicture() const {
        return leftEnd.red() > rightEnd.red() + 10 && rightEnd.blue() > leftEnd.blue() + 10 &&
               medianStep <= 3;
    }
    std::string describe() const {
        std::ostringstream text;
        text << "left third " << leftEnd.name().toStdString() << ", right third "
             << rightEnd.name().toStdString() << ", median step " << medianStep
             << ", floor color over " << floorShare << " of the bar";
        return text.str();
    }
};

// The screen's own pixels where the bar's rectangle stands (it may stand clear of the edge).
QImage screenUnderBar(BarPanelSubstrate& substrate) {
    const platform::Rect frame = substrate.currentFrame();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen
        ->grabWindow(0, static_cast<int>(frame.minX()),
                     screen->geometry().height() - static_cast<int>(frame.maxY()),
                     static_cast<int>(frame.width()), static_cast<int>(frame.height()))
        .toImage();
}

BlurReading readBlur(const QImage& strip) {
    BlurReading reading;
    // Clear of the rounded corners.
    const int corner = std::min(16, strip.width() / 8);
    const Band whole{corner, strip.width() - corner};
    reading.leftEnd = meanOf(pixelsAboveItems(strip, Band{corner, strip.width() / 3}));
    reading.rightEnd =
        meanOf(pixelsAboveItems(strip, Band{strip.width() * 2 / 3, strip.width() - corner}));
    reading.medianStep = medianRedStep(strip, whole);
    const auto floor = BundledMaterialExtension::floorColor;
    reading.floorShare = shareOf(strip, QColor::fromRgbF(static_cast<float>(floor.red),
                                                         static_cast<float>(floor.green),
                                                         static_cast<float>(floor.blue)));
    return reading;
}

// Frosted and Liquid Glass over a desktop picture of sharp stripes, red on the screen's left half
// and blue on its right, named on the root once the bar is up (so the bar follows the picture it
// is given later): each shows the stripes' colors on the bar's left and right, blurred smooth,
// where a plain fill would show one color throughout and no blur the stripes themselves.
TEST(ProgramBarX11, FrostedAndLiquidGlassShowTheDesktopPictureBlurredBehindTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("glass-backgrounds");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    std::unique_ptr<test_support::RootBackground> picture;
    const auto stripes = [](std::uint16_t width, std::uint16_t height) {
        std::vector<test_support::RootFill> fills;
        for (int x = 0; x < width; x += 4) {
            fills.push_back({static_cast<std::int16_t>(x), 0, 2, height,
                             x < width / 2 ? 0xFF0000u : 0x0000FFu});
        }
        return fills;
    };
    enum class Stage { waiting, frosted, glass, done };
    Stage stage = Stage::waiting;
    BlurReading frosted;
    BlurReading glass;
    QImage frostedStrip;
    QImage glassStrip;
    bool frostedSeen = false;
    // Each material has its own while to show, so a failure of the first still reads the second.
    std::chrono::steady_clock::time_point stageStart;
    const auto stageOver = [&] { return std::chrono::steady_clock::now() - stageStart > 15s; };
    const auto run = runProgramUntil(40s, [&](BarController& bar) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!substrate.panel().isVisible() ||
            !test_support::showsIcon(coordinator, test_support::probeEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        const auto& settings = BarControllerTestAccess::settings(bar);
        const auto pick = [&](std::string_view material) {
            settings->writeSetting(builtin::materials,
                                   std::string(BundledMaterialExtension::materialConfigKey),
                                   std::string(material));
        };
        switch (stage) {
        case Stage::waiting: {
            pick(BundledMaterialKey::frosted);
            QScreen* screen = QGuiApplication::primaryScreen();
            const auto width = static_cast<std::uint16_t>(screen->geometry().width());
            const auto height = static_cast<std::uint16_t>(screen->geometry().height());
            picture =
                std::make_unique<test_support::RootBackground>(0x000000u, stripes(width, height));
            stage = Stage::frosted;
            stageStart = std::chrono::steady_clock::now();
            return false;
        }
        case Stage::frosted: {
            frostedStrip = screenUnderBar(substrate);
            frosted = readBlur(frostedStrip);
            frostedSeen = frosted.showsTheBlurredPicture();
            if (!frostedSeen && !stageOver()) {
                return false;
            }
            pick(BundledMaterialKey::liquidGlass);
            stage = Stage::glass;
            stageStart = std::chrono::steady_clock::now();
            return false;
        }
        case Stage::glass: {
            glassStrip = screenUnderBar(substrate);
            glass = readBlur(glassStrip);
            if (!glass.showsTheBlurredPicture() || glass.floorShare > 0.3) {
                return false;
            }
            stage = Stage::done;
            return true;
        }
        case Stage::done:
            return true;
        }
        return false;
    });
    picture.reset();
    clients.clear();
    std::filesystem::create_directories(artifactFolder);
    frostedStrip.save(QString::fromStdString(artifactFolder + "/background-frosted.png"));
    glassStrip.save(QString::fromStdString(artifactFolder + "/background-glass.png"));

    EXPECT_EQ(run.status, 0);
    ASSERT_NE(stage, Stage::waiting) << "the bar never showed its item";
    EXPECT_TRUE(frostedSeen) << "Frosted showed " << frosted.describe();
    EXPECT_TRUE(run.reached) << "Liquid Glass showed " << glass.describe();
}

// Where a compositing manager announces that it blurs behind the region a window names (it
// puts _KDE_NET_WM_BLUR_BEHIND_REGION on the root, as this test does for xcompmgr), the glass bar
// names its rounded shape on its own window: rows that together span exactly the bar's
// rectangle inside the panel, cut at its corners; a solid background names none.
TEST(ProgramBarX11, ACompositorThatBlursBehindIsNamedTheGlassBarsShape) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const std::string hint = "_KDE_NET_WM_BLUR_BEHIND_REGION";
    const auto announce = [&](bool on) {
        ChildProcess xprop(
            on ? std::vector<std::string>{"xprop", "-root", "-f", hint, "32c", "-set", hint, "0"}
               : std::vector<std::string>{"xprop", "-root", "-remove", hint});
        return xprop.waitForExit(3s) == std::optional<int>(0);
    };
    ASSERT_TRUE(announce(true));
    const StoredConfiguration stored("glass-blur-hint");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";
    std::optional<std::vector<std::uint32_t>> named;
    std::optional<std::vector<std::uint32_t>> afterSolid;
    platform::Rect expected;
    bool spans = false;
    bool cornersCut = false;
    bool solidPicked = false;
    const auto run = runProgramUntil(30s, [&](BarController& bar) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!substrate.panel().isVisible() ||
            !test_support::showsIcon(coordinator, test_support::probeEntry) ||
            test_support::itemViewsMove(coordinator)) {
            return false;
        }
        const auto window = substrate.panel().windowNumber();
        if (!solidPicked) {
            const platform::Rect panel = substrate.panelFrame();
            const platform::Rect frame = substrate.currentFrame();
            expected = platform::Rect{{frame.minX() - panel.minX(), panel.maxY() - frame.maxY()},
                                      frame.size};
            named = cardinalProperty(window, hint);
            if (!named || named->empty() || named->size() % 4 != 0) {
                return false;
            }
            double left = 1e9;
            double top = 1e9;
            double right = -1e9;
            double bottom = -1e9;
            bool corner = false;
            for (std::size_t at = 0; at + 3 < named->size(); at += 4) {
                const double x = (*named)[at];
                const double y = (*named)[at + 1];
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + (*named)[at + 2]);
                bottom = std::max(bottom, y + (*named)[at + 3]);
                // The top row starts in from the left: the corner is cut.
                corner = corner || (y == expected.minY() && x > expected.minX());
            }
            spans = std::abs(left - expected.minX()) <= 1 && std::abs(top - expected.minY()) <= 1 &&
                    std::abs(right - expected.maxX()) <= 1 &&
                    std::abs(bottom - expected.maxY()) <= 1;
            cornersCut = corner;
            if (!spans) {
                return false;
            }
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::materials, std::string(BundledMaterialExtension::materialConfigKey),
                std::string(BundledMaterialKey::solidSystem));
            solidPicked = true;
            return false;
        }
        afterSolid = cardinalProperty(window, hint);
        return afterSolid && afterSolid->empty();
    });
    clients.clear();
    EXPECT_TRUE(announce(false));

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(spans) << "named " << describeValues(named) << " for the bar at " << expected.minX()
                       << "," << expected.minY() << " " << expected.width() << "x"
                       << expected.height();
    EXPECT_TRUE(cornersCut) << describeValues(named);
    EXPECT_TRUE(run.reached) << "with a solid background the window names "
                             << describeValues(afterSolid);
}

TEST(ProgramBarX11, AChosenPictureBackgroundShowsAndUndoTakesItOffAgain) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("picked-picture");
    const QColor picture(40, 190, 90);
    const auto file = stored.folder() / "meadow.png";
    {
        QImage image(320, 48, QImage::Format_RGB32);
        image.fill(picture);
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    MediaPickSteps pick(file);
    bool started = false;
    bool shown = false;
    bool undone = false;
    double shownShare = 0.0;
    double afterShare = 1.0;
    std::string summary;
    std::string pageSummary;
    const auto run = runProgramUntil(60s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!started) {
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator) ||
                shareOf(barStrip(substrate), picture) > 0.01) {
                return false;
            }
            started = true;
        }
        if (!pick.advance(bar, delegate)) {
            return false;
        }
        const auto& settings = BarControllerTestAccess::settings(bar);
        if (!shown) {
            shownShare = shareOf(barStrip(substrate), picture);
            if (shownShare < 0.15) {
                return false;
            }
            summary = settings->backgroundCanvasKind().text();
            // The Background page, still shown since the pick, reads the measured picture by
            // itself.
            const auto window = delegate.settingsWindow();
            const auto* line =
                window ? window->window().findChild<QLabel*>("settings.media.summary") : nullptr;
            pageSummary = line ? line->text().toStdString() : "";
            if (pageSummary != summary) {
                return false;
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder,
                                                "background-picture.png");
            shown = true;
            settings->settleOpenUndoStep();
            settings->undo();
            undone = true;
            return false;
        }
        afterShare = shareOf(barStrip(substrate), picture);
        return afterShare < 0.01;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(started) << "the bar never settled";
    EXPECT_TRUE(shown) << "the picture covered only " << shownShare
                       << " of the bar; the pick got as far as " << pick.stageName();
    EXPECT_EQ(summary, "Your media, 320 by 48 pixels.");
    EXPECT_EQ(pageSummary, summary) << "the Background page's media line";
    EXPECT_TRUE(undone);
    EXPECT_TRUE(run.reached) << "after undo the picture still covered " << afterShare
                             << " of the bar";
}

// The share of the strip's pixels within `tolerance` of the colour in each channel.
double nearShareOf(const QImage& strip, const QColor& colour, int tolerance) {
    if (strip.isNull()) {
        return 0.0;
    }
    std::size_t near = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QColor pixel = strip.pixelColor(x, y);
            near += std::abs(pixel.red() - colour.red()) <= tolerance &&
                            std::abs(pixel.green() - colour.green()) <= tolerance &&
                            std::abs(pixel.blue() - colour.blue()) <= tolerance
                        ? 1
                        : 0;
        }
    }
    return double(near) / double(strip.width() * strip.height());
}

// The share of pixels two pictures of one size differ in.
double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 0.0;
    }
    std::size_t differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += (a.pixel(x, y) | 0xff000000u) != (b.pixel(x, y) | 0xff000000u) ? 1 : 0;
        }
    }
    return double(differing) / double(a.width() * a.height());
}

// Watches the bar's strip play a clip: first a picture in which the clip's ground covers much of
// the bar (decoded, so near its colour rather than exactly it), then, at least 300 ms later, one
// that differs from it. Both are saved as <name>-1.png and <name>-2.png.
struct PlayingStrip {
    QColor ground;
    std::string name;
    QImage first;
    std::chrono::steady_clock::time_point firstAt;
    double groundShare = 0.0;
    double moved = 0.0;

    enum class Step { waiting, firstTaken, moved };
    Step take(const QImage& strip) {
        if (first.isNull()) {
            groundShare = nearShareOf(strip, ground, 24);
            if (groundShare < 0.15) {
                return Step::waiting;
            }
            first = strip;
            firstAt = std::chrono::steady_clock::now();
            first.save(QString::fromStdString(artifactFolder + "/" + name + "-1.png"));
            return Step::firstTaken;
        }
        if (std::chrono::steady_clock::now() - firstAt < 300ms) {
            return Step::waiting;
        }
        moved = differingShare(strip, first);
        if (moved < 0.02) {
            return Step::waiting;
        }
        strip.save(QString::fromStdString(artifactFolder + "/" + name + "-2.png"));
        return Step::moved;
    }
};

TEST(ProgramBarX11, AChosenVideoBackgroundMovesOnTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("picked-video");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    std::optional<std::filesystem::path> clip;
    bool recorded = false;
    std::optional<MediaPickSteps> pick;
    const QColor clipGround(platform::testing::clipGroundRed, platform::testing::clipGroundGreen,
                            platform::testing::clipGroundBlue);
    PlayingStrip playing{clipGround, "background-video"};
    std::string summary;
    std::vector<std::string> modalTexts;
    std::string lastSummary;
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!recorded) {
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            // Recorded in the program's own engine, which runs the loop meanwhile.
            clip = platform::testing::recordWebMClip(stored.folder() / "clips");
            recorded = true;
            if (!clip) {
                return true;
            }
            pick.emplace(*clip);
            return false;
        }
        if (!pick->advance(bar, delegate)) {
            return false;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // A refusal says why in its alert.
            modalTexts = textsOf(*modal);
        }
        lastSummary = BarControllerTestAccess::settings(bar)->backgroundCanvasKind().text();
        const auto step = playing.take(barStrip(substrate));
        if (step == PlayingStrip::Step::firstTaken) {
            summary = BarControllerTestAccess::settings(bar)->backgroundCanvasKind().text();
        }
        return step == PlayingStrip::Step::moved;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(recorded) << "the bar never settled";
    ASSERT_TRUE(clip.has_value()) << "the engine recorded no clip";
    EXPECT_FALSE(playing.first.isNull())
        << "the clip's ground covered " << playing.groundShare << " of the bar; the pick "
        << "got as far as " << (pick ? pick->stageName() : "nothing")
        << (modalTexts.empty() ? "" : "; an alert said: ")
        << (modalTexts.empty() ? "" : modalTexts.front())
        << "; the media row read: " << lastSummary;
    EXPECT_EQ(summary, "Your media, 160 by 40 pixels.");
    EXPECT_TRUE(run.reached) << "two pictures of the bar differed in only " << playing.moved
                             << " of their pixels";
}

// The files the asset store keeps, each read whole.
std::vector<std::vector<std::uint8_t>> keptAssets() {
    std::vector<std::vector<std::uint8_t>> kept;
    std::error_code error;
    const auto folder = platform::supportDirectory() / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return kept;
}

TEST(ProgramBarX11, AChosenH264VideoBackgroundIsConvertedOnceAndMovesOnTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("picked-h264-video");
    std::error_code ignored;
    std::filesystem::remove_all(platform::supportDirectory() / "assets", ignored);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    // Two seconds of H.264 in MPEG-4, which the web engine here cannot decode.
    const auto clipBytes = testing::makeH264Clip();
    ASSERT_TRUE(clipBytes.has_value()) << "the libraries made no H.264 clip";
    const auto clip = stored.folder() / "clips" / "clip.mp4";
    std::filesystem::create_directories(clip.parent_path());
    {
        std::ofstream out(clip, std::ios::binary);
        out.write(reinterpret_cast<const char*>(clipBytes->data()),
                  static_cast<std::streamsize>(clipBytes->size()));
    }

    bool settled = false;
    MediaPickSteps pick(clip);
    const QColor clipGround(testing::h264GroundRed, testing::h264GroundGreen,
                            testing::h264GroundBlue);
    PlayingStrip playing{clipGround, "background-h264"};
    std::string summary;
    std::string pageSummary;
    std::vector<std::string> modalTexts;
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!settled) {
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            settled = true;
        }
        if (!pick.advance(bar, delegate)) {
            return false;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalTexts = textsOf(*modal);
        }
        const auto step = playing.take(barStrip(substrate));
        if (step == PlayingStrip::Step::firstTaken) {
            summary = BarControllerTestAccess::settings(bar)->backgroundCanvasKind().text();
            const auto window = delegate.settingsWindow();
            const auto* line =
                window ? window->window().findChild<QLabel*>("settings.media.summary") : nullptr;
            pageSummary = line ? line->text().toStdString() : "";
            (void)test_support::panelScreenshot(substrate, artifactFolder,
                                                "background-h264-bar.png");
        }
        return step == PlayingStrip::Step::moved;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(settled) << "the bar never settled";
    EXPECT_FALSE(playing.first.isNull())
        << "the clip's ground covered " << playing.groundShare
        << " of the bar; the pick got as far as " << pick.stageName()
        << (modalTexts.empty() ? "" : "; an alert said: ")
        << (modalTexts.empty() ? "" : modalTexts.front());
    EXPECT_EQ(summary, "Your media, 160 by 40 pixels.");
    EXPECT_EQ(pageSummary, summary) << "the Background page's media line";
    EXPECT_TRUE(run.reached) << "two pictures of the bar differed in only " << playing.moved
                             << " of their pixels";
    // What the store keeps is the converted WebM, not the file picked.
    const auto kept = keptAssets();
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<std::uint8_t> ebml = {0x1a, 0x45, 0xdf, 0xa3};
    ASSERT_GE(kept.front().size(), ebml.size());
    EXPECT_TRUE(std::equal(ebml.begin(), ebml.end(), kept.front().begin()))
        << "the kept file is no WebM";
    EXPECT_NE(kept.front(), *clipBytes);
}

// A fragment shader far heavier than software GL can draw five times a second.
constexpr const char* heavyShader = R"(precision highp float;
uniform float uTime;
uniform vec2 uResolution;
void main() {
    vec2 p = gl_FragCoord.xy / uResolution;
    float v = 0.0;
    for (int i = 0; i < 200000; i++) {
        v += sin(p.x * float(i) * 0.001 + uTime) * cos(p.y * float(i) * 0.002);
    }
    gl_FragColor = vec4(fract(v), 0.3, 0.6, 1.0);
}
)";

TEST(ProgramBarX11,
     AShaderBackgroundThatKeepsMissingItsFrameBudgetIsPausedAndResumedFromTheStatusMenu) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    if (std::getenv("VORLANE_TEST_SOFTWARE_WEBGL") == nullptr) {
        GTEST_SKIP() << "needs the engine's software WebGL (VORLANE_TEST_SOFTWARE_WEBGL=1)";
    }
    const StoredConfiguration stored("heavy-shader");
    const auto file = stored.folder() / "heavy.frag";
    {
        std::ofstream out(file);
        out << heavyShader;
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    MediaPickSteps pick(file);
    bool started = false;
    bool paused = false;
    bool resumed = false;
    std::vector<std::string> rows;
    const std::string statement =
        "Vorlane paused your shader. It kept missing its own frame budget.";
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        const RenderCoordinator& coordinator = renderOf(bar);
        if (!started) {
            if (!substrateOf(bar).panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry)) {
                return false;
            }
            started = true;
        }
        if (!pick.advance(bar, delegate)) {
            return false;
        }
        platform::Menu menu;
        delegate.rebuildStatusMenu(menu);
        rows.clear();
        for (const auto& item : menu.items()) {
            rows.push_back(item.title);
        }
        const auto& settings = BarControllerTestAccess::settings(bar);
        if (!paused) {
            if (menu.item(statement) == nullptr) {
                return false;
            }
            paused = true;
            const auto* resume = menu.item("Resume your shader");
            if (resume == nullptr || !resume->action) {
                return false;
            }
            resume->action();
            return false;
        }
        resumed = !settings->suspendedCanvasLabel().has_value() && menu.item(statement) == nullptr;
        return resumed;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(started) << "the bar never showed";
    std::string shownRows;
    for (const auto& row : rows) {
        shownRows += "\n  " + row;
    }
    EXPECT_TRUE(paused) << "the status menu never said the shader was paused; it showed:"
                        << shownRows;
    EXPECT_TRUE(resumed) << "the shader was not resumed; the status menu showed:" << shownRows;
}

// Counts the animation frames the background's page asks for: its first call puts a counter in
// front of the window's requestAnimationFrame (which the page's script looks up at each call),
// and each call answers the requests since the previous one.
constexpr const char* frameRequestCounter =
    "(function(){if(window.__testFrameRequests===undefined){window.__testFrameRequests=0;"
    "var kept=window.requestAnimationFrame.bind(window);"
    "window.requestAnimationFrame=function(callback){window.__testFrameRequests+=1;"
    "return kept(callback);};}var n=window.__testFrameRequests;window.__testFrameRequests=0;"
    "return n;})()";
// The page of the canvas the bar's background draws now; null while it draws none.
std::shared_ptr<CanvasScriptPort> backgroundPage(BarController& bar) {
    const auto settings = std::dynamic_pointer_cast<ProgramSettingsCoordinator>(
        BarControllerTestAccess::settings(bar));
    return settings && settings->background() ? settings->background()->installedPage() : nullptr;
}

// One script at a time in the background's page: ask() sends it unless an answer is still out,
// and is true once that answer came (an answer of none when the page could not run it). A step
// that needs a span of idle time asks again only once `span` has passed since the last answer.
class PageQuestion {
public:
    bool ask(const std::shared_ptr<CanvasScriptPort>& page, const std::string& script,
             std::chrono::milliseconds span = 0ms) {
        if (!asked_) {
            if (!page || std::chrono::steady_clock::now() - answeredAt_ < span) {
                return false;
            }
            asked_ = true;
            answer_ = std::make_shared<std::optional<std::optional<std::string>>>();
            page->runJavaScript(script, [answer = answer_](std::optional<std::string> value) {
                *answer = std::move(value);
            });
            return false;
        }
        if (!answer_->has_value()) {
            return false;
        }
        asked_ = false;
        answeredAt_ = std::chrono::steady_clock::now();
        last_ = **answer_;
        return true;
    }
    // The last answer as a number, -1 when it was none or no number.
    double number() const {
        if (!last_) {
            return -1;
        }
        char* end = nullptr;
        const double value = std::strtod(last_->c_str(), &end);
        return end != last_->c_str() ? value : -1;
    }
    const std::optional<std::string>& text() const { return last_; }

private:
    bool asked_ = false;
    std::shared_ptr<std::optional<std::optional<std::string>>> answer_;
    std::chrono::steady_clock::time_point answeredAt_{};
    std::optional<std::string> last_;
};

TEST(ProgramBarX11, AStillBackgroundAsksTheEngineForNoFramesWhileIdle) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("still-background");
    const QColor colour(200, 30, 150);
    const QColor picture(40, 190, 90);
    const auto file = stored.folder() / "meadow.png";
    {
        QImage image(320, 48, QImage::Format_RGB32);
        image.fill(picture);
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    enum class Stage { settling, solid, solidIdle, picking, pictureIdle, done };
    Stage stage = Stage::settling;
    MediaPickSteps pick(file);
    PageQuestion frames;
    // Held weakly: the page must go with the program that made it.
    std::weak_ptr<CanvasScriptPort> solidPage;
    double solidRequests = -1;
    double pictureRequests = -1;
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        const auto& settings = BarControllerTestAccess::settings(bar);
        switch (stage) {
        case Stage::settling:
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            settings->writeSetting(
                builtin::materials, std::string(BundledMaterialExtension::solidColorConfigKey),
                CodableColor{200.0 / 255.0, 30.0 / 255.0, 150.0 / 255.0, 1.0}.settingsToken());
            settings->writeSetting(builtin::materials,
                                   std::string(BundledMaterialExtension::materialConfigKey),
                                   std::string(BundledMaterialExtension::solidFormChoice));
            stage = Stage::solid;
            return false;
        case Stage::solid:
            // The colour drawn by its page; the first question puts the counter in.
            solidPage = backgroundPage(bar);
            if (shareOf(barStrip(substrate), colour) < 0.15 ||
                !frames.ask(solidPage.lock(), frameRequestCounter)) {
                return false;
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder, "still-solid.png");
            stage = Stage::solidIdle;
            return false;
        case Stage::solidIdle:
            if (!frames.ask(solidPage.lock(), frameRequestCounter, 1500ms)) {
                return false;
            }
            solidRequests = frames.number();
            stage = Stage::picking;
            return false;
        case Stage::picking: {
            if (!pick.advance(bar, delegate)) {
                return false;
            }
            const auto page = backgroundPage(bar);
            // The picture shown, and the redraws that follow its load over (24 in 1.2 s).
            if (page == solidPage.lock() || shareOf(barStrip(substrate), picture) < 0.15 ||
                !frames.ask(page, frameRequestCounter, 1500ms)) {
                return false;
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder, "still-picture.png");
            stage = Stage::pictureIdle;
            return false;
        }
        case Stage::pictureIdle:
            if (!frames.ask(backgroundPage(bar), frameRequestCounter, 1500ms)) {
                return false;
            }
            pictureRequests = frames.number();
            stage = Stage::done;
            return true;
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reached) << "the pick got as far as " << pick.stageName();
    EXPECT_EQ(solidRequests, 0) << "animation frames the solid colour's page asked for in 1.5 s";
    EXPECT_EQ(pictureRequests, 0) << "animation frames the still picture's page asked for in 1.5 s";
}

// The frames asked for since the last reading, the framed vector image's own clock and whether
// the page holds itself as moving (1) or still (0), as "[frames,seconds,moving]".
const std::string framesAndTimeline =
    std::string("[") + frameRequestCounter +
    ",(function(){var f=document.getElementById('vorlane-media-frame');"
    "var d=f&&f.contentDocument;var r=d&&d.documentElement;"
    "return r&&r.getCurrentTime?r.getCurrentTime():-1;})(),"
    "window.__vorlaneMoving===true?1:0]";

struct FramesAndTimeline {
    double frames = -1;
    double seconds = -1;
    double moving = -1;
};

// A framesAndTimeline answer; -1 for each number that did not come.
FramesAndTimeline framesAndSeconds(const std::optional<std::string>& answer) {
    FramesAndTimeline read;
    if (!answer || std::sscanf(answer->c_str(), "[%lf,%lf,%lf]", &read.frames, &read.seconds,
                               &read.moving) != 3) {
        return {};
    }
    return read;
}

TEST(ProgramBarX11, AConcealedBackgroundStopsItsFramesAndItsClockUntilTheBarIsRevealed) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("concealed-animation");
    const QColor ground(30, 120, 200);
    const auto file = stored.folder() / "pulse.svg";
    {
        // A declarative timeline that runs for ever over a ground of one colour.
        std::ofstream out(file);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 320 48\">"
               "<rect width=\"320\" height=\"48\" fill=\"rgb(30,120,200)\"/>"
               "<circle cx=\"160\" cy=\"24\" r=\"10\" fill=\"#ffffff\">"
               "<animate attributeName=\"r\" values=\"6;20;6\" dur=\"2s\" "
               "repeatCount=\"indefinite\"/></circle></svg>";
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    enum class Stage {
        settling,
        picking,
        shownIdle,
        hiding,
        hiddenIdle,
        revealing,
        revealedIdle,
        done
    };
    Stage stage = Stage::settling;
    MediaPickSteps pick(file);
    PageQuestion question;
    double shownRequests = -1;
    double hiddenRequests = -1;
    double revealedRequests = -1;
    double hiddenFrom = -1;
    double hiddenAdvance = -1;
    double revealedFrom = -1;
    double revealedAdvance = -1;
    double hiddenMoving = -1;
    double revealedMoving = -1;
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        const ScreenMetrics screen = BarControllerTestAccess::shape(bar).screen;
        const auto page = backgroundPage(bar);
        switch (stage) {
        case Stage::settling:
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry) ||
                test_support::itemViewsMove(coordinator)) {
                return false;
            }
            stage = Stage::picking;
            return false;
        case Stage::picking:
            if (!pick.advance(bar, delegate) || shareOf(barStrip(substrate), ground) < 0.15 ||
                !question.ask(page, framesAndTimeline)) {
                return false;
            }
            (void)test_support::panelScreenshot(substrate, artifactFolder, "concealed-shown.png");
            stage = Stage::shownIdle;
            return false;
        case Stage::shownIdle:
            if (!question.ask(page, framesAndTimeline, 1000ms)) {
                return false;
            }
            shownRequests = framesAndSeconds(question.text()).frames;
            // The pointer away from the edge, so the bar hides as soon as it may; auto-hide
            // whatever presence the preset stored.
            movePointer(screen.frame.midX(), screen.frame.height() / 2);
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::chrome, std::string(BundledChromeStrategyExtension::autoHideConfigKey),
                "true");
            BarControllerTestAccess::settings(bar)->writeSetting(
                builtin::chrome,
                std::string(BundledChromeStrategyExtension::normalPresenceConfigKey), "autoHide");
            stage = Stage::hiding;
            return false;
        case Stage::hiding:
            if (!substrate.concealment().isSlidOffEdge || !question.ask(page, framesAndTimeline)) {
                return false;
            }
            hiddenFrom = framesAndSeconds(question.text()).seconds;
            stage = Stage::hiddenIdle;
            return false;
        case Stage::hiddenIdle: {
            if (!question.ask(page, framesAndTimeline, 1500ms)) {
                return false;
            }
            const auto read = framesAndSeconds(question.text());
            hiddenRequests = read.frames;
            hiddenAdvance = read.seconds - hiddenFrom;
            hiddenMoving = read.moving;
            // The real pointer at the bar's edge brings it back.
            movePointer(screen.frame.midX(), screen.frame.height() - 1);
            stage = Stage::revealing;
            return false;
        }
        case Stage::revealing:
            if (substrate.concealment().isSlidOffEdge || !question.ask(page, framesAndTimeline)) {
                return false;
            }
            revealedFrom = framesAndSeconds(question.text()).seconds;
            stage = Stage::revealedIdle;
            return false;
        case Stage::revealedIdle: {
            if (!question.ask(page, framesAndTimeline, 1000ms)) {
                return false;
            }
            const auto read = framesAndSeconds(question.text());
            revealedRequests = read.frames;
            revealedAdvance = read.seconds - revealedFrom;
            revealedMoving = read.moving;
            stage = Stage::done;
            return true;
        }
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reached) << "stopped at stage " << static_cast<int>(stage)
                             << "; the pick got as far as " << pick.stageName();
    EXPECT_GE(shownRequests, 10) << "frames the animation's page asked for in 1 s";
    EXPECT_LT(hiddenRequests, 3) << "frames the hidden bar's page asked for in 1.5 s";
    EXPECT_LT(hiddenAdvance, 0.1) << "seconds the animation's clock ran on in 1.5 s hidden";
    EXPECT_EQ(hiddenMoving, 0) << "the hidden bar's page was not told it is concealed";
    EXPECT_GE(revealedRequests, 10) << "frames the revealed bar's page asked for in 1 s";
    EXPECT_GT(revealedAdvance, 0.5) << "seconds the animation's clock ran in 1 s revealed";
    EXPECT_EQ(revealedMoving, 1) << "the revealed bar's page still holds itself concealed";
}

TEST(ProgramBarX11, AShaderAsBackgroundWithoutWebGLSaysTheGraphicsCannotDrawItAndLaysTheFloor) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("unsupported-shader");
    const auto file = stored.folder() / "waves.frag";
    {
        std::ofstream out(file);
        out << "precision mediump float;\nuniform float uTime;\nvoid main() {\n"
               "  gl_FragColor = vec4(0.5 + 0.5 * sin(uTime), 0.2, 0.7, 1.0);\n}\n";
    }
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    enum class Stage { settling, picking, counting, idle, done };
    Stage stage = Stage::settling;
    MediaPickSteps pick(file);
    PageQuestion question;
    std::optional<std::string> hasWebGL;
    double requests = -1;
    std::string summary;
    std::vector<std::string> rows;
    double floorShare = 0;
    const CodableColor floor = ProgramSettingsCoordinator::canvasFloorColor();
    const QColor floorColour =
        QColor::fromRgbF(float(floor.red), float(floor.green), float(floor.blue));
    const auto run = runProgramUntil(90s, [&](BarController& bar, shell::AppDelegate& delegate) {
        BarPanelSubstrate& substrate = substrateOf(bar);
        const RenderCoordinator& coordinator = renderOf(bar);
        const auto& settings = BarControllerTestAccess::settings(bar);
        const auto page = backgroundPage(bar);
        switch (stage) {
        case Stage::settling:
            if (!substrate.panel().isVisible() ||
                !test_support::showsIcon(coordinator, test_support::probeEntry)) {
                return false;
            }
            stage = Stage::picking;
            return false;
        case Stage::picking:
            // Drawn and read back as failed.
            if (!pick.advance(bar, delegate) ||
                settings->backgroundCanvasKind().kind != BarMediaSummary::Kind::unreadable ||
                !question.ask(page, "!!document.createElement('canvas').getContext('webgl')")) {
                return false;
            }
            hasWebGL = question.text();
            if (hasWebGL != std::optional<std::string>("false")) {
                return true;
            }
            stage = Stage::counting;
            return false;
        case Stage::counting:
            if (!question.ask(page, frameRequestCounter)) {
                return false;
            }
            stage = Stage::idle;
            return false;
        case Stage::idle: {
            if (!question.ask(page, frameRequestCounter, 1500ms)) {
                return false;
            }
            requests = question.number();
            summary = settings->backgroundCanvasKind().text();
            platform::Menu menu;
            delegate.rebuildStatusMenu(menu);
            rows.clear();
            for (const auto& item : menu.items()) {
                rows.push_back(item.title);
            }
            floorShare = nearShareOf(barStrip(substrate), floorColour, 8);
            (void)test_support::panelScreenshot(substrate, artifactFolder,
                                                "unsupported-shader.png");
            stage = Stage::done;
            return true;
        }
        case Stage::done:
            return true;
        }
        return false;
    });
    clients.clear();

    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.reached) << "the pick got as far as " << pick.stageName();
    if (hasWebGL != std::optional<std::string>("false")) {
        GTEST_SKIP() << "the engine gives this page WebGL, so the shader can draw";
    }
    EXPECT_EQ(summary, BarMediaText::shadersUnavailableSummary);
    std::string shownRows;
    for (const auto& row : rows) {
        shownRows += "\n  " + row;
    }
    EXPECT_NE(std::ranges::find(rows, std::string(BarMediaText::shadersUnavailableNotice)),
              rows.end())
        << "the status menu showed:" << shownRows;
    EXPECT_EQ(std::ranges::find(rows, std::string(StatusMenuNoticeText::unreadableMedia)),
              rows.end())
        << "the status menu blamed the file:" << shownRows;
    EXPECT_EQ(requests, 0) << "animation frames the page of a shader that cannot draw asked for";
    EXPECT_GE(floorShare, 0.15) << "the floor colour " << floorColour.name().toStdString()
                                << " covered too little of the bar";
}

// The row of an extension on the Extensions page, rendered afresh unless `asShown`; null while
// the page has no list or no such row.
const SettingsListRow* extensionRow(SettingsSidebarController& window, const std::string& id,
                                    SettingsListView** listOut = nullptr, int* indexOut = nullptr,
                                    bool asShown = false) {
    if (!asShown) {
        window.showDestination(std::string("host.extensions"));
    }
    const auto& controls = window.detail().controlsByRowLabel();
    const auto control = controls.find({"app.vorlane.host", "installedExtensionList"});
    auto* list = control == controls.end() ? nullptr : SettingsListView::of(control->second);
    if (list == nullptr) {
        return nullptr;
    }
    const auto& rows = list->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id) {
            if (listOut != nullptr) {
                *listOut = list;
            }
            if (indexOut != nullptr) {
                *indexOut = static_cast<int>(i);
            }
            return &rows[i];
        }
    }
    return nullptr;
}

bool hasTag(const SettingsListRow& row, const std::string& text) {
    return std::ranges::any_of(row.tags,
                               [&](const SettingsListTag& tag) { return tag.text == text; });
}

bool showsItem(const BarController& bar, const std::string& id) {
    const RenderCoordinator& coordinator = renderOf(bar);
    return std::ranges::any_of(coordinator.itemViewSourceItems(),
                               [&](const SourceItem& item) { return item.id == id; });
}

std::int64_t crashesOf(const BarController& bar, const std::string& id) {
    const auto record = BarControllerTestAccess::quarantine(bar)->store()->record(id);
    return record ? record->crashes : 0;
}

TEST(ProgramBarX11, AnUnsignedExtensionRunsInARunnerOnceConsentedAndItsCrashesNeverTakeTheBarDown) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredConfiguration stored("runner-extension");
    // A name of its own for each run: consent and the quarantine record are kept in the user's
    // defaults under it.
    const std::string id = "runner-fixture-" + std::to_string(getpid());
    const auto extensions = stored.folder() / "Extensions";
    std::filesystem::create_directories(extensions);
    std::filesystem::copy_file(runnerFixtureImage, extensions / (id + ".so"));
    ExtensionDirectory::setTestOverrideURL(extensions);
    RunnerProgram::setTestOverridePath(runnerProgram);
    const auto crashFile = stored.folder() / "crash-on-next-poll";
    ::setenv("VORLANE_FIXTURE_CRASH_FILE", crashFile.c_str(), 1);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    ASSERT_TRUE(startProbeClient(clients)) << "the test client showed no window";

    bool chosenSettings = false;
    bool awaitedConsent = false;
    bool askedConsent = false;
    bool consented = false;
    bool appeared = false;
    bool listedActive = false;
    std::int64_t crashes = 0;
    bool crashPending = false;
    std::int64_t pollsAtCrash = 0;
    std::vector<bool> returnedAfterCrash;
    bool listedQuarantined = false;
    bool goneAfterQuarantine = false;
    bool barAnswered = true;
    std::string seen;
    // Four runner starts under the sanitizers, each after a crash: a loaded machine needs minutes.
    const auto run = runProgramUntil(150s, [&](BarController& bar, shell::AppDelegate& delegate) {
        if (!chosenSettings) {
            chosenSettings = chooseSettingsInStatusMenu(delegate);
            return false;
        }
        const auto window = delegate.settingsWindow();
        if (!window) {
            return false;
        }
        if (!askedConsent) {
            SettingsListView* list = nullptr;
            int index = -1;
            const auto* row = extensionRow(*window, id, &list, &index);
            if (row == nullptr) {
                return false;
            }
            awaitedConsent = hasTag(*row, "Awaiting consent");
            auto* menu = list->cellView(index)->findChild<QMenu*>("settings.list.rowMenu");
            if (menu == nullptr) {
                return false;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Review and Consent\u2026")) {
                    // The alert runs its own loop: started after this turn.
                    QTimer::singleShot(0, action, &QAction::trigger);
                    askedConsent = true;
                }
            }
            return false;
        }
        if (!consented) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return false;
            }
            for (auto* button : modal->findChildren<QAbstractButton*>()) {
                if (button->text() == QStringLiteral("Consent")) {
                    button->click();
                    consented = true;
                }
            }
            return false;
        }
        if (QApplication::activeModalWidget() != nullptr) {
            return false;
        }
        // The bar keeps drawing and answering through every crash of the runner.
        barAnswered = barAnswered && substrateOf(bar).panel().isVisible();
        const bool shown = showsItem(bar, "fixture.folder");
        {
            const auto& resolution = *BarControllerTestAccess::resolution(bar);
            seen = "polls " + std::to_string(resolution.pollCount(id)) + ", resolved " +
                   (resolution.resolvedItemsByID().contains("fixture.folder") ? "yes" : "no") +
                   ", bar: " + test_support::describe(renderOf(bar));
        }
        if (!appeared) {
            appeared = shown;
            return false;
        }
        if (!listedActive) {
            const auto* row = extensionRow(*window, id);
            listedActive = row != nullptr && hasTag(*row, "Active");
            return false;
        }
        const auto& resolution = *BarControllerTestAccess::resolution(bar);
        const std::int64_t now = crashesOf(bar, id);
        if (crashPending) {
            if (now == crashes) {
                return false;
            }
            crashes = now;
            crashPending = false;
            pollsAtCrash = resolution.pollCount(id);
            returnedAfterCrash.push_back(false);
            return false;
        }
        if (!returnedAfterCrash.empty() && !returnedAfterCrash.back() && crashes <= 3) {
            // The item comes back from a new runner: a poll after the crash has it.
            returnedAfterCrash.back() = shown && resolution.pollCount(id) > pollsAtCrash &&
                                        resolution.resolvedItemsByID().contains("fixture.folder");
            return false;
        }
        if (crashes <= 3) {
            // The fixture aborts on its next poll and takes the file away; asking for the
            // items again is what the bar does after any change it sees.
            std::ofstream(crashFile) << "crash";
            crashPending = true;
            BarControllerTestAccess::resolution(bar)->sourceRegistry()->signal(id);
            return false;
        }
        if (!listedQuarantined) {
            // The page shown since the extension came up says so by itself.
            const auto* row = extensionRow(*window, id, nullptr, nullptr, true);
            listedQuarantined = row != nullptr && hasTag(*row, "Quarantined");
            return false;
        }
        goneAfterQuarantine = !shown;
        return goneAfterQuarantine;
    });
    clients.clear();
    ::unsetenv("VORLANE_FIXTURE_CRASH_FILE");
    ExtensionDirectory::setTestOverrideURL(std::nullopt);
    RunnerProgram::setTestOverridePath(std::nullopt);

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(awaitedConsent) << "the unsigned extension did not wait for consent";
    EXPECT_TRUE(consented) << "no consent alert came";
    EXPECT_TRUE(appeared) << "the runner's item never reached the bar; " << seen;
    EXPECT_TRUE(listedActive);
    EXPECT_EQ(returnedAfterCrash, (std::vector<bool>{true, true, true, false}))
        << "after each of the first three crashes the item comes back; the fourth quarantines";
    EXPECT_EQ(crashes, 4);
    EXPECT_TRUE(listedQuarantined);
    EXPECT_TRUE(goneAfterQuarantine);
    EXPECT_TRUE(barAnswered);
    EXPECT_TRUE(run.reached);
}

} // namespace
} // namespace vorlane
