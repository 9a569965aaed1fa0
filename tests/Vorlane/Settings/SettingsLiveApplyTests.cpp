// What a written value does to the live bar: keys gathered per extension into one live apply,
// the chrome keys applied on the spot, the pinned material, grouping, and the bar's sections.
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::SettingsCoordinatorFixture;

// Sends changes through the settings coordinator and compares three things with what is expected:
// the list of calls its ports log, the stored values and the undo stack. Some effects show up as
// soon as the coordinator is called, while others wait for turn(), so where a check stands
// relative to turn() is part of what it proves. An undo window closes only when the executor's
// clock is advanced. State carries over within a test, which is why the call log is cleared
// between steps. The second half adds three registered sections and follows their order and
// protection into the store, the resolution host and undo.
const std::string chrome = "app.vorlane.chrome";
const std::string materials = "app.vorlane.materials";
const std::string flex = "app.vorlane.layout.flex";

class SettingsLiveApply : public SettingsCoordinatorFixture {};

TEST_F(SettingsLiveApply, EachExtensionReappliesItsOwnPartOfTheBar) {
    // One row: with no focusEnabled nothing is seeded, and calls is the exact log, in order, so an
    // extra, missing or swapped call fails the row.
    struct Case {
        std::string extensionID;
        std::optional<std::string> focusEnabled;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {chrome,
         std::nullopt,
         {"loadChrome", "applyChrome", "applyPresence", "chromeChanged", "refresh"}},
        {"app.vorlane.hovertower", std::nullopt, {"dismissTower"}},
        {"app.vorlane.previews", std::nullopt, {"dismissTower"}},
        {"app.vorlane.grouping.settings",
         std::nullopt,
         {"dirtyGate", "dismissTower", "reloadSources", "pointerMonitors", "refresh"}},
        {flex, std::nullopt, {"dirtyGate", "refresh"}},
        {"app.vorlane.compaction", std::nullopt, {"dirtyGate", "refresh"}},
        {"app.vorlane.shortcuts", std::nullopt, {"keymapMonitor"}},
        {"app.vorlane.focus", "true", {"reloadFocus", "applyFocus"}},
        {"app.vorlane.focus", "yes", {"reloadFocus", "disableFocus"}},
        {"app.test.other", std::nullopt, {"refresh"}},
    };
    // The rows share one fixture, so both the settings and the call log are emptied first.
    // Otherwise the "true" seeded for the first focus row would still be stored while later rows
    // run.
    for (const auto& c : cases) {
        settings->clear();
        if (c.focusEnabled) {
            // The two focus rows differ only in this text: "true" ends in applyFocus, while "yes"
            // does not count as enabled and ends in disableFocus.
            settings->seed(SettingsBag{{{"enabled", SettingsValue::text(*c.focusEnabled)}}},
                           "app.vorlane.focus");
        }
        ports->calls.clear();
        // The key is the same in every row, so the differing call lists come from the extension ID
        // and, for focus, from the seeded value.
        coordinator->applyChromeChange(c.extensionID, "some-key");
        turn();
        EXPECT_EQ(ports->calls, c.calls) << c.extensionID;
    }
}

TEST_F(SettingsLiveApply, ActiveIndicatorKeysApplyOnTheSpotAndRegionKeysShowThePreview) {
    coordinator->applyChromeChange(chrome, "active-indicator-side");
    // Checked before turn(), which shows that the indicators are redrawn inside the call and not
    // by a queued apply.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"indicators"}));
    turn();
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"indicators"})) << "no live apply follows";

    ports->calls.clear();
    coordinator->applyChromeChange(chrome, "auto-hide-band");
    // A region key does two things: the preview comes at once, and the ordinary chrome apply still
    // follows on the next turn.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"regionPreview"}));
    turn();
    EXPECT_EQ(ports->count("applyChrome"), 1u);
}

