// The bar program's hover towers on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the server's pointer (xdotool): with the "live"
// preview mode a tower over terminals that print without pause shows each cell's picture
// changing while it stays open, and letting it go stops every stream; seven such terminals are
// over the stream budget and keep still pictures; and resting on a subfolder's row in the tower
// of a kept folder opens that subfolder's entries in a column beside. A tower of 250 windows of
// one program takes the X server no connection per window, nor the bar a thread per window, and
// gives back what it took once it closes. Screenshots of the tower are kept under the build's
// artifacts.
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/X11/XcbReply.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <nlohmann/json.hpp>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <QImage>

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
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
        "vorlane-program-tower-live-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

void pointer(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(std::move(arguments));
    (void)process.waitForExit(3s);
}

// The debug log switched on for the length of a test, its lines kept (once listen() was called
// in the running program, whose entry takes the log for itself) and written as an artifact at
// the end.
class DebugLines {
public:
    explicit DebugLines(std::string name) : name_(std::move(name)) {
        ::setenv("VORLANE_DEBUG", "1", 1);
        platform::rereadLoggingEnvironment();
    }
    ~DebugLines() {
        platform::setDebugLogSink({});
        ::unsetenv("VORLANE_DEBUG");
        platform::rereadLoggingEnvironment();
        std::filesystem::create_directories(artifactFolder);
        std::ofstream file(std::filesystem::path(artifactFolder) / name_);
        for (const auto& line : lines_) {
            file << line << '\n';
        }
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    void listen() {
        platform::setDebugLogSink([this](std::string_view line) {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }

    bool contains(const std::string& text) const {
        const std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The bar's stored files in a scratch folder of their own, with windows grouped by application
// so that the terminals share one item.
class TowerScratchStore : public test_support::ScratchStore {
public:
    TowerScratchStore() : ScratchStore("tower-live-store") { ::setenv("VORLANE_GROUPED", "1", 1); }
};

TowerCoordinator* towerOf(BarController& bar) {
    return BarControllerTestAccess::made(bar).tower.lock().get();
}

HoverTower* panelOf(BarController& bar) {
    const auto* program =
        dynamic_cast<const ProgramTowerCoordinator*>(BarControllerTestAccess::tower(bar).get());
    return program ? program->tower().get() : nullptr;
}

// A point in the X server's pixels.
struct Spot {
    int x = 0;
    int y = 0;
};

// The middle of a view in the X server's pixels; none while it is not on screen.
std::optional<Spot> middleOf(BarController& bar, const platform::View& view) {
    const auto bounds = view.bounds();
    const auto middle = view.convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
    if (!middle) {
        return std::nullopt;
    }
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    return Spot{static_cast<int>(std::lround(middle->x)),
                static_cast<int>(std::lround(height - middle->y))};
}

// The bar's item whose identity passes the test, once the bar's views stand still.
std::optional<Spot> stillItem(BarController& bar,
                              const std::function<bool(const SourceItem&)>& wanted) {
    const RenderCoordinator& state = drawnBy(bar);
    if (test_support::itemViewsMove(state)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (wanted(state.itemViewSourceItems()[i])) {
            return middleOf(bar, *state.itemViews()[i]);
        }
    }
    return std::nullopt;
}

// Keeps the pointer on the middle of the bar's item that passes the test, moving it again when a
// later pass moved the item; whether the pointer was left where it was.
class RestOnItem {
public:
    explicit RestOnItem(std::function<bool(const SourceItem&)> wanted)
        : wanted_(std::move(wanted)) {}

    bool rest(BarController& bar) {
        const auto spot = stillItem(bar, wanted_);
        if (!spot) {
            return false;
        }
        if (last_ && last_->x == spot->x && last_->y == spot->y) {
            return true;
        }
        pointer({"mousemove", std::to_string(spot->x), std::to_string(spot->y)});
        last_ = spot;
        return false;
    }

private:
    std::function<bool(const SourceItem&)> wanted_;
    std::optional<Spot> last_;
};

bool isTerminalsItem(const SourceItem& item) {
    return !item.identity.token.starts_with(KeptApplications::pinPrefix) &&
           test_support::applicationOf(item) == test_support::terminalEntry;
}

// The picture of the tower's cell at the index as the panel draws it now; null without one.
QImage cellPicture(HoverTower& tower, std::size_t index, const std::string& name) {
    if (index >= tower.childViews().size()) {
        return {};
    }
    const QImage panel = test_support::panelScreenshot(tower.panel(), artifactFolder, name);
    const auto& cell = *tower.childViews()[index];
    const platform::Rect frame = cell.convertToWindow(cell.bounds());
    const double scale = double(panel.width()) / tower.panel().frame().width();
    const double height = tower.panel().frame().height();
    return panel.copy(
        static_cast<int>(frame.minX() * scale), static_cast<int>((height - frame.maxY()) * scale),
        static_cast<int>(frame.width() * scale), static_cast<int>(frame.height() * scale));
}

// A terminal that prints the time without pause, so its window never looks the same twice.
std::unique_ptr<ChildProcess> printingTerminal(int number) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Printing " + std::to_string(number), "-e",
                                 "sh", "-c", "while :; do date +%s.%N; done"});
}

Step makePreviewsLive(DebugLines& log) {
    return {"make the window previews live",
            [&log](BarController& bar) {
                log.listen();
                BarControllerTestAccess::settingsStore(bar)->seed(
                    SettingsBag{{{std::string(BundledPreviewExtension::previewModeConfigKey),
                                  SettingsValue::text("live")}}},
                    builtin::previews);
                return true;
            },
            [](BarController&) { return true; }};
}

// Rests the pointer on the terminals' item until its tower shows `cells` cells.
Step restOnTerminals(std::size_t cells) {
    auto resting = std::make_shared<RestOnItem>(isTerminalsItem);
    return {"rest on the terminals' item", [](BarController&) { return true; },
            [cells, resting](BarController& bar) {
                const auto* tower = panelOf(bar);
                return resting->rest(bar) && towerOf(bar)->openGroupIdentity() && tower &&
                       tower->panel().isVisible() && tower->childViews().size() == cells;
            }};
}

Step leaveTheTower(const DebugLines& log, std::string stopped) {
    return {"move the pointer away from the bar and the tower",
            [](BarController& bar) {
                const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
                pointer({"mousemove", "700", std::to_string(int(height / 4))});
                return true;
            },
            [&log, stopped](BarController& bar) {
                return !towerOf(bar)->openGroupIdentity() && !panelOf(bar)->panel().isVisible() &&
                       towerOf(bar)->liveStreamCount() == 0 &&
                       (stopped.empty() || log.contains(stopped));
            }};
}

TEST(ProgramTowerLiveX11, ALiveTowerShowsEachCellChangingAndLettingItGoStopsEveryStream) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerScratchStore store;
    std::vector<std::unique_ptr<ChildProcess>> terminals;
    for (int i = 1; i <= 3; ++i) {
        terminals.push_back(printingTerminal(i));
    }
    DebugLines log("tower-live-log.txt");
    std::string lastShown;
    std::vector<QImage> first(3);
    std::vector<bool> changed(3, false);
    std::vector<Step> script{makePreviewsLive(log), restOnTerminals(3)};
    script.push_back(
        {"every cell's picture changes while the tower stays open",
         [](BarController&) { return true; },
         [&](BarController& bar) {
             auto& tower = *panelOf(bar);
             if (towerOf(bar)->liveStreamCount() != 3) {
                 return false;
             }
             for (std::size_t i = 0; i < 3; ++i) {
                 const std::string name = "tower-live-cell-" + std::to_string(i) +
                                          (first[i].isNull() ? "-first" : "-later") + ".png";
                 const QImage now = cellPicture(tower, i, name);
                 if (first[i].isNull()) {
                     first[i] = now;
                 } else if (!now.isNull() && now != first[i]) {
                     changed[i] = true;
                 }
             }
             return std::all_of(changed.begin(), changed.end(), [](bool value) { return value; });
         }});
    script.push_back(leaveTheTower(log, "stopping 3 live preview stream(s)"));
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_TRUE(log.contains("starting live preview streams for 3 visible child(ren)"));
}

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reported, never asserted: the frames a second that reach six live cells of printing
// terminals and the program's CPU time meanwhile (every thread of this process, which is the
// program; the X server and the terminals not counted), over five seconds of wall time.
TEST(ProgramTowerLiveX11, SixLiveCellsFramesASecondAndTheProgramsCpu) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerScratchStore store;
    std::vector<std::unique_ptr<ChildProcess>> terminals;
    for (int i = 1; i <= 6; ++i) {
        terminals.push_back(printingTerminal(i));
    }
    DebugLines log("tower-six-live-log.txt");
    std::string lastShown;
    struct Mark {
        std::chrono::steady_clock::time_point wall;
        double cpu = 0;
        std::uint64_t frames = 0;
    };
    std::optional<Mark> start;
    double framesPerSecond = 0;
    double cpuShare = 0;
    std::vector<Step> script{makePreviewsLive(log), restOnTerminals(6)};
    script.push_back(
        {"measure six live cells for five seconds", [](BarController&) { return true; },
         [&](BarController& bar) {
             if (towerOf(bar)->liveStreamCount() != 6) {
                 return false;
             }
             const Mark now{std::chrono::steady_clock::now(), processCpuSeconds(),
                            towerOf(bar)->liveFramesPainted()};
             if (!start) {
                 start = now;
                 return false;
             }
             const double seconds = std::chrono::duration<double>(now.wall - start->wall).count();
             if (seconds < 5) {
                 return false;
             }
             framesPerSecond = double(now.frames - start->frames) / seconds;
             cpuShare = (now.cpu - start->cpu) / seconds;
             return true;
         }});
    script.push_back(leaveTheTower(log, "stopping 6 live preview stream(s)"));
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    std::cout << "six live cells: " << framesPerSecond << " frames a second delivered in all ("
              << framesPerSecond / 6 << " a cell), program CPU " << 100 * cpuShare
              << "% of one core\n";
    ::testing::Test::RecordProperty("frames_per_second", std::to_string(framesPerSecond));
    ::testing::Test::RecordProperty("cpu_share", std::to_string(cpuShare));
}

