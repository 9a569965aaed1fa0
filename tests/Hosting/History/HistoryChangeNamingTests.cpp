// A version no one named is named by the settings it changed: the settings that differ between
// two configurations, and the store asking for their name only when a version has no name of its
// own and a version before it.
#include "Hosting/History/HistoryDiff.h"
#include "Hosting/History/HistoryStore.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::envelopeBytes;
using test_support::historyConfig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each row makes its change on its own copy of the fixture configuration and compares the result
// as an ordered list, so a setting in the wrong place fails just as a missing one does. The first
// row changes nothing and expects an empty list.
TEST(HistoryChangedSettings, NamesEachSettingThatDiffersUnderItsOwnerAndKey) {
    const struct {
        const char* what;
        std::function<void(ConfigSnapshot&)> change;
        std::vector<SettingsField> changed;
    } cases[] = {
        {"nothing", [](ConfigSnapshot&) {}, {}},
        {"a flag of the chrome record",
         [](ConfigSnapshot& c) { c.chrome.showsItemLabels ^= true; },
         {{"app.vorlane.chrome", "show-labels"}}},
        {"a number the materials hold",
         [](ConfigSnapshot& c) { c.chrome.surfaceOpacity /= 2; },
         {{"app.vorlane.materials", "opacity"}}},
        {"an extension's value",
         [](ConfigSnapshot& c) {
             // This value has to differ from the fixture's own "level", or the list would come
             // back empty.
             c.extensionSettings[0].settings.values["level"] = SettingsValue::integer(7);
         },
         {{"app.vorlane.focus", "level"}}},
        {"two keys added to a strategy's settings, by key",
         [](ConfigSnapshot& c) {
             // The keys go in as b, then a, and are expected as a, then b: the order is by key,
             // not by insertion.
             c.chromeStrategy.settings.values.emplace("b-key", SettingsValue::text("x"));
             c.chromeStrategy.settings.values.emplace("a-key", SettingsValue::text("y"));
         },
         {{"app.vorlane.chrome", "a-key"}, {"app.vorlane.chrome", "b-key"}}},
        {"a strategy swapped for another, an extension's settings first kept",
         [](ConfigSnapshot& c) {
             // The new id makes this another owner's bag. Neither its "k" nor the added
             // extension's "k" is reported, since the earlier configuration has no bag of the same
             // owner to compare with.
             c.layoutManager = StrategySelection{"other.layout", {}};
             c.layoutManager.settings.values.emplace("k", SettingsValue::text("v"));
             SettingsBag bag;
             bag.values.emplace("k", SettingsValue::text("v"));
             c.extensionSettings.push_back(ExtensionSelection{"other.extension", bag});
         },
         {}},
        {"the chrome record and an extension together, the bags first",
         [](ConfigSnapshot& c) {
             // The record is changed first, yet its "icon-size" is expected last: differences in
             // settings bags come ahead of those in the chrome record. A key that was erased
             // counts as a difference too.
             c.chrome.itemSize += 4;
             c.extensionSettings[0].settings.values.erase("level");
         },
         {{"app.vorlane.focus", "level"}, {"app.vorlane.chrome", "icon-size"}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ConfigSnapshot to = historyConfig();
        row.change(to);
        EXPECT_THAT(HistoryDiff::changedSettings(historyConfig(), to),
                    ElementsAreArray(row.changed));
    }
}

class HistoryChangeNamingTest : public ::testing::Test {
protected:
    // Declared before the store because members are built in declaration order and the store's
    // initializer uses this path.
    test_support::ScratchFolder scratch;
    HistoryStore store{scratch.path() / "History"};
    // Holds the field list of each naming request, so a test can check both what was asked and
    // that nothing was.
    std::vector<std::vector<SettingsField>> asked;
    // The title handed back for a request; nullopt plays the part of settings that have no title.
    std::optional<std::string> answer = "Show item labels";

    // Mints through the real store with a naming callback that records its argument. The result is
    // empty when the store gives back no entry, so callers assert on it before reading it.
    std::optional<HistoryEntry> mint(const ConfigSnapshot& config,
                                     std::optional<std::string> changeName = std::nullopt) {
        HistoryMintOptions options;
        options.changeName = std::move(changeName);
        // The callback reads `answer` through the fixture when it is called, so a test can change
        // the reply between two mints.
        options.nameSettings = [this](const std::vector<SettingsField>& fields) {
            asked.push_back(fields);
            return answer;
        };
        return store.mint(envelopeBytes(config), config, options).entry();
    }
};

TEST_F(HistoryChangeNamingTest, AVersionWithoutANameIsNamedByTheSettingsItChanged) {
    ConfigSnapshot labelled = historyConfig();
    labelled.chrome.showsItemLabels = !labelled.chrome.showsItemLabels;
    const auto first = mint(historyConfig());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->changeName, std::nullopt) << "the first version has nothing before it";
    EXPECT_THAT(asked, IsEmpty());

    const auto second = mint(labelled);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->changeName, "Show item labels");
    EXPECT_THAT(asked,
                ElementsAre(ElementsAre(SettingsField{"app.vorlane.chrome", "show-labels"})));
    // Reads the index back, so the name must have been stored and not just returned.
    EXPECT_EQ(store.loadIndex().entries.back().changeName, "Show item labels") << "kept so";
}

TEST_F(HistoryChangeNamingTest, AGivenNameStaysAndSettingsWithoutATitleLeaveNoName) {
    (void)mint(historyConfig());
    // This version has both a predecessor and different settings, so the given name is the only
    // reason for not asking.
    const auto named = mint(historyConfig(1), "Item size");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->changeName, "Item size");
    EXPECT_THAT(asked, IsEmpty()) << "a version named by its maker is not named again";

    answer = std::nullopt;
    const auto unnamed = mint(historyConfig(2));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->changeName, std::nullopt);
    // Three mints lead to one request: the first had no version before it, the second brought its
    // own name, and the third asked and got no title.
    EXPECT_EQ(asked.size(), 1U);
}

} // namespace
} // namespace vorlane
