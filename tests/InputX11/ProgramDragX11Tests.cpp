// Dragging and hovering on the bar program's own panel on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the server's pointer the way a user drags: xdotool
// presses on the left one of two window items (a terminal's and the test client's), moves in
// steps past its neighbour and releases there; the item takes its new place, and a restart of
// the program keeps it. Windows are items of their own (grouping by application is off for these
// launches). The scratch desktop entries are the ones the other tests of this program set up.
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Drags.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Input/RouterContext.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "Vorlane/Shell/LiveBar.h"
#include "Vorlane/Shell/ProgramEntry.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/PlatformX11/XSettingsManager.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::appendMoves;
using test_support::barOf;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::DrawnItem;
using test_support::namesInBarOrder;
using test_support::pointer;
using test_support::pressAndLiftAt;
using test_support::pressAt;
using test_support::runDragScript;
using test_support::runScript;
using test_support::Spot;
using test_support::Step;

// The bar's item view at the index, in the X server's pixels; none while it is not on screen.
std::optional<DrawnItem> drawnItemAt(BarController& bar, std::size_t index) {
    // The item views and their source items are parallel lists, so one index names both an item's
    // view and the token it is drawn for. The index is not checked here: callers take it from a
    // loop over one of the two lists and use it within the same turn, before the bar can draw a
    // different set.
    const RenderCoordinator& state = drawnBy(bar);
    return test_support::drawnItemView(bar, *state.itemViews()[index],
                                       state.itemViewSourceItems()[index].identity.token);
}

// The drawn item with the token, in the X server's pixels; none while the bar does not draw it.
std::optional<DrawnItem> drawnItemOf(BarController& bar, const std::string& token) {
    // Takes the first source item with exactly this token. A token that is listed but whose view
    // has no place on the screen gives none too, because the answer is the one drawnItemAt reads
    // from the view.
    const auto& sources = drawnBy(bar).itemViewSourceItems();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].identity.token == token) {
            return drawnItemAt(bar, i);
        }
    }
    return std::nullopt;
}

// Finds the first drawn item that belongs to the application and is not its kept launcher, which
// carries the pin prefix. A kept application that is not running therefore gives none. Where
// windows are grouped by application the match can be the group's item, so a test that needs the
// group also compares the token with the group's.
std::optional<DrawnItem> drawnWindowItem(BarController& bar, const std::string& application) {
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (!item.identity.token.starts_with(KeptApplications::pinPrefix) &&
            test_support::applicationOf(item) == application) {
            return drawnItemAt(bar, i);
        }
    }
    return std::nullopt;
}

// The tokens of the drawn items, in bar order.
std::vector<std::string> drawnOrder(BarController& bar) {
    // The order comes from the list of source items and not from places on the screen. An item
    // that still glides already counts at its new position, so tests that need the picture at rest
    // also ask itemViewsMove or compare the x of the drawn items.
    std::vector<std::string> order;
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        order.push_back(item.identity.token);
    }
    return order;
}

// Compares positions of tokens in a drawn order. When either token is missing the answer is false,
// which lets a step use this as its check and simply wait until both items are there. With the
// order {b, a}, b comes before a: positions 0 and 1; asked the other way round it is false.
bool comesBefore(const std::vector<std::string>& order, const std::string& first,
                 const std::string& second) {
    const auto a = std::find(order.begin(), order.end(), first);
    const auto b = std::find(order.begin(), order.end(), second);
    return a != order.end() && b != order.end() && a < b;
}

// The terminal's and the test client's window items once both stand still, the left one first.
struct TwoItems {
    // The two items are filled in by waitForTwoStillItems and read later through references held
    // by the steps. The struct therefore has to outlive the script, and neither item may be read
    // before that first step has passed. After a drag both still hold the places and tokens from
    // before it.
    std::optional<DrawnItem> left;
    std::optional<DrawnItem> right;
    // The x of the terminal's item and of the test client's on the last turn, in that order and
    // not from left to right. The pair -1, -1 stands for a turn on which the two were not both
    // drawn.
    std::pair<int, int> lastPlaces{-1, -1};
};

// The act has nothing to do; all the work is in the check, which is asked turn after turn and
// remembers its last reading in `items`. At least two turns are needed: with items at 400 and 460
// the first turn compares them with -1, -1 and stores them, and the second finds the same pair and
// passes.
Step waitForTwoStillItems(TwoItems& items) {
    return {"wait for both windows on the bar", [](BarController&) { return true; },
            [&items](BarController& bar) {
                auto first = drawnWindowItem(bar, test_support::terminalEntry);
                auto second = drawnWindowItem(bar, test_support::probeEntry);
                // An item that just came is drawn where it enters before a pass places it: only
                // places that held still since the last turn are where the items stay.
                const auto places =
                    first && second ? std::pair(first->x, second->x) : std::pair(-1, -1);
                // Both items have to be asked for again here: while one is missing the places read
                // -1, -1, which equals the starting value of lastPlaces and would pass for
                // standing still.
                const bool still = first && second && !test_support::itemViewsMove(drawnBy(bar)) &&
                                   items.lastPlaces == places;
                // Stored on every turn, the failed ones included, so that the next turn compares
                // with the reading just before it and not with an older one.
                items.lastPlaces = places;
                if (!still) {
                    return false;
                }
                // Up to here `first` is the terminal and `second` the test client, whichever side
                // they stand on. Ordering them by x makes left and right mean places, so a test
                // that cares which application was dragged has to look at the token.
                if (second->x < first->x) {
                    std::swap(first, second);
                }
                items.left = first;
                items.right = second;
                return true;
            }};
}

// Waits for both items, presses on the left one and moves it, held, in steps to `to` (read as the
// steps run). The press waits while either item is no longer where it stood still: an icon that
// arrives late can still move them a turn later, and a press where the left item was would land
// beside it.
std::vector<Step> pressLeftAndMoveTo(TwoItems& items, std::function<Spot()> to) {
    // The ready-made press is built once and its act wrapped below, so that the look at the items
    // and the press itself happen in one turn. Both coordinates are read through `items` when the
    // step runs, since nothing is known about the places while the script is being put together.
    const Step press = pressAt([&items] { return items.left->x; },
                               [&items] { return items.left->y; }, "press on the left item");
    std::vector<Step> script{
        waitForTwoStillItems(items),
        {press.name,
         [&items, act = press.act](BarController& bar) {
             // The items are looked up again by token and not by application, so the press goes to
             // the same items that stood still, even if another item of that application has
             // appeared since.
             const auto left = drawnItemOf(bar, items.left->token);
             const auto right = drawnItemOf(bar, items.right->token);
             // A moved item puts the press off. If the left item stood at 400 and is now at 412,
             // the new reading is stored and false is returned without touching the pointer; the
             // next turn compares with 412 and presses there if the item has held.
             if (!left || !right || left->x != items.left->x || right->x != items.right->x) {
                 items.left = left;
                 items.right = right;
                 return false;
             }
             return act(bar);
         },
         press.done},
    };
    // The moves start from the spot that was pressed and end at `to`. Both are functions, asked
    // when the steps run, so a target may be worked out from places that were only read earlier in
    // the same script.
    appendMoves(
        script,
        [&items] {
            return Spot{items.left->x, items.left->y};
        },
        std::move(to));
    return script;
}

// The user group with both members, none while there is no such group.
std::optional<UserGroupRecord> groupOf(const std::vector<UserGroupRecord>& records,
                                       const std::string& a, const std::string& b) {
    // Looks for a group with exactly two members, in either order. A group that holds both and a
    // third one does not match, so a match also proves that nothing else was drawn into the group.
    for (const auto& record : records) {
        const auto has = [&](const std::string& token) {
            return std::any_of(record.memberIdentities.begin(), record.memberIdentities.end(),
                               [&](const ItemIdentity& member) { return member.token == token; });
        };
        if (record.memberIdentities.size() == 2 && has(a) && has(b)) {
            return record;
        }
    }
    return std::nullopt;
}

// Where the user group's item begins along the bar, in the X server's pixels; none while the
// bar draws no user group.
std::optional<int> drawnUserGroupStart(BarController& bar) {
    // Only the first user group on the bar is looked at, which is enough for tests that make one.
    // If its view has no place on the screen the answer is none, and no later group is tried.
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (!GroupIdentity::namesUserGroup(state.itemViewSourceItems()[i].identity.token)) {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto bounds = view->bounds();
        // The point lies on the left edge, half way up. Only its x is used, so the height does not
        // matter and no turning of the vertical axis is needed here.
        const auto start = view->convertToScreen(platform::Point{bounds.minX(), bounds.midY()});
        return start ? std::optional(static_cast<int>(std::lround(start->x))) : std::nullopt;
    }
    return std::nullopt;
}

// A member drawn inside a container item, in the X server's pixels; none while it is not drawn.
std::optional<DrawnItem> drawnMember(BarController& bar, const std::string& token) {
    // Screen points of the views count up from the bottom while the X server counts down from the
    // top, so the height of the screen is needed to turn one into the other. On a screen 800 high,
    // a middle at 30 from the bottom becomes y 770 for the pointer.
    const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
    for (const auto& view : drawnBy(bar).itemViews()) {
        for (const auto& subview : view->subviews()) {
            // Looks one level below each item view. Subviews that are not item views fail the cast
            // and are passed over, and so is a hidden member, which must not be pressed at a place
            // where nobody sees it.
            const auto* member = dynamic_cast<const BoxItemView*>(subview.get());
            if (!member || member->identity().token != token || member->isHidden()) {
                continue;
            }
            const auto bounds = member->bounds();
            const auto middle =
                member->convertToScreen(platform::Point{bounds.midX(), bounds.midY()});
            // The member was found but has no screen position; the search ends here, as there is
            // no second view to try for the same token.
            if (!middle) {
                return std::nullopt;
            }
            return DrawnItem{token, static_cast<int>(std::lround(middle->x)),
                             static_cast<int>(std::lround(height - middle->y)),
                             static_cast<int>(std::lround(bounds.width()))};
        }
    }
    return std::nullopt;
}

// The folder is a constant of the build. Screenshots and traces are written under fixed names, so
// a later run replaces the files of an earlier one.
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// The cast to a reference throws std::bad_cast when the bar runs on another substrate than the
// live panel, so a wrong set-up stops the test instead of reading from nowhere. The reference
// belongs to the bar of the running script and must not be kept for the next launch.
BarPanelSubstrate& dragSubstrateOf(BarController& bar) {
    return *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar)).substrate();
}

