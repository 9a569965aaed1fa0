// The probe router: its tables, which row a launch selects, what a refused launch prints, and how
// the chosen probe starts (a task after start-up, or at once).
#include "Probes/ProbeRouter.h"

#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using test_support::launchOf;
using test_support::RecordedOutput;

TEST(ProbeTables, TheDispatchTableHoldsItsRowsInOrderWithTheirStartModes) {
    const auto& table = probeDispatchTable();
    const std::set<int> calls = {
        3,   4,   5,   6,   7,   8,   11,  12,  13,  14,  15,  17,  18,  19,  21,  35,  36,  37,
        38,  39,  40,  41,  44,  45,  46,  57,  60,  61,  62,  64,  70,  75,  92,  93,  94,  95,
        96,  97,  98,  99,  101, 103, 106, 107, 109, 110, 111, 113, 114, 162, 163, 164, 168, 169,
        170, 171, 172, 173, 177, 178, 179, 180, 183, 191, 196, 202, 210, 213, 216, 217, 218};
    ASSERT_EQ(calls.size(), 71u);
    const std::set<int> frames = {91,  123, 124, 125, 126, 129, 130, 131, 134, 135, 136, 137,
                                  138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 156, 157};
    std::set<std::string_view> variables;
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto& row = table[index];
        EXPECT_EQ(row.order, static_cast<int>(index) + 1);
        EXPECT_TRUE(isProbeVariable(row.variable)) << row.variable;
        EXPECT_EQ(row.start == ProbeStart::call, calls.contains(row.order)) << row.order;
        EXPECT_EQ(row.selector == ProbeSelector::frame, frames.contains(row.order)) << row.order;
        EXPECT_EQ(row.selector == ProbeSelector::setOrSearchLiveArgument, row.order == 37);
        EXPECT_FALSE(row.entry.tag.empty()) << row.order;
        if (row.selector == ProbeSelector::frame) {
            // A frame row reads the variable its gate row declares.
            ASSERT_GE(row.gateRow, 1);
            EXPECT_EQ(probeGateTable()[static_cast<std::size_t>(row.gateRow - 1)].variable,
                      row.variable);
        } else {
            EXPECT_EQ(row.gateRow, 0) << row.order;
        }
        variables.insert(row.variable);
    }
    // VORLANE_PROBE_DRAG alone has two rows.
    EXPECT_EQ(variables.size(), 217u);
    struct Told {
        int order;
        std::string_view variable;
        ProbeStart start;
    };
    for (const auto& told : {Told{1, "VORLANE_VERIFY", ProbeStart::task},
                             Told{2, "VORLANE_PROBE_DAMAGED_STORE", ProbeStart::task},
                             Told{3, "VORLANE_PROBE_DAMAGED_STORE_NOTICE", ProbeStart::call},
                             Told{22, "VORLANE_PROBE_APPLICATION_VERBS", ProbeStart::task},
                             Told{27, "VORLANE_PROBE_APPLICATION_KEEP", ProbeStart::task},
                             Told{37, "VORLANE_PROBE_SEARCH_LIVE", ProbeStart::call},
                             Told{73, "VORLANE_FULLSCREEN_STAGE", ProbeStart::task},
                             Told{81, "VORLANE_PROBE_APP_LAUNCH", ProbeStart::task},
                             Told{90, "VORLANE_SYNTHETIC_STAGE", ProbeStart::task},
                             Told{91, "VORLANE_PROBE_DRAG", ProbeStart::task},
                             Told{125, "VORLANE_PROBE_DRAG", ProbeStart::task},
                             Told{205, "VORLANE_PROBE_STORE_ISOLATION", ProbeStart::task},
                             Told{210, "VORLANE_PROBE_RECENT_APPS_GRANT", ProbeStart::call},
                             Told{214, "VORLANE_PROBE_RECENT_DOCS_BEHAVIOR", ProbeStart::task},
                             Told{218, "VORLANE_PROBE_DECLARED_ICON", ProbeStart::call}}) {
        const auto& row = table[static_cast<std::size_t>(told.order - 1)];
        EXPECT_EQ(row.variable, told.variable) << told.order;
        EXPECT_EQ(row.start, told.start) << told.order;
    }
    EXPECT_EQ(table[90].gateRow, 4);
    EXPECT_EQ(table[124].gateRow, 5);
    EXPECT_EQ(table[143].alternateFrame, "DRAG-SPAN-LIVE-1");
    EXPECT_EQ(table[156].alternateFrame, "HOVER-COMMIT-SHIFT");
}

