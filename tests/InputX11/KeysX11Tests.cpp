// The bar program's keys on a real X server with a window manager (scripts/with-x11-desktop),
// pressed the way a user presses them: with a terminal and the test client in a user group kept
// in the bar's state file, Alt+Shift+Super+Right makes the group's other window the active one
// and a second press wraps back; Shift+Alt+Super+Space enters keyboard access, Right rings the
// second item and Return activates that item's window and leaves keyboard access. However
// keyboard access ends (Escape, the combination again, switching it off) the keys go back to the
// window that had them, also when that window's program keeps the focus on a child window of its
// own, as many toolkits do; and a bar that has never been shown (auto-hide) takes the keys at the
// first press of the combination. A program of its own, since the entry makes its own
// application object.
#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/Controller/BarKeyboardAccessController.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::activeWindow;
using test_support::ChildProcess;
using test_support::firstLine;
using test_support::windowOf;
using test_support::xdotool;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string groupToken = "group:usergroup:0C5B1A8E-4F47-4D3A-9B7E-2E8F7A1D6C44";

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-keys-x11-tests", testClient));

std::shared_ptr<BarController> controllerOf(shell::AppDelegate& delegate) {
    const auto port =
        std::dynamic_pointer_cast<shell::ControllerPortAdapter>(delegate.controller());
    return port ? port->controller() : nullptr;
}

const RenderCoordinator& renderOf(BarController& bar) {
    return *BarControllerTestAccess::made(bar).render.lock();
}

BarPanelSubstrate& substrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// A state file holding one user group of the applications, the terminal and the test client
// unless others are named.
class StoredGroup {
public:
    explicit StoredGroup(std::vector<std::string> applications = {test_support::terminalEntry,
                                                                  test_support::probeEntry}) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        folder_ = std::filesystem::path(dataHome ? dataHome : "/tmp") / "keys-state";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::vector<ItemIdentity> members;
        for (const auto& application : applications) {
            members.push_back(ItemIdentity{"bundle:" + application});
        }
        UserGroupRecord group{groupToken, "Pair", std::move(members), GroupFlavour::memberStrip,
                              SettingsBag::empty()};
        std::ofstream(folder_ / "state.json")
            << toJson(BarState::make({std::move(group)}, {}, {}, {}, {})).dump();
        BarStateStore::setTestOverrideURL(folder_ / "state.json");
    }
    ~StoredGroup() { BarStateStore::setTestOverrideURL(std::nullopt); }

private:
    std::filesystem::path folder_;
};

// One step of the script: `act` is tried on each turn until it could act, then `done` is read on
// each turn until it holds. Each step has its own limit.
struct Step {
    std::string name;
    std::function<bool()> act;
    std::function<bool()> done;
};