// The settle trace switched on for the length of a test, its lines kept and written as an
// artifact at the end.
class SettleTraceArtifact {
public:
    // Covers the launch that happens while the object lives, so it is created just before
    // runDragScript and destroyed before a second launch whose lines should not be mixed in.
    explicit SettleTraceArtifact(std::string name) : name_(std::move(name)) {
        ::setenv("VORLANE_SETTLE_TRACE", "1", 1);
        // The order matters: the variable is set first, because this call is what makes the
        // logging look at the environment again. The destructor does the same after it has removed
        // the variable.
        platform::rereadLoggingEnvironment();
        // The sink holds `this` and appends every line to lines_. The sink that was there before
        // is kept so that the destructor can put it back.
        previous_ = platform::setDebugLogSink([this](std::string_view line) {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    // Puts the earlier sink back first, because the present one points at this object and its
    // lines are about to go. Then the trace is switched off and the kept lines are written out,
    // one per line, also when the test has already failed, which is when they are wanted.
    ~SettleTraceArtifact() {
        platform::setDebugLogSink(previous_);
        ::unsetenv("VORLANE_SETTLE_TRACE");
        platform::rereadLoggingEnvironment();
        // An output stream does not make folders, so without this the trace would be lost on a
        // first run in which no artifact folder exists yet.
        std::filesystem::create_directories(artifactFolder);
        std::ofstream file(std::filesystem::path(artifactFolder) / name_);
        for (const auto& line : lines_) {
            file << line << '\n';
        }
    }
    // A copy would have its own lines while the sink still pointed at the first object, and both
    // destructors would put a sink back. Deleting the copy also rules out moving, so the address
    // the sink holds stays right for the object's whole life.
    SettleTraceArtifact(const SettleTraceArtifact&) = delete;
    SettleTraceArtifact& operator=(const SettleTraceArtifact&) = delete;

    // The text has to stand within one logged line; a phrase spread over two lines is not found.
    // Two calls may match two different lines, so joining them with && says nothing about their
    // order.
    bool contains(const std::string& text) const {
        const std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    std::string name_;
    platform::DebugLogSink previous_;
    // Guards lines_ between the sink, which may be called at any time while the bar runs, and
    // contains(). It is mutable so that the const look-up can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The bar's stored files in a scratch folder of their own for the length of the test, on the
// first desktop.
class DragScratchStore : public test_support::ScratchStore {
public:
    // An EXPECT is used because the fatal ASSERT form returns from its function, which a
    // constructor does not allow. A failure is still recorded and the test goes on. Tests that
    // need the bar's grouping by application build the base class themselves and pass true as its
    // second argument.
    DragScratchStore() : ScratchStore("drag-store") {
        EXPECT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    }
};

// Drags the left item past its neighbour, checks the order on the bar, the screenshot and the
// settle trace, then launches the bar a second time on the same store. Both programs keep running
// over the restart, so the tokens read in the first run still name the same windows in the second.
TEST(ProgramDragX11, AnItemDraggedPastItsNeighbourTakesTheNewPlaceAndKeepsItAfterARestart) {
    // Everything below talks to the X server. Without a display the test ends here, before a store
    // or a program has been set up.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Dragged terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Dragged probe", "--class", "probe,Probe"});
    // The test client prints a line once its window is there, so the test can wait for it. The
    // terminal gives no such sign; its window is waited for on the bar, by the first step of the
    // script.
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    // Receives what the bar showed when a script stopped, for the failure message. runDragScript
    // answers with an empty string when every step passed, which is why its result is compared
    // with "".
    std::string lastShown;

    TwoItems items;
    std::vector<Step> script = pressLeftAndMoveTo(items, [&] {
        // One whole width past the neighbour's middle, so half a width past its far edge. With the
        // neighbour at 460 and 48 wide its edge is at 484 and the pointer goes to 508. The height
        // stays that of the pressed item, so the drag runs along the bar.
        return Spot{items.right->x + items.right->width, items.left->y};
    });
    script.push_back({"release past the neighbour",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          // Right before left is the new order, since `items` still tells the
                          // sides from before the drag. The check reads the list of items and can
                          // pass while they still glide; the next step waits for the end of that.
                          return comesBefore(drawnOrder(bar), items.right->token,
                                             items.left->token);
                      }});
    script.push_back({"wait for the released item to settle", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          // The screenshot is taken only once the items are at rest, and once
                          // only, because the step passes right after it.
                          if (test_support::itemViewsMove(drawnBy(bar))) {
                              return false;
                          }
                          (void)test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder,
                                                              "drag-released.png");
                          return true;
                      }});
    {
        // The inner block bounds the trace: it begins before the bar is launched and is written to
        // its file when the block ends, before the restart below adds lines of another launch.
        const SettleTraceArtifact trace("drag-settle-trace.txt");
        // Fatal, because without a finished drag neither the trace nor the order after a restart
        // would say anything.
        ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
            << "the bar showed: " << lastShown;
        // Two separate look-ups: one for the mark of the settle trace, one for the line telling
        // that the drop was accepted. Both lines were logged by the launch above.
        EXPECT_TRUE(trace.contains("[vorlane][settle] ") &&
                    trace.contains("performDragOperation returned true"))
            << "the release left no settle trace";
    }

    // Written on every turn of the restart and declared out here so that the message can show the
    // last order seen.
    std::vector<std::string> restarted;
    // Calling runDragScript again is the restart: a new bar starts on the store the first one
    // left. Nothing is dragged; the single step waits until the new bar draws the two windows in
    // the dragged order.
    EXPECT_EQ(runDragScript({{"wait for the dragged order after a restart",
                              [](BarController&) { return true; },
                              [&](BarController& bar) {
                                  restarted = drawnOrder(bar);
                                  return comesBefore(restarted, items.right->token,
                                                     items.left->token);
                              }}},
                            lastShown),
              "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted);
}

// The user drags the test client before the terminals' item (two terminals, one icon for the
// application, as the bar starts for a user); then three times the programs and the bar end, the
// bar starts on its own and the programs come back one at a time, in another order each time.
// After every restart the test client stands before the terminals, where the user put it.
TEST(ProgramDragX11, ADraggedOrderComesBackAfterThreeRestartsWhateverOrderTheWindowsComeIn) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    // The second argument switches on grouping by application, which the other stores of this file
    // leave off unless they pass it. Two terminals then share one item.
    const test_support::ScratchStore store("drag-restarts-store", true);
    // The token of the item that stands for all windows of the terminal application. Comparing
    // with it tells the shared icon from the item of one terminal window, which drawnWindowItem
    // would find just as well.
    const std::string terminalGroup =
        std::string(GroupIdentity::appGroupPrefix) + test_support::terminalEntry;
    // Both command lines are kept as lists because the same programs are started again in every
    // restart below, with the same titles and classes.
    const std::vector<std::string> terminal{"xterm", "-title", "Restarted terminal"};
    const std::vector<std::string> probe{VORLANE_X11_TEST_CLIENT, "--title", "Restarted probe",
                                         "--class", "probe,Probe"};
    // The test client before the terminals' item, both drawn and still.
    const auto inPlace = [&](BarController& bar) {
        // Holds only with two terminals open: a single one is drawn as its own window, its token
        // differs from the group's and the answer is false. Place is judged by x on the screen,
        // and only while nothing moves, so a glide through the right order does not count.
        const auto placed = drawnWindowItem(bar, test_support::probeEntry);
        const auto terminals = drawnWindowItem(bar, test_support::terminalEntry);
        return placed && terminals && terminals->token == terminalGroup &&
               placed->x < terminals->x && !test_support::itemViewsMove(drawnBy(bar));
    };
    std::string lastShown;
    std::vector<std::string> shown;
    {
        // These three end with the enclosing block, before the first restart. The later runs
        // therefore start without their windows and have to recognise new ones by application.
        ChildProcess first(terminal);
        ChildProcess second(terminal);
        ChildProcess client(probe);
        ASSERT_TRUE(client.readLine(10s)) << "the test client showed no window";
        TwoItems items;
        // Without this wait the drag could begin when only the first terminal is on the bar. It
        // would then press on that window's item, and the stored place would be that of a window
        // and not of the group.
        std::vector<Step> script{
            {"wait for the terminals' item", [](BarController&) { return true; },
             [&](BarController& bar) {
                 const auto item = drawnWindowItem(bar, test_support::terminalEntry);
                 return item && item->token == terminalGroup;
             }}};
        // The helper returns a whole script, whose steps are moved behind the wait above. The
        // returned vector lives until the loop ends, so moving out of it is fine.
        for (auto& step : pressLeftAndMoveTo(items, [&] {
                 return Spot{items.right->x + items.right->width, items.left->y};
             })) {
            script.push_back(std::move(step));
        }
        script.push_back({"release the terminals past the test client",
                          [](BarController&) {
                              return pointer({"mouseup", "1"});
                          },
                          [&](BarController& bar) {
                              // Kept on each turn for the message below, which can then tell an
                              // order that never came from items that never stood still.
                              shown = drawnOrder(bar);
                              return inPlace(bar);
                          }});
        ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
            << "the bar showed: " << lastShown << "; " << ::testing::PrintToString(shown);
        // `items` still holds the reading from before the drag, so `left` is the item that was
        // pressed. The test relies on the terminals having stood left of the test client at the
        // start.
        ASSERT_EQ(items.left->token, terminalGroup) << "the terminals were not the item dragged";
    }
    // Every row has two terminals and one test client, because the final check of each run needs
    // the terminals' shared item. The test client comes second, then last, then first, so it meets
    // no terminal, one or two when it arrives.
    const std::vector<std::vector<bool>> arrivals{
        // true: a terminal, false: the test client.
        {true, false, true},
        {true, true, false},
        {false, true, true},
    };
    // Each pass is one restart: the bar is launched on the same store, the programs are started
    // from within the script, and they end with the pass.
    for (std::size_t run = 0; run < arrivals.size(); ++run) {
        SCOPED_TRACE("restart " + std::to_string(run + 1));
        // Declared before the script whose steps fill it, and destroyed at the end of the pass,
        // which closes the windows so that the next pass starts from none.
        std::vector<std::unique_ptr<ChildProcess>> programs;
        // The windows of the pass before may take a moment to vanish. Starting new programs before
        // they are gone could let an old item satisfy a later check.
        std::vector<Step> script{{"wait for the bar without the earlier windows",
                                  [](BarController&) { return true; },
                                  [](BarController& bar) {
                                      return !drawnWindowItem(bar, test_support::terminalEntry) &&
                                             !drawnWindowItem(bar, test_support::probeEntry);
                                  }}};
        int terminals = 0;
        for (const bool isTerminal : arrivals[run]) {
            // Numbers the terminals 1 and 2 and gives the test client 0. For the row {true, false,
            // true} the counts are 1, 0, 2. The value is used in the step's name and in its check.
            const int count = isTerminal ? ++terminals : 0;
            script.push_back(
                {isTerminal ? "start terminal " + std::to_string(count) : "start the test client",
                 [&, isTerminal](BarController&) {
                     // The program is started when the step runs, not when the script is built, so
                     // the bar sees the windows come one after the other. The captured isTerminal
                     // is a copy, because the loop variable is long gone by then.
                     programs.push_back(
                         std::make_unique<ChildProcess>(isTerminal ? terminal : probe));
                     return true;
                 },
                 [&, isTerminal, count](BarController& bar) {
                     const auto item = drawnWindowItem(bar, isTerminal ? test_support::terminalEntry
                                                                       : test_support::probeEntry);
                     // For the second terminal an item alone proves nothing, since the first
                     // terminal already has one; only the change to the group's token shows that
                     // the second window has arrived. For count 0 and 1 the item itself is enough.
                     // The next program waits until the bar is at rest again.
                     return item && (count != 2 || item->token == terminalGroup) &&
                            !test_support::itemViewsMove(drawnBy(bar));
                 }});
        }
        script.push_back({"the test client stands before the terminals",
                          [](BarController&) { return true; },
                          [&](BarController& bar) {
                              shown = drawnOrder(bar);
                              // Asked again on every turn, so a bar that still rearranges after
                              // the last window has time to do so. The picture is taken on the
                              // turn that passes.
                              if (!inPlace(bar)) {
                                  return false;
                              }
                              (void)test_support::panelScreenshot(
                                  dragSubstrateOf(bar), artifactFolder,
                                  "order-after-restart-" + std::to_string(run + 1) + ".png");
                              return true;
                          }});
        // Not fatal, so a failed restart is reported under its trace and the remaining orders of
        // arrival are still tried.
        EXPECT_EQ(runDragScript(std::move(script), lastShown), "")
            << "the bar showed: " << lastShown << "; " << ::testing::PrintToString(shown);
    }
}

// A kept application the user put before the terminals' item (two terminals, one icon) quits and
// starts again, twice: each time its window comes back before the terminals, where the user last
// put it, and while it is away its launcher stands with the kept ones.
TEST(ProgramDragX11, AKeptApplicationPutBeforeTheTerminalsComesBackThereWhenItStartsAgain) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("kept-place-store", true);
    const std::string terminalGroup =
        std::string(GroupIdentity::appGroupPrefix) + test_support::terminalEntry;
    // The token of the launcher that stands for the kept application while it is not running. It
    // differs from the token of its window, so the two can be told apart on the bar.
    const std::string launcher = KeptApplications::pinIdentity(test_support::probeEntry).token;
    const std::vector<std::string> probe{VORLANE_X11_TEST_CLIENT, "--title", "Kept probe",
                                         "--class", "probe,Probe"};
    const auto inPlace = [&](BarController& bar) {
        const auto placed = drawnWindowItem(bar, test_support::probeEntry);
        const auto terminals = drawnWindowItem(bar, test_support::terminalEntry);
        return placed && terminals && terminals->token == terminalGroup &&
               placed->x < terminals->x && !test_support::itemViewsMove(drawnBy(bar));
    };
    // Both terminals stay open for the whole test, so their shared item is there all the time and
    // only the test client comes and goes.
    ChildProcess first({"xterm", "-title", "Kept place terminal"});
    ChildProcess second({"xterm", "-title", "Kept place terminal"});
    // An optional, so that steps of the script can end the program with reset() and start a fresh
    // one with emplace(). It is declared before the script, whose steps refer to it.
    std::optional<ChildProcess> client;
    client.emplace(probe);
    ASSERT_TRUE(client->readLine(10s)) << "the test client showed no window";
    std::vector<std::string> shown;
    TwoItems items;
    std::vector<Step> script{{"keep the test client on the bar and wait for the terminals' item",
                              [&](BarController& bar) {
                                  // Keeping the application is done by a direct call on the bar,
                                  // as set-up for the drag. The window is already open, so its
                                  // item stays the window's and no launcher is drawn for it yet.
                                  bar.setKeptInBar(test_support::probeEntry, true);
                                  return true;
                              },
                              [&](BarController& bar) {
                                  const auto item =
                                      drawnWindowItem(bar, test_support::terminalEntry);
                                  return item && item->token == terminalGroup;
                              }}};
    for (auto& step : pressLeftAndMoveTo(items, [&] {
             return Spot{items.right->x + items.right->width, items.left->y};
         })) {
        script.push_back(std::move(step));
    }
    script.push_back({"release the terminals past the test client",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) { return inPlace(bar); }});
    // The second round shows that the place is still right after the application has already come
    // back once, and not only on the first return from the stored drag.
    for (int start = 1; start <= 2; ++start) {
        script.push_back({"the test client quits",
                          [&](BarController&) {
                              client.reset();
                              return true;
                          },
                          [&](BarController& bar) {
                              // Both halves are needed: the window's item must be gone, or the
                              // next step could take the closing window for the new one, and the
                              // launcher must be on the bar, which shows that the application is
                              // still kept.
                              return !drawnWindowItem(bar, test_support::probeEntry) &&
                                     test_support::itemSpotOf(bar, launcher).has_value();
                          }});
        script.push_back({"the test client starts again",
                          [&](BarController&) {
                              // A new process with a new window. What links it to the dragged
                              // place is the application, since the window that was dragged no
                              // longer exists.
                              client.emplace(probe);
                              return true;
                          },
                          [&, start](BarController& bar) {
                              // `start` is captured by copy for the file name, as the loop has
                              // ended before any step runs. The other names refer to variables
                              // that live until the end of the test.
                              shown = drawnOrder(bar);
                              if (!inPlace(bar)) {
                                  return false;
                              }
                              (void)test_support::panelScreenshot(
                                  dragSubstrateOf(bar), artifactFolder,
                                  "kept-place-start-" + std::to_string(start) + ".png");
                              return true;
                          }});
    }
    std::string lastShown;
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; " << ::testing::PrintToString(shown);
}

// The icon stored for the application's window item that is drawn now, none without one.
std::optional<ImageRef> storedIconOf(BarController& bar, const std::string& application) {
    // Goes through the drawn items for a single window of the application; groups and launchers
    // lack the window prefix and are passed over. The first match decides, even if nothing is
    // stored for it.
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        if (!item.identity.token.starts_with(WindowIdentity::prefix) ||
            test_support::applicationOf(item) != application) {
            continue;
        }
        // The stored look is found in two steps: the resolution tells which source the item
        // belongs to, and the overrides are then asked for that source and item. An item without a
        // known source has no stored icon. The look-up is made for the context `everywhere`, not
        // for one desktop.
        const auto source = BarControllerTestAccess::resolution(bar)->sourceID(item.identity);
        const auto stored = source ? BarControllerTestAccess::renderOverrides(bar)->render(
                                         *source, item.identity, ContextKey::everywhere())
                                   : std::nullopt;
        return stored ? stored->image : std::nullopt;
    }
    return std::nullopt;
}

// The leftmost column of the image that shows the colour; none where it shows nowhere.
std::optional<int> leftmostOf(const QImage& image, const QColor& colour) {
    // Columns are the outer loop, so the first pixel that matches lies in the leftmost column of
    // the colour and the search can stop there.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 11, which leaves room for small differences from
            // drawing. For a red of 100, values from 89 to 111 match and 112 does not. All three
            // channels have to be within it.
            if (std::abs(pixel.red() - colour.red()) < 12 &&
                std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12) {
                return x;
            }
        }
    }
    return std::nullopt;
}

// The steps that open Customize Item on the test client's window through its menu, name the icon
// `chosenName` in its field (stored as `chosen`) and close the window again.
void appendChoosingAnIcon(std::vector<Step>& script,
                          const std::function<bool(const SourceItem&)>& isProbeWindow,
                          const std::string& chosenName, const ImageRef& chosen) {
    // The steps from the menu helper end when the icon field of the Customize Item window is
    // shown. Only then can the next step type into it.
    for (auto& step : test_support::itemMenuRowSteps(
             "the test client", isProbeWindow, "Customize Item\u2026", [](BarController&) {
                 return test_support::shownCustomizeItemIconField() != nullptr;
             })) {
        script.push_back(std::move(step));
    }
    // The lambdas copy the name and the icon, since the script runs after this function has
    // returned and its parameters are gone. The step passes when the override is stored for the
    // window's item, not merely when the field has taken the text.
    script.push_back(
        {"name an icon and press return",
         [chosenName](BarController&) { return test_support::nameIconInCustomizeItem(chosenName); },
         [chosen](BarController& bar) {
             return storedIconOf(bar, test_support::probeEntry) == chosen;
         }});
    script.push_back(
        {"close Customize Item",
         [](BarController&) {
             // `echo closed` runs only if wmctrl found the window and asked it to close, so the
             // first line of output tells success from failure. The check then waits until the
             // window is really gone, because the window manager only passes the request on.
             return test_support::firstLine(
                        {"sh", "-c", "wmctrl -c 'Customize Item' && echo closed"}) == "closed";
         },
         [](BarController&) { return test_support::shownCustomizeItemWindow() == nullptr; }});
}