TEST(ProgramTowerLiveX11, SevenPrintingTerminalsAreOverTheBudgetAndKeepStillPictures) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerScratchStore store;
    std::vector<std::unique_ptr<ChildProcess>> terminals;
    for (int i = 1; i <= 7; ++i) {
        terminals.push_back(printingTerminal(i));
    }
    DebugLines log("tower-budget-log.txt");
    std::string lastShown;
    QImage still;
    std::optional<std::chrono::steady_clock::time_point> since;
    std::vector<Step> script{makePreviewsLive(log), restOnTerminals(7)};
    script.push_back(
        {"the budget line is written and no stream starts", [](BarController&) { return true; },
         [&](BarController& bar) {
             return log.contains("live stream budget: 7 streamable children exceed the budget of "
                                 "6 and the keep-live override is off, degrading this open to the "
                                 "snapshot path") &&
                    towerOf(bar)->liveStreamCount() == 0;
         }});
    // The still picture holds for a second and a half while the terminals keep printing.
    script.push_back({"the cells keep their still pictures", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          auto& tower = *panelOf(bar);
                          const QImage now = cellPicture(tower, 0, "tower-budget.png");
                          if (!since || now.isNull() || now != still) {
                              still = now;
                              since = std::chrono::steady_clock::now();
                              return false;
                          }
                          return std::chrono::steady_clock::now() - *since > 1500ms &&
                                 towerOf(bar)->liveStreamCount() == 0;
                      }});
    script.push_back(leaveTheTower(log, ""));
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_FALSE(log.contains("live stream started for "));
    EXPECT_FALSE(log.contains("stopping ")) << "nothing streamed, so nothing was stopped";
}