TEST(KeysX11, GroupSteppingAndKeyboardAccessAnswerKeysPressedAnywhere) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredGroup stored;
    ChildProcess terminal({"xterm", "-title", "Keys terminal"});
    ChildProcess probe({testClient, "--title", "Keys probe", "--class", "probe,Probe"});
    const auto line = probe.readLine(10s);
    ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
    const std::string probeWindow = line->substr(7);

    std::shared_ptr<BarController> bar;
    std::optional<std::string> terminalWindow;
    std::optional<ItemIdentity> secondItem;
    const auto isTerminal = [&](const std::optional<std::string>& window) {
        return window && *window != probeWindow &&
               firstLine({"xdotool", "getwindowpid", *window}) == std::to_string(terminal.pid());
    };
    const auto press = [](std::string keys) {
        return [keys] {
            xdotool({"key", keys});
            return true;
        };
    };
    const auto keyboardAccessActive = [&] { return substrateOf(*bar).isKeyboardAccessActive(); };

    const std::vector<Step> script{
        {"wait for both windows, which the stored group holds", [] { return true; },
         [&] {
             return test_support::applicationsOn(renderOf(*bar)) ==
                        std::vector<std::string>{test_support::probeEntry,
                                                 test_support::terminalEntry} &&
                    bar->shortcuts()
                            ->userGroupWindows(ItemIdentity{"window:" + test_support::probeEntry +
                                                            ":" + probeWindow})
                            .size() == 2;
         }},
        {"make the probe's window active",
         [&] {
             xdotool({"windowactivate", "--sync", probeWindow});
             return true;
         },
         [&] { return activeWindow() == probeWindow; }},
        {"step to the group's next window", press("alt+shift+super+Right"),
         [&] {
             const auto active = activeWindow();
             if (!isTerminal(active)) {
                 return false;
             }
             terminalWindow = active;
             return true;
         }},
        {"step on, wrapping back", press("alt+shift+super+Right"),
         [&] { return activeWindow() == probeWindow; }},
        {"enter keyboard access", press("shift+alt+super+space"),
         [&] {
             return keyboardAccessActive() && bar->keyboardAccessController()->focusedIndex() == 0;
         }},
        {"ring the second item", press("Right"),
         [&] {
             const auto& access = *bar->keyboardAccessController();
             if (access.focusedIndex() != 1) {
                 return false;
             }
             secondItem = access.itemViews().at(1)->identity();
             return true;
         }},
        {"activate it", press("Return"),
         [&] {
             const auto target = secondItem ? windowOf(*secondItem) : std::nullopt;
             return !keyboardAccessActive() && target && activeWindow() == target;
         }},
    };

    std::size_t next = 0;
    bool acted = false;
    std::string stoppedAt;
    std::string lastShown;
    std::unique_ptr<QTimer> watch;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        bar = controllerOf(delegate);
        if (!bar) {
            stoppedAt = "the program made no bar controller";
            delegate.requestQuit();
            return;
        }
        auto stepDeadline = std::chrono::steady_clock::now() + 30s;
        watch = std::make_unique<QTimer>();
        QObject::connect(watch.get(), &QTimer::timeout, [&, stepDeadline]() mutable {
            if (next == script.size()) {
                return;
            }
            lastShown = test_support::describe(renderOf(*bar));
            const auto now = std::chrono::steady_clock::now();
            if (now > stepDeadline) {
                stoppedAt =
                    script[next].name + (acted ? " (acted, no effect)" : " (could not act)");
                next = script.size();
                watch->stop();
                bar.reset();
                delegate.requestQuit();
                return;
            }
            const auto& step = script[next];
            if (!acted) {
                acted = step.act();
                return;
            }
            if (!step.done()) {
                return;
            }
            ++next;
            acted = false;
            stepDeadline = now + 15s;
            if (next == script.size()) {
                watch->stop();
                bar.reset();
                delegate.requestQuit();
            }
        });
        watch->start(100);
    });
    watch.reset();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << " (second item "
                             << (secondItem ? secondItem->token : "none") << ")";
    EXPECT_TRUE(terminalWindow.has_value());
}

// Three windows of one application and no user group: the group keys step through the
// application's windows, wrapping, each press making another of them the active one, and the
// previous-window keys step back to the window the step came from.
TEST(KeysX11, TheGroupKeysStepThroughTheActiveApplicationsWindowsOutsideEveryUserGroup) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("keys-application-group-store", true);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::vector<std::string> windows;
    for (int i = 1; i <= 3; ++i) {
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            testClient, "--title", "Stepped " + std::to_string(i), "--class", "probe,Probe"}));
        const auto line = clients.back()->readLine(10s);
        ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "the test client showed no window";
        windows.push_back(line->substr(7));
    }
    const auto press = [](std::string keys) {
        return [keys](BarController&) {
            xdotool({"key", keys});
            return true;
        };
    };
    const auto isOneOfThem = [&](const std::optional<std::string>& window) {
        return window && std::find(windows.begin(), windows.end(), *window) != windows.end();
    };
    // The active window after each step, the second client's first.
    std::vector<std::string> visited;
    const auto movedOn = [&](BarController&) {
        const auto active = activeWindow();
        if (!isOneOfThem(active) || *active == visited.back()) {
            return false;
        }
        visited.push_back(*active);
        return true;
    };
    std::vector<test_support::Step> script{
        {"wait for the three windows on the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto shown = test_support::applicationsOn(renderOf(bar));
             return std::find(shown.begin(), shown.end(), test_support::probeEntry) != shown.end();
         }},
        {"make the second window active",
         [&](BarController&) {
             xdotool({"windowactivate", "--sync", windows[1]});
             return true;
         },
         [&](BarController&) {
             if (activeWindow() != windows[1]) {
                 return false;
             }
             visited = {windows[1]};
             return true;
         }},
    };
    for (int i = 0; i < 3; ++i) {
        script.push_back(
            {"step to the next window in the group", press("alt+shift+super+Right"), movedOn});
    }
    script.push_back({"step back to the previous window", press("alt+shift+super+Left"), movedOn});
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the active windows were "
        << ::testing::PrintToString(visited);
    ASSERT_EQ(visited.size(), 5u) << ::testing::PrintToString(visited);
    // Three steps on went through every window and back to the second; one step back undid the
    // last.
    EXPECT_EQ(std::set<std::string>(visited.begin(), visited.begin() + 3),
              std::set<std::string>(windows.begin(), windows.end()));
    EXPECT_EQ(visited[3], windows[1]);
    EXPECT_EQ(visited[4], visited[2]);
}