// Both programs end and the bar with them; then the bar starts on its own and the programs come
// back one at a time, the one the user put last first, so the first window is alone on the bar
// for a while before the second comes. The stored order (the terminal before the test client) is
// not the order of the applications' names, so a tie broken by name would show. A new client may
// get the window numbers a gone one had (the X server hands out the freed ranges of client
// identifiers again), so the windows of the second run may or may not carry the numbers of the
// first (on the test desktop they came with new ones); the order and the icon are read either
// way. Last, an application the user never placed starts and stands after the placed ones.
TEST(ProgramDragX11, ADraggedOrderAndAChosenIconComeBackWhenTheProgramsAndTheBarStartAnew) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    // An icon of the scratch icon theme, of another colour than both programs' own.
    const std::string chosenName = "org.example." + test_support::numberedApplication(1);
    // The value compared with what the bar stores after the name has been entered, so it has to be
    // built from the same name that is typed.
    const ImageRef chosen = ImageRef::systemSymbol(chosenName);
    // Used to find the item whose menu is opened. Asking for the window prefix keeps a launcher of
    // the same application from matching.
    const auto isProbeWindow = [](const SourceItem& item) {
        return item.identity.token.starts_with(WindowIdentity::prefix) &&
               test_support::applicationOf(item) == test_support::probeEntry;
    };
    std::string lastShown;
    {
        ChildProcess terminal({"xterm", "-title", "Ordered terminal"});
        ChildProcess probe(
            {VORLANE_X11_TEST_CLIENT, "--title", "Ordered probe", "--class", "probe,Probe"});
        ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";

        TwoItems items;
        std::vector<Step> script = pressLeftAndMoveTo(items, [&] {
            return Spot{items.right->x + items.right->width, items.left->y};
        });
        script.push_back({"release past the neighbour",
                          [](BarController&) {
                              return pointer({"mouseup", "1"});
                          },
                          [&](BarController& bar) {
                              // Besides the order, the bar must be at rest here, because the next
                              // steps open a menu on an item and need it to stay where it is
                              // found.
                              return comesBefore(drawnOrder(bar), items.right->token,
                                                 items.left->token) &&
                                     !test_support::itemViewsMove(drawnBy(bar));
                          }});
        appendChoosingAnIcon(script, isProbeWindow, chosenName, chosen);
        ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
            << "the bar showed: " << lastShown;
        // `right` is the side before the drag, so this says that the terminal stood on the right
        // and the test client was dragged past it. The stored order is then terminal, test client,
        // the one that the second run below checks.
        ASSERT_TRUE(items.right->token.starts_with(std::string(WindowIdentity::prefix) +
                                                   test_support::terminalEntry))
            << "the terminal was not the item dragged before";
    }

    // Empty until the steps of the second run start them, and alive until the test ends. They are
    // declared before the script because its steps refer to them.
    std::optional<ChildProcess> probe;
    std::optional<ChildProcess> terminal;
    std::optional<ChildProcess> newcomer;
    std::vector<std::string> restarted;
    const auto drawnOf = [](BarController& bar, const std::string& application) {
        return drawnWindowItem(bar, application).has_value();
    };
    EXPECT_EQ(
        runDragScript(
            {{"wait for the bar without the earlier windows", [](BarController&) { return true; },
              [&](BarController& bar) {
                  return !drawnOf(bar, test_support::terminalEntry) &&
                         !drawnOf(bar, test_support::probeEntry);
              }},
             {"start the test client and wait for its item alone",
              [&](BarController&) {
                  probe.emplace(std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                                         "Ordered probe", "--class",
                                                         "probe,Probe"});
                  return true;
              },
              [&](BarController& bar) {
                  // The test client alone on a bar at rest is the state the test wants before the
                  // terminal comes, although the terminal has to end up in front of it.
                  return drawnOf(bar, test_support::probeEntry) &&
                         !test_support::itemViewsMove(drawnBy(bar));
              }},
             {"start the terminal and wait for the stored order",
              [&](BarController&) {
                  terminal.emplace(std::vector<std::string>{"xterm", "-title", "Ordered terminal"});
                  return true;
              },
              [&](BarController& bar) {
                  restarted = drawnOrder(bar);
                  const auto first = drawnWindowItem(bar, test_support::terminalEntry);
                  const auto second = drawnWindowItem(bar, test_support::probeEntry);
                  // The bar's own data is checked before any picture is taken: order by x, nothing
                  // moving, and the chosen icon found for the new window's item. Only when all
                  // this holds is the panel worth reading.
                  if (!first || !second || first->x > second->x ||
                      test_support::itemViewsMove(drawnBy(bar)) ||
                      storedIconOf(bar, test_support::probeEntry) != chosen) {
                      return false;
                  }
                  // What the panel draws: the terminal's icon, then the chosen one, and the test
                  // client's own icon nowhere.
                  const QImage drawn = test_support::panelScreenshot(
                      dragSubstrateOf(bar), artifactFolder, "order-after-a-restart.png");
                  const auto terminalAt = leftmostOf(drawn, test_support::terminalColor);
                  const auto chosenAt = leftmostOf(drawn, test_support::numberedColor(1));
                  // Compares where the two colours begin in the picture, so it proves the order as
                  // drawn. The last part demands that the test client's own colour is found
                  // nowhere on the panel, which means that the chosen icon has replaced it and not
                  // just been added.
                  return terminalAt && chosenAt && *terminalAt < *chosenAt &&
                         !leftmostOf(drawn, test_support::probeColor);
              }},
             // An application the user never placed, whose name comes before both, comes after
             // the items the user placed.
             {"start an application never placed",
              [&](BarController&) {
                  // A class that was not on the bar in the first run, so there is no stored place
                  // for it. It starts while the two placed windows are open.
                  newcomer.emplace(std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                                            "Newcomer", "--class",
                                                            test_support::numberedClass(2)});
                  return true;
              },
              [&](BarController& bar) {
                  restarted = drawnOrder(bar);
                  const auto placed = drawnWindowItem(bar, test_support::probeEntry);
                  const auto fresh = drawnWindowItem(bar, test_support::numberedEntry(2));
                  // The test client is the second of the two placed items, so standing after it
                  // means standing after both.
                  return placed && fresh && placed->x < fresh->x &&
                         !test_support::itemViewsMove(drawnBy(bar));
              }}},
            lastShown),
        "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted);
}

// Holds the left item over the middle of the right one until a group is offered, releases to make
// it, then pulls the same member out past the group's start. The group had two members, so taking
// one away leaves no group at all, and both windows are items of their own again.
TEST(ProgramDragX11, RestingOnAnItemGroupsBothAndDraggingAMemberOutDissolvesTheGroup) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Grouped terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Grouped probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;

    TwoItems items;
    std::optional<DrawnItem> leaving;
    int groupStart = 0;
    std::vector<Step> script = pressLeftAndMoveTo(items, [&] {
        // The neighbour's middle and not a spot beyond it: passing the item would reorder the two,
        // while resting on it offers the group.
        return Spot{items.right->x, items.left->y};
    });
    // The pointer rests on the neighbour's middle until the grouping dwell engages: the draft
    // shows both in one group before anything is released.
    script.push_back(
        {"rest on the neighbour until the draft groups both", [](BarController&) { return true; },
         [&](BarController& bar) {
             // The effective records include the draft that exists only while the item is held.
             // The stored records are looked at after the release, in the next step, so the two
             // checks tell an offered group from a made one.
             return groupOf(BarControllerTestAccess::userGroups(bar)->effectiveRecords(),
                            items.left->token, items.right->token)
                 .has_value();
         }});
    script.push_back({"release on the neighbour",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto group =
                              groupOf(BarControllerTestAccess::userGroups(bar)->records(),
                                      items.left->token, items.right->token);
                          // The group must be in the stored records now, and it carries the name a
                          // new group gets before the user has given it one.
                          return group && group->name == "New Group";
                      }});
    script.push_back({"wait for the member to stand still in its group",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          // The member is now drawn inside the group's item and no longer as an
                          // item of the bar, so its place has to be read from the subviews. It is
                          // found by the token it had before it was grouped.
                          leaving = drawnMember(bar, items.left->token);
                          const auto start = drawnUserGroupStart(bar);
                          // The 0 is only a filler for turns on which no group is drawn; the step
                          // does not pass then, so the later moves never start from it.
                          groupStart = start.value_or(0);
                          return leaving && start && !test_support::itemViewsMove(drawnBy(bar));
                      }});
    // A quick drag pulls the member out; one that stood still past the hold would carry the group.
    script.push_back(pressAndLiftAt([&] { return leaving->x; }, [&] { return leaving->y; }, -6,
                                    "press on a member of the group and move off at once"));
    // Out of the group, to the bar's end before it.
    appendMoves(
        script,
        [&] {
            // Continues from where the press has already taken the pointer, 6 pixels left of the
            // member's middle. For a member at 420 the moves start at 414, so the pointer makes no
            // jump back.
            return Spot{leaving->x - 6, leaving->y};
        },
        [&] {
            // Six pixels before the left edge of the group as it was read at rest, at the member's
            // height, so the pointer leaves the group but not the bar.
            return Spot{groupStart - 6, leaving->y};
        });
    script.push_back({"release beside the group",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto& records = BarControllerTestAccess::userGroups(bar)->records();
                          // No stored group is left, and both applications have an item on the bar
                          // itself. A member inside a group would not be found by drawnWindowItem
                          // under its application's own window item, so this also shows that the
                          // two are apart.
                          return records.empty() &&
                                 drawnWindowItem(bar, test_support::terminalEntry) &&
                                 drawnWindowItem(bar, test_support::probeEntry);
                      }});
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

// The launcher kept for the application, in the X server's pixels; none while not drawn.
std::optional<DrawnItem> drawnLauncher(BarController& bar, const std::string& application) {
    const RenderCoordinator& state = drawnBy(bar);
    // The launcher is found by the token made from the application's entry. None does not mean
    // that the application is not kept: while it runs, its window can stand in the launcher's
    // place.
    const auto token = KeptApplications::pinIdentity(application).token;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token == token) {
            return drawnItemAt(bar, i);
        }
    }
    return std::nullopt;
}

// Asks the stored membership of the launchers and not the drawing, so it stays true while a kept
// application is shown through its window. Tests use it together with drawnLauncher to tell a
// removed launcher from one that is merely not shown.
bool keeps(BarController& bar, const std::string& application) {
    return KeptApplications::isKept(
        BarControllerTestAccess::membership(bar)->current(builtin::launcherSource, ContextKey{}),
        application);
}

// Keeps the application's launcher on the bar, then waits until it stands still there.
std::vector<Step> keepLauncher(const std::string& application, std::optional<DrawnItem>& launcher) {
    // The last place read, shared by pointer because the step outlives this function and copies of
    // its check must see the same value. `launcher` is a reference to the caller's variable, which
    // has to live until the script has run; later steps read the launcher's place from it.
    auto last = std::make_shared<std::optional<int>>();
    return {{"keep the launcher",
             [application](BarController& bar) {
                 bar.setKeptInBar(application, true);
                 return true;
             },
             [application, &launcher, last](BarController& bar) {
                 launcher = drawnLauncher(bar, application);
                 const auto place = launcher ? std::optional(launcher->x) : std::nullopt;
                 // Needs two turns with the same x. On the first turn `last` is empty and differs
                 // from any place. The test for `place` comes first because two empty values would
                 // be equal and a launcher that is not drawn would count as standing still.
                 const bool still =
                     place && *last == place && !test_support::itemViewsMove(drawnBy(bar));
                 *last = place;
                 return still;
             }}};
}

// The icon chosen in Customize Item for a kept application's window is the look of its kept
// launcher too once the application and the bar end: after a restart the launcher wears it while
// the application is not running, on the first desktop and on another one, and the
// application's own icon is drawn nowhere.
TEST(ProgramDragX11, AnIconChosenForAKeptApplicationIsItsLaunchersAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    // The name of another application's icon, whose colour is numberedColor(5). That colour is
    // what the pictures are searched for later.
    const std::string chosenName = "org.example." + test_support::numberedApplication(5);
    const ImageRef chosen = ImageRef::systemSymbol(chosenName);
    const std::string launcher = KeptApplications::pinIdentity(test_support::probeEntry).token;
    const auto isProbeWindow = [](const SourceItem& item) {
        return item.identity.token.starts_with(WindowIdentity::prefix) &&
               test_support::applicationOf(item) == test_support::probeEntry;
    };
    std::string lastShown;
    {
        // Ends with the block, after the icon has been chosen, so that the next launch finds the
        // application kept but not running.
        ChildProcess probe(
            {VORLANE_X11_TEST_CLIENT, "--title", "Customized probe", "--class", "probe,Probe"});
        ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
        std::vector<Step> script{{"keep the running test client",
                                  [](BarController& bar) {
                                      bar.setKeptInBar(test_support::probeEntry, true);
                                      return true;
                                  },
                                  [](BarController& bar) {
                                      // All three are asked: the membership is stored, the window
                                      // has its item, and nothing moves. The menu steps that
                                      // follow work on the window's item, not on a launcher.
                                      return keeps(bar, test_support::probeEntry) &&
                                             drawnWindowItem(bar, test_support::probeEntry) &&
                                             !test_support::itemViewsMove(drawnBy(bar));
                                  }}};
        appendChoosingAnIcon(script, isProbeWindow, chosenName, chosen);
        ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
            << "the bar showed: " << lastShown;
    }

    // The panel shows the chosen icon's colour and not the application's own.
    const auto wearsTheChosenIcon = [](BarController& bar, const std::string& shot) {
        // Pictures are taken only of a bar at rest. The caller names the file, so each desktop
        // leaves its own artifact.
        if (test_support::itemViewsMove(drawnBy(bar))) {
            return false;
        }
        const QImage drawn =
            test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder, shot);
        // Two conditions, since the chosen colour alone would also be found if the application's
        // own icon stood somewhere beside it.
        return leftmostOf(drawn, test_support::numberedColor(5)).has_value() &&
               !leftmostOf(drawn, test_support::probeColor).has_value();
    };
    // Both flags hold the verdict of the last turn of their step. They are checked after the
    // script on their own, so a failure tells which desktop lost the icon.
    bool shownFirst = false;
    bool shownOnTheSecond = false;
    const auto result = runDragScript(
        {{"the launcher after a restart wears the chosen icon", [](BarController&) { return true; },
          [&](BarController& bar) {
              // The window must be gone first: with it on the bar the chosen colour could come
              // from the window's item and prove nothing about the launcher.
              shownFirst = !drawnWindowItem(bar, test_support::probeEntry) &&
                           test_support::itemSpotOf(bar, launcher) &&
                           wearsTheChosenIcon(bar, "kept-launcher-chosen-icon.png");
              return shownFirst;
          }},
         {"on the second desktop too",
          [](BarController&) {
              // wmctrl counts desktops from 0, so 1 is the second. The word after && is printed
              // only if the switch was asked for successfully.
              return test_support::firstLine({"sh", "-c", "wmctrl -s 1 && echo switched"}) ==
                     "switched";
          },
          [&](BarController& bar) {
              // The desktop number is checked before the bar is looked at, so that a picture of
              // the first desktop cannot pass for one of the second.
              shownOnTheSecond = test_support::currentDesktopNumber() == 1 &&
                                 test_support::itemSpotOf(bar, launcher) &&
                                 wearsTheChosenIcon(bar, "kept-launcher-chosen-icon-desktop-2.png");
              return shownOnTheSecond;
          }}},
        lastShown);
    // The switched desktop belongs to the X server's session and would outlast the bar. It is set
    // back before the results are judged, whether or not the script passed.
    EXPECT_TRUE(test_support::showFirstDesktop());
    EXPECT_EQ(result, "") << "the bar showed: " << lastShown;
    EXPECT_TRUE(shownFirst) << "the kept launcher lost the chosen icon after a restart";
    EXPECT_TRUE(shownOnTheSecond) << "the kept launcher on another desktop lost the chosen icon";
}

// No program is started, so the kept application is drawn as its launcher. Pulling that launcher
// off the bar and letting go takes it out of the membership as well as off the panel, in contrast
// to the next test, where a running application's window is dragged instead.
TEST(ProgramDragX11, AKeptLauncherDraggedOntoTheDesktopLeavesTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    std::string lastShown;
    std::optional<DrawnItem> launcher;
    auto script = keepLauncher(test_support::probeEntry, launcher);
    script.push_back(
        pressAt([&] { return launcher->x; }, [&] { return launcher->y; }, "press on the launcher"));
    appendMoves(
        script,
        [&] {
            return Spot{launcher->x, launcher->y};
        },
        [&] {
            // The x stays and only the height changes, so the launcher goes straight off the bar
            // and passes over no neighbour on the way.
            return Spot{launcher->x, 300};
        },
        20);
    script.push_back({"release over the desktop",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          // Checks the stored membership and the drawing, because a launcher that
                          // has only vanished from the panel would come back at the next start.
                          return !keeps(bar, test_support::probeEntry) &&
                                 !drawnLauncher(bar, test_support::probeEntry);
                      }});
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

