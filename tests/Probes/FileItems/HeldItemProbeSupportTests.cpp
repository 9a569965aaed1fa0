// The held item probes' own readings: where the drop lands, which paths the fixture may remove,
// how a placement and an entry read, whether the two store files hold the fixture's own pin
// (never the user's, never an unreadable file counted as clean), whether the pin survived the
// toggle, an editor window's title, and the ending of the editor instances a run opened, on
// virtual time.
#include "Probes/FileItems/HeldItemProbeSupport.h"
#include "Probes/Kit/ProbeBytes.h"

#include "Hosting/Stores/BarState.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Probes/FileItems/DocumentHoldProbe.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using HeldBytes = std::optional<std::vector<std::uint8_t>>;

constexpr std::string_view documents = "app.vorlane.documentsource";
const std::string heldPath = "/tmp/vorlane-document-hold-x/held-report.txt";

// A bar state holding the pins given, each {source, identity token, the context's Space}.
struct Pin {
    std::string source;
    std::string token;
    std::optional<std::string> space;
};

HeldBytes heldStateWith(const std::vector<Pin>& pins) {
    BarState state = BarState::empty();
    for (const auto& pin : pins) {
        MembershipOverrideRecord record;
        record.sourceID = pin.source;
        record.context.space = pin.space;
        record.added.push_back(ItemIdentity{pin.token});
        state.membershipOverrides.push_back(record);
    }
    return makeUTF8Data(platform::dumpCompact(toJson(state)));
}

HeldBytes configWith(const std::string& extra) {
    nlohmann::json config = {{"formatVersion", 3},
                             {"config", {{"sources", nlohmann::json::array()}, {"note", extra}}}};
    return makeUTF8Data(config.dump());
}

TEST(HeldItemProbeSupportTest, TheDropLandsHalfwayAlongTheBarAtTheFirstItemsCentreAcrossIt) {
    const platform::Rect a{{100, 10}, {40, 30}};
    const platform::Rect b{{200, 20}, {60, 50}};
    const auto horizontal = pointBetweenItems(a, b, false);
    EXPECT_DOUBLE_EQ(horizontal.x, (120.0 + 230.0) / 2);
    EXPECT_DOUBLE_EQ(horizontal.y, 25.0);
    const auto vertical = pointBetweenItems(a, b, true);
    EXPECT_DOUBLE_EQ(vertical.x, 120.0);
    EXPECT_DOUBLE_EQ(vertical.y, (25.0 + 45.0) / 2);
}