// A user group of a window that takes no input (xeyes: WM_HINTS input false, no WM_TAKE_FOCUS)
// and two terminals: the next-window keys from the terminal whose window sorts last, the eyes'
// window next in the group's order, step past it to the other terminal, since the eyes would
// only be raised and the step would stand at that terminal for good.
TEST(KeysX11, TheNextWindowKeysStepPastAWindowOfTheGroupThatTakesNoFocus) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const StoredGroup stored({test_support::terminalEntry, "xeyes"});
    const test_support::ScratchStore store("keys-no-focus-store");
    BarStateStore::setTestOverrideURL(std::filesystem::path(std::getenv("XDG_DATA_HOME")) /
                                      "keys-state" / "state.json");
    ChildProcess eyes({"xeyes"});
    ChildProcess first({"xterm", "-title", "Stepped terminal 1"});
    ChildProcess second({"xterm", "-title", "Stepped terminal 2"});
    const auto windowNamed = [](const std::string& title) {
        return firstLine({"xdotool", "search", "--sync", "--name", "^" + title + "$"});
    };
    std::vector<std::string> terminals;
    for (const auto* title : {"Stepped terminal 1", "Stepped terminal 2"}) {
        const auto window = windowNamed(title);
        ASSERT_TRUE(window) << "no window of " << title;
        terminals.push_back(*window);
    }
    // The group's order is the windows' identities' as text: the terminal sorting last stands
    // right before the eyes.
    const auto token = [](const std::string& window) {
        return "window:" + test_support::terminalEntry + ":" + window;
    };
    std::sort(terminals.begin(), terminals.end(),
              [&](const auto& left, const auto& right) { return token(left) < token(right); });
    std::vector<test_support::Step> script{
        {"wait for the group's three windows", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto listed =
                 bar.shortcuts()->userGroupWindows(ItemIdentity{token(terminals[1])});
             return listed.size() == 3 && listed.back().token.starts_with("window:xeyes:");
         }},
        {"make the terminal before the eyes active",
         [&](BarController&) {
             xdotool({"windowactivate", "--sync", terminals[1]});
             return true;
         },
         [&](BarController&) { return activeWindow() == terminals[1]; }},
        {"step to the next window in the group",
         [](BarController&) {
             xdotool({"key", "alt+shift+super+Right"});
             return true;
         },
         [&](BarController&) { return activeWindow() == terminals[0]; }},
    };
    std::string lastShown;
    EXPECT_EQ(test_support::runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; active: " << activeWindow().value_or("none");
}

// Keys on the server's keyboard, as X numbers them (evdev's numbering plus 8): x, and the
// modifiers (both shifts, controls, alts and supers).
constexpr unsigned xKeyX = 53;
constexpr unsigned xModifierKeys[] = {50, 62, 37, 105, 64, 108, 133, 134};

// A test client in another process whose window the test focuses and types into: the X key
// codes of the keys pressed while one of its windows had the focus, read from its output.
class KeyReportingClient {
public:
    // With `focusChild` its window puts the focus on an input-only child of its own when the
    // window manager offers it, so the server names the child as the focused window.
    KeyReportingClient(const std::string& title, bool focusChild)
        : process_(arguments(title, focusChild)) {
        const auto line = process_.readLine(10s);
        if (line && line->rfind("window ", 0) == 0) {
            window_ = line->substr(7);
        }
    }

    // Empty when the client showed no window.
    const std::string& window() const { return window_; }
    ItemIdentity identity() const {
        return ItemIdentity{"window:" + test_support::probeEntry + ":" + window_};
    }
    // Every key but the modifiers read so far, in the order pressed (the modifiers of the
    // combination go where the focus is until its last key is pressed).
    const std::vector<unsigned>& keys() {
        while (const auto line = process_.readLine(0ms)) {
            if (line->rfind("key ", 0) != 0) {
                continue;
            }
            const auto key = static_cast<unsigned>(std::stoul(line->substr(4)));
            if (std::find(std::begin(xModifierKeys), std::end(xModifierKeys), key) ==
                std::end(xModifierKeys)) {
                keys_.push_back(key);
            }
        }
        return keys_;
    }
    bool received(unsigned key) {
        const auto& all = keys();
        return std::find(all.begin(), all.end(), key) != all.end();
    }
    void forget() {
        (void)keys();
        keys_.clear();
    }

private:
    static std::vector<std::string> arguments(const std::string& title, bool focusChild) {
        std::vector<std::string> result{testClient, "--title",     title,
                                        "--class",  "probe,Probe", "--report-keys"};
        if (focusChild) {
            result.emplace_back("--focus-child");
        }
        return result;
    }