TEST_F(SettingsLiveApply, WritesBeforeTheApplyRunsAreGatheredIntoOneApply) {
    // A pinned material is set up first so that the gathered apply has something to unpin.
    ports->pinned = BarMaterial::solid(CodableColor{1, 0, 0, 1});
    coordinator->applyChromeChange(materials, "opacity");
    coordinator->applyChromeChange(materials, "tintColor");
    coordinator->applyChromeChange(materials, "material");
    turn();
    // Three writes give one of each call, not three, because they all came before the turn that
    // runs the apply.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"unpin", "loadChrome", "applyChrome"}));

    ports->calls.clear();
    coordinator->applyChromeChange(materials, "opacity");
    turn();
    // The test pins nothing again after the first apply, and no second "unpin" is expected.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"loadChrome", "applyChrome"}))
        << "a write after the apply ran starts another";
}

TEST_F(SettingsLiveApply, AFillWriteChangesOnlyAPinnedImage) {
    // applyChromeChange is given only the key, so the new fill has to be read from the store, and
    // "tile" must be there before the call.
    settings->seed(SettingsBag{{{"mediaFill", SettingsValue::text("tile")}}}, materials);
    const auto image = BarMaterial::image(ImageRef{}, MediaFill::fit, BarMaterial::defaultFallback);
    const auto solid = BarMaterial::solid(CodableColor{0, 0, 1, 1});
    struct Case {
        std::optional<BarMaterial> pinned;
        std::optional<BarMaterial> after;
    };
    // The image pinned with fit must come out with tile and the same fallback, the solid colour
    // must stay as it was, and an absent pin must stay absent instead of being created from the
    // stored fill.
    for (const auto& c : {Case{image, BarMaterial::image(ImageRef{}, MediaFill::tile,
                                                         BarMaterial::defaultFallback)},
                          Case{solid, solid}, Case{std::nullopt, std::nullopt}}) {
        ports->pinned = c.pinned;
        coordinator->applyChromeChange(materials, "mediaFill");
        turn();
        EXPECT_EQ(ports->pinned, c.after);
    }
}

TEST_F(SettingsLiveApply, GroupingIsWrittenOnlyWhenItChanges) {
    test_support::CapturedDebugLog log;
    // This is the current state that the request is compared with: asking for true while already
    // grouped must open no undo window, call no port and log nothing.
    ports->grouped = true;
    coordinator->setGrouping(true);
    turn();
    EXPECT_FALSE(coordinator->undoStack().hasOpenWindow());
    EXPECT_TRUE(ports->calls.empty());
    EXPECT_TRUE(log.lines.empty());

    coordinator->setGrouping(false);
    turn();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[vorlane] grouping toggled to OFF"}));
    EXPECT_EQ(stored("app.vorlane.grouping.settings", "group-by-app"), "false");
    EXPECT_EQ(settings->reader("app.vorlane.grouping.settings")->boolValue("group-by-app"), false);
    EXPECT_EQ(ports->count("reloadSources"), 1u);
    EXPECT_EQ(ports->count("save"), 1u);
    // turn() runs the queued work but does not advance the clock far enough to settle the window,
    // so the step is still open here.
    EXPECT_TRUE(coordinator->undoStack().hasOpenWindow()) << "one undo step like any write";
}

// A shortcut's change is named as a shortcut, in the undo step and in the version kept: its row
// is labelled with its command alone, which as a name reads as the command's action.
TEST_F(SettingsLiveApply, AShortcutsChangeIsNamedAsTheShortcutOfItsCommand) {
    const std::string shortcuts = "app.vorlane.shortcuts";
    // The step's name is looked up in the declared sections, so the real extension's page is
    // supplied. The ID is captured by value because the coordinator keeps the callback after this
    // test body's local variable is gone.
    coordinator->declaredSectionsRead = [shortcuts] {
        std::vector<OwnedSettingsSection> sections;
        for (const auto& section :
             ShortcutsExtension(shortcuts)
                 .settingsPage({{"app.vorlane.bar.settings", "Open Settings", ""}})
                 .sections) {
            sections.push_back(OwnedSettingsSection{shortcuts, section});
        }
        return sections;
    };
    // The key is "combo." followed by the command's ID, the same ID given to settingsPage above,
    // and that is how the title "Open Settings" ends up in the step's name.
    coordinator->writeSetting(shortcuts, "combo.app.vorlane.bar.settings", "command+f2");
    // The window must settle before the step can be named and the version minted.
    executor.advanceBy(1s);
    EXPECT_EQ(coordinator->undoStack().stepBackName(), "Shortcut for Open Settings");
    EXPECT_EQ(ports->count("mint"), 1u);
}