// A running application's item is its window's, which no membership holds: released over the
// desktop it goes back to its place and the application stays kept.
TEST(ProgramDragX11, AKeptRunningApplicationDraggedOntoTheDesktopStaysKeptInItsPlace) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Kept running terminal"});
    std::string lastShown;
    std::optional<DrawnItem> window;
    // The place on the last turn, held by pointer so that every copy of the check shares it.
    auto last = std::make_shared<std::optional<int>>();
    std::vector<Step> script{
        {"keep the running terminal and wait for its window item to stand still",
         [](BarController& bar) {
             bar.setKeptInBar(test_support::terminalEntry, true);
             return true;
         },
         [&, last](BarController& bar) {
             window = drawnWindowItem(bar, test_support::terminalEntry);
             const auto place = window ? std::optional(window->x) : std::nullopt;
             // Two turns with the same x are needed, and the application has to be in the
             // membership already. This x is the one the item must return to after the release.
             const bool still = place && *last == place &&
                                keeps(bar, test_support::terminalEntry) &&
                                !test_support::itemViewsMove(drawnBy(bar));
             *last = place;
             return still;
         }},
        pressAt([&] { return window->x; }, [&] { return window->y; },
                "press on the terminal's item"),
    };
    appendMoves(
        script,
        [&] {
            return Spot{window->x, window->y};
        },
        [&] {
            return Spot{window->x, 300};
        },
        20);
    script.push_back({"release over the desktop",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [](BarController& bar) {
                          // Waits for the end of the drag and of any movement after it, which
                          // includes the item's way back. The place is judged in a step of its
                          // own, once this is over.
                          return !platform::DragController::shared().isDragging() &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    script.push_back({"the terminal stays kept where it stood", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          const auto now = drawnWindowItem(bar, test_support::terminalEntry);
                          return now && now->x == window->x &&
                                 keeps(bar, test_support::terminalEntry) &&
                                 !drawnLauncher(bar, test_support::terminalEntry);
                      }});
    // Both are set on every turn of the last step, so that the message below can tell a lost place
    // from a lost membership.
    std::optional<DrawnItem> after;
    bool keptAfter = false;
    script.back().done = [&](BarController& bar) {
        after = drawnWindowItem(bar, test_support::terminalEntry);
        keptAfter = keeps(bar, test_support::terminalEntry);
        // The item must be back at exactly the x it was pressed at, the application still kept,
        // and no separate launcher drawn beside the window.
        return after && after->x == window->x && keptAfter &&
               !drawnLauncher(bar, test_support::terminalEntry);
    };
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; kept: " << keptAfter << ", the item at "
        << (after ? after->x : -1) << " (before: " << window->x << ")";
}

// A kept application in the launchers' own section, pinned between two other launchers, with two
// other applications running in a placed order. When it starts, its window stands after the
// running items rather than between them by its launcher's number; when it quits, its launcher
// comes back between the same two launchers. The names are chosen so that a tie of numbers would
// be broken against the kept application both times: its window's name comes before the test
// client's, and the launcher after it comes before it by name.
TEST(ProgramDragX11, AKeptApplicationThatStartsAndQuitsKeepsItsLaunchersPlace) {
    // Sets up the stored placements directly instead of by drags, starts the kept application and
    // ends it again. Two things are compared: the order of the windows while it ran, and the
    // places of the three launchers after it has quit.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Running terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Running probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    // The launchers are kept in the order 4, 3, 2, with the application that will be started in
    // the middle. The variables are named for that order, not for the numbers.
    const std::string before = test_support::numberedEntry(4);
    const std::string application = test_support::numberedEntry(3);
    const std::string after = test_support::numberedEntry(2);
    std::optional<ChildProcess> started;
    std::string lastShown;
    TwoItems items;
    // The three launchers' places along the bar, in their kept order; none until all are drawn.
    const auto launcherPlaces = [&](BarController& bar) -> std::optional<std::vector<int>> {
        // The answer has either all three places or none, so the callers may read the elements 0,
        // 1 and 2 once it holds a value. While the application runs its launcher is away and there
        // is no answer.
        std::vector<int> places;
        for (const auto& entry : {before, application, after}) {
            const auto drawn = drawnLauncher(bar, entry);
            if (!drawn) {
                return std::nullopt;
            }
            places.push_back(drawn->x);
        }
        return places;
    };
    std::optional<std::vector<int>> launchersAtFirst;
    std::optional<std::vector<int>> launchersAtLast;
    std::vector<std::string> whileRunning;
    auto last = std::make_shared<std::vector<std::string>>();
    // True once the drawn order held still over two turns.
    const auto settled = [last](BarController& bar) {
        // Each call stores the order it has read, so one call per turn is assumed. In a check such
        // as `launcherPlaces(bar) && settled(bar)` it is called only when the left side holds, and
        // the first such turn usually stores a changed order; the next one that finds it again
        // passes.
        const auto order = drawnOrder(bar);
        const bool still = order == *last && !test_support::itemViewsMove(drawnBy(bar));
        *last = order;
        return still;
    };
    std::vector<Step> script{
        waitForTwoStillItems(items),
        {"keep three launchers, the application between the two others",
         [&](BarController& bar) {
             // Keeping the three one after the other sets their membership. Their numbered places
             // are given in the next step.
             for (const auto& entry : {before, application, after}) {
                 bar.setKeptInBar(entry, true);
             }
             return true;
         },
         [&](BarController& bar) { return launcherPlaces(bar) && settled(bar); }},
        {"place the launchers and the running windows in the order a user's drags store",
         [&](BarController& bar) {
             // Writes the placements straight into the overrides. Windows are placed under the
             // source each belongs to, launchers under the launcher source, so the numbers of one
             // section are separate from those of the other.
             const auto& resolution = BarControllerTestAccess::resolution(bar);
             const auto terminalItem = drawnWindowItem(bar, test_support::terminalEntry);
             const auto probeItem = drawnWindowItem(bar, test_support::probeEntry);
             // Nothing has been written yet at this point, so giving up here leaves no half-set
             // order behind.
             if (!terminalItem || !probeItem) {
                 return false;
             }
             std::int64_t ordinal = 0;
             for (const auto& token : {terminalItem->token, probeItem->token}) {
                 const ItemIdentity window{token};
                 const auto source = resolution->sourceID(window);
                 if (!source) {
                     return false;
                 }
                 // The terminal gets 0 and the test client 1. The number goes up only after a
                 // source was found, and it starts from 0 again if the whole act is run once more.
                 resolution->overrides().setPlacement(ItemPlacement::pinned(ordinal++), *source,
                                                      window, ContextKey{});
             }
             // The count starts again for the launchers: 0, 1 and 2. The application in the middle
             // gets 1, the same number as the test client's window in the other section, which is
             // the tie the test is about.
             ordinal = 0;
             for (const auto& entry : {before, application, after}) {
                 resolution->overrides().setPlacement(
                     ItemPlacement::pinned(ordinal++), builtin::launcherSource,
                     KeptApplications::pinIdentity(entry), ContextKey{});
             }
             // The overrides were changed without a drag, so the bar is asked here to work out its
             // items afresh.
             BarControllerTestAccess::render(bar)->refreshFromSpaceChange();
             return true;
         },
         [&](BarController& bar) {
             const auto places = launcherPlaces(bar);
             const auto terminalItem = drawnWindowItem(bar, test_support::terminalEntry);
             const auto probeItem = drawnWindowItem(bar, test_support::probeEntry);
             // Stored on every turn, so after the step it holds the places from the turn that
             // passed. It is only used in the message at the end; the verdict rests on the order
             // and not on equal pixels.
             launchersAtFirst = places;
             // The places are proved in both sections before the application starts: launchers
             // from left to right as kept, and the terminal before the test client.
             return places && (*places)[0] < (*places)[1] && (*places)[1] < (*places)[2] &&
                    terminalItem && probeItem && terminalItem->x < probeItem->x && settled(bar);
         }},
        {"start the kept application and wait for its window in place of its launcher",
         [&](BarController&) {
             started.emplace(std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                                      "Kept and started", "--class",
                                                      test_support::numberedClass(3)});
             return true;
         },
         [&](BarController& bar) {
             whileRunning = drawnOrder(bar);
             // The window has to be there and the launcher gone, both on one turn, and the order
             // must then hold over a second one. `whileRunning` was read just before and is the
             // order judged after the script.
             if (!drawnWindowItem(bar, application) || drawnLauncher(bar, application) ||
                 !settled(bar)) {
                 return false;
             }
             (void)test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder,
                                                 "kept-application-started.png");
             return true;
         }},
        {"quit it and wait for its launcher",
         [&](BarController&) {
             started.reset();
             return true;
         },
         [&](BarController& bar) {
             // Read before the check so that the message has it. The places exist only once all
             // three launchers are drawn again, which includes the one that was away.
             launchersAtLast = launcherPlaces(bar);
             return !drawnWindowItem(bar, application) && launchersAtLast && settled(bar);
         }},
    };
    // Fatal, because what follows reads orders and places that only a finished script has filled
    // in.
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;

    // While it ran: its window after both running windows.
    const auto placeOfWindow = [&](const std::string& entry) {
        // A window's token begins with the prefix, the application's entry and a colon. The colon
        // ends the entry, so an application whose entry merely begins alike is not taken for it.
        const std::string prefix = std::string(WindowIdentity::prefix) + entry + ":";
        const auto found =
            std::find_if(whileRunning.begin(), whileRunning.end(),
                         [&](const std::string& token) { return token.starts_with(prefix); });
        // The position in the order, counted from 0, or -1 for a window that was not in it. The -1
        // for the started application is caught by the check for 0 or more below.
        return found == whileRunning.end() ? -1 : static_cast<int>(found - whileRunning.begin());
    };
    const int startedAt = placeOfWindow(application);
    ASSERT_GE(startedAt, 0) << ::testing::PrintToString(whileRunning);
    EXPECT_GT(startedAt, placeOfWindow(test_support::terminalEntry))
        << ::testing::PrintToString(whileRunning);
    EXPECT_GT(startedAt, placeOfWindow(test_support::probeEntry))
        << "the started window stands between the running ones: "
        << ::testing::PrintToString(whileRunning);
    // Once it quit: the launcher between the same two.
    ASSERT_TRUE(launchersAtFirst && launchersAtLast);
    // Only the order from left to right counts. The launchers may stand at other pixels than at
    // first, since a centred bar shifts with its contents.
    const auto& places = *launchersAtLast;
    EXPECT_TRUE(places[0] < places[1] && places[1] < places[2])
        << "the launchers stand at " << ::testing::PrintToString(places)
        << " (before it started: " << ::testing::PrintToString(*launchersAtFirst) << ")";
}

// The placements the bar-state file holds now, as written: empty while there is no file.
std::string storedPlacements(const std::filesystem::path& file) {
    // Returns the placements as one line of text, which is enough for what the tests do with it:
    // compare two readings, search for a token and print it on failure.
    std::ifstream in(file);
    if (!in) {
        return {};
    }
    // Parsing without exceptions: broken or half-written content gives a value that is no object,
    // and the function then returns an empty string as it does for a missing file. A check that
    // polls this simply tries again on the next turn.
    const auto state = nlohmann::json::parse(in, nullptr, false);
    return state.is_object() && state.contains("placementOverrides")
               ? state["placementOverrides"].dump()
               : std::string();
}

// Steps that press on the window item of `application`, move it held to `to` (read as the steps
// run) and release it there; `done` tells when the release took effect.
// `found` reads the bar once the item stands still, before the press.
std::vector<Step> dragWindowItem(const std::string& application, std::optional<DrawnItem>& from,
                                 std::function<Spot()> to, std::function<bool(BarController&)> done,
                                 std::function<bool(BarController&)> found = {}) {
    // The first step looks the item up afresh and writes it to `from`, so a script can drag
    // several items one after the other with the same variable. `from` is held by reference and
    // has to outlive the script, while the name and `found` are copied into the step.
    std::vector<Step> script{
        {"find " + application + "'s item standing still", [](BarController&) { return true; },
         [&from, application, found](BarController& bar) {
             from = drawnWindowItem(bar, application);
             // `found` is asked last, only when the item is drawn and the bar is at rest, so what
             // it reads for the target belongs to the same turn as the item's own place. An empty
             // function counts as satisfied; calling it would throw.
             return from && !test_support::itemViewsMove(drawnBy(bar)) && (!found || found(bar));
         }},
        pressAt([&from] { return from->x; }, [&from] { return from->y; },
                "press on " + application + "'s item")};
    appendMoves(
        script,
        [&from] {
            return Spot{from->x, from->y};
        },
        std::move(to));
    script.push_back({"release " + application + "'s item",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      std::move(done)});
    return script;
}