TEST(ProbeTables, TheGateTableDeclaresTwentyFourVariablesInOrder) {
    const auto gates = probeGateTable();
    ASSERT_EQ(gates.size(), 24u);
    EXPECT_EQ(gates.front(), (ProbeGateDeclaration{"VORLANE_PROBE_APPROACH",
                                                   {"CREATE-SIDE-1", "JOIN-OUTER-HOLD"}}));
    EXPECT_EQ(gates[3], (ProbeGateDeclaration{"VORLANE_PROBE_DRAG",
                                              {"REORDER-1", "JOIN-1", "MEMBER-1", "INGROUP-1"}}));
    EXPECT_EQ(gates[4], (ProbeGateDeclaration{"VORLANE_PROBE_DRAG",
                                              {"CREATE-ABORT", "MEMBER-FLOOR", "DISSOLVE-1"}}));
    EXPECT_EQ(gates[7],
              (ProbeGateDeclaration{"VORLANE_PROBE_FUSED_ORIGIN", {"1", "REAL", "REBUILD"}}));
    EXPECT_EQ(gates[2].acceptedValues.size(), 9u);
    EXPECT_EQ(gates.back(), (ProbeGateDeclaration{"VORLANE_PROBE_VIEW_REUSE", {"REUSE-1"}}));
    // Built afresh: a caller's change does not reach the next caller.
    auto changed = probeGateTable();
    changed[0].acceptedValues.clear();
    EXPECT_EQ(probeGateTable()[0].acceptedValues.size(), 2u);
    EXPECT_TRUE(probeGateFrames(0).empty());
    EXPECT_TRUE(probeGateFrames(25).empty());
}

TEST(ProbeTables, TheChainAndTheHooksHoldTheirProbesInOrder) {
    const auto& chain = launchProbeChain();
    std::set<std::string_view> names;
    for (const auto& row : chain) {
        EXPECT_TRUE(row.variable.starts_with("VORLANE_PROBE_")) << row.variable;
        names.insert(row.variable);
    }
    EXPECT_EQ(names.size(), 42u);
    struct Expected {
        std::size_t position;
        std::string_view variable;
        LaunchChainMode mode;
    };
    for (const auto& e :
         {Expected{1, "VORLANE_PROBE_LAUNCHING_MARK", LaunchChainMode::task},
          Expected{13, "VORLANE_PROBE_METER_PLATE", LaunchChainMode::callEnds},
          Expected{18, "VORLANE_PROBE_HISTORY_STEP_WIRING", LaunchChainMode::callEnds},
          Expected{21, "VORLANE_PROBE_APPLICATION_MENU_ENTRIES", LaunchChainMode::task},
          Expected{28, "VORLANE_PROBE_MARK_PLATE", LaunchChainMode::callEnds},
          Expected{29, "VORLANE_PROBE_SEGMENT_CONTRAST", LaunchChainMode::callEnds},
          Expected{30, "VORLANE_PROBE_CAPTION_GROUND", LaunchChainMode::callEnds},
          Expected{42, "VORLANE_PROBE_PART_COVERAGE", LaunchChainMode::task}}) {
        EXPECT_EQ(chain[e.position - 1].variable, e.variable);
        EXPECT_EQ(chain[e.position - 1].mode, e.mode);
    }
    EXPECT_EQ(std::count_if(chain.begin(), chain.end(),
                            [](const auto& row) { return row.mode != LaunchChainMode::task; }),
              5);
    const auto& hooks = liveProbeHooks();
    EXPECT_EQ(hooks.front().variable, "VORLANE_PROBE_BAR_CAPTURE");
    EXPECT_EQ(hooks[10].variable, "VORLANE_PROBE_FOCUS_OWN_WINDOW");
    EXPECT_EQ(hooks[11].variable, "VORLANE_PROBE_AX_SEMANTICS");
    EXPECT_EQ(hooks.back().variable, "VORLANE_PROBE_QUIT_TERMINATE_LATER");
    // No variable selects probes in two places.
    for (const auto& row : probeDispatchTable()) {
        EXPECT_FALSE(names.contains(row.variable)) << row.variable;
        for (const auto& hook : hooks) {
            EXPECT_NE(row.variable, hook.variable);
        }
    }
}