    ChildProcess process_;
    std::string window_;
    std::vector<unsigned> keys_;
};

test_support::Step pressKeys(std::string name, std::vector<std::string> keys) {
    return {std::move(name),
            [keys](BarController&) {
                std::vector<std::string> arguments{"key"};
                arguments.insert(arguments.end(), keys.begin(), keys.end());
                xdotool(arguments);
                return true;
            },
            [](BarController&) { return true; }};
}

bool keyboardAccessActive(BarController& bar) {
    return substrateOf(bar).isKeyboardAccessActive();
}

// The window with the X server's keyboard focus, as xdotool prints it (decimal).
std::optional<std::string> focusedWindow() {
    return firstLine({"xdotool", "getwindowfocus"});
}

// The steps that focus the client's window and enter keyboard access on it by the combination:
// the first item is ringed and the X server's keys go to the bar's panel.
void appendEntering(std::vector<test_support::Step>& script, KeyReportingClient& client) {
    script.push_back({"make " + client.window() + " the active window",
                      [&client](BarController&) {
                          xdotool({"windowactivate", "--sync", client.window()});
                          return true;
                      },
                      [&client](BarController&) {
                          client.forget();
                          return activeWindow() == client.window();
                      }});
    script.push_back({"enter keyboard access from " + client.window(),
                      [](BarController&) {
                          xdotool({"key", "shift+alt+super+space"});
                          return true;
                      },
                      [](BarController& bar) {
                          return keyboardAccessActive(bar) &&
                                 bar.keyboardAccessController()->focusedIndex() == 0 &&
                                 focusedWindow() ==
                                     std::to_string(substrateOf(bar).panel().windowNumber());
                      }});
}

// The steps that type "x" once keyboard access has ended and read it in the client's window,
// which saw none of the keys pressed while the bar had them.
void appendTypingInto(std::vector<test_support::Step>& script, KeyReportingClient& client,
                      const std::string& ending) {
    script.push_back({"after " + ending + ", type x into " + client.window(),
                      [](BarController& bar) {
                          if (keyboardAccessActive(bar)) {
                              return false;
                          }
                          xdotool({"key", "x"});
                          return true;
                      },
                      [&client](BarController&) { return client.received(xKeyX); }});
    script.push_back(
        {"the keys of keyboard access stayed with the bar", [](BarController&) { return true; },
         [&client](BarController&) { return client.keys() == std::vector<unsigned>{xKeyX}; }});
}

TEST(KeysX11, EveryEndOfKeyboardAccessHandsTheKeysBackToTheWindowThatHadThem) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("keys-hand-back-store");
    ASSERT_TRUE(test_support::showFirstDesktop());
    // One client focused the plain way, one that keeps the focus on a child window.
    KeyReportingClient plain("Keys plain", false);
    KeyReportingClient child("Keys child", true);
    ASSERT_FALSE(plain.window().empty()) << "the plain client showed no window";
    ASSERT_FALSE(child.window().empty()) << "the focus-child client showed no window";

    const auto onBar = [](BarController& bar, const ItemIdentity& identity) {
        const auto views = bar.keyboardAccessController()->itemViews();
        return std::any_of(views.begin(), views.end(),
                           [&](const auto& view) { return view->identity() == identity; });
    };
    std::vector<test_support::Step> script{
        {"wait for both clients' windows on the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             return onBar(bar, plain.identity()) && onBar(bar, child.identity());
         }},
    };

    // Escape, after Left wrapped the ring from the first item round to the last, the trash.
    appendEntering(script, child);
    script.push_back(pressKeys("press Left", {"Left"}));
    script.push_back({"the ring wrapped to the trash", [](BarController&) { return true; },
                      [](BarController& bar) {
                          const auto& access = *bar.keyboardAccessController();
                          const auto views = access.itemViews();
                          return !views.empty() &&
                                 access.focusedIndex() ==
                                     static_cast<std::int64_t>(views.size()) - 1 &&
                                 views.back()->identity() == trashItemIdentity();
                      }});
    script.push_back(pressKeys("press Escape", {"Escape"}));
    appendTypingInto(script, child, "Escape");

    // The combination pressed again.
    appendEntering(script, plain);
    script.push_back(pressKeys("press Right", {"Right"}));
    script.push_back(pressKeys("press the combination again", {"shift+alt+super+space"}));
    appendTypingInto(script, plain, "the combination again");

    // Keyboard access switched off while an item is ringed (the settings window's switch).
    appendEntering(script, child);
    script.push_back({"switch keyboard access off",
                      [](BarController& bar) {
                          bar.keyboardAccessController()->setEnabled(false);
                          return true;
                      },
                      [](BarController& bar) { return !keyboardAccessActive(bar); }});
    appendTypingInto(script, child, "switching it off");

    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(script), lastShown);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << "; the plain client read "
                             << plain.keys().size() << " keys, the other " << child.keys().size();
}