// A kept application that runs, dragged to the front of three other running applications,
// stays there through a switch to another desktop and back (where it stands with the kept
// launchers at the start), and a later drag of another item keeps its stored place: the
// bar-state file still holds the kept application's placements, and after a restart it stands
// first again.
TEST(ProgramDragX11, AKeptApplicationsPlaceSurvivesADesktopSwitchAndTheNextDrag) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("kept-order-switch-store", true);
    const std::string kept = test_support::probeEntry;
    const std::string keptToken = KeptApplications::pinIdentity(kept).token;
    // The last of the three is the terminal. The first one is dragged to the other end later in
    // the test, so it must not be the kept application.
    const std::vector<std::string> others{test_support::numberedEntry(1),
                                          test_support::numberedEntry(2),
                                          test_support::terminalEntry};
    ChildProcess terminal({"xterm", "-title", "Switching terminal"});
    ChildProcess one({VORLANE_X11_TEST_CLIENT, "--title", "Switching one", "--class",
                      test_support::numberedClass(1)});
    ChildProcess two({VORLANE_X11_TEST_CLIENT, "--title", "Switching two", "--class",
                      test_support::numberedClass(2)});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Switching probe", "--class", "probe,Probe"});
    // Only the test client for the kept application is waited for here. The other windows are
    // waited for on the bar, where applicationOrder stays empty until all four are drawn.
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";

    // The applications of the drawn window items, in bar order; empty until all four are drawn
    // and still.
    const auto applicationOrder = [&](BarController& bar) {
        // Pairs each application with its drawn item, or with none, and leaves the sorting to
        // namesInBarOrder. The answer lists applications and not tokens, so it can be compared
        // between two launches.
        std::vector<std::pair<std::string, std::optional<DrawnItem>>> items;
        for (const auto& application : {kept, others[0], others[1], others[2]}) {
            items.emplace_back(application, drawnWindowItem(bar, application));
        }
        return namesInBarOrder(bar, items);
    };
    std::vector<std::string> afterDrag;
    std::vector<std::string> afterSwitch;
    std::vector<std::string> afterSecondDrag;
    std::string placementsAfterDrag;
    std::string placementsAfterSecondDrag;
    std::optional<DrawnItem> dragged;
    std::optional<DrawnItem> first;
    std::optional<DrawnItem> last;
    std::vector<Step> script{
        {"keep the running test client and wait for the four windows",
         [&](BarController& bar) {
             bar.setKeptInBar(kept, true);
             // Grouping is not what this test drives: the longest dwell keeps a pointer that
             // crosses an item's core slowly, on a loaded machine, from making a group of both.
             bar.settingsCoordinator()->writeSetting(
                 std::string(input::RouterContext::groupMembershipOwner),
                 std::string(GroupMembershipExtension::createDwellConfigKey), "3");
             return true;
         },
         [&](BarController& bar) { return !applicationOrder(bar).empty() && keeps(bar, kept); }}};
    // The window items at either end of the bar's windows.
    const auto readEnds = [&](BarController& bar) {
        // Starts from nothing on each call, because the bar may have been rearranged since the
        // last drag. Only items of single windows count; launchers and other fixed items are
        // passed over. With one window on the bar, first and last are the same.
        first.reset();
        last.reset();
        for (std::size_t i = 0; i < drawnBy(bar).itemViews().size(); ++i) {
            const auto item = drawnItemAt(bar, i);
            if (!item || !item->token.starts_with(WindowIdentity::prefix)) {
                continue;
            }
            if (!first || item->x < first->x) {
                first = item;
            }
            if (!last || item->x > last->x) {
                last = item;
            }
        }
        return first.has_value();
    };
    // Before the first window item: the kept application to the front.
    for (auto& step : dragWindowItem(
             kept, dragged,
             [&] {
                 // Four pixels before the left edge of the first window. With its middle at 300
                 // and a width of 48 the edge is at 276 and the pointer goes to 272, which is
                 // beyond the item but still close to it.
                 return Spot{first->x - first->width / 2 - 4, first->y};
             },
             [&](BarController& bar) {
                 // Kept for the later comparisons: the desktop switch must not change this order.
                 afterDrag = applicationOrder(bar);
                 return !afterDrag.empty() && afterDrag.front() == kept;
             },
             readEnds)) {
        script.push_back(std::move(step));
    }
    script.push_back({"read the stored placements", [](BarController&) { return true; },
                      [&](BarController&) {
                          // Not waited for: whatever the file holds at this moment is the base
                          // that the later reading has to differ from.
                          placementsAfterDrag = storedPlacements(store.stateFile());
                          return true;
                      }});
    script.push_back({"switch to the second desktop",
                      [](BarController&) {
                          return test_support::firstLine(
                                     {"sh", "-c", "wmctrl -s 1 && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          // On the other desktop the application has no window, so it is expected
                          // as its launcher. Waiting for that makes sure that the bar has really
                          // redrawn for the second desktop before the script goes back.
                          return test_support::currentDesktopNumber() == 1 &&
                                 test_support::itemSpotOf(bar, keptToken).has_value() &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    script.push_back({"switch back to the first desktop",
                      [](BarController&) {
                          return test_support::firstLine(
                                     {"sh", "-c", "wmctrl -s 0 && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          // The first full reading after the return. It may still change, so the
                          // next step takes it only as the first of two that must agree.
                          afterSwitch = applicationOrder(bar);
                          return test_support::currentDesktopNumber() == 0 && !afterSwitch.empty();
                      }});
    script.push_back({"the order holds still", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          const auto now = applicationOrder(bar);
                          // Passes when two readings in a row are the same, the one from the step
                          // before included. A changed order replaces the old one and starts the
                          // comparison over; an empty one never passes.
                          const bool same = !now.empty() && now == afterSwitch;
                          afterSwitch = now;
                          if (same) {
                              (void)test_support::panelScreenshot(
                                  dragSubstrateOf(bar), artifactFolder,
                                  "kept-order-after-a-desktop-switch.png");
                          }
                          return same;
                      }});
    // Another application past the last window item: the drag that made the order stick.
    for (auto& step : dragWindowItem(
             others[0], dragged,
             [&] {
                 // The mirror image of the first drag: four pixels past the right edge of the last
                 // window. `last` was read again just before this press.
                 return Spot{last->x + last->width / 2 + 4, last->y};
             },
             [&](BarController& bar) {
                 afterSecondDrag = applicationOrder(bar);
                 return !afterSecondDrag.empty() && afterSecondDrag.back() == others[0];
             },
             readEnds)) {
        script.push_back(std::move(step));
    }
    script.push_back({"read the stored placements again", [](BarController&) { return true; },
                      [&](BarController&) {
                          placementsAfterSecondDrag = storedPlacements(store.stateFile());
                          // Waits until the file differs from the first reading, so that the text
                          // really comes from after the second drag. An empty reading, from a
                          // missing or half-written file, does not count as a change.
                          return !placementsAfterSecondDrag.empty() &&
                                 placementsAfterSecondDrag != placementsAfterDrag;
                      }});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; after the drag "
        << ::testing::PrintToString(afterDrag) << ", after the switch "
        << ::testing::PrintToString(afterSwitch) << ", after the second drag "
        << ::testing::PrintToString(afterSecondDrag) << "; stored after the drag "
        << placementsAfterDrag;
    EXPECT_EQ(afterSwitch, afterDrag) << "the desktop switch moved the kept application";
    // Fatal, because front() of an empty vector on the next line would be undefined.
    ASSERT_FALSE(afterSecondDrag.empty());
    EXPECT_EQ(afterSecondDrag.front(), kept) << ::testing::PrintToString(afterSecondDrag);
    // Searches the text of all placements for the token of the kept launcher. The value of its
    // place is proved by the restart below, not here.
    EXPECT_NE(placementsAfterSecondDrag.find(keptToken), std::string::npos)
        << "the second drag dropped the kept application's placements: "
        << placementsAfterSecondDrag;

    std::vector<std::string> restarted;
    // The four programs are still running, so the new bar finds the same windows and has to put
    // them in the order that was left, with the kept application first.
    EXPECT_EQ(
        runDragScript({{"wait for the order after a restart", [](BarController&) { return true; },
                        [&](BarController& bar) {
                            restarted = applicationOrder(bar);
                            return restarted == afterSecondDrag;
                        }}},
                      lastShown),
        "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted);
}

// A kept application that runs, dragged among three other running applications' windows,
// keeps that place when one of the other windows goes to another desktop and the user switches
// there (that window active on it, the kept application shown as its launcher) and back: it
// stands between the same two windows throughout, and not after the running items, and again
// there after a restart.
TEST(ProgramDragX11, AKeptApplicationsPlaceSurvivesAVisitToADesktopWithAWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("kept-launcher-desktop-visit-store", true);
    const std::string kept = test_support::probeEntry;
    const std::string keptToken = KeptApplications::pinIdentity(kept).token;
    // The entries and, below them, the classes the clients are started with; the two lists go by
    // the same index.
    const std::vector<std::string> running{test_support::numberedEntry(1),
                                           test_support::numberedEntry(2),
                                           test_support::numberedEntry(3)};
    const std::vector<std::string> classes{test_support::numberedClass(1),
                                           test_support::numberedClass(2),
                                           test_support::numberedClass(3)};
    ChildProcess keptClient(
        {VORLANE_X11_TEST_CLIENT, "--title", "Visiting kept", "--class", "probe,Probe"});
    ASSERT_TRUE(keptClient.readLine(10s)) << "the test client showed no window";
    std::vector<std::unique_ptr<ChildProcess>> clients;
    // From an application's entry to the identifier of its window as the client printed it. The
    // steps need it to address one window by number, since a title or class could match more than
    // one.
    std::map<std::string, std::string> windowOf;
    for (std::size_t i = 0; i < running.size(); ++i) {
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{VORLANE_X11_TEST_CLIENT, "--title",
                                     "Visiting " + std::to_string(i + 1), "--class", classes[i]}));
        // Each client is started only after the one before has shown its window, so they come in a
        // known order.
        const auto line = clients.back()->readLine(10s);
        ASSERT_TRUE(line && line->starts_with("window ")) << "the test client showed no window";
        // Cuts off "window " and its blank, 7 characters, and keeps the rest. A line "window 42"
        // leaves "42", which is passed to wmctrl and compared with the active window later.
        windowOf[running[i]] = line->substr(7);
    }

    // The window items of the kept application and the applications named, in bar order by
    // application; empty until all are drawn and still.
    const auto orderOf = [&](const std::vector<std::string>& applications) {
        // The returned reader has its own copy of the list, so a reader made from `staying` keeps
        // the names it was made with. The kept application is always part of the reading, in front
        // of the ones named.
        return [&, applications](BarController& bar) {
            std::vector<std::pair<std::string, std::optional<DrawnItem>>> items{
                {kept, drawnWindowItem(bar, kept)}};
            for (const auto& application : applications) {
                items.emplace_back(application, drawnWindowItem(bar, application));
            }
            return namesInBarOrder(bar, items);
        };
    };
    const auto allFour = orderOf(running);
    // Which window goes to the other desktop, and the two that stay, read from the bar.
    std::vector<std::string> atFirst;
    // Which window leaves is decided at run time from the order on the bar, because the order in
    // which the windows stand at first is not fixed by the test.
    std::string visitor;
    std::vector<std::string> staying;
    std::optional<DrawnItem> draggedItem;
    std::optional<DrawnItem> target;
    std::vector<std::string> afterDrag;
    std::vector<std::string> afterMove;
    std::vector<std::string> afterVisit;
    // The order once it read the same on two turns in a row.
    const auto standsStill = [](std::function<std::vector<std::string>(BarController&)> read,
                                std::vector<std::string>& into) {
        // Each call of standsStill makes a checker with a memory of its own, shared between copies
        // of that checker. `into` is written only when two readings agree, so it never shows a
        // passing state. Empty readings do not count, or the empty memory at the start would match
        // them.
        return [read = std::move(read), &into,
                last = std::make_shared<std::vector<std::string>>()](BarController& bar) {
            const auto now = read(bar);
            const bool still = !now.empty() && now == *last;
            *last = now;
            if (still) {
                into = now;
            }
            return still;
        };
    };
    std::vector<Step> script{
        {"keep the running test client and wait for the four windows",
         [&](BarController& bar) {
             bar.setKeptInBar(kept, true);
             bar.settingsCoordinator()->writeSetting(
                 std::string(input::RouterContext::groupMembershipOwner),
                 std::string(GroupMembershipExtension::createDwellConfigKey), "3");
             return true;
         },
         standsStill(allFour, atFirst)},
        {"find the kept application's window and the place past the second other window",
         [](BarController&) { return true; },
         [&](BarController& bar) {
             // The three other applications from left to right. If the bar first shows 1, kept, 2,
             // 3, this gives 1, 2, 3: the window of 1 goes to the other desktop, 2 and 3 stay, and
             // 2 is the one the kept application is dragged past.
             std::vector<std::string> windows;
             std::copy_if(atFirst.begin(), atFirst.end(), std::back_inserter(windows),
                          [&](const std::string& name) { return name != kept; });
             draggedItem = drawnWindowItem(bar, kept);
             target = drawnWindowItem(bar, windows[1]);
             visitor = windows[0];
             staying = {windows[1], windows[2]};
             return draggedItem && target && !test_support::itemViewsMove(drawnBy(bar));
         }},
        pressAt([&] { return draggedItem->x; }, [&] { return draggedItem->y; },
                "press on the kept application's window")};
    appendMoves(
        script,
        [&] {
            return Spot{draggedItem->x, draggedItem->y};
        },
        [&] {
            // Four pixels past the right edge of the second other window, so the kept application
            // lands between the second and the third, the two that stay.
            return Spot{target->x + target->width / 2 + 4, target->y};
        });
    script.push_back({"release it past the second other window",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto now = allFour(bar);
                          // The order must be complete, and the kept application must have two
                          // others before it and one after it. With the example above this is 1,
                          // 2, kept, 3. The size is checked first, so that index 2 exists.
                          if (now.size() != 4 || now[2] != kept) {
                              return false;
                          }
                          afterDrag = now;
                          return true;
                      }});
    // The order of the two that stay, once it read the same twice; a fresh reader each time.
    auto stayingStill = std::make_shared<std::function<bool(BarController&)>>();
    // The reader can only be made when this step runs, since `staying` is filled by an earlier
    // step of the same script. That is why the check goes through a shared function that the act
    // fills, with a fresh memory for each step.
    script.push_back({"move the first window to the second desktop",
                      [&](BarController&) {
                          *stayingStill = standsStill(orderOf(staying), afterMove);
                          // wmctrl is given the window by its number (-i) and sends it to desktop
                          // 1, the second. The last word is printed only if that worked.
                          return test_support::firstLine({"sh", "-c",
                                                          "wmctrl -i -r " + windowOf.at(visitor) +
                                                              " -t 1 && echo moved"}) == "moved";
                      },
                      [&](BarController& bar) {
                          // The reader is asked only once the moved window has left the bar, so
                          // the orders it compares all belong to the time after the move.
                          return !drawnWindowItem(bar, visitor) && (*stayingStill)(bar);
                      }});
    script.push_back({"switch to the second desktop, the moved window active there",
                      [&](BarController&) {
                          // Switches first and activates the window afterwards, in one command, so
                          // that the window is activated on the desktop that is already shown.
                          return test_support::firstLine({"sh", "-c",
                                                          "wmctrl -s 1 && wmctrl -i -a " +
                                                              windowOf.at(visitor) +
                                                              " && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          // Five things at once: the desktop, the active window, the kept
                          // application drawn as its launcher, the moved window drawn, and a bar
                          // at rest. Without them the script could go back before the visit had
                          // any effect on the bar.
                          return test_support::currentDesktopNumber() == 1 &&
                                 test_support::activeWindow() == windowOf.at(visitor) &&
                                 drawnItemOf(bar, keptToken).has_value() &&
                                 drawnWindowItem(bar, visitor).has_value() &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    script.push_back({"switch back to the first desktop",
                      [&](BarController&) {
                          *stayingStill = standsStill(orderOf(staying), afterVisit);
                          return test_support::firstLine(
                                     {"sh", "-c", "wmctrl -s 0 && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          // The moved window must have left the bar again before the order of the
                          // remaining ones is read, with a reader that remembers nothing from the
                          // step of the move.
                          return test_support::currentDesktopNumber() == 0 &&
                                 !drawnWindowItem(bar, visitor) && (*stayingStill)(bar);
                      }});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; at first " << ::testing::PrintToString(atFirst)
        << ", after the drag " << ::testing::PrintToString(afterDrag) << ", after the move "
        << ::testing::PrintToString(afterMove);
    // The kept application between the same two windows. Both later orders are compared with this
    // one and not with each other, so a change made by the move alone is told apart from one made
    // by the visit.
    const std::vector<std::string> placed{staying[0], kept, staying[1]};
    EXPECT_EQ(afterMove, placed) << "moving a window to another desktop moved the kept application";
    EXPECT_EQ(afterVisit, placed)
        << "the visit to the other desktop moved the kept application; stored: "
        << storedPlacements(store.stateFile());

    // The place is kept for good: the next start puts it there again.
    std::vector<std::string> restarted;
    // The moved window is still on the other desktop, so the new bar shows the two that stayed and
    // the kept application, and its order can be compared with the same list.
    EXPECT_EQ(
        runDragScript({{"wait for the order after a restart", [](BarController&) { return true; },
                        [&](BarController& bar) {
                            restarted = orderOf(staying)(bar);
                            return restarted == placed;
                        }}},
                      lastShown),
        "")
        << "the bar showed: " << lastShown << "; after the restart "
        << ::testing::PrintToString(restarted)
        << "; stored: " << storedPlacements(store.stateFile());
    EXPECT_TRUE(test_support::showFirstDesktop());
}

// Windows as items of their own, and grouped by application (the bar's own choice at first
// start): a kept application with one window is drawn as that window either way.
class GroupingWithAKeptRunningApplication : public testing::TestWithParam<bool> {};

// Runs once with windows on their own and once grouped by application, the parameter being passed
// on to the store. A kept, running terminal is put into a user group with the test client; its
// launcher must not turn up beside the group, since the terminal is already on the bar as a
// member.
TEST_P(GroupingWithAKeptRunningApplication, KeepsItsLauncherOffTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("drag-kept-group-store", GetParam());
    ASSERT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
    ChildProcess terminal({"xterm", "-title", "Kept and grouped terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Grouping probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;

    // Serves only the wait for both windows to stand still. Which one is dragged is settled by
    // application below and not by side, because the terminal must be the one that is dropped on.
    TwoItems items;
    std::optional<DrawnItem> dragged;
    std::optional<DrawnItem> target;
    std::vector<Step> script{
        {"keep the running terminal on the bar",
         [](BarController& bar) {
             bar.setKeptInBar(test_support::terminalEntry, true);
             return true;
         },
         [](BarController& bar) { return keeps(bar, test_support::terminalEntry); }},
        waitForTwoStillItems(items),
        {"the kept terminal shows through its window alone", [](BarController&) { return true; },
         [&](BarController& bar) {
             dragged = drawnWindowItem(bar, test_support::probeEntry);
             target = drawnWindowItem(bar, test_support::terminalEntry);
             // Proves the state before the drag: the terminal is kept, but the bar draws its
             // window's item and no launcher. A launcher already there would make the last check
             // meaningless.
             return dragged && target && !drawnLauncher(bar, test_support::terminalEntry);
         }},
        pressAt([&] { return dragged->x; }, [&] { return dragged->y; },
                "press on the probe's item"),
    };
    appendMoves(
        script,
        [&] {
            return Spot{dragged->x, dragged->y};
        },
        [&] {
            // The middle of the terminal's item, where the held item has to rest for the group to
            // be offered.
            return Spot{target->x, target->y};
        });
    script.push_back(
        {"rest on the terminal until the draft groups both", [](BarController&) { return true; },
         [&](BarController& bar) {
             return groupOf(BarControllerTestAccess::userGroups(bar)->effectiveRecords(),
                            dragged->token, target->token)
                 .has_value();
         }});
    script.push_back({"release on the terminal",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          return groupOf(BarControllerTestAccess::userGroups(bar)->records(),
                                         dragged->token, target->token)
                              .has_value();
                      }});
    // The terminal is on the bar inside the group, so its kept launcher stays away; a launcher
    // drawn while the bar settles fails at once rather than after it stands still.
    auto launcherSeen = std::make_shared<bool>(false);
    script.push_back({"the bar stands still with the group and no second terminal",
                      [](BarController&) { return true; },
                      [&, launcherSeen](BarController& bar) {
                          *launcherSeen =
                              *launcherSeen || drawnLauncher(bar, test_support::terminalEntry);
                          // Once a launcher has been seen the flag stays set and this can no
                          // longer pass, even if the launcher vanishes again on a later turn.
                          // Otherwise the group must be drawn, the bar at rest and the terminal
                          // still kept.
                          return !*launcherSeen && drawnUserGroupStart(bar) &&
                                 !test_support::itemViewsMove(drawnBy(bar)) &&
                                 keeps(bar, test_support::terminalEntry);
                      }});
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    // Repeats the verdict on its own, so that a failure of the script above says whether a
    // launcher was the cause or something else never came to rest.
    EXPECT_FALSE(*launcherSeen) << "the kept terminal's launcher came back beside its group";
}

INSTANTIATE_TEST_SUITE_P(ProgramDragX11, GroupingWithAKeptRunningApplication, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Gives the two runs readable names in the test list in place of 0
                             // and 1.
                             return info.param ? "GroupedByApplication" : "WindowsOnTheirOwn";
                         });

// The drag source's own window is an item too: places are read once it stands on the bar, for
// its coming moves the other items along a centred bar.
Step waitForDragSourceItem() {
    return {"wait for the drag source's window on the bar", [](BarController&) { return true; },
            [](BarController& bar) { return drawnWindowItem(bar, "x11dragsource").has_value(); }};
}

// The drag source program and where its window stands, once it has shown it.
struct DragSourceWindow {
    // The parameter is handed to a static function because the program's path has to be in the
    // list before the process member is made from it.
    explicit DragSourceWindow(std::vector<std::string> arguments)
        : process(withProgram(arguments)) {}
    // The middle of its window on the screen; none when it showed no window.
    std::optional<Spot> waitShown() {
        // Reads the one line the program prints when its window is up, so it is to be called once.
        // Lines after it are the answers to drops, which the tests read from `process` themselves.
        const auto line = process.readLine(10s);
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // All four numbers have to be there. "ready 100 200 300 80" is a window at 100, 200 of
        // size 300 by 80, whose middle is 250, 240; that is where the tests press to begin a drag.
        if (!line ||
            std::sscanf(line->c_str(), "ready %d %d %d %d", &x, &y, &width, &height) != 4) {
            return std::nullopt;
        }
        return Spot{x + width / 2, y + height / 2};
    }
    // Public because the tests read the program's answer to a drop from it, such as "dropped
    // copy".
    ChildProcess process;

private:
    static std::vector<std::string> withProgram(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VORLANE_X11_DRAG_SOURCE);
        return arguments;
    }
};

// A file of its own in the scratch data folder, and the tokens a drop of it may be drawn under.
std::filesystem::path scratchFile(const std::string& name, const std::string& text) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Falls back to /tmp when no data folder is set. The folder is made if it is missing, and a
    // file of the same name from an earlier run is overwritten.
    const auto folder = std::filesystem::path(dataHome ? dataHome : "/tmp") / "dropped";
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before its path is handed to another program.
    std::ofstream(path) << text;
    return path;
}

// The position counted from 0, or none for a token that is not in the order. An item in the first
// place gives an optional that holds 0 and still counts as found in a condition.
std::optional<std::size_t> placeOf(const std::vector<std::string>& order,
                                   const std::string& token) {
    const auto found = std::find(order.begin(), order.end(), token);
    return found == order.end() ? std::nullopt
                                : std::optional(static_cast<std::size_t>(found - order.begin()));
}

// Drags a file from another program's window into the gap between two window items. The bar has to
// insert a document item between them, tell the source that it took a copy, and show the document
// again at its next start.
TEST(ProgramDragX11, AFileDroppedOnAGapBecomesADocumentItemThereThatStaysAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    const auto file = scratchFile("Dropped notes.txt", "notes\n");
    // The token under which the bar is expected to draw the file, made from its full path. All
    // later look-ups of the dropped item go by it.
    const std::string documentToken = "document:" + file.string();
    ChildProcess terminal({"xterm", "-title", "Left of the drop"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Right of the drop", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "File source", "--file", file.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    std::string lastShown;

    TwoItems items;
    std::vector<Step> script{
        waitForDragSourceItem(),
        waitForTwoStillItems(items),
        pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                "press on the drag source"),
    };
    // Into the gap between the two window items.
    appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            // Half way between the middles of the two items, plus 4. For items at 400 and 460 that
            // is 434. Between neighbours of about the same width this lies in the space between
            // them.
            return Spot{(items.left->x + items.right->x) / 2 + 4, items.left->y};
        },
        24);
    script.push_back({"release in the gap",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto order = drawnOrder(bar);
                          const auto left = placeOf(order, items.left->token);
                          const auto dropped = placeOf(order, documentToken);
                          const auto right = placeOf(order, items.right->token);
                          // All three are looked up on the same turn and tested before they are
                          // dereferenced. The document must be after the left item and before the
                          // right one, so being added at the end of the bar does not pass.
                          return left && dropped && right && *left < *dropped && *dropped < *right;
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    // The source prints what became of its drag after the drop. It is read after the script, with
    // a wait, and has to name a copy.
    EXPECT_EQ(source.process.readLine(5s), std::optional<std::string>("dropped copy"))
        << "the bar took the file without answering a copy";

    // The second launch on the same store. Only the presence of the document is asked for, not its
    // place.
    EXPECT_EQ(runDragScript(
                  {{"wait for the document after a restart", [](BarController&) { return true; },
                    [&](BarController& bar) {
                        return placeOf(drawnOrder(bar), documentToken).has_value();
                    }}},
                  lastShown),
              "")
        << "the bar showed: " << lastShown;
}

// How many pixels of the item's drawing on the bar's panel are near the color, read from what the
// panel drew last.
int drawnPixelsOf(BarController& bar, const std::string& token, const QColor& color,
                  const std::string& shot) {
    // An item that is not drawn gives 0, just like one that shows none of the colour. A caller
    // that expects 0 therefore needs another sign that the item is there, such as a count of its
    // own colour.
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token != token) {
            continue;
        }
        auto& panel = dragSubstrateOf(bar).panel();
        const QImage drawn = test_support::panelScreenshot(panel, artifactFolder, shot);
        const auto& view = *state.itemViews()[i];
        const platform::Rect frame = view.convertToWindow(view.bounds());
        // Pixels of the picture per unit of the panel. A picture 2000 wide of a panel 1000 wide
        // gives 2, and every measure taken from the views is multiplied by it.
        const double scale = double(drawn.width()) / panel.frame().width();
        // Cuts the item out of the picture. Views count up from the bottom and pictures down from
        // the top, so the upper edge is the panel's height less the item's maxY: on a panel 64
        // high, an item reaching up to 60 begins at row 4, or 8 at a scale of 2.
        const QImage item = drawn.copy(
            static_cast<int>(frame.minX() * scale),
            static_cast<int>((panel.frame().height() - frame.maxY()) * scale),
            static_cast<int>(frame.width() * scale), static_cast<int>(frame.height() * scale));
        int count = 0;
        for (int y = 0; y < item.height(); ++y) {
            for (int x = 0; x < item.width(); ++x) {
                const QColor pixel = item.pixelColor(x, y);
                // The whole condition is a truth value added as 0 or 1. A pixel counts when each
                // channel is off by 15 at most.
                count += std::abs(pixel.red() - color.red()) < 16 &&
                         std::abs(pixel.green() - color.green()) < 16 &&
                         std::abs(pixel.blue() - color.blue()) < 16;
            }
        }
        return count;
    }
    return 0;
}

// The pinned place of the token under the source that keeps the application's copy `copyToken`
// in the bar-state file; none while either is missing.
std::optional<std::pair<std::int64_t, std::int64_t>>
storedPlacesBeside(const std::filesystem::path& file, const std::string& copyToken,
                   const std::string& token) {
    // A file that is missing or cannot be parsed gives a value that is no object and so ends in
    // none, which lets a step ask again on its next turn.
    std::ifstream in(file);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object() || !state.contains("placementOverrides")) {
        return std::nullopt;
    }
    // Reads the number of a pinned placement. Any other kind of placement has no number to compare
    // and gives none.
    const auto ordinal = [](const nlohmann::json& entry) -> std::optional<std::int64_t> {
        const auto& placement = entry["placement"]["placement"];
        return placement.contains("pinned") ? std::optional(placement["pinned"].get<std::int64_t>())
                                            : std::nullopt;
    };
    std::optional<std::string> source;
    std::optional<std::int64_t> copy;
    // The loop runs to the end, so if several entries carry the token the last one decides both
    // the source and the number.
    for (const auto& entry : state["placementOverrides"]) {
        if (entry["identity"]["token"] == copyToken) {
            source = entry["sourceID"].get<std::string>();
            copy = ordinal(entry);
        }
    }
    if (!source || !copy) {
        return std::nullopt;
    }
    for (const auto& entry : state["placementOverrides"]) {
        // Places are numbered within one source, so a number is only compared with one from the
        // same source. If the application's copy has 0 and the file has 1 there, the answer is the
        // pair 0, 1: the application stands first.
        if (entry["identity"]["token"] == token && entry["sourceID"] == *source) {
            if (const auto other = ordinal(entry)) {
                return std::pair{*copy, *other};
            }
        }
    }
    return std::nullopt;
}

// A kept application dragged in front of a file dropped on the bar stays there through a switch
// to another desktop and back. There the windows leave the bar, the file stays (its pin counted
// again on its own) and the application stands as its launcher among the launchers; back here its
// window takes the dragged place again, not the number it had before it left. After the next drag
// the bar-state file still keeps the application before the file.
TEST(ProgramDragX11, AKeptApplicationDraggedBeforeADroppedFileStaysThereThroughADesktopSwitch) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("kept-before-file-switch-store", true);
    const auto file = scratchFile("Switching notes.txt", "notes\n");
    const std::string documentToken = "document:" + file.string();
    const std::string kept = test_support::probeEntry;
    const std::string keptToken = KeptApplications::pinIdentity(kept).token;
    const std::string other = test_support::numberedEntry(1);
    ChildProcess one({VORLANE_X11_TEST_CLIENT, "--title", "Beside the file", "--class",
                      test_support::numberedClass(1)});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Kept beside the file", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "File source", "--file", file.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";

    // The kept application, the file and the other application in bar order; empty until all
    // three are drawn and still.
    const auto order = [&](BarController& bar) {
        // Short fixed names in place of tokens, so that orders can be compared and printed easily.
        // The file is looked up by its token, the other two by application, because an item of a
        // kept application may change from window to launcher and back.
        return namesInBarOrder(bar, {{"kept", drawnWindowItem(bar, kept)},
                                     {"file", drawnItemOf(bar, documentToken)},
                                     {"other", drawnWindowItem(bar, other)}});
    };
    // The leftmost window item, where the file goes in front.
    std::optional<DrawnItem> first;
    std::vector<Step> script{
        waitForDragSourceItem(),
        {"keep the test client and wait for the windows to stand still",
         [&](BarController& bar) {
             bar.setKeptInBar(kept, true);
             return true;
         },
         [&](BarController& bar) {
             // Looks for the leftmost window again on every turn until the bar is at rest. The
             // drag source's own window counts as well, since the file is to go before every
             // window.
             first.reset();
             for (std::size_t i = 0; i < drawnBy(bar).itemViews().size(); ++i) {
                 const auto item = drawnItemAt(bar, i);
                 if (item && item->token.starts_with(WindowIdentity::prefix) &&
                     (!first || item->x < first->x)) {
                     first = item;
                 }
             }
             return keeps(bar, kept) && drawnWindowItem(bar, kept) && drawnWindowItem(bar, other) &&
                    first && !test_support::itemViewsMove(drawnBy(bar));
         }},
        pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                "press on the drag source")};
    appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            // Four pixels before the left edge of the leftmost window, at its height.
            return Spot{first->x - first->width / 2 - 4, first->y};
        },
        24);
    script.push_back({"drop the file in front of the windows",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto now = order(bar);
                          return !now.empty() && now.front() == "file";
                      }});
    // The kept application in front of the file.
    std::optional<DrawnItem> dragged;
    std::optional<DrawnItem> dropped;
    std::vector<std::string> afterDrag;
    for (auto& step : dragWindowItem(
             kept, dragged,
             [&] {
                 // Four pixels before the left edge of the dropped file. Its place is read by the
                 // last function of this call on the turn before the press, since the drop has
                 // moved everything on the bar.
                 return Spot{dropped->x - dropped->width / 2 - 4, dropped->y};
             },
             [&](BarController& bar) {
                 afterDrag = order(bar);
                 // The first two places are fixed, and the third then has to be the other
                 // application. This whole order is what must be there again after the desktop
                 // switch.
                 return afterDrag.size() == 3 && afterDrag[0] == "kept" && afterDrag[1] == "file";
             },
             [&](BarController& bar) {
                 dropped = drawnItemOf(bar, documentToken);
                 return dropped.has_value();
             })) {
        script.push_back(std::move(step));
    }
    script.push_back({"switch to the second desktop",
                      [](BarController&) {
                          return test_support::firstLine(
                                     {"sh", "-c", "wmctrl -s 1 && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          // On the second desktop the application must be shown as its launcher
                          // and not as a window. Both are asked for, so that the step does not
                          // pass while the bar is still changing from one to the other.
                          return test_support::currentDesktopNumber() == 1 &&
                                 test_support::itemSpotOf(bar, keptToken).has_value() &&
                                 !drawnWindowItem(bar, kept) &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    std::vector<std::string> afterSwitch;
    script.push_back({"switch back to the first desktop",
                      [](BarController&) {
                          return test_support::firstLine(
                                     {"sh", "-c", "wmctrl -s 0 && echo switched"}) == "switched";
                      },
                      [&](BarController& bar) {
                          afterSwitch = order(bar);
                          // Back on the first desktop the launcher has to be gone again, which
                          // shows that the window has taken over. Only then does the order say
                          // something about the window's place.
                          return test_support::currentDesktopNumber() == 0 &&
                                 !afterSwitch.empty() &&
                                 !test_support::itemSpotOf(bar, keptToken).has_value();
                      }});
    script.push_back({"the order holds still", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          const auto now = order(bar);
                          const bool same = !now.empty() && now == afterSwitch;
                          // Replaced on each turn; the step passes when a reading equals the one
                          // before it, the first being that of the step above.
                          afterSwitch = now;
                          if (same) {
                              (void)test_support::panelScreenshot(
                                  dragSubstrateOf(bar), artifactFolder,
                                  "kept-before-a-file-after-a-desktop-switch.png");
                          }
                          return same;
                      }});
    // The next drag: the other application to the front of the bar.
    std::optional<DrawnItem> front;
    for (auto& step : dragWindowItem(
             other, dragged,
             [&] {
                 return Spot{front->x - front->width / 2 - 4, front->y};
             },
             [&](BarController& bar) {
                 const auto now = order(bar);
                 return !now.empty() && now.front() == "other";
             },
             [&](BarController& bar) {
                 // The leftmost among the windows and the dropped file. Other items, the launchers
                 // among them, are left out, so the target is the front of this section and not
                 // the edge of the whole bar.
                 front.reset();
                 for (std::size_t i = 0; i < drawnBy(bar).itemViews().size(); ++i) {
                     const auto item = drawnItemAt(bar, i);
                     if (item && (!front || item->x < front->x) &&
                         (item->token.starts_with(WindowIdentity::prefix) ||
                          item->token == documentToken)) {
                         front = item;
                     }
                 }
                 return front.has_value();
             })) {
        script.push_back(std::move(step));
    }
    std::optional<std::pair<std::int64_t, std::int64_t>> stored;
    script.push_back({"read the stored places", [](BarController&) { return true; },
                      [&](BarController&) {
                          // Asked until the file has both places under one source, as the bar may
                          // write it a moment after the drop has been drawn.
                          stored = storedPlacesBeside(store.stateFile(), keptToken, documentToken);
                          return stored.has_value();
                      }});
    std::string lastShown;
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; after the drag "
        << ::testing::PrintToString(afterDrag) << ", after the switch "
        << ::testing::PrintToString(afterSwitch);
    EXPECT_EQ(afterSwitch, afterDrag) << "the desktop switch moved the kept application";
    // `stored` has a value here, because the last step passes only with one and a failed script
    // has ended the test above. The numbers need not be next to each other; the application's only
    // has to be smaller.
    EXPECT_LT(stored->first, stored->second)
        << "the bar-state file keeps the application at " << stored->first << " and the file at "
        << stored->second << ": " << storedPlacements(store.stateFile());
}

// Two files of different types, dropped one after the other from another program into gaps of
// the bar, each become a document item drawn with its type's icon from the desktop's icon theme
// (a theme of the user's own, named by the settings manager, whose icons for plain text and for
// images differ in color), so the two stand apart on the bar.
TEST(ProgramDragX11, TwoDroppedFilesOfDifferentTypesShowTheirTypesIcons) {
    // Builds an icon theme with one colour per file type, so the type's icon can be recognised by
    // counting pixels. The theme, the files and the settings manager are all set up before the bar
    // is launched, which has to find them at its start.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    const std::filesystem::path dataHome = std::getenv("XDG_DATA_HOME");
    const auto theme = dataHome / "icons" / "DroppedTypes";
    std::filesystem::create_directories(theme / "64x64" / "mimetypes");
    // The least a theme needs to be read: its name, the theme it falls back to, and one folder
    // with icons of a fixed size of 64.
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=DroppedTypes\nInherits=hicolor\nDirectories=64x64/mimetypes\n\n"
           "[64x64/mimetypes]\nSize=64\nContext=MimeTypes\nType=Fixed\n";
    // The two colours differ by 80 or more in every channel, far beyond the tolerance of
    // drawnPixelsOf, so no pixel can count for both.
    const QColor textColor(230, 130, 20);
    const QColor imageColor(150, 40, 210);
    const auto paint = [&](const std::filesystem::path& path, const QColor& color) {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(color);
        return icon.save(QString::fromStdString(path.string()), "PNG");
    };
    // The names are the generic ones for text and for images in the icon naming of the desktops.
    // The files have no icon of their exact type in this theme, so the generic one is what it
    // offers.
    ASSERT_TRUE(paint(theme / "64x64" / "mimetypes" / "text-x-generic.png", textColor));
    ASSERT_TRUE(paint(theme / "64x64" / "mimetypes" / "image-x-generic.png", imageColor));
    const auto text = scratchFile("Typed notes.txt", "notes\n");
    const auto picture = text.parent_path() / "Typed picture.png";
    // A real picture file, painted almost black. If the bar drew the picture itself instead of its
    // type's icon, neither of the two colours would be found and the test would fail.
    ASSERT_TRUE(paint(picture, QColor(10, 10, 10)));
    // Announces the theme to programs on this display and has to stay alive as long as the bar
    // runs. It is destroyed with the test.
    const test_support::XSettingsManager manager(
        std::getenv("DISPLAY"),
        test_support::SettingsBytes(false).text("Net/IconThemeName", "DroppedTypes").bytes());
    ChildProcess terminal({"xterm", "-title", "Left of the files"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Right of the files", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "Files source", "--one-at-a-time", "--file", text.string(),
                             "--file", picture.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    const std::string textToken = "document:" + text.string();
    const std::string pictureToken = "document:" + picture.string();
    std::string lastShown;

    TwoItems items;
    std::vector<Step> script{waitForDragSourceItem(), waitForTwoStillItems(items)};
    // A drop holds one document: each file is dragged on its own, into the gap left of the right
    // window item, the second once the first stands still on the bar.
    std::optional<DrawnItem> before;
    // Appends one complete drag, from reading the gap to the drop. The token is copied into the
    // last check because the parameter is gone when the script runs, while `before` is shared and
    // read anew for each of the two drags.
    const auto dropBeforeTheRightItem = [&](const std::string& token) {
        script.push_back({"read the gap left of the right item",
                          [](BarController&) { return true; },
                          [&](BarController& bar) {
                              // The right item is looked up again by its token, since the first
                              // drop has moved it along the bar and the place stored in `items` no
                              // longer holds.
                              before = drawnItemOf(bar, items.right->token);
                              return before && !test_support::itemViewsMove(drawnBy(bar));
                          }});
        script.push_back(pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                                 "press on the drag source"));
        appendMoves(
            script, [&] { return *sourceMiddle; },
            [&] {
                // Two pixels before the left edge of the right item, so the file goes directly in
                // front of it.
                return Spot{before->x - before->width / 2 - 2, before->y};
            },
            24);
        script.push_back({"release in the gap",
                          [](BarController&) {
                              return pointer({"mouseup", "1"});
                          },
                          [&, token](BarController& bar) {
                              // The second file is dragged only when the first has its item and
                              // the bar is at rest.
                              return placeOf(drawnOrder(bar), token).has_value() &&
                                     !test_support::itemViewsMove(drawnBy(bar));
                          }});
    };
    dropBeforeTheRightItem(textToken);
    dropBeforeTheRightItem(pictureToken);
    // Each drawn with its own type's icon and not the other's.
    std::map<std::string, std::pair<int, int>> counts;
    script.push_back({"read both documents' icons", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          // Each document is measured twice, for the colour of its own type and
                          // for the other's. The pairs are built with the colours swapped, so
                          // `first` always means its own.
                          for (const auto& [token, own, other] :
                               {std::tuple(textToken, textColor, imageColor),
                                std::tuple(pictureToken, imageColor, textColor)}) {
                              counts[token] = {
                                  drawnPixelsOf(bar, token, own, "dropped-types.png"),
                                  drawnPixelsOf(bar, token, other, "dropped-types.png")};
                          }
                          // Waits only for enough of each file's own colour, as an icon may be
                          // drawn later than its item. The counts of the other colour are judged
                          // after the script, where they must be exactly 0.
                          return counts[textToken].first > 200 && counts[pictureToken].first > 200;
                      }});
    // The result is kept and the theme removed before it is judged: the fatal check below leaves
    // the test at once and would skip the removal, and the theme would stay for other tests.
    const auto stopped = runDragScript(std::move(script), lastShown);
    std::filesystem::remove_all(theme);
    ASSERT_EQ(stopped, "") << "the bar showed: " << lastShown << "; own/other icon pixels: text "
                           << counts[textToken].first << "/" << counts[textToken].second
                           << ", picture " << counts[pictureToken].first << "/"
                           << counts[pictureToken].second;
    EXPECT_EQ(counts[textToken].second, 0) << "the text file wore the image icon";
    EXPECT_EQ(counts[pictureToken].second, 0) << "the picture wore the text icon";
}

// Where each drawn item begins along the bar, in the X server's pixels, by token.
std::map<std::string, int> drawnStarts(BarController& bar) {
    // Left edges and not middles, so a change of an item's width does not look like a move. Items
    // without a place on the screen are simply missing from the map.
    std::map<std::string, int> starts;
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& view = state.itemViews()[i];
        const auto start =
            view->convertToScreen(platform::Point{view->bounds().minX(), view->bounds().midY()});
        if (start) {
            starts[state.itemViewSourceItems()[i].identity.token] =
                static_cast<int>(std::lround(start->x));
        }
    }
    return starts;
}

// A file dragged from another program (the tests' scripted drag source) into the gap between two
// items opens the gap there, under the pointer, where the drop then lands: the item on the left
// stays, the one on the right and every item after it move on, and the bar's panel still holds
// them all, the trash at its end among them.
TEST(ProgramDragX11, WhileAFileIsDraggedOverAGapTheGapOpensUnderThePointerWhereItLands) {
    // Holds a file over the gap without releasing it and compares where every item begins before
    // and during the hover. The left item must not move, and all those after the gap must move by
    // the same amount. Only after that is the file released, which has to put it where the gap
    // was.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    const auto file = scratchFile("Gap notes.txt", "notes\n");
    ChildProcess terminal({"xterm", "-title", "Left of the gap"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Right of the gap", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "File source", "--file", file.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    std::string lastShown;

    TwoItems items;
    std::map<std::string, int> before;
    std::map<std::string, int> during;
    std::vector<Step> script{
        waitForDragSourceItem(),
        waitForTwoStillItems(items),
        {"read where the items stand",
         [&](BarController& bar) {
             // Read in the act, directly after both windows were found at rest and before the
             // press, so no effect of the drag is in it.
             before = drawnStarts(bar);
             return true;
         },
         [](BarController&) { return true; }},
        pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                "press on the drag source"),
    };
    // Into the middle of the gap between the two window items.
    const auto gapMiddle = [&] {
        // The middle of the free space, between the right edge of the left item and the left edge
        // of the right one. For items at 400, 48 wide, and at 460, 40 wide, the edges are 424 and
        // 440 and the pointer goes to 432.
        return Spot{
            (items.left->x + items.left->width / 2 + items.right->x - items.right->width / 2) / 2,
            items.left->y};
    };
    appendMoves(
        script, [&] { return *sourceMiddle; }, gapMiddle, 24);
    std::optional<platform::Rect> trashDuring;
    std::optional<platform::Rect> panelDuring;
    script.push_back({"a gap opens under the pointer while the file hovers",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          during = drawnStarts(bar);
                          // A bar at rest is not enough, since it also rests before the gap begins
                          // to open. The right item must have moved on by more than 20 pixels: one
                          // that began at 440 has to begin at 461 or later.
                          if (test_support::itemViewsMove(drawnBy(bar)) ||
                              !during.contains(items.right->token) ||
                              during[items.right->token] <= before[items.right->token] + 20) {
                              return false;
                          }
                          const RenderCoordinator& state = drawnBy(bar);
                          for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
                              // The trash is measured here and not after the script, because the
                              // state of interest ends with the release. Its frame and the panel's
                              // are taken on the same turn, so the two fit together.
                              if (state.itemViewSourceItems()[i].identity.token == "type:trash") {
                                  const auto& view = state.itemViews()[i];
                                  trashDuring = view->convertToScreen(view->bounds());
                              }
                          }
                          panelDuring = dragSubstrateOf(bar).panel().frame();
                          (void)test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder,
                                                              "file-drag-gap.png");
                          return true;
                      }});
    script.push_back({"release in the gap",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          const auto order = drawnOrder(bar);
                          const auto left = placeOf(order, items.left->token);
                          const auto dropped = placeOf(order, "document:" + file.string());
                          const auto right = placeOf(order, items.right->token);
                          // The file takes the place the gap was opened for, between the two
                          // windows.
                          return left && dropped && right && *left < *dropped && *dropped < *right;
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    // The item left of the pointer stands where it stood; the one right of it and every item
    // after it moved on by the same room, an item's width and more.
    EXPECT_EQ(during[items.left->token], before[items.left->token]);
    // The room the gap takes, measured at the item right after it. All items further on are held
    // against this one number.
    const int room = during[items.right->token] - before[items.right->token];
    EXPECT_GE(room, items.left->width);
    for (const auto& [token, start] : before) {
        // Items that began further right than the right window's item. Those before the gap are
        // left out; the left window is checked above on its own.
        if (start > before[items.right->token]) {
            EXPECT_EQ(during[token] - start, room) << token << " did not move with the gap";
        }
    }
    ASSERT_TRUE(trashDuring && panelDuring);
    // The half pixel allows for fractions in the frames. More than that would mean that the bar
    // had moved its items on without making its panel wide enough for them.
    EXPECT_LE(trashDuring->maxX(), panelDuring->maxX() + 0.5)
        << "the trash stood past the bar's end, from " << trashDuring->minX() << " to "
        << trashDuring->maxX() << " on a panel ending at " << panelDuring->maxX();
}

// A folder dropped on an application that takes no files is refused: the bar keeps no item for
// it, and the panel, which grew while the folder hovered, is as wide as before the drag once the
// bar settles.
TEST(ProgramDragX11, ARefusedDropLeavesTheBarItsFormerWidth) {
    // Uses a folder, which the test client's application does not take. What counts is the state
    // afterwards: the same items in the same order, and the panel exactly as wide as before the
    // hover made it grow.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const auto folder = std::filesystem::path(dataHome) / "Refused folder";
    std::filesystem::create_directories(folder);
    ChildProcess terminal({"xterm", "-title", "Beside the refusal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Takes no files", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "Folder source", "--file", folder.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    std::string lastShown;

    std::optional<DrawnItem> target;
    std::optional<platform::Rect> panelBefore;
    std::optional<platform::Rect> panelDuring;
    std::optional<platform::Rect> panelAfter;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::optional<std::string> answer;
    // The panel's width on the last turn, shared by two steps of the script, the reading before
    // the drag and the one after the drop.
    auto lastWidth = std::make_shared<std::optional<double>>();
    std::vector<Step> script{
        waitForDragSourceItem(),
        // The panel's frame glides apart from the items: its width must also hold over a turn.
        {"read the bar before the drag", [](BarController&) { return true; },
         [&, lastWidth](BarController& bar) {
             target = drawnWindowItem(bar, test_support::probeEntry);
             const double width = dragSubstrateOf(bar).panel().frame().width();
             // An empty optional is not equal to any width, so the first turn never passes and two
             // equal readings are needed.
             const bool widthHeld = *lastWidth == width;
             *lastWidth = width;
             if (!target || test_support::itemViewsMove(drawnBy(bar)) || !widthHeld) {
                 return false;
             }
             // Forgets the width before the drag. Otherwise the step after the drop would find it
             // here and could pass on its first turn, without having seen the width hold.
             lastWidth->reset();
             before = drawnOrder(bar);
             panelBefore = dragSubstrateOf(bar).panel().frame();
             (void)test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder,
                                                 "refused-drop-before.png");
             return true;
         }},
        pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                "press on the drag source"),
    };
    appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            // The middle of the application's item and not a gap, so the drop is offered to the
            // application.
            return Spot{target->x, target->y};
        },
        24);
    script.push_back({"the bar grows while the folder hovers over the application",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          panelDuring = dragSubstrateOf(bar).panel().frame();
                          // Shows that the hover really made the panel wider. Without this the
                          // final comparison would also pass on a bar that never changed.
                          return panelDuring->width() > panelBefore->width() &&
                                 !test_support::itemViewsMove(drawnBy(bar));
                      }});
    script.push_back({"release on the application",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController&) {
                          // Asks without waiting and is called again on the next turn, so the step
                          // never holds up the turn in which the bar has to answer the drop. An
                          // answer already read is kept. Its text is not judged; it only tells
                          // that the drag is over.
                          answer = answer ? answer : source.process.readLine(0ms);
                          return answer.has_value();
                      }});
    script.push_back({"the bar settles", [](BarController&) { return true; },
                      [&, lastWidth](BarController& bar) {
                          panelAfter = dragSubstrateOf(bar).panel().frame();
                          after = drawnOrder(bar);
                          // The width must hold over two turns and the items must be still, and on
                          // the next line the width must be exactly the old one. While the panel
                          // still shrinks these fail and the step goes on waiting.
                          const bool still = !test_support::itemViewsMove(drawnBy(bar)) &&
                                             *lastWidth == panelAfter->width();
                          *lastWidth = panelAfter->width();
                          if (!still || panelAfter->width() != panelBefore->width()) {
                              return false;
                          }
                          (void)test_support::panelScreenshot(dragSubstrateOf(bar), artifactFolder,
                                                              "refused-drop-after.png");
                          return true;
                      }});
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the panel was "
        << (panelBefore ? panelBefore->width() : -1) << " wide before, "
        << (panelDuring ? panelDuring->width() : -1) << " during and "
        << (panelAfter ? panelAfter->width() : -1) << " after the drop";
    // The same tokens in the same order: no item for the folder was left on the bar.
    EXPECT_EQ(before, after);
}