TEST(ProbeSelection, TheFirstRowWhoseSelectorHoldsWins) {
    struct Case {
        const char* name;
        ProbeLaunch launch;
        std::optional<int> order;
        std::optional<std::string> frame;
        std::string_view tag;
    };
    const std::vector<Case> cases = {
        {"no probe variable", launchOf({{"HOME", "/h"}}), std::nullopt, std::nullopt, ""},
        {"a variable no row reads", launchOf({{"VORLANE_PROBE_AX_SEMANTICS", ""}}), std::nullopt,
         std::nullopt, ""},
        {"the empty value selects", launchOf({{"VORLANE_PROBE_DAMAGED_STORE", ""}}), 2,
         std::nullopt, "DAMAGED-STORE"},
        {"VERIFY wins over every other",
         launchOf({{"VORLANE_PROBE_DAMAGED_STORE", "1"}, {"VORLANE_VERIFY", "1"}}), 1, std::nullopt,
         "VERIFY"},
        {"the first list of DRAG", launchOf({{"VORLANE_PROBE_DRAG", "REORDER-1"}}), 91, "REORDER-1",
         "DRAG"},
        {"the second list of DRAG", launchOf({{"VORLANE_PROBE_DRAG", "DISSOLVE-1"}}), 125,
         "DISSOLVE-1", "DRAG"},
        {"a frame in neither list", launchOf({{"VORLANE_PROBE_DRAG", "JOIN-2"}}), std::nullopt,
         std::nullopt, ""},
        {"frame 1", launchOf({{"VORLANE_PROBE_FUSED_ORIGIN", "1"}}), 147, "1", "FUSED-ORIGIN"},
        {"the span entry", launchOf({{"VORLANE_PROBE_DRAG_RESEED_PRESSURE", "DRAG-SPAN-LIVE-1"}}),
         144, "DRAG-SPAN-LIVE-1", "DRAG-SPAN-LIVE"},
        {"the pressure entry",
         launchOf({{"VORLANE_PROBE_DRAG_RESEED_PRESSURE", "DRAG-RESEED-PRESSURE-1"}}), 144,
         "DRAG-RESEED-PRESSURE-1", "DRAG-RESEED-PRESSURE"},
        {"the shift entry", launchOf({{"VORLANE_PROBE_HOVER_COMMIT", "HOVER-COMMIT-SHIFT"}}), 157,
         "HOVER-COMMIT-SHIFT", "HOVER-COMMIT-SHIFT"},
        {"the second hover entry", launchOf({{"VORLANE_PROBE_HOVER_COMMIT", "HOVER-COMMIT-DRAFT"}}),
         157, "HOVER-COMMIT-DRAFT", "HOVER-COMMIT"},
        {"the live search argument alone", launchOf({}, {"Vorlane", "--probe-search-live"}), 37,
         std::nullopt, "SEARCH-LIVE"},
        {"the argument only as a whole argument",
         launchOf({}, {"Vorlane", "--probe-search-live=1"}), std::nullopt, std::nullopt, ""},
        {"the program's own name is no argument", launchOf({}, {"--probe-search-live"}),
         std::nullopt, std::nullopt, ""},
        {"an earlier row beats the argument",
         launchOf({{"VORLANE_PROBE_SEARCH", ""}}, {"Vorlane", "--probe-search-live"}), 35,
         std::nullopt, "SEARCH"},
    };
    for (const auto& c : cases) {
        const auto selection = selectProbe(c.launch);
        if (!c.order) {
            EXPECT_EQ(selection, std::nullopt) << c.name;
            continue;
        }
        ASSERT_TRUE(selection) << c.name;
        EXPECT_EQ(probeDispatchTable()[selection->row].order, *c.order) << c.name;
        EXPECT_EQ(selection->frame, c.frame) << c.name;
        EXPECT_EQ(selection->entry.tag, c.tag) << c.name;
    }
}