// How a hidden bar hides: slid off its edge (auto-hide), withdrawn (never shown), or made
// transparent over the full-screen window it is never shown over.
enum class Hiding { slidOffEdge, withdrawn, transparentOverFullScreen };
struct HiddenBarCase {
    std::string name;
    BarPresenceMode presence;
    Hiding hiding;
};

void PrintTo(const HiddenBarCase& hidden, std::ostream* out) {
    *out << hidden.name;
}

class KeysOfAHiddenBarX11 : public ::testing::TestWithParam<HiddenBarCase> {};

TEST_P(KeysOfAHiddenBarX11, TheBarTakesTheKeysAtTheFirstPressAndStaysOutOfSight) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const HiddenBarCase& hidden = GetParam();
    const test_support::ScratchStore store("keys-hidden-bar-store-" + hidden.name);
    ASSERT_TRUE(test_support::showFirstDesktop());
    PresetEnvelope envelope = FlagshipPresets::spar();
    envelope.config.chrome.normalPresence = hidden.presence;
    envelope.config.chrome.fullscreenPresence = BarPresenceMode::neverShown;
    ASSERT_TRUE(ConfigStore::write(
        PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
        store.configFile()));
    // The pointer away from the bar's edge, so an auto-hidden bar never comes out.
    xdotool({"mousemove", "640", "300"});
    KeyReportingClient client("Keys hidden", true);
    ASSERT_FALSE(client.window().empty()) << "the client showed no window";

    const auto outOfSight = [&](BarController& bar) {
        const auto& substrate = substrateOf(bar);
        switch (hidden.hiding) {
        case Hiding::slidOffEdge:
            return substrate.concealment().isSlidOffEdge;
        case Hiding::withdrawn:
            return substrate.concealment().isWithdrawn && !substrate.panel().isVisible();
        case Hiding::transparentOverFullScreen:
            return substrate.concealment().isAlphaHidden;
        }
        return false;
    };
    std::vector<test_support::Step> script{
        {"wait for the client's window on the bar, which stays hidden",
         [&](BarController&) {
             if (hidden.hiding == Hiding::transparentOverFullScreen) {
                 xdotool({"windowactivate", "--sync", client.window()});
                 return test_support::runToEnd(
                     {"wmctrl", "-i", "-r", client.window(), "-b", "add,fullscreen"});
             }
             return true;
         },
         [&](BarController& bar) {
             const auto views = bar.keyboardAccessController()->itemViews();
             return outOfSight(bar) &&
                    std::any_of(views.begin(), views.end(), [&](const auto& view) {
                        return view->identity() == client.identity();
                    });
         }},
    };
    // The combination is the first key the bar sees.
    appendEntering(script, client);
    script.push_back(pressKeys("press Right", {"Right"}));
    script.push_back({"the ring moved to the second item, the bar still hidden",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          return bar.keyboardAccessController()->focusedIndex() == 1 &&
                                 outOfSight(bar);
                      }});
    script.push_back(pressKeys("press Escape", {"Escape"}));
    appendTypingInto(script, client, "Escape");
    script.push_back({"the bar is as hidden as before", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          return outOfSight(bar) && (hidden.hiding != Hiding::withdrawn ||
                                                     !test_support::windowViewable(
                                                         substrateOf(bar).panel().windowNumber()));
                      }});

    std::string lastShown;
    const auto stoppedAt = test_support::runScript(std::move(script), lastShown);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << "; the client read "
                             << client.keys().size() << " keys";
}

INSTANTIATE_TEST_SUITE_P(
    HiddenBars, KeysOfAHiddenBarX11,
    ::testing::Values(HiddenBarCase{"autoHide", BarPresenceMode::autoHide, Hiding::slidOffEdge},
                      HiddenBarCase{"neverShown", BarPresenceMode::neverShown, Hiding::withdrawn},
                      HiddenBarCase{"neverShownOverFullScreen", BarPresenceMode::alwaysShown,
                                    Hiding::transparentOverFullScreen}),
    [](const ::testing::TestParamInfo<HiddenBarCase>& info) { return info.param.name; });

} // namespace
} // namespace vorlane
