// The file-words check's readings of a set of words: how they print, when two sets are the same,
// and when a review's lines carry them or mention a word that must not be there.
#include "Probes/SharedConfig/FileWordsReadings.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(FileWordsReadings, DescribedWordsKeepEveryBlankVisible) {
    struct Case {
        SharedConfigAuthorWords words;
        std::string line;
    };
    const Case cases[] = {
        {{"", "", ""}, R"(name="" author="" description="")"},
        {{"  Tall bar  ", "\tme", "desk. "},
         R"(name="  Tall bar  " author="\tme" description="desk. ")"},
        {{"say \"hi\"", "a\\b", "two\nlines"},
         R"(name="say \"hi\"" author="a\\b" description="two\nlines")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describeWords(c.words), c.line);
    }
    EXPECT_EQ(describeWordsOrUnreadable(std::nullopt),
              "name=<unreadable> author=<unreadable> description=<unreadable>");
    EXPECT_EQ(quotedValues({"Bar settings", "", ""}), R"("Bar settings" | "" | "")");
}

TEST(FileWordsReadings, WordsAreEqualOnlyWhitespaceForWhitespace) {
    const SharedConfigAuthorWords typed{"  n  ", "\ta", "d "};
    EXPECT_TRUE(wordsEqual(typed, typed));
    for (const SharedConfigAuthorWords& other :
         {SharedConfigAuthorWords{"n", "\ta", "d "}, SharedConfigAuthorWords{"  n  ", "a", "d "},
          SharedConfigAuthorWords{"  n  ", "\ta", "d"}}) {
        EXPECT_FALSE(wordsEqual(typed, other)) << describeWords(other);
    }
}

TEST(FileWordsReadings, LinesCarryEachWordInItsOwnPlace) {
    const SharedConfigAuthorWords words{"Tall bar x", "author-x", "At my desk, x."};
    EXPECT_TRUE(linesCarryWords({"  Tall bar x  ", "From \tauthor-x.", "At my desk, x. "}, words));
    // Swapped places, a missing line or a word absent all fail.
    EXPECT_FALSE(linesCarryWords({"From author-x.", "Tall bar x", "At my desk, x."}, words));
    EXPECT_FALSE(linesCarryWords({"Tall bar x", "From author-x."}, words));
    EXPECT_FALSE(linesCarryWords({"Tall bar x", "It names no author.", "At my desk, x."}, words));
}

TEST(FileWordsReadings, MentionIsFoundAcrossTheJoinedLinesAndEmptyNeedlesAreIgnored) {
    const std::vector<std::string> lines{"This file gives itself no name.", "From vorlane."};
    EXPECT_TRUE(linesMention(lines, {"vorlane"}));
    EXPECT_TRUE(linesMention(lines, {"name.\nFrom"}));
    EXPECT_FALSE(linesMention(lines, {"", "Bar settings"}));
    EXPECT_FALSE(linesMention({}, {"vorlane"}));
}

} // namespace
} // namespace vorlane::probes