// Every pair of set rows: whatever the values, the earlier row takes the launch.
TEST(ProbeSelection, AnEarlierRowAlwaysBeatsALaterOne) {
    const auto& table = probeDispatchTable();
    const auto valueFor = [](const ProbeDispatchRow& row) {
        return row.selector == ProbeSelector::frame
                   ? std::string(probeGateFrames(row.gateRow).back())
                   : std::string();
    };
    for (std::size_t first = 0; first < table.size(); ++first) {
        const std::string firstVariable(table[first].variable);
        auto alone = launchOf({{firstVariable, valueFor(table[first])}});
        auto selected = selectProbe(alone);
        ASSERT_TRUE(selected) << table[first].order;
        EXPECT_EQ(selected->row, first) << table[first].order;
        for (std::size_t second = first + 1; second < table.size(); ++second) {
            if (table[second].variable == table[first].variable) {
                continue;
            }
            auto both = launchOf({{firstVariable, valueFor(table[first])},
                                  {std::string(table[second].variable), valueFor(table[second])}});
            selected = selectProbe(both);
            ASSERT_TRUE(selected);
            EXPECT_EQ(selected->row, first) << table[first].order << " and " << table[second].order;
        }
    }
}

TEST(ProbeSelection, TheChainsFirstPresentVariableWins) {
    const auto& chain = launchProbeChain();
    EXPECT_EQ(selectLaunchChainProbe(launchOf({})), std::nullopt);
    EXPECT_EQ(selectLaunchChainProbe(launchOf({{"VORLANE_PROBE_AX_SEMANTICS", "1"}})),
              std::nullopt);
    for (std::size_t first = 0; first < chain.size(); ++first) {
        EXPECT_EQ(selectLaunchChainProbe(launchOf({{std::string(chain[first].variable), ""}})),
                  first);
        for (std::size_t second = first + 1; second < chain.size(); ++second) {
            EXPECT_EQ(selectLaunchChainProbe(launchOf({{std::string(chain[second].variable), "1"},
                                                       {std::string(chain[first].variable), "0"}})),
                      first);
        }
    }
}

TEST(ProbeLaunchTest, ProbeVariablesAndTheSearchArgumentMakeAProbeLaunch) {
    struct Case {
        ProbeLaunch launch;
        bool probe;
    };
    for (const auto& c : std::vector<Case>{
             {launchOf({}), false},
             {launchOf({{"VORLANE_DEBUG", "1"}, {"VORLANE_PROBES", "1"}}), false},
             {launchOf({{"VORLANE_PROBE_", ""}}), true},
             {launchOf({{"VORLANE_PROBE_ANYTHING_AT_ALL", "0"}}), true},
             {launchOf({{"vorlane_probe_drag", "1"}}), false},
             {launchOf({{"VORLANE_VERIFY", ""}}), true},
             {launchOf({{"VORLANE_SYNTHETIC_STAGE", ""}}), true},
             {launchOf({{"VORLANE_FULLSCREEN_STAGE", ""}}), true},
             {launchOf({{"VORLANE_DESKTOP", "simulated"}}), false},
             {launchOf({}, {"Vorlane", "--probe-search-live"}), true},
         }) {
        EXPECT_EQ(isProbeLaunch(c.launch), c.probe);
    }
}