// Installs a small application that writes down its arguments, keeps its launcher on the bar and
// drops a text file on it. The proof is the record written by the started program, so the whole
// way from the drop to the start of the application is covered.
TEST(ProgramDragX11, AFileDroppedOnAnApplicationsLauncherStartsItWithTheFile) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    // An application that opens text files and writes down the files it was started with.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(dataHome && configHome) << "the scratch applications set no data or config home";
    const auto record = std::filesystem::path(dataHome) / "recorded-files";
    // Removes the record of an earlier run, which would otherwise satisfy the last step before
    // anything was dropped.
    std::filesystem::remove(record);
    const std::string recorder = "org.example.Recorder.desktop";
    const auto script = std::filesystem::path(dataHome) / "record-files";
    // Writes each argument on a line of its own. The file must be closed before it is made
    // executable and started, which the temporary stream sees to at the end of the statement.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The %F in the Exec line is where the desktop puts the paths of the files to open, and the
    // MimeType line says that the application takes plain text. Together they make the launcher a
    // target for the file.
    std::ofstream(std::filesystem::path(dataHome) / "applications" / recorder)
        << "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\nExec="
        << script.string() << " %F\n";
    std::ofstream(std::filesystem::path(configHome) / "mimeapps.list")
        << "[Added Associations]\ntext/plain=" << recorder << ";\n";
    // The new entry has to be known to the desktop before the bar is launched and asked to keep
    // it; the test stops here if it never is.
    ASSERT_TRUE(test_support::desktopListsEntry(recorder))
        << "the desktop never listed " << recorder;
    const auto file = scratchFile("Opened notes.txt", "notes\n");
    DragSourceWindow source({"--title", "File source", "--file", file.string()});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    std::string lastShown;

    std::optional<DrawnItem> launcher;
    std::vector<Step> steps{waitForDragSourceItem()};
    // The launcher's place is read after the drag source's window has its item, because that
    // window's arrival moves the others. The steps are moved behind that wait.
    for (auto& step : keepLauncher(recorder, launcher)) {
        steps.push_back(std::move(step));
    }
    steps.push_back(pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                            "press on the drag source"));
    appendMoves(
        steps, [&] { return *sourceMiddle; },
        [&] {
            return Spot{launcher->x, launcher->y};
        },
        24);
    steps.push_back({"release on the launcher",
                     [](BarController&) {
                         return pointer({"mouseup", "1"});
                     },
                     [&](BarController&) {
                         // Opened again on every turn. Until the application has run there is no
                         // record, getline fails and the step keeps waiting. The first line has to
                         // be exactly the dropped path.
                         std::ifstream written(record);
                         std::string line;
                         return std::getline(written, line) && line == file.string();
                     }});
    EXPECT_EQ(runDragScript(std::move(steps), lastShown), "") << "the bar showed: " << lastShown;
}

