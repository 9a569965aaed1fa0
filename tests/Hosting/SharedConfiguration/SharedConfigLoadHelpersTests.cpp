// The helpers around saving and loading shared files: the opening selection of the part offer
// and its memory, the notice preference, the settings of undeclared extensions taken out of an
// import, and the parts that bind key combinations.
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"
#include "Hosting/SharedConfiguration/SharedConfigLoadCommand.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SharedConfigOpeningSelectionTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    SharedConfigOpeningSelectionPreference preference{defaults};
    std::vector<SharedConfigPart> parts = {part("one", {{"e", "1"}}), part("two", {{"e", "2"}}),
                                           part("three", {{"e", "3"}})};
};

TEST_F(SharedConfigOpeningSelectionTest, CasesAndTitles) {
    EXPECT_EQ(toString(SharedConfigOpeningSelection::everything), "everything");
    EXPECT_EQ(toString(SharedConfigOpeningSelection::lastChoice), "lastChoice");
    EXPECT_EQ(title(SharedConfigOpeningSelection::everything), "Everything");
    EXPECT_EQ(title(SharedConfigOpeningSelection::lastChoice), "What you chose last time");
    EXPECT_EQ(parseSharedConfigOpeningSelection("lastChoice"),
              SharedConfigOpeningSelection::lastChoice);
    EXPECT_EQ(parseSharedConfigOpeningSelection("LastChoice"), std::nullopt);
    EXPECT_EQ(shippedSharedConfigOpeningSelection, SharedConfigOpeningSelection::everything);
}

TEST_F(SharedConfigOpeningSelectionTest, WithNothingStoredEveryPartOpensChecked) {
    EXPECT_EQ(preference.mode(), SharedConfigOpeningSelection::everything);
    EXPECT_EQ(preference.lastSelection(), std::nullopt);
    EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
    EXPECT_TRUE(SharedConfigNoticePreference(defaults).isEnabled());
}

TEST_F(SharedConfigOpeningSelectionTest, TheLastChoiceOpensWhenSomeOfItSurvives) {
    preference.setMode(SharedConfigOpeningSelection::lastChoice);
    EXPECT_EQ(defaults->string("vorlane.presets.sharedFileOpeningSelection"), "lastChoice");
    preference.recordSelection({"three", "gone", "one"});
    EXPECT_EQ(defaults->stringArray("vorlane.presets.sharedFileLastSelection"),
              (std::vector<std::string>{"three", "gone", "one"}));

    const auto opening = preference.openingSelection(parts);
    EXPECT_EQ(opening.checkedIDs(), (std::set<std::string>{"one", "three"}));
    EXPECT_EQ(opening.parts(), parts);
}

TEST_F(SharedConfigOpeningSelectionTest, ALastChoiceNamingNoCurrentPartOpensWithEverything) {
    preference.setMode(SharedConfigOpeningSelection::lastChoice);
    preference.recordSelection({"gone", "also gone"});
    EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
    preference.recordSelection({});
    EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
}

TEST_F(SharedConfigOpeningSelectionTest, OtherModesAndUnreadableSelectionsOpenWithEverything) {
    preference.recordSelection({"two"});
    for (const char* mode : {"everything", "LastChoice", "last choice", ""}) {
        defaults->set("vorlane.presets.sharedFileOpeningSelection", mode);
        EXPECT_EQ(preference.mode(), SharedConfigOpeningSelection::everything) << mode;
        EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
    }
    defaults->set("vorlane.presets.sharedFileOpeningSelection", std::int64_t{1});
    EXPECT_EQ(preference.mode(), SharedConfigOpeningSelection::everything);

    preference.setMode(SharedConfigOpeningSelection::lastChoice);
    defaults->set("vorlane.presets.sharedFileLastSelection", "two");
    EXPECT_EQ(preference.lastSelection(), std::nullopt);
    EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
}

// A list of part ids holding a number cannot be read as such: the preferences file it is in is
// set aside whole, and the offer opens with every part checked.
TEST(SharedConfigOpeningSelectionFile, AStoredListWithANumberAmongItsTextsReadsAsAbsent) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "app.vorlane.json",
               R"({"vorlane.presets.sharedFileOpeningSelection":{"string":"lastChoice"},)"
               R"("vorlane.presets.sharedFileLastSelection":{"strings":["two",2]}})");
    auto defaults = std::make_shared<platform::JsonFileUserDefaults>(scratch.path(), "app.vorlane");
    SharedConfigOpeningSelectionPreference preference(defaults);
    const std::vector<SharedConfigPart> parts = {part("one", {{"e", "1"}}),
                                                 part("two", {{"e", "2"}})};
    EXPECT_EQ(preference.lastSelection(), std::nullopt);
    EXPECT_EQ(preference.openingSelection(parts), SharedConfigPartSelection::everything(parts));
}