TEST(ProbeLaunchRefusal, EvidenceFoldersMustBeAbsolute) {
    EXPECT_EQ(probeLaunchRefusal(launchOf({{"VORLANE_PROBE_DIM_DIR", "/tmp/evidence"}})),
              std::nullopt);
    EXPECT_EQ(probeLaunchRefusal(launchOf({{"OTHER_TOOL_DIR", "relative"}})), std::nullopt);
    struct Case {
        std::string variable;
        std::string value;
        std::string shown;
    };
    for (const auto& c : std::vector<Case>{
             {"VORLANE_PROBE_DIM_DIR", "", ""},
             {"VORLANE_PROBE_DIM_DIR", "evidence", "evidence"},
             {"VORLANE_PROBE_SLOT_RUN_PNG_DIR", "./shots", "./shots"},
             {"VORLANE_PROBE_DIM_DIR", "a\nOK DIM forged", "a\\nOK DIM forged"},
         }) {
        const auto refusal = probeLaunchRefusal(launchOf({{c.variable, c.value}}));
        ASSERT_TRUE(refusal) << c.variable << "=" << c.value;
        EXPECT_EQ(*refusal, "Vorlane refused to launch: " + c.variable + " is \"" + c.shown +
                                "\", which is not an absolute folder, so the process stops "
                                "here before anything is written or deleted.");
    }
    // The gate refusal comes first.
    const auto both = probeLaunchRefusal(
        launchOf({{"VORLANE_PROBE_DIM_DIR", ""}, {"VORLANE_PROBE_SETTLE", "nope"}}));
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->starts_with("Vorlane refused to launch: a probe gate names no frame"));
}

TEST(ProbeLaunchRefusal, ADesktopStageThatCannotBeStagedIsRefused) {
    vorlane::test_support::ScratchFolder scratch;
    std::ofstream(scratch.path() / "good.json") << R"({"desktops": 1})";
    std::ofstream(scratch.path() / "bad.json") << R"({"desktops": 1, "currentDesktop": 3})";
    EXPECT_EQ(probeLaunchRefusal(
                  launchOf({{"VORLANE_DESKTOP_STAGE", (scratch.path() / "good.json").string()}})),
              std::nullopt);
    for (const auto& stage : {std::string(), (scratch.path() / "bad.json").string(),
                              (scratch.path() / "missing.json").string()}) {
        const auto refusal = probeLaunchRefusal(
            launchOf({{"VORLANE_DESKTOP_STAGE", stage}, {"VORLANE_VERIFY", ""}}));
        ASSERT_TRUE(refusal) << stage;
        EXPECT_TRUE(refusal->starts_with("Vorlane refused to launch: the desktop stage \"" + stage +
                                         "\" cannot be staged ("))
            << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos);
    }
}

TEST(ProbeScreens, OnlyTheExactValueOneAllowsTheRealScreen) {
    EXPECT_FALSE(probeAllowsOnscreen(launchOf({})));
    for (const char* value : {"", "true", "yes", "01", " 1", "1 ", "2"}) {
        EXPECT_FALSE(probeAllowsOnscreen(launchOf({{"VORLANE_PROBE_ALLOW_ONSCREEN", value}})))
            << value;
    }
    EXPECT_TRUE(probeAllowsOnscreen(launchOf({{"VORLANE_PROBE_ALLOW_ONSCREEN", "1"}})));
}

