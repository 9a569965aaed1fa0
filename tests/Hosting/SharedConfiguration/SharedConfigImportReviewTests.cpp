// The review of a received file: its rows and values, what changes, unattributed settings, the
// offer of parts with key-binding parts unchecked, the file's words, and the two preferences.
#include "Hosting/SharedConfiguration/SharedConfigAuthorWordsPreference.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string ext = "ext.a";

SettingsField field(const std::string& key, const std::string& extensionID = ext) {
    return SettingsField{extensionID, key};
}

class SharedConfigImportReviewTest : public ::testing::Test {
protected:
    // The catalog of this machine: A (two fields), B (one field), Keys (a combination field).
    std::vector<SharedConfigPart> catalog = {
        part("a", {field("a1"), field("a2")}, "A"),
        part("b", {field("b1")}, "B"),
        SharedConfigPart{"keys", "Keys", "Keyboard", {field("combo.app.open"), field("k")}},
    };
    std::set<std::string> bindingKeys = {"combo.app.open"};
    SharedConfigImportReview::Naming naming = [](const SettingsField& field) {
        if (field.key == "a1") {
            return std::optional<std::string>("Choose\xE2\x80\xA6 \xE2\x80\xA6");
        }
        return std::optional<std::string>();
    };

    SharedConfigImportReview
    review(const SharedConfigImportReview::ValueTexts& file,
           const SharedConfigImportReview::ValueTexts& here,
           const std::optional<std::vector<PresetCarriedPart>>& declaring = std::nullopt) const {
        return SharedConfigImportReview::review(file, here, declaring, SharedConfigAuthorWords(),
                                                catalog, bindingKeys, naming);
    }
};

TEST_F(SharedConfigImportReviewTest, AFileDeclaringNoPartsShowsThePartsItHasValuesFor) {
    const auto result = review({{field("a1"), "1"}, {field("a2"), "2"}}, {});
    ASSERT_EQ(result.rows().size(), 1u);
    const auto& row = result.rows()[0];
    EXPECT_EQ(row.id, "a");
    EXPECT_EQ(row.title, "A");
    EXPECT_TRUE(row.isHere);
    EXPECT_FALSE(row.bindsKeyCombination);
    // Named by the label here without its trailing ellipses and spaces, or else by the key.
    EXPECT_THAT(row.values,
                ElementsAre(SharedConfigReviewedValue{field("a1"), "Choose", std::nullopt, "1"},
                            SharedConfigReviewedValue{field("a2"), "a2", std::nullopt, "2"}));
}

TEST_F(SharedConfigImportReviewTest, DeclaredPartsFollowCatalogOrderThenThoseMissingHere) {
    const auto result = review(
        {{field("b1"), "x"}}, {},
        std::vector<PresetCarriedPart>{{"zed", "Zed there"}, {"b", "B there"}, {"a", "A there"}});
    ASSERT_EQ(result.rows().size(), 3u);
    EXPECT_EQ(result.rows()[0].id, "a");
    EXPECT_EQ(result.rows()[0].title, "A"); // this machine's title
    EXPECT_TRUE(result.rows()[0].carriesNothing());
    EXPECT_EQ(result.rows()[1].id, "b");
    EXPECT_EQ(result.rows()[2],
              (SharedConfigImportReviewRow{"zed", "Zed there", std::nullopt, false, false, {}}));
    EXPECT_FALSE(result.rows()[2].carriesNothing());

    const auto offered = result.offer(catalog);
    EXPECT_THAT(offered.parts(), ElementsAre(catalog[0], catalog[1]));
    EXPECT_EQ(offered.checkedIDs(), (std::set<std::string>{"a", "b"}));
}

TEST_F(SharedConfigImportReviewTest, ADeclaredPartWithoutValuesCarriesNothingAndIsOffered) {
    const auto result =
        review({}, {}, std::vector<PresetCarriedPart>{{"a", "A"}, {"zed", "Zed there"}});
    ASSERT_EQ(result.rows().size(), 2u);
    EXPECT_TRUE(result.rows()[0].isHere);
    EXPECT_TRUE(result.rows()[0].carriesNothing());
    EXPECT_FALSE(result.rows()[1].isHere);
    const auto offered = result.offer(catalog);
    EXPECT_THAT(offered.parts(), ElementsAre(catalog[0]));
    EXPECT_EQ(offered.checkedIDs(), (std::set<std::string>{"a"}));
}

TEST_F(SharedConfigImportReviewTest, OnlyValuesThatDifferOrAreMissingHereChange) {
    const auto result = review({{field("a1"), "same"}, {field("a2"), "new"}, {field("b1"), "x"}},
                               {{field("a1"), "same"}, {field("a2"), "old"}});
    ASSERT_EQ(result.rows().size(), 2u);
    const auto& a = result.rows()[0];
    EXPECT_FALSE(a.values[0].changes());
    EXPECT_TRUE(a.values[1].changes());
    EXPECT_EQ(a.values[1].here, "old");
    EXPECT_THAT(a.changingValues(), ElementsAre(a.values[1]));
    EXPECT_TRUE(result.rows()[1].values[0].changes()); // nothing here
    EXPECT_EQ(result.changeCount(), 2u);
    EXPECT_EQ(result.changingRows().size(), 2u);

    const auto unchanged = review({{field("a1"), "same"}}, {{field("a1"), "same"}});
    EXPECT_EQ(unchanged.changeCount(), 0u);
    EXPECT_THAT(unchanged.changingRows(), IsEmpty());
    EXPECT_FALSE(unchanged.rows()[0].changes());
    // Texts compare exactly: 1 and 1.0 differ.
    EXPECT_TRUE((SharedConfigReviewedValue{field("a1"), "n", "1", "1.0"}).changes());
}

