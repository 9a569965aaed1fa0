// The texts of saving and loading shared files, composed and fixed, the shipped key
// combinations, and the text of one reviewed value.
#include "Hosting/SharedConfiguration/SharedConfigReviewValueText.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vorlane {
namespace {

namespace Text = SharedConfigText;

TEST(SharedConfigText, RunningListsJoinTwoWithAndAndMoreWithASerialComma) {
    EXPECT_EQ(Text::runningList({}), "");
    EXPECT_EQ(Text::runningList({"A"}), "A");
    EXPECT_EQ(Text::runningList({"A", "B"}), "A and B");
    EXPECT_EQ(Text::runningList({"A", "B", "C"}), "A, B, and C");
    EXPECT_EQ(Text::runningList({"A", "B", "C", "D"}), "A, B, C, and D");
}

TEST(SharedConfigText, PartTitlesAndProposedFileNames) {
    EXPECT_EQ(Text::partTitle("Badges", std::string("Items")), "Items > Badges");
    EXPECT_EQ(Text::partTitle("Badges", std::string()), "Badges");
    EXPECT_EQ(Text::partTitle("Badges", std::nullopt), "Badges");

    EXPECT_EQ(Text::proposedFileName("  "), "Bar settings.vorlaneshare");
    EXPECT_EQ(Text::proposedFileName(""), "Bar settings.vorlaneshare");
    EXPECT_EQ(Text::proposedFileName(" My bar\n"), "My bar.vorlaneshare");
    EXPECT_EQ(Text::proposedFileName("\u00A0\tMy  bar\u2028\r\n"), "My  bar.vorlaneshare");
}

TEST(SharedConfigText, TheFilesOwnWordsOrTheLinesSayingTheyAreMissing) {
    const SharedConfigAuthorWords words("Home", "Ann", "A bar");
    EXPECT_EQ(Text::fileNameLine(words), "Home");
    EXPECT_EQ(Text::fileAuthorLine(words), "From Ann.");
    EXPECT_EQ(Text::fileDescriptionLine(words), "A bar");
    const SharedConfigAuthorWords silent;
    EXPECT_EQ(Text::fileNameLine(silent), "This file gives itself no name.");
    EXPECT_EQ(Text::fileAuthorLine(silent), "It names no author.");
    EXPECT_EQ(Text::fileDescriptionLine(silent), "It carries no description.");
    EXPECT_EQ(Text::ownWords(),
              SharedConfigAuthorWords(
                  "Bar settings", "vorlane",
                  "How the bar behaves. It carries no applications, groups, or windows."));
}

struct NoteCase {
    std::size_t changing;
    bool carriesNothing;
    bool isHere;
    bool binds;
    std::string note;
};

TEST(SharedConfigText, ReviewNotes) {
    const std::string binds = "it binds keys this computer answers to, so it opens deselected";
    const std::string notHere =
        "this computer does not have it, so nothing under it will be applied";
    for (const auto& [changing, carriesNothing, isHere, bindsKeys, note] : std::vector<NoteCase>{
             {0, false, false, true, notHere},
             {3, false, false, false, notHere},
             {0, true, true, true, "nothing set, and " + binds},
             {2, true, true, false, "nothing set"},
             {0, false, true, false, "changes nothing"},
             {0, false, true, true, "changes nothing, and " + binds},
             {1, false, true, false, "1 value would change"},
             {3, false, true, true, "3 values would change, and " + binds},
         }) {
        EXPECT_EQ(Text::reviewNote(changing, carriesNothing, isHere, bindsKeys), note);
    }
    EXPECT_EQ(Text::reviewRowLine(Text::partTitle("Dock", std::string("Look")),
                                  Text::reviewNote(1, false, true, false)),
              "Look > Dock: 1 value would change");
}

TEST(SharedConfigText, ReviewValueLines) {
    EXPECT_EQ(Text::reviewValueLine("Size", std::string("36"), "36"), "Size: 36");
    EXPECT_EQ(Text::reviewValueLine("Size", std::string("36"), "40"), "Size: 36 becomes 40");
    EXPECT_EQ(Text::reviewValueLine("Size", std::nullopt, "40"), "Size: nothing set becomes 40");
}

TEST(SharedConfigText, ReviewSummaries) {
    EXPECT_EQ(Text::reviewSummary(1, 0), "The file carries 1 part. It would change nothing.");
    EXPECT_EQ(Text::reviewSummary(3, 2), "The file carries 3 parts. It would change 2 values.");
    EXPECT_EQ(Text::reviewSummary(0, 1), "The file carries 0 parts. It would change 1 value.");
    EXPECT_EQ(Text::reviewSummary(2, 1), "The file carries 2 parts. It would change 1 value.");
}

TEST(SharedConfigText, ReportsAfterALoad) {
    EXPECT_EQ(Text::loadedInformativeText({}, true),
              "The parts you kept carry no setting, so nothing on your bar changed.");
    EXPECT_EQ(Text::loadedInformativeText({"Dock"}, true), "The bar now behaves as the file says.");
    EXPECT_EQ(Text::loadedInformativeText({"Dock", "Badges"}, false),
              "The bar now behaves as the file says for Dock and Badges. Everything else is as "
              "you left it.");

    EXPECT_EQ(Text::undeclaredCarriageLine({"ext.x"}),
              "The file also carries settings for ext.x, which it does not declare. Nothing "
              "under it was applied.");
    EXPECT_EQ(Text::undeclaredCarriageLine({"a", "b", "c"}),
              "The file also carries settings for a, b, and c, which it does not declare. "
              "Nothing under them was applied.");
    EXPECT_EQ(Text::withUndeclaredCarriage("Loaded.", {}), "Loaded.");
    EXPECT_EQ(Text::withUndeclaredCarriage("Loaded.", {"a", "b"}),
              "Loaded.\n\nThe file also carries settings for a and b, which it does not "
              "declare. Nothing under them was applied.");
}

TEST(SharedConfigText, WhatASavedFileCarries) {
    EXPECT_EQ(Text::carriesLineFor({"A"}, {"A"}, true),
              "The file carries how the bar behaves. That is every setting you have chosen.");
    EXPECT_EQ(Text::carriesLineFor({"Dock", "badges", "spaces"}, {"badges", "spaces"}, false),
              "The file carries how the bar behaves. You chose Dock, badges, and spaces. Badges "
              "and spaces have nothing set.");
    EXPECT_EQ(Text::carriesLineFor({"Dock", "\u00E9tiquettes"}, {"\u00E9tiquettes"}, false),
              "The file carries how the bar behaves. You chose Dock and \u00E9tiquettes. "
              "\u00C9tiquettes has nothing set.");
    EXPECT_EQ(Text::carriesLineFor({}, {}, false),
              "The file carries how the bar behaves. You chose none of it, so it carries no "
              "setting.");

    EXPECT_EQ(Text::savedInformativeText("Mine.vorlaneshare", false, {"Dock"}, {}, false),
              "Saved Mine.vorlaneshare.");
    EXPECT_EQ(Text::savedInformativeText("Mine.vorlaneshare", true, {"Dock"}, {}, false),
              "Saved Mine.vorlaneshare.\n\nThe file carries how the bar behaves. You chose "
              "Dock.\n\nIt names none of your applications, none of your groups, and no window "
              "of yours.");
}

TEST(SharedConfigText, FixedTextsNameThisComputer) {
    for (const std::string_view text :
         {Text::notHereNote, Text::bindsKeysNote, Text::reviewNothingHereInformativeText}) {
        EXPECT_EQ(text.find("Mac"), std::string_view::npos) << text;
        EXPECT_NE(text.find("his computer"), std::string_view::npos) << text;
    }
    EXPECT_EQ(Text::reviewNothingHereInformativeText,
              "This computer has none of the parts the file carries, so nothing was loaded. "
              "Nothing on your bar changed.");
    EXPECT_EQ(Text::defaultFileName,
              std::string(Text::name) + "." + std::string(Text::packageFileExtension));
}

TEST(ShippedKeyDefaults, CommandDefaultsThenTheKeyboardAccessEntry) {
    EXPECT_THAT(ShippedKeyDefaults::commandDefaults(),
                ::testing::ElementsAre("option+shift+command+return", "option+shift+command+right",
                                       "option+shift+command+left", "option+shift+command+down",
                                       "option+shift+command+up"));
    ASSERT_EQ(ShippedKeyDefaults::all().size(), 6u);
    EXPECT_EQ(ShippedKeyDefaults::all().back(), "option+shift+command+space");
    EXPECT_EQ(ShippedKeyDefaults::keyboardAccessEntry.keyCode, 49);
    // Every shipped text reads back as a combination, so collision checks can compare them.
    for (const auto& text : ShippedKeyDefaults::all()) {
        const auto combo = KeyCombo::parse(text);
        ASSERT_TRUE(combo.has_value()) << text;
        EXPECT_EQ(combo->description(), text);
    }
}

nlohmann::json parsed(const char* text) {
    return nlohmann::json::parse(text);
}

TEST(SharedConfigReviewValueText, ValuesAsTheReviewShowsThem) {
    EXPECT_EQ(reviewValueText(parsed("1")), "1");
    EXPECT_EQ(reviewValueText(parsed("1.0")), "1");
    EXPECT_EQ(reviewValueText(parsed("-0.0")), "0");
    EXPECT_EQ(reviewValueText(parsed("0.5")), "0.5");
    EXPECT_EQ(reviewValueText(parsed("true")), "true");
    EXPECT_EQ(reviewValueText(parsed("null")), "null");
    EXPECT_EQ(reviewValueText(parsed(R"(["a","b"])")), "a, b");
    EXPECT_EQ(reviewValueText(parsed(R"({"b":2,"a":1})")), "a: 1, b: 2");
    EXPECT_EQ(reviewValueText(parsed(R"({"pinned":{}})")), "pinned");
    EXPECT_EQ(reviewValueText(parsed(R"({"_0":{}})")), "");
    EXPECT_EQ(reviewValueText(parsed(R"({"int":{"_0":2}})")), "2");
    EXPECT_EQ(reviewValueText(parsed(R"({"solid":{"_0":{"alpha":1.0,"red":0.25}}})")),
              "alpha: 1, red: 0.25");
    EXPECT_EQ(reviewValueText(parsed("{}")), "");
}

// Six significant digits would show a changed number as the number it was: the review would say
// the file changes nothing where it does.
TEST(SharedConfigReviewValueText, DifferentNumbersNeverReadAlike) {
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"1", "1.0000001"},
        {"123456.7", "123456.8"},
        {"1e15", "1000000000000001"},
        {"1.5e15", "1.5000000000000002e15"},
        {"0.1", "0.10000000000000002"},
        {"1e-7", "1.0000000000000001e-7"},
        {"1e300", "1.000000000000001e300"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(reviewValueText(parsed(a)), reviewValueText(parsed(b))) << a << " " << b;
    }
    EXPECT_EQ(reviewValueText(parsed("1.0000001")), "1.0000001");
    EXPECT_EQ(reviewValueText(parsed("123456.7")), "123456.7");
    EXPECT_EQ(reviewValueText(parsed("1e15")), "1000000000000000");
    EXPECT_EQ(reviewValueText(parsed("1e-5")), "1e-05");
    EXPECT_EQ(reviewValueText(parsed("1e300")), "1e+300");
}

} // namespace
} // namespace vorlane