TEST(ProbeScreens, ARectangleReachesAScreenOnlyWhenItOverlapsOne) {
    const std::vector<platform::Screen> screens = {
        {platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}, 1.0, "a"},
        {platform::Rect{{1440, 0}, {1920, 1080}}, platform::Rect{{1440, 0}, {1920, 1080}}, 2.0,
         "b"}};
    struct Case {
        platform::Rect rect;
        bool reaches;
    };
    for (const auto& c : std::vector<Case>{
             {{{-300000, -300000}, {1440, 900}}, false},
             {{{-500, 100}, {400, 400}}, false},
             {{{-500, 100}, {501, 400}}, true},
             {{{-100, 0}, {100, 900}}, false},
             {{{3000, 500}, {100, 100}}, true},
             {{{3360, 0}, {10, 10}}, false},
             {platform::Rect::null(), false},
         }) {
        EXPECT_EQ(rectIntersectsAnyScreen(c.rect, screens), c.reaches)
            << c.rect.origin.x << "," << c.rect.origin.y;
    }
    EXPECT_FALSE(rectIntersectsAnyScreen(platform::Rect{{0, 0}, {100, 100}}, {}));
    platform::SimulatedScreens none;
    EXPECT_FALSE(rectIntersectsAnyScreen(platform::Rect{{0, 0}, {100, 100}}, none));
}

// A router over scratch folders: the user's stores live in `user`, roots are made in
// `temporary`.
class ProbeRouterTest : public vorlane::test_support::ExecutorFixture {
protected:
    ProbeIsolationInputs isolation(const ProbeLaunch& launch) {
        ProbeIsolationInputs inputs;
        inputs.launch = launch;
        inputs.temporaryFolder = temporary.path();
        inputs.realLocations = {user.path()};
        inputs.redirectUserFolders = [this](const fs::path& root) { redirected = root; };
        return inputs;
    }

    std::shared_ptr<ProbeRouter> router(ProbeLaunch launch, bool prepared = false) {
        return std::make_shared<ProbeRouter>(
            launch, ProbeServices{recorded.output(), &executor},
            [this, launch] { return isolation(launch); }, prepared);
    }

    std::size_t rootsMade() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(temporary.path()), fs::directory_iterator()));
    }

    vorlane::test_support::ScratchFolder user{"vorlane-test-user"};
    vorlane::test_support::ScratchFolder temporary{"vorlane-test-temporary"};
    std::optional<fs::path> redirected;
    RecordedOutput recorded;
};

TEST_F(ProbeRouterTest, ARefusedGatePrintsItsTextAndEndsBeforeAnythingIsIsolated) {
    EXPECT_TRUE(router(launchOf({{"VORLANE_PROBE_DRAG", "JOIN-2"}}))->takesLaunch());
    executor.runUntilIdle();
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{
                  "Vorlane refused to launch: a probe gate names no frame any probe runs.",
                  "  VORLANE_PROBE_DRAG received \"JOIN-2\", accepts: REORDER-1, JOIN-1, "
                  "MEMBER-1, INGROUP-1, CREATE-ABORT, MEMBER-FLOOR, DISSOLVE-1",
                  "Launching normally would draw a real bar beside your own, so the process "
                  "stops here."}));
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    EXPECT_EQ(rootsMade(), 0u);
    EXPECT_EQ(redirected, std::nullopt);
}

TEST_F(ProbeRouterTest, AnUnsafeStoreRootEndsWithStatusTwoAndTouchesNothing) {
    EXPECT_TRUE(router(launchOf({{"VORLANE_PROBE_DAMAGED_STORE", ""},
                                 {"VORLANE_PROBE_STORE_ROOT", user.path().string()}}))
                    ->takesLaunch());
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    ASSERT_EQ(recorded.lines().size(), 1u);
    EXPECT_TRUE(recorded.lines()[0].starts_with("Vorlane refused to launch: the probe store root"));
    EXPECT_TRUE(fs::is_empty(user.path()));
    EXPECT_EQ(redirected, std::nullopt);
}