class SettingsSections : public SettingsCoordinatorFixture {
protected:
    // The base SetUp has to come first, since the lines after it already use ports.
    void SetUp() override {
        SettingsCoordinatorFixture::SetUp();
        for (const std::string affinity : {"alpha", "beta", "gamma"}) {
            ports->sections.registerSection(affinity, "The " + affinity, SectionAnchor::end(),
                                            "app.test." + affinity);
        }
        // Provider names are keyed by extension ID, not by affinity, and only gamma gets one.
        ports->providerNames = {{"app.test.gamma", "Gamma Maker"}};
    }
    std::optional<std::string> protectedText() { return stored(flex, "protectedSections"); }
    // The affinities of the resolution host's sections, in order.
    std::vector<std::string> appliedOrder() const {
        // Reads the resolution host and not the store, so a check on this list proves that an
        // order was applied, not merely written.
        std::vector<std::string> order;
        for (const auto& section : resolution->sectionModel().sections) {
            order.push_back(section.affinity);
        }
        return order;
    }
    // The sections this fixture registered, in the given order (the host's own left out).
    static std::vector<std::string> ours(std::vector<std::string> affinities) {
        std::erase_if(affinities, [](const std::string& affinity) {
            return affinity != "alpha" && affinity != "beta" && affinity != "gamma";
        });
        return affinities;
    }
};

TEST_F(SettingsSections, ProtectionIsStoredSortedAndRemovedWithTheLastAndEachChangeIsSaved) {
    // The flag says whether the section may compact, so false protects it. Adding gamma and then
    // alpha still stores alpha first.
    coordinator->setSectionProtection("gamma", false);
    coordinator->setSectionProtection("alpha", false);
    EXPECT_EQ(protectedText(), R"(["alpha","gamma"])");
    EXPECT_EQ(ports->count("save"), 2u) << "a protection change is saved like an order edit";
    EXPECT_EQ(ports->count("dirtyGate"), 2u);

    coordinator->setSectionProtection("alpha", true);
    coordinator->setSectionProtection("gamma", true);
    // Once the last protected section is released the key itself goes, instead of an empty list
    // staying behind.
    EXPECT_EQ(protectedText(), std::nullopt);
    EXPECT_FALSE(settings->bag(flex).values.contains("protectedSections"));
    EXPECT_EQ(ports->count("save"), 4u);
}

TEST_F(SettingsSections, AnOrderEditIsStoredAppliedSavedAndAnsweredInTheNewOrder) {
    coordinator->setSectionProtection("beta", false);
    // Drops the calls made by the protection change, so the list checked below belongs to the
    // order edit alone.
    ports->calls.clear();

    const auto rows = coordinator->applySectionOrderEdit({"gamma", "beta", "alpha"});

    const auto applied = appliedOrder();
    EXPECT_EQ(ours(applied), (std::vector<std::string>{"gamma", "beta", "alpha"}));
    std::vector<std::string> answered;
    for (const auto& row : rows) {
        answered.push_back(row.affinity);
        // Protection shows up as compacts: beta, protected above, answers false, while every other
        // row answers true.
        EXPECT_EQ(row.compacts, row.affinity != "beta") << row.affinity;
        if (row.affinity == "gamma") {
            EXPECT_EQ(row.provider, "Gamma Maker");
        }
    }
    // Compared without ours(), so the answer must cover the host's own sections too, in the same
    // order.
    EXPECT_EQ(answered, applied);
    // No turn() lies between the edit and this check, so the three calls happen within the edit
    // itself.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"clearPresetName", "refresh", "save"}));

    coordinator->resetSectionOrder();
    // A reset removes the stored order and does not write a default one in its place.
    EXPECT_EQ(stored(flex, "sectionOrder"), std::nullopt);
}