// Drags plain words over the bar and releases them there. The bar must not take them: the source
// hears that nothing was dropped, and the items are the same as before, in the same order.
TEST(ProgramDragX11, APlainTextDragLeavesTheBarAsItWas) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Beside the text"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Beside the text too", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    DragSourceWindow source({"--title", "Text source", "--text", "just some words"});
    const auto sourceMiddle = source.waitShown();
    ASSERT_TRUE(sourceMiddle) << "the drag source showed no window";
    std::string lastShown;

    TwoItems items;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::optional<std::string> answer;
    std::vector<Step> script{
        waitForDragSourceItem(),
        waitForTwoStillItems(items),
        {"read the bar before the drag",
         [&](BarController& bar) {
             before = drawnOrder(bar);
             return true;
         },
         [](BarController&) { return true; }},
        pressAt([&] { return sourceMiddle->x; }, [&] { return sourceMiddle->y; },
                "press on the drag source"),
    };
    appendMoves(
        script, [&] { return *sourceMiddle; },
        [&] {
            // Between the two items, the place where a file would be taken, so a refusal here is
            // due to what is dragged and not to where.
            return Spot{(items.left->x + items.right->x) / 2, items.left->y};
        },
        24);
    script.push_back({"release over the bar",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          // The answer comes as one line and is read once; later turns keep it
                          // while the step still waits for the bar to come to rest. The read does
                          // not wait, so the turn is not held up.
                          if (!answer) {
                              answer = source.process.readLine(0ms);
                          }
                          after = drawnOrder(bar);
                          return answer && !test_support::itemViewsMove(drawnBy(bar));
                      }});
    ASSERT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_EQ(answer, std::optional<std::string>("dropped none"));
    EXPECT_EQ(before, after);
}