TEST_F(ProbeRouterTest, ATaskRowStartsItsProbeOnlyAfterStartUpReturns) {
    // Two task rows: the first in the table's order takes the launch. The theme read cadence
    // check, not allowed on screen, refuses before it builds or reads anything.
    auto probes = router(launchOf(
        {{"VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR", ""}, {"VORLANE_PROBE_THEME_READ_CADENCE", ""}}));
    EXPECT_TRUE(probes->takesLaunch());
    EXPECT_EQ(recorded.out.str(), "");
    EXPECT_TRUE(recorded.exits.empty());
    // Isolated before the probe starts.
    EXPECT_EQ(rootsMade(), 1u);
    ASSERT_TRUE(redirected);
    executor.runUntilIdle();
    EXPECT_EQ(recorded.lines(),
              std::vector<std::string>{
                  "UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=every reading is a "
                  "screen capture of a real composited canvas surface set "
                  "VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"});
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
}

TEST_F(ProbeRouterTest, ACallRowRunsItsProbeInsideStartUp) {
    // Off the simulated desktop the system dock check refuses at once: its line and status come
    // before start-up returns, with no turn of the executor.
    EXPECT_TRUE(router(launchOf({{"VORLANE_PROBE_SYSTEM_DOCK_HIDING", "1"}}))->takesLaunch());
    EXPECT_EQ(recorded.lines(),
              std::vector<std::string>{"UNMEASURED SYSTEM-DOCK-HIDING unmeasured=every-leg "
                                       "reason=this desktop has no system dock to hide: nothing "
                                       "was read or written"});
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
}

TEST_F(ProbeRouterTest, TheLiveSearchArgumentIsolatesItsLaunchToo) {
    EXPECT_TRUE(router(launchOf({}, {"Vorlane", "--probe-search-live"}))->takesLaunch());
    // Without the on-screen allowance the live search refuses before it shows anything.
    const std::string refusal =
        "UNMEASURED SETTINGS-SEARCH-LIVE unmeasured=every-leg reason=real clicks are posted at "
        "screen coordinates into an activated window set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it "
        "on "
        "a physical display";
    EXPECT_EQ(recorded.lines(), std::vector<std::string>{refusal});
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    EXPECT_EQ(rootsMade(), 1u);
    EXPECT_TRUE(redirected);
}

TEST_F(ProbeRouterTest, AProbeVariableNoRowReadsIsolatesAndLetsStartUpGoOn) {
    EXPECT_FALSE(router(launchOf({{"VORLANE_PROBE_APPLICATION_MENU_ENTRIES", ""}}))->takesLaunch());
    executor.runUntilIdle();
    EXPECT_EQ(recorded.out.str(), "");
    EXPECT_EQ(rootsMade(), 1u);
    EXPECT_TRUE(redirected);
}

TEST_F(ProbeRouterTest, ALaunchWithoutProbeVariablesIsNeitherIsolatedNorTaken) {
    EXPECT_FALSE(router(launchOf({{"VORLANE_DEBUG", "1"}}))->takesLaunch());
    executor.runUntilIdle();
    EXPECT_EQ(recorded.out.str(), "");
    EXPECT_EQ(rootsMade(), 0u);
    EXPECT_EQ(redirected, std::nullopt);
}

TEST_F(ProbeRouterTest, APreparedLaunchIsNotIsolatedTwice) {
    EXPECT_TRUE(router(launchOf({{"VORLANE_VERIFY", ""}}), true)->takesLaunch());
    EXPECT_EQ(rootsMade(), 0u);
    EXPECT_EQ(redirected, std::nullopt);
}