TEST_F(SharedConfigImportReviewTest,
       AKeyBindingPartIsOfferedUncheckedEvenWhenItsComboIsNotCarried) {
    const auto result = review({{field("k"), "1"}, {field("a1"), "1"}}, {});
    ASSERT_EQ(result.rows().size(), 2u);
    EXPECT_EQ(result.rows()[1].id, "keys");
    EXPECT_EQ(result.rows()[1].parentTitle, "Keyboard");
    EXPECT_TRUE(result.rows()[1].bindsKeyCombination);
    const auto offered = result.offer(catalog);
    EXPECT_THAT(offered.parts(), ElementsAre(catalog[0], catalog[2]));
    EXPECT_EQ(offered.checkedIDs(), (std::set<std::string>{"a"}));
    // The user can still check it.
    EXPECT_EQ(offered.checking("keys", true).checkedIDs(), (std::set<std::string>{"a", "keys"}));
}

TEST_F(SharedConfigImportReviewTest, SettingsOutsideEveryPartAreListedSorted) {
    const auto result = review({{field("z", "b"), "1"},
                                {field("y", "a"), "1"},
                                {field("x", "b"), "1"},
                                {field("a1"), "1"},
                                {field("a1", "other"), "1"}},
                               {});
    EXPECT_THAT(result.unattributed(), ElementsAre(field("y", "a"), field("x", "b"),
                                                   field("z", "b"), field("a1", "other")));
}

TEST_F(SharedConfigImportReviewTest, TheReviewKeepsTheFilesWords) {
    const SharedConfigAuthorWords words("Home", "Ann", "A bar");
    const auto result = SharedConfigImportReview::review({}, {}, std::nullopt, words, catalog,
                                                         bindingKeys, nullptr);
    EXPECT_EQ(result.words(), words);
    EXPECT_THAT(result.rows(), IsEmpty());
}

TEST(SharedConfigAuthorWords, SilenceAndMetadata) {
    EXPECT_TRUE(SharedConfigAuthorWords().isSilent());
    EXPECT_FALSE(SharedConfigAuthorWords(" ", "", "").isSilent());
    EXPECT_FALSE(SharedConfigAuthorWords("", "", " ").isSilent());

    const PresetMeta meta{"Home", "Ann", "A bar", "1.0 (7)"};
    const SharedConfigAuthorWords words(meta);
    EXPECT_EQ(words, SharedConfigAuthorWords("Home", "Ann", "A bar"));
    EXPECT_EQ(words.presetMeta(std::nullopt), (PresetMeta{"Home", "Ann", "A bar", std::nullopt}));
    EXPECT_EQ(words.presetMeta("2.0"), (PresetMeta{"Home", "Ann", "A bar", "2.0"}));
}

TEST(SharedConfigAuthorWordsPreference, RemembersAuthorAndDescriptionButNeverTheName) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    SharedConfigAuthorWordsPreference preference(defaults);
    EXPECT_EQ(preference.openingWords(), SharedConfigAuthorWords("Bar settings", "", ""));

    preference.recordWords(SharedConfigAuthorWords("Mine", "A", "D"));
    EXPECT_EQ(SharedConfigAuthorWordsPreference(defaults).openingWords(),
              SharedConfigAuthorWords("Bar settings", "A", "D"));
    EXPECT_EQ(defaults->string("vorlane.presets.sharedFileLastAuthor"), "A");
    EXPECT_EQ(defaults->string("vorlane.presets.sharedFileLastDescription"), "D");

    // Empty words are recorded too, not skipped.
    preference.recordWords(SharedConfigAuthorWords("", "", ""));
    EXPECT_EQ(defaults->string("vorlane.presets.sharedFileLastAuthor"), "");
    EXPECT_EQ(preference.lastDescription(), "");

    defaults->set("vorlane.presets.sharedFileLastAuthor", std::int64_t{3});
    EXPECT_EQ(preference.lastAuthor(), "");
}

TEST(SharedConfigImportReviewDetail, CasesTitlesAndTheirPreference) {
    EXPECT_EQ(toString(SharedConfigImportReviewDetail::parts), "parts");
    EXPECT_EQ(toString(SharedConfigImportReviewDetail::partsAndValues), "partsAndValues");
    EXPECT_EQ(title(SharedConfigImportReviewDetail::parts), "Parts");
    EXPECT_EQ(title(SharedConfigImportReviewDetail::partsAndValues), "Parts and their values");
    EXPECT_EQ(parseSharedConfigImportReviewDetail("partsAndValues"),
              SharedConfigImportReviewDetail::partsAndValues);
    EXPECT_EQ(parseSharedConfigImportReviewDetail("PartsAndValues"), std::nullopt);
    EXPECT_EQ(shippedSharedConfigImportReviewDetail, SharedConfigImportReviewDetail::parts);

    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    SharedConfigImportReviewDetailPreference preference(defaults);
    EXPECT_EQ(preference.detail(), SharedConfigImportReviewDetail::parts);
    preference.setDetail(SharedConfigImportReviewDetail::partsAndValues);
    EXPECT_EQ(defaults->string("vorlane.presets.importReviewDetail"), "partsAndValues");
    EXPECT_EQ(preference.detail(), SharedConfigImportReviewDetail::partsAndValues);
    for (const platform::DefaultsValue& other :
         {platform::DefaultsValue(std::string("parts and values")),
          platform::DefaultsValue(std::string("partsandvalues")), platform::DefaultsValue(true)}) {
        defaults->setValue("vorlane.presets.importReviewDetail", other);
        EXPECT_EQ(preference.detail(), SharedConfigImportReviewDetail::parts);
    }
}

} // namespace
} // namespace vorlane