// The X server's clients, and those of this process (the bar program's), told by the server's
// resource extension over a connection of the test's own (opened before the bar's tower, so that
// a server out of connections still answers it); none when the server does not tell.
class ServerClients {
public:
    struct Count {
        int all = 0;
        int ours = 0;
    };

    ServerClients() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~ServerClients() { xcb_disconnect(connection_); }
    ServerClients(const ServerClients&) = delete;
    ServerClients& operator=(const ServerClients&) = delete;

    std::optional<Count> count() const {
        if (xcb_connection_has_error(connection_) != 0) {
            return std::nullopt;
        }
        const platform::x11::Reply<xcb_res_query_clients_reply_t> clients(
            xcb_res_query_clients_reply(connection_, xcb_res_query_clients(connection_), nullptr));
        if (!clients) {
            return std::nullopt;
        }
        std::vector<xcb_res_query_client_ids_cookie_t> asked;
        for (auto client = xcb_res_query_clients_clients_iterator(clients.get()); client.rem > 0;
             xcb_res_client_next(&client)) {
            const xcb_res_client_id_spec_t wanted{client.data->resource_base,
                                                  XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            asked.push_back(xcb_res_query_client_ids(connection_, 1, &wanted));
        }
        Count count;
        count.all = static_cast<int>(asked.size());
        for (const auto cookie : asked) {
            const platform::x11::Reply<xcb_res_query_client_ids_reply_t> ids(
                xcb_res_query_client_ids_reply(connection_, cookie, nullptr));
            if (ids && platform::x11::creatorPidIn(*ids) == ::getpid()) {
                ++count.ours;
            }
        }
        return count;
    }

private:
    xcb_connection_t* connection_;
};

// This process's threads, which are the bar program's and the test's few.
int processThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Threads:")) {
            return std::stoi(line.substr(8));
        }
    }
    return -1;
}