TEST_F(ProbeRouterTest, TheChainStartsTaskProbesLaterAndCallsTheOthersAtOnce) {
    // The folder hold check is a task row; given a folder it cannot use, it ends at once with
    // its refusal, but only once the executor runs it.
    auto chained = router(launchOf({{"VORLANE_PROBE_FOLDER_HOLD", ""},
                                    {"VORLANE_PROBE_FOLDER_HOLD_DIR", "relative-folder"},
                                    {"VORLANE_PROBE_PART_COVERAGE", ""}}),
                          true);
    EXPECT_TRUE(chained->runLaunchChain());
    EXPECT_EQ(recorded.out.str(), "");
    executor.runUntilIdle();
    ASSERT_FALSE(recorded.lines().empty());
    EXPECT_TRUE(recorded.lines().back().starts_with("UNMEASURED FOLDER-HOLD-1 unmeasured=every-leg "
                                                    "reason=VORLANE_PROBE_FOLDER_HOLD_DIR is "))
        << recorded.lines().back();
    EXPECT_EQ(recorded.exits, std::vector<int>{2});

    // The meter plate check is called at once and has ended before the executor runs.
    RecordedOutput second;
    ProbeRouter called(launchOf({{"VORLANE_PROBE_METER_PLATE", "1"},
                                 {"VORLANE_PROBE_METER_PLATE_DIR", temporary.path().string()}}),
                       ProbeServices{second.output(), &executor}, {}, true);
    EXPECT_TRUE(called.runLaunchChain());
    ASSERT_EQ(second.lines().size(), 1u);
    EXPECT_NE(second.lines().front().find(" METER-PLATE-1 fillVsRun="), std::string::npos)
        << second.lines().front();
    EXPECT_EQ(second.exits.size(), 1u);

    RecordedOutput third;
    ProbeRouter none(launchOf({{"VORLANE_PROBE_BAR_CAPTURE", "1"}}),
                     ProbeServices{third.output(), &executor}, {}, true);
    EXPECT_FALSE(none.runLaunchChain());
    executor.runUntilIdle();
    EXPECT_EQ(third.out.str(), "");
}

TEST_F(ProbeRouterTest, EveryLiveHookWhoseVariableIsSetStartsAfterStartUp) {
    auto hooked = router(launchOf({{"VORLANE_PROBE_HISTORY_PAGE", ""},
                                   {"VORLANE_PROBE_HISTORY_LEGACY_APPLY", "1"},
                                   {"VORLANE_PROBE_LAUNCHING_MARK", ""}}),
                         true);
    hooked->startLiveHooks(nullptr);
    EXPECT_EQ(recorded.out.str(), "");
    executor.runUntilIdle();
    // Both start, in hook order (each finds no bar to check); the first to finish ends the
    // process in the program.
    EXPECT_EQ(recorded.lines(), (std::vector<std::string>{
                                    "HISTORY LEGACY APPLY PROBE: FAIL (no running bar to check)",
                                    "HISTORY PAGE LIVE PROBE: FAIL (no running bar to check)"}));
}

TEST(ProbeOutputForDesktop, ADesktopsOwnWayOfEndingAProcessNeverSignalsOne) {
    std::vector<std::int32_t> signalled;
    ProbeOutput output;
    output.forceTerminate = [&signalled](std::int32_t pid) {
        signalled.push_back(pid);
        return true;
    };
    const auto simulated = platform::SimulatedDesktop::create();
    simulated->addApplication(700, std::string("app.vorlane.fixture.editor"));
    // A staged identifier is no process of this machine: the desktop ends its application.
    const auto onSimulated = probeOutputFor(
        output, [simulated](std::int32_t pid) { return simulated->forceTerminate(pid); });
    EXPECT_TRUE(onSimulated.forceTerminate(700));
    EXPECT_FALSE(simulated->runningApplication(700));
    EXPECT_FALSE(onSimulated.forceTerminate(701));
    EXPECT_TRUE(signalled.empty());
    // Elsewhere the output's own way stands.
    const auto elsewhere = probeOutputFor(output, {});
    EXPECT_TRUE(elsewhere.forceTerminate(700));
    EXPECT_EQ(signalled, std::vector<std::int32_t>{700});
}

} // namespace
} // namespace vorlane::probes