// Each section change is one step of the header's undo, and the undo takes back that change and
// no earlier one: an order edit, a reset of the order and a protection switch alike.
TEST_F(SettingsSections, EachSectionChangeIsOneStepThatUndoTakesBackAlone) {
    // The step is named as the window names the row: "Bar regions" of the Regions page.
    coordinator->declaredSectionsRead = [] {
        std::vector<OwnedSettingsSection> sections;
        for (const auto& section : FlexLayoutManagerExtension(flex).settingsPage().sections) {
            sections.push_back(OwnedSettingsSection{flex, section});
        }
        return sections;
    };
    const std::string other = "app.test.other";
    // An unrelated change, settled as a step of its own, gives undo something earlier that it must
    // leave alone.
    coordinator->writeSetting(other, "earlier", "kept");
    executor.advanceBy(1s);
    ASSERT_EQ(coordinator->undoStack().recordedCommands().size(), 1u);
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string key;
    };
    // The order of the rows matters: redo leaves the first row's order stored, so the reset has
    // something to remove. sectionOrder goes from absent to gamma, beta, alpha and back to absent;
    // with the reset first, before and after would be equal.
    const std::vector<Case> cases{
        {"order edit",
         [this] {
             (void)coordinator->applySectionOrderEdit({"gamma", "beta", "alpha"});
         },
         "sectionOrder"},
        {"reset of the order", [this] { coordinator->resetSectionOrder(); }, "sectionOrder"},
        {"protection", [this] { coordinator->setSectionProtection("beta", false); },
         "protectedSections"},
    };
    for (const auto& c : cases) {
        const auto before = stored(flex, c.key);
        std::vector<std::string> order;
        for (const auto& section : coordinator->assembleSections().sections) {
            order.push_back(section.affinity);
        }
        // The count runs on across the rows, so each one is measured against its own starting
        // value.
        const auto mintsBefore = ports->count("mint");
        c.change();
        const auto after = stored(flex, c.key);
        ASSERT_NE(before, after) << c.name;
        executor.advanceBy(1s);
        EXPECT_EQ(coordinator->undoStack().stepBackName(), "Bar regions") << c.name;
        EXPECT_EQ(ports->count("mint"), mintsBefore + 1)
            << c.name << ": the change is kept as a version too";

        coordinator->undo();
        turn();
        EXPECT_EQ(stored(flex, c.key), before) << c.name;
        EXPECT_EQ(appliedOrder(), order) << c.name << ": the bar takes the order back";
        EXPECT_EQ(stored(other, "earlier"), "kept") << c.name << ": the earlier change stays";
        coordinator->redo();
        turn();
        EXPECT_EQ(stored(flex, c.key), after) << c.name;
    }
}

TEST_F(SettingsSections, AStoredOrderThatIsNoListOfTextsCountsAsNone) {
    const auto unordered = coordinator->assembleSections();
    // This is valid JSON but an object, not a list, and the sections must be assembled exactly as
    // when no order is stored.
    settings->seed(SettingsBag{{{"sectionOrder", SettingsValue::text(R"({"a":1})")}}}, flex);
    EXPECT_EQ(coordinator->assembleSections(), unordered);

    coordinator->restoreSectionOrder({"gamma", "alpha", "beta"});
    EXPECT_EQ(ours(appliedOrder()), (std::vector<std::string>{"gamma", "alpha", "beta"}));
    EXPECT_TRUE(ports->calls.empty()) << "a restore refreshes and saves nothing itself";
}

} // namespace
} // namespace vorlane