bool isCrowdItem(const SourceItem& item) {
    return !item.identity.token.starts_with(KeptApplications::pinPrefix) &&
           test_support::applicationOf(item) == test_support::probeEntry;
}

TEST(ProgramTowerLiveX11, ATowerOfManyWindowsTakesNoConnectionOrThreadPerWindowAndGivesThemBack) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerScratchStore store;
    constexpr int windows = 250;
    // One application's windows: half cascaded over each other as a window manager places many,
    // half minimized (no picture of them can be read, so each falls back to a short stream).
    std::vector<std::unique_ptr<ChildProcess>> crowd;
    for (const bool minimized : {false, true}) {
        std::vector<std::string> arguments{
            VORLANE_X11_TEST_CLIENT,    "--title", "Crowd", "--class", "probe,Probe", "--count",
            std::to_string(windows / 2)};
        if (minimized) {
            arguments.emplace_back("--iconic");
        }
        crowd.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        for (int shown = 0; shown < windows / 2; ++shown) {
            const auto line = crowd.back()->readLine(20s);
            ASSERT_TRUE(line && line->starts_with("window ")) << "the crowd showed " << shown;
        }
    }
    const ServerClients server;
    ASSERT_TRUE(server.count()) << "the X server tells no clients";
    struct Reading {
        ServerClients::Count clients;
        int threads = 0;
    };
    std::optional<Reading> before;
    std::optional<Reading> after;
    const auto read = [&] {
        return Reading{server.count().value_or(ServerClients::Count{-1, -1}), processThreads()};
    };
    // The most while the tower opens and stands, read on a thread of the test's own every 20 ms:
    // the bar's main thread, which runs the script, is busy while the tower starts its work.
    std::mutex mostLock;
    Reading most;
    std::atomic<bool> watching = false;
    std::jthread watcher([&](std::stop_token stop) {
        const ServerClients ownServer;
        while (!stop.stop_requested()) {
            if (watching) {
                const Reading now{ownServer.count().value_or(ServerClients::Count{-1, -1}),
                                  processThreads()};
                const std::lock_guard held(mostLock);
                most.clients.all = std::max(most.clients.all, now.clients.all);
                most.clients.ours = std::max(most.clients.ours, now.clients.ours);
                most.threads = std::max(most.threads, now.threads);
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    std::optional<std::chrono::steady_clock::time_point> openedAt;
    auto resting = std::make_shared<RestOnItem>(isCrowdItem);
    std::string lastShown;
    std::vector<Step> script{
        // The bar opens a few connections of its own in its first seconds (one asks programs
        // whether they answer, once a second): the count before is taken once it holds for two
        // such seconds.
        {"rest on the crowd's item once the bar's connections have settled",
         [&,
          since = std::optional<std::chrono::steady_clock::time_point>()](BarController&) mutable {
             const Reading now = read();
             if (!before || now.clients.ours != before->clients.ours) {
                 before = now;
                 since = std::chrono::steady_clock::now();
                 return false;
             }
             if (std::chrono::steady_clock::now() - *since <= 2s) {
                 return false;
             }
             watching = true;
             return true;
         },
         [&](BarController& bar) {
             const auto* tower = panelOf(bar);
             return resting->rest(bar) && towerOf(bar)->openGroupIdentity() && tower &&
                    tower->panel().isVisible() &&
                    tower->childViews().size() == static_cast<std::size_t>(windows);
         }},
        // The tower's pictures are sought for a while after it opened (every window's capture,
        // and a short stream for each that gives none); the readings span four seconds of it.
        {"the tower stands", [](BarController&) { return true; },
         [&](BarController&) {
             if (!openedAt) {
                 openedAt = std::chrono::steady_clock::now();
             }
             if (std::chrono::steady_clock::now() - *openedAt <= 4s) {
                 return false;
             }
             watching = false;
             return true;
         }},
        // The tower of 250 cells is taller than the screen: the pointer leaves it sideways.
        {"move the pointer beside the tower",
         [](BarController& bar) {
             const auto& screen = BarControllerTestAccess::shape(bar).screen.frame;
             pointer({"mousemove", std::to_string(int(screen.width()) - 8),
                      std::to_string(int(screen.height() / 4))});
             return true;
         },
         [](BarController& bar) {
             return !towerOf(bar)->openGroupIdentity() && !panelOf(bar)->panel().isVisible();
         }},
        {"what the tower took is given back", [](BarController&) { return true; },
         [&](BarController&) {
             after = read();
             return after->clients.ours <= before->clients.ours &&
                    after->threads <= before->threads + 2;
         }},
    };
    const std::string stopped = runScript(std::move(script), lastShown);
    watcher.request_stop();
    watcher.join();
    ASSERT_TRUE(before);
    std::ostringstream readings;
    const auto tell = [&](const char* what, const std::optional<Reading>& reading) {
        readings << what << ": X clients " << (reading ? reading->clients.all : -1) << " ("
                 << (reading ? reading->clients.ours : -1) << " the bar's), threads "
                 << (reading ? reading->threads : -1) << "; ";
    };
    tell("before", before);
    tell("at most while the tower stood", most);
    tell("after", after);
    std::cout << readings.str() << '\n';
    EXPECT_EQ(stopped, "") << readings.str() << "; the bar showed: " << lastShown;
    // A fixed few for all of the tower's pictures, never one per window.
    EXPECT_LE(most.clients.ours, before->clients.ours + 2) << readings.str();
    EXPECT_LE(most.threads, before->threads + 8) << readings.str();
}

TEST(ProgramTowerLiveX11, RestingOnASubfoldersRowOpensItsEntriesInAColumnBeside) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const TowerScratchStore store;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path kept =
        std::filesystem::path(dataHome ? dataHome : "/tmp") / "tower-kept-folder";
    const std::filesystem::path sub = kept / "Drafts";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(sub);
    for (const auto& file : {sub / "first.txt", sub / "second.txt", kept / "notes.txt"}) {
        std::ofstream(file) << "text\n";
    }
    // The folder kept on the bar, as a drop of it would have stored it.
    const BarState state = BarState::make(
        {}, {},
        {MembershipOverrideRecord{
            ContextKey{}, builtin::folderSource, {ItemIdentity{"folder:" + kept.string()}}, {}}},
        {}, {});
    std::ofstream(store.stateFile()) << toJson(state).dump();
    const std::string folderToken = "folder:" + kept.string();
    const std::string subToken = "folder:" + sub.string();

    RestOnItem resting([&](const SourceItem& item) { return item.identity.token == folderToken; });
    std::string lastShown;
    std::vector<Step> script{
        {"rest on the kept folder", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto* tower = panelOf(bar);
             return resting.rest(bar) && tower && tower->panel().isVisible() &&
                    std::any_of(tower->primaryRowViews().begin(), tower->primaryRowViews().end(),
                                [&](const auto& row) { return row->identity().token == subToken; });
         }},
        {"rest on the subfolder's row",
         [&](BarController& bar) {
             const auto* tower = panelOf(bar);
             for (const auto& row : tower->primaryRowViews()) {
                 if (row->identity().token == subToken) {
                     const auto spot = middleOf(bar, *row);
                     if (!spot) {
                         return false;
                     }
                     pointer({"mousemove", std::to_string(spot->x), std::to_string(spot->y)});
                     return true;
                 }
             }
             return false;
         },
         [&](BarController& bar) {
             auto* tower = panelOf(bar);
             if (!tower->besideAnchorIdentity() ||
                 tower->besideAnchorIdentity()->token != subToken ||
                 tower->besideRowViews().size() != 2) {
                 return false;
             }
             (void)test_support::panelScreenshot(tower->panel(), artifactFolder,
                                                 "tower-beside-column.png");
             return true;
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    std::filesystem::remove_all(kept);
}

} // namespace
} // namespace vorlane