// The bar's view of the item with the token; none while it draws no such item.
std::shared_ptr<BoxItemView> drawnView(BarController& bar, const std::string& token) {
    // Gives the view itself, shared with the bar, for tests that look at its state and not just
    // its place. It should be used within the turn, since the bar may draw the item with another
    // view later.
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token == token) {
            return state.itemViews()[i];
        }
    }
    return nullptr;
}

// Whether the bar draws the item with the token in its hover look.
bool drawnHovered(BarController& bar, const std::string& token) {
    // An item that is not drawn counts as not hovered, so a test that only asks for "not hovered"
    // does not prove that the item is there.
    const auto view = drawnView(bar, token);
    return view && view->isHovered();
}

// Moves the pointer without pressing: on to the left item, over to the right one and off the bar.
// Each time both items are asked for their look, so a hover that is taken by the new item but not
// given up by the old one is caught.
TEST(ProgramHoverX11, TheItemUnderThePointerTakesItsHoverLookAndLosesItOffTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Hovered terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Hovered probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;

    TwoItems items;
    // Builds the act that moves the pointer. The spot is asked when the step runs, because the
    // items' places are not known earlier, and the function is copied so that it outlives this
    // call.
    const auto moveTo = [](std::function<Spot()> spot) {
        return [spot](BarController&) {
            const Spot at = spot();
            pointer({"mousemove", std::to_string(at.x), std::to_string(at.y)});
            return true;
        };
    };
    std::vector<Step> script{
        waitForTwoStillItems(items),
        {"rest on the left item", moveTo([&] {
             return Spot{items.left->x, items.left->y};
         }),
         [&](BarController& bar) {
             return drawnHovered(bar, items.left->token) && !drawnHovered(bar, items.right->token);
         }},
        {"move on to the right item", moveTo([&] {
             return Spot{items.right->x, items.right->y};
         }),
         [&](BarController& bar) {
             return !drawnHovered(bar, items.left->token) && drawnHovered(bar, items.right->token);
         }},
        {"leave the bar", moveTo([] {
             // A fixed place above the bar, so the pointer is on no item and the last one has to
             // lose its look.
             return Spot{600, 300};
         }),
         [&](BarController& bar) {
             return !drawnHovered(bar, items.left->token) && !drawnHovered(bar, items.right->token);
         }},
    };
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

// Where the raised item stands among the item views: every neighbour it overlaps lies behind it.
bool drawnInFrontOfNeighbours(BarController& bar, const std::string& token) {
    const RenderCoordinator& state = drawnBy(bar);
    const auto& views = state.itemViews();
    // The views' order among the container's subviews tells what is drawn in front. Without a
    // container there is no order to judge, and the answer is false.
    const auto container = state.viewSet().contentContainer();
    if (!container) {
        return false;
    }
    // The position among the subviews, where a higher one is in front. This is separate from the
    // order along the bar, which is the index in `views`.
    const auto stacked = [&](const std::shared_ptr<BoxItemView>& view) {
        const auto& subviews = container->subviews();
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    };
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (state.itemViewSourceItems()[i].identity.token != token) {
            continue;
        }
        // For the first item i - 1 wraps round to the largest number, and for the last i + 1
        // equals the size. The comparison with views.size() below drops both, so an item at either
        // end has one neighbour.
        for (const std::size_t neighbour : {i - 1, i + 1}) {
            if (neighbour < views.size() &&
                views[neighbour]->frame().intersects(views[i]->frame()) &&
                stacked(views[neighbour]) > stacked(views[i])) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// Crowds the bar with thirty windows of one client until the items overlap, then checks that the
// item under the pointer is brought to the front, that the next one takes over, and that the last
// stays raised when the pointer leaves although its hover look ends.
TEST(ProgramHoverX11, OnACrowdedBarTheItemUnderThePointerIsRaisedAndStaysRaisedOffTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess crowd(
        {VORLANE_X11_TEST_CLIENT, "--title", "Crowd", "--class", "probe,Probe", "--count", "30"});
    ASSERT_TRUE(crowd.readLine(10s)) << "the test client showed no window";
    std::string lastShown;

    std::vector<DrawnItem> windows;
    // The token of the item the placement holds as raised, or an empty string if there is none,
    // which equals no window's token.
    const auto raised = [](BarController& bar) {
        const auto identity = drawnBy(bar).placement().raisedOverlapIdentity();
        return identity ? identity->token : std::string();
    };
    const auto moveTo = [](std::function<DrawnItem()> item) {
        return [item](BarController&) {
            const DrawnItem at = item();
            pointer({"mousemove", std::to_string(at.x), std::to_string(at.y)});
            return true;
        };
    };
    // Resting on a window's item: the pointer stays on the item where it is drawn now. A crowded
    // bar may still settle a step after the thirty items stood still, and a pointer left where
    // the item stood would rest on a neighbour, so the pointer follows it there.
    const auto raisedInFront = [&](std::size_t index) {
        // This check also acts: when the item is not yet raised in front, it looks where the item
        // is now and sends the pointer after it. The index is copied, while the windows are
        // shared, so a corrected place is seen by the later steps too.
        return [&, index](BarController& bar) {
            if (raised(bar) == windows[index].token &&
                drawnInFrontOfNeighbours(bar, windows[index].token)) {
                return true;
            }
            const RenderCoordinator& state = drawnBy(bar);
            for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
                if (state.itemViewSourceItems()[i].identity.token != windows[index].token) {
                    continue;
                }
                const auto now = drawnItemAt(bar, i);
                // The pointer is moved only if the item is somewhere else than last recorded. An
                // item that stands still therefore gets no further moves, and the hover can take
                // effect undisturbed.
                if (now && (now->x != windows[index].x || now->y != windows[index].y)) {
                    windows[index] = *now;
                    pointer({"mousemove", std::to_string(now->x), std::to_string(now->y)});
                }
            }
            return false;
        };
    };
    std::vector<Step> script{
        {"let neighbours overlap before their icons shrink",
         [](BarController& bar) {
             // Set before the wait for the overlap. With a negative least gap the items may slide
             // over each other, which is the state this test needs.
             BarControllerTestAccess::settingsStore(bar)->seed(
                 SettingsBag{{{"gap-minimum", SettingsValue::text("-3.375")}}},
                 builtin::compaction);
             return true;
         },
         [](BarController&) { return true; }},
        {"wait for the thirty windows to overlap on the bar", [](BarController&) { return true; },
         [&](BarController& bar) {
             const RenderCoordinator& state = drawnBy(bar);
             // Both are needed: the sizing must have chosen to overlap the items, and they must
             // have come to rest, before any place is recorded.
             if (!state.sizingOutcome().barOverlapActive() || test_support::itemViewsMove(state)) {
                 return false;
             }
             // Emptied on each try, because an earlier turn may have found fewer than the thirty
             // windows and left those behind.
             windows.clear();
             for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
                 if (state.itemViewSourceItems()[i].identity.token.starts_with("window:")) {
                     if (const auto item = drawnItemAt(bar, i)) {
                         windows.push_back(*item);
                     }
                 }
             }
             return windows.size() == 30;
         }},
        {"rest on the sixth window", moveTo([&] { return windows[5]; }), raisedInFront(5)},
        {"move on to the twelfth", moveTo([&] { return windows[11]; }), raisedInFront(11)},
        {"leave the bar", moveTo([] {
             // Just a place for the pointer, given as an item because moveTo expects one; the
             // token and the width are not used.
             return DrawnItem{"", 600, 300, 0};
         }),
         [&](BarController& bar) {
             // Two states that part here: the item stays the raised one while its hover look is
             // gone. Index 11 is the twelfth window, the last one the pointer rested on.
             return raised(bar) == windows[11].token && !drawnHovered(bar, windows[11].token);
         }},
    };
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
}

// How far the bar lifts the item with the token above its edge now; none while it draws no such
// item.
std::optional<double> drawnLift(BarController& bar, const std::string& token) {
    // None for an item that is not drawn and 0 for one that lies flat on the bar, so a missing
    // item cannot pass for one that is not raised.
    const auto view = drawnView(bar, token);
    return view ? std::optional(view->hoverLiftOffset) : std::nullopt;
}

// An item lifted off the bar and let go above it flies back to its place on the bar; the
// pointer is no longer on it, so it is not raised, although after a drag the toolkit tells the
// bar of no move and no leave until the pointer enters it again.
TEST(ProgramHoverX11, AnItemLetGoAboveTheBarFliesBackUnraised) {
    // Rests on an item until it is lifted, drags it straight up, lets go and waits for it to come
    // back. The lift is read before the press and after the return; the first must differ from 0,
    // or the second would prove nothing.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const DragScratchStore store;
    ChildProcess terminal({"xterm", "-title", "Let go terminal"});
    ChildProcess probe(
        {VORLANE_X11_TEST_CLIENT, "--title", "Let go probe", "--class", "probe,Probe"});
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    std::string lastShown;
    TwoItems items;
    std::optional<double> liftBefore;
    std::optional<double> liftAfter;
    // The x stays that of the item, so the drag leaves the bar without passing over its neighbour,
    // and the release is not on any item.
    auto script = pressLeftAndMoveTo(items, [&] { return Spot{items.left->x, 300}; });
    // Inserted as the second step, after the wait for both items and before the press. It relies
    // on pressLeftAndMoveTo putting that wait first: earlier the item's place would not be known,
    // and later the press would already have happened.
    script.insert(script.begin() + 1, Step{"rest on the left item, which is raised",
                                           [&](BarController&) {
                                               pointer({"mousemove", std::to_string(items.left->x),
                                                        std::to_string(items.left->y)});
                                               return true;
                                           },
                                           [&](BarController& bar) {
                                               liftBefore = drawnLift(bar, items.left->token);
                                               // The item has to be drawn and its lift must differ
                                               // from 0; whether it goes up or down is not asked.
                                               return liftBefore && *liftBefore != 0.0;
                                           }});
    script.push_back({"let go above the bar",
                      [](BarController&) {
                          return pointer({"mouseup", "1"});
                      },
                      [&](BarController& bar) {
                          liftAfter = drawnLift(bar, items.left->token);
                          // The drag has ended, nothing glides any more, and both items lie flat.
                          // An item that is not drawn has no lift, which is not equal to 0, so
                          // this also waits for the returned item to be there. The right one is
                          // checked as well, so that the raise has not gone to the neighbour.
                          return !platform::DragController::shared().isDragging() &&
                                 !test_support::itemViewsMove(drawnBy(bar)) && liftAfter == 0.0 &&
                                 drawnLift(bar, items.right->token) == 0.0;
                      }});
    // In the message -1 stands for a lift that was never read.
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the item's lift under the pointer was "
        << liftBefore.value_or(-1) << ", back on the bar " << liftAfter.value_or(-1);
}

} // namespace
} // namespace vorlane