TEST(SharedConfigNoticePreference, TrueUnlessFalseIsStored) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    SharedConfigNoticePreference preference(defaults);
    defaults->set("vorlane.presets.explainSharedFile", "false");
    EXPECT_TRUE(preference.isEnabled());
    preference.setEnabled(false);
    EXPECT_EQ(defaults->boolean("vorlane.presets.explainSharedFile"), false);
    EXPECT_FALSE(preference.isEnabled());
    preference.setEnabled(true);
    EXPECT_TRUE(preference.isEnabled());
}

using test_support::lockfileOf;

TEST(SharedConfigDeclaredBags, SettingsOfExtensionsTheLockfileDoesNotDeclareAreTakenOut) {
    auto snapshot = testing::snapshotOf(testing::flex, testing::tower, testing::chromeID, {"src"},
                                        {"x", "gone", "y", "gone"});
    snapshot.extensionSettings[0].settings = testing::bagWith("k", 1);
    snapshot.extensionSettings[1].settings = testing::bagWith("evil", 2);

    const auto reading = SharedConfigDeclaredBags::reading(snapshot, lockfileOf({"y", "x", "src"}));
    EXPECT_THAT(reading.undeclared, ElementsAre("gone", "gone"));
    auto expected = snapshot;
    expected.extensionSettings = {snapshot.extensionSettings[0], snapshot.extensionSettings[2]};
    EXPECT_EQ(reading.snapshot, expected);

    const auto everything = SharedConfigDeclaredBags::reading(snapshot, Lockfile{});
    EXPECT_THAT(everything.snapshot.extensionSettings, IsEmpty());
    EXPECT_THAT(everything.undeclared, ElementsAre("x", "gone", "y", "gone"));
}

TEST(SharedConfigDeclaredBags, AnImportDeclaringEveryExtensionComesBackUnchanged) {
    PresetImport imported{
        testing::snapshotOf(testing::flex, testing::tower, testing::chromeID, {}, {"x"}),
        lockfileOf({"x"}),
        {PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness)},
        PresetMeta{"n", "a", "d", "b"},
        std::vector<PresetCarriedPart>{{"p", "P"}}};
    const auto whole = SharedConfigDeclaredBags::reading(imported);
    EXPECT_EQ(whole.imported, imported);
    EXPECT_THAT(whole.undeclared, IsEmpty());

    imported.snapshot.extensionSettings.push_back(
        ExtensionSelection{"z", testing::bagWith("k", 1)});
    const auto narrowed = SharedConfigDeclaredBags::reading(imported);
    auto expected = imported;
    expected.snapshot.extensionSettings.pop_back();
    EXPECT_EQ(narrowed.imported, expected);
    EXPECT_THAT(narrowed.undeclared, ElementsAre("z"));
}

TEST(SharedConfigKeyBindingParts, PartsBindingACombinationOfADeclaredCommand) {
    const std::vector<DeclaredCommand> commands = {{"app.open", "Open", "command+o"},
                                                   {"app.bare", "Bare", ""}};
    EXPECT_EQ(SharedConfigKeyBindingParts::keys(commands),
              (std::set<std::string>{"combo.app.open", "combo.app.bare"}));

    // Extension ids are not compared, only keys.
    EXPECT_TRUE(
        SharedConfigKeyBindingParts::binds({{"any", "combo.app.bare"}}, {"combo.app.bare"}));
    EXPECT_FALSE(SharedConfigKeyBindingParts::binds({{"any", "combo.app"}}, {"combo.app.bare"}));

    const std::vector<SharedConfigPart> parts = {
        part("keys", {{"shortcuts", "x"}, {"shortcuts", "combo.app.open"}}),
        part("retired", {{"shortcuts", "combo.app.removed"}}), part("plain", {{"e", "k"}})};
    EXPECT_EQ(SharedConfigKeyBindingParts::ids(parts, commands), (std::set<std::string>{"keys"}));
    EXPECT_THAT(SharedConfigKeyBindingParts::ids(parts, {}), IsEmpty());
}

TEST(SharedConfigLoadCommand, ALoadIsOneStepNamedForTheFileUnlessItChangedNothing) {
    BarLookRestore before;
    before.bags["ext.a"] = testing::bagWith("k", 1);
    auto after = before;
    EXPECT_EQ(SharedConfigLoadCommand::command(before, after), std::nullopt);

    after.bags["ext.a"] = testing::bagWith("k", 2);
    const auto changedBag = SharedConfigLoadCommand::command(before, after);
    ASSERT_TRUE(changedBag.has_value());
    EXPECT_EQ(changedBag->name, "the file you loaded");
    ASSERT_EQ(changedBag->backward.size(), 1u);
    ASSERT_EQ(changedBag->forward.size(), 1u);
    EXPECT_EQ(changedBag->backward[0].as<SettingsMutation::Restore>()->point.look, before);
    EXPECT_EQ(changedBag->forward[0].as<SettingsMutation::Restore>()->point.look, after);

    auto pinned = before;
    pinned.pinnedMaterial = BarMaterial::solid(CodableColor{1.0, 0.0, 0.0, 1.0});
    EXPECT_TRUE(SharedConfigLoadCommand::command(before, pinned).has_value());
}

} // namespace
} // namespace vorlane