TEST(HeldItemProbeSupportTest, OnlyAPinnedPlacementCountsAtWhateverOrdinal) {
    struct Case {
        std::optional<ItemPlacement> placement;
        bool pinned;
    };
    const Case cases[] = {
        {ItemPlacement::pinned(3), true},
        {ItemPlacement::pinned(0), true},
        {ItemPlacement::index(2), false},
        {ItemPlacement::after(ItemIdentity{"probe.drag.a"}), false},
        {ItemPlacement::before(ItemIdentity{"probe.drag.b"}), false},
        {ItemPlacement::start(), false},
        {ItemPlacement::end(), false},
        {std::nullopt, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(isPinnedPlacement(cases[index].placement), cases[index].pinned) << index;
    }
}

TEST(HeldItemProbeSupportTest, TheStateMustHoldTheFixturesOwnPinNotTheUsers) {
    const ItemIdentity identity{"document:" + heldPath};
    const auto clean = configWith("nothing held");
    struct Case {
        const char* name;
        HeldBytes state;
        std::optional<bool> holds;
    };
    const Case cases[] = {
        {"the fixture's pin",
         heldStateWith({{std::string(documents), identity.token, std::nullopt}}), true},
        {"only the user's seeded pin",
         heldStateWith({{std::string(documents), "document:/home/ada/notes.txt", std::nullopt}}),
         false},
        {"the pin under another source",
         heldStateWith({{"app.vorlane.foldersource", identity.token, std::nullopt}}), false},
        {"the pin in one Space only",
         heldStateWith({{std::string(documents), identity.token, std::string("2")}}), false},
        {"no file", std::nullopt, std::nullopt},
        {"not JSON", makeUTF8Data("{\"formatVersion\":7,"), std::nullopt},
        {"not a bar state", makeUTF8Data("{\"document:\":true}"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reading = readStoredHold(c.state, clean, documents, identity, heldPath);
        EXPECT_EQ(reading.stateHolds, c.holds) << c.name;
        EXPECT_EQ(reading.passes(), c.holds == true) << c.name;
    }
}

TEST(HeldItemProbeSupportTest, AnUnreadableConfigurationIsNeverClean) {
    const ItemIdentity identity{"document:" + heldPath};
    const auto state = heldStateWith({{std::string(documents), identity.token, std::nullopt}});
    struct Case {
        const char* name;
        HeldBytes config;
        std::optional<bool> holds;
        std::string detail;
    };
    const Case cases[] = {
        {"clean", configWith("nothing held"), false,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=false"},
        {"the path in a value", configWith("see " + heldPath), true,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=true"},
        {"the identity as a key", makeUTF8Data("{\"" + identity.token + "\":1}"), true,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=true"},
        {"missing", std::nullopt, std::nullopt,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=unreadable"},
        {"not JSON", makeUTF8Data("not a preset"), std::nullopt,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=unreadable"},
        {"not an object", makeUTF8Data("[\"x\"]"), std::nullopt,
         "state.json contains \"document:\"=true, config.vorlanepreset contains it=unreadable"},
    };
    for (const auto& c : cases) {
        const auto reading = readStoredHold(state, c.config, documents, identity, heldPath);
        EXPECT_EQ(reading.configHolds, c.holds) << c.name;
        EXPECT_EQ(reading.passes(), c.holds == false) << c.name;
        EXPECT_EQ(reading.detail("document:"), c.detail) << c.name;
    }
}

TEST(HeldItemProbeSupportTest, ThePinIsUntouchedOnlyWhenTheSameAndStillHeld) {
    const ItemIdentity identity{"document:" + heldPath};
    const ItemIdentity other{"document:/home/ada/notes.txt"};
    MembershipOverride held;
    held.added = {other, identity};
    MembershipOverride reordered;
    reordered.added = {identity, other};
    MembershipOverride dropped;
    dropped.added = {other};
    MembershipOverride removedToo = held;
    removedToo.removed.insert(ItemIdentity{"document:/x"});
    EXPECT_TRUE(pinUntouched(held, held, identity));
    EXPECT_FALSE(pinUntouched(held, reordered, identity));
    EXPECT_FALSE(pinUntouched(held, dropped, identity));
    EXPECT_FALSE(pinUntouched(dropped, dropped, identity));
    EXPECT_FALSE(pinUntouched(held, removedToo, identity));
}

TEST(HeldItemProbeSupportTest, TitlesComeFromTheIconOrTheComposedLabel) {
    SourceItem icon;
    icon.render = RenderSpec::icon(ImageRef::systemSymbol("doc"), std::string("top.txt"));
    SourceItem untitled;
    untitled.render = RenderSpec::icon(ImageRef::systemSymbol("doc"));
    RenderAttributes attributes;
    attributes.label = "Nested";
    SourceItem composed;
    composed.render = RenderSpec::composed(attributes);
    EXPECT_EQ(iconTitle(icon), std::optional<std::string>("top.txt"));
    EXPECT_EQ(iconTitle(untitled), std::nullopt);
    EXPECT_EQ(iconTitle(composed), std::nullopt);
    EXPECT_EQ(iconTitle(std::nullopt), std::nullopt);
    EXPECT_EQ(entryTitle(icon), "top.txt");
    EXPECT_EQ(entryTitle(untitled), "");
    EXPECT_EQ(entryTitle(composed), "Nested");
}

TEST(HeldItemProbeSupportTest, AnEditorWindowNamesTheFileByItsNameOrItsStem) {
    struct Case {
        std::vector<std::string> titles;
        bool names;
    };
    const Case cases[] = {
        {{"held-report.txt"}, true},
        {{"Untitled", "held-report"}, true},
        {{"held-report.txt — Fixture Editor"}, true},
        {{"Untitled"}, false},
        {{"held-repor"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titlesNameFile(c.titles, "held-report.txt"), c.names)
            << (c.titles.empty() ? "" : c.titles.front());
    }
    EXPECT_FALSE(titlesNameFile({"anything"}, ""));
}

TEST(HeldItemProbeSupportTest, OnlyTheProcessesThatCameUpSinceAreNew) {
    EXPECT_EQ(newProcessIDs({40, 41}, {41, 700, 40, 701}), (std::vector<std::int32_t>{700, 701}));
    EXPECT_TRUE(newProcessIDs({40}, {40}).empty());
    EXPECT_TRUE(newProcessIDs({40}, {}).empty());
}

class EndProcessesTest : public vorlane::test_support::ExecutorFixture {
protected:
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();

    std::vector<std::string> signals() const {
        std::vector<std::string> seen;
        for (const auto& action : desktop->actions()) {
            if (action.verb == "terminate" || action.verb == "forceTerminate") {
                seen.push_back(action.verb + " " + action.target);
            }
        }
        return seen;
    }
};

TEST_F(EndProcessesTest, AnInstanceThatQuitsWhenAskedIsNeverForced) {
    desktop->addApplication(700, "app.vorlane.fixture.editor");
    auto task = endProcesses(desktop, {700}, &executor);
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    EXPECT_FALSE(desktop->runningApplication(700));
}

TEST_F(EndProcessesTest, AnInstanceThatDeclinesIsForcedAfterTwoSecondsAndWaitedForTwoMore) {
    desktop->addApplication(700, "app.vorlane.fixture.editor");
    desktop->setDeclinesTermination(700, true);
    desktop->setRefusesForceTermination(700, true);
    const auto start = executor.now();
    auto task = endProcesses(desktop, {700}, &executor);
    executor.advanceBy(1999ms);
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    executor.advanceBy(1ms);
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700",
                                                   "forceTerminate application 700"}));
    while (!task.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(executor.now() - start, 4s);
}

TEST_F(EndProcessesTest, AnIdentifierHandedOnDuringThePoliteWaitIsNotForced) {
    desktop->addApplication(700, "app.vorlane.fixture.editor");
    desktop->setDeclinesTermination(700, true);
    auto task = endProcesses(desktop, {700}, &executor);
    executor.advanceBy(500ms);
    desktop->terminateApplication(700);
    desktop->addApplication(700, "org.example.Other");
    while (!task.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(signals(), (std::vector<std::string>{"terminate application 700"}));
    EXPECT_TRUE(desktop->runningApplication(700));
}

TEST_F(EndProcessesTest, NothingIsSignalledForAnIdentifierThatRunsNothing) {
    auto task = endProcesses(desktop, {700}, &executor);
    executor.runUntilIdle();
    EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(signals().empty());
}

} // namespace
} // namespace vorlane::probes
