// Unicode text helpers and CanonicalString: equivalence, counting, Bidi controls, name order,
// lower-casing, and ill-formed input.
#include "Platform/Text/CanonicalString.h"
#include "Platform/Text/UnicodeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace vorlane::platform;

namespace {

struct EquivalenceCase {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
};

class CanonicalEquivalence : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(CanonicalEquivalence, EqualityAndHashesAgree) {
    const EquivalenceCase& c = GetParam();
    EXPECT_EQ(canonicallyEqual(c.a, c.b), c.equal);
    EXPECT_EQ(canonicallyEqual(c.b, c.a), c.equal);

    const CanonicalString a(c.a);
    const CanonicalString b(c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(a != b, !c.equal);
    EXPECT_EQ(a.original(), c.a);
    EXPECT_EQ(b.original(), c.b);
    // Equal values must be interchangeable as keys.
    if (c.equal) {
        EXPECT_EQ(canonicalHash(c.a), canonicalHash(c.b));
        EXPECT_EQ(std::hash<CanonicalString>{}(a), std::hash<CanonicalString>{}(b));
        EXPECT_TRUE(std::is_eq(a <=> b));
    } else {
        EXPECT_FALSE(std::is_eq(a <=> b));
    }
    // The free hash and the value's hash are one function, so either can key a table.
    EXPECT_EQ(canonicalHash(c.a), a.hash());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CanonicalEquivalence,
    ::testing::Values(
        EquivalenceCase{"PrecomposedAndCombining", "caf\u00e9", "cafe\u0301", true},
        EquivalenceCase{"AngstromSignSingleton", "\u212b", "A\u030a", true},
        EquivalenceCase{"MarkOrderIsCanonical", "q\u0307\u0323", "q\u0323\u0307", true},
        EquivalenceCase{"HangulSyllableAndJamo", "\ud55c", "\u1112\u1161\u11ab", true},
        EquivalenceCase{"IdenticalAscii", "group:usergroup:1", "group:usergroup:1", true},
        EquivalenceCase{"CompatibilityLigatureIsNotCanonical", "\ufb01le", "file", false},
        EquivalenceCase{"FullwidthIsNotCanonical", "\uff21", "A", false},
        EquivalenceCase{"CaseCounts", "Caf\u00e9", "caf\u00e9", false},
        EquivalenceCase{"AccentCounts", "cafe", "caf\u00e9", false},
        EquivalenceCase{"DifferentMarks", "e\u0301", "e\u0300", false}),
    [](const auto& info) { return info.param.name; });

TEST(UnicodeText, NfcComposesAndLeavesComposedTextAlone) {
    EXPECT_EQ(nfc("cafe\u0301"), "caf\u00e9");
    EXPECT_EQ(nfc("\u212b"), "\u00c5");
    EXPECT_EQ(nfc("q\u0307\u0323"), "q\u0323\u0307");
    EXPECT_EQ(nfc("\ufb01"), "\ufb01"); // not NFKC
    EXPECT_EQ(nfc("plain ascii"), "plain ascii");
    EXPECT_EQ(nfc(""), "");
    EXPECT_EQ(nfc("\u65e5\u672c"), "\u65e5\u672c");
}

TEST(CanonicalString, OrdersByCodePointsOfTheComposedForm) {
    // Raw bytes would put "e"+U+0301 before "f"; its composed form U+00E9 sorts after it.
    EXPECT_LT(CanonicalString("f"), CanonicalString("e\u0301"));
    // Code point order, not locale order: upper-case letters first.
    EXPECT_LT(CanonicalString("B"), CanonicalString("a"));
    // Code point order, not UTF-16 order: U+FF61 precedes U+10000, whose UTF-16 starts at D800.
    EXPECT_LT(CanonicalString("\uff61"), CanonicalString("\U00010000"));
    EXPECT_FALSE(CanonicalString("\u00e9") < CanonicalString("e\u0301"));
    EXPECT_FALSE(CanonicalString("e\u0301") < CanonicalString("\u00e9"));

    std::vector<CanonicalString> values{CanonicalString("e\u0301"),    CanonicalString("a"),
                                        CanonicalString("\U0001F600"), CanonicalString("Z"),
                                        CanonicalString("f"),          CanonicalString("")};
    std::sort(values.begin(), values.end());
    std::vector<std::string> originals;
    for (const auto& value : values) {
        originals.push_back(value.original());
    }
    EXPECT_EQ(originals, (std::vector<std::string>{"", "Z", "a", "f", "e\u0301", "\U0001F600"}));
}

TEST(CanonicalString, EquivalentSpellingsShareOneKeyAndKeepTheirBytes) {
    std::unordered_set<CanonicalString> keys;
    EXPECT_TRUE(keys.insert(CanonicalString("Cr\u00e8me")).second);
    EXPECT_FALSE(keys.insert(CanonicalString("Cre\u0300me")).second);
    EXPECT_TRUE(keys.insert(CanonicalString("Creme")).second);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.count(CanonicalString(std::string_view("Cre\u0300me"))), 1u);

    const CanonicalString decomposed("Cre\u0300me");
    EXPECT_EQ(decomposed.original(), "Cre\u0300me");
    EXPECT_EQ(decomposed.canonical(), "Cr\u00e8me");
    EXPECT_EQ(CanonicalString(), CanonicalString(""));
    EXPECT_TRUE(CanonicalString().empty());
}

struct GraphemeCase {
    const char* name;
    std::string text;
    std::size_t count;
};

class GraphemeCount : public ::testing::TestWithParam<GraphemeCase> {};

TEST_P(GraphemeCount, CountsUserPerceivedCharacters) {
    EXPECT_EQ(graphemeCount(GetParam().text), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GraphemeCount,
    ::testing::Values(GraphemeCase{"Empty", "", 0}, GraphemeCase{"Ascii", "Dock", 4},
                      GraphemeCase{"MultiByteScalars", "\u65e5\u672c\u8a9e", 3},
                      GraphemeCase{"Precomposed", "\u00e9", 1},
                      GraphemeCase{"CombiningMarks", "e\u0301\u0302x", 2},
                      GraphemeCase{"HangulJamo", "\u1112\u1161\u11ab", 1},
                      GraphemeCase{"JoinedFamily",
                                   "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1},
                      GraphemeCase{"SkinTone", "\U0001F44D\U0001F3FD", 1},
                      GraphemeCase{"TwoFlags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
                      GraphemeCase{"FlagAndLoneRegionalIndicator", "\U0001F1E9\U0001F1EA\U0001F1EB",
                                   2},
                      GraphemeCase{"CrLfIsOne", "\r\n", 1}, GraphemeCase{"LfCrIsTwo", "\n\r", 2},
                      GraphemeCase{"CrLfBetweenLetters", "a\r\nb", 3},
                      GraphemeCase{"CrCrLf", "\r\r\n", 2},
                      GraphemeCase{"CrLfBeforeAnAccent", "\r\n\u00e9", 2},
                      GraphemeCase{"IllFormedBytesEachCount", "a\xff\xfe", 3}),
    [](const auto& info) { return info.param.name; });

struct BidiCase {
    const char* name;
    char32_t scalar;
    bool control;
};

class BidiControl : public ::testing::TestWithParam<BidiCase> {};

TEST_P(BidiControl, MatchesTheUnicodeProperty) {
    EXPECT_EQ(isBidiControl(GetParam().scalar), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BidiControl,
    ::testing::Values(
        BidiCase{"ArabicLetterMark", 0x061C, true}, BidiCase{"LRM", 0x200E, true},
        BidiCase{"RLM", 0x200F, true}, BidiCase{"LRE", 0x202A, true}, BidiCase{"RLE", 0x202B, true},
        BidiCase{"PDF", 0x202C, true}, BidiCase{"LRO", 0x202D, true}, BidiCase{"RLO", 0x202E, true},
        BidiCase{"LRI", 0x2066, true}, BidiCase{"RLI", 0x2067, true}, BidiCase{"FSI", 0x2068, true},
        BidiCase{"PDI", 0x2069, true}, BidiCase{"LetterA", U'a', false},
        BidiCase{"ArabicSemicolon", 0x061B, false}, BidiCase{"ZeroWidthSpace", 0x200B, false},
        BidiCase{"ZeroWidthJoiner", 0x200D, false}, BidiCase{"NarrowNoBreakSpace", 0x202F, false},
        BidiCase{"UnassignedBeforeIsolates", 0x2065, false},
        BidiCase{"InhibitSymmetricSwapping", 0x206A, false},
        BidiCase{"ByteOrderMark", 0xFEFF, false}, BidiCase{"BeyondUnicode", 0x110000, false},
        BidiCase{"LargestValue", 0xFFFFFFFF, false}),
    [](const auto& info) { return info.param.name; });

TEST(UnicodeText, ContainsBidiControlScansEveryScalar) {
    EXPECT_FALSE(containsBidiControl(""));
    EXPECT_FALSE(containsBidiControl("plain text \u00e9\U0001F600"));
    EXPECT_TRUE(containsBidiControl("invoice\u202Efdp.exe"));
    EXPECT_TRUE(containsBidiControl("\u2067"));
    EXPECT_TRUE(containsBidiControl("abc\u200F"));
    // A control after an ill-formed byte is still found; a truncated one is not a control.
    EXPECT_TRUE(containsBidiControl("\xff\u200F"));
    EXPECT_FALSE(containsBidiControl("ab\xe2\x80"));
}

struct OrderCase {
    std::string a;
    std::string b;
    int sign;
};

TEST(UnicodeText, NaturalCompareOrdersNamesLikeAFileManager) {
    const std::vector<OrderCase> cases{
        {"a2", "a10", -1},
        {"File 9", "File 10", -1},
        {"Image 2.png", "Image 10.png", -1},
        {"v1.9", "v1.10", -1},
        {"file10", "File9", 1},
        {"apple", "Banana", -1},
        {"Apple", "banana", -1},
        {"apple", "Apple", 0},
        {"\u00c4rger", "\u00e4rger", 0},
        {"caf\u00e9", "cafe\u0301", 0},
        {"e", "\u00e9", -1},
        {"\u00e9", "f", -1},
        {"", "a", -1},
        {"a", "a", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const int forward = naturalCompare(c.a, c.b);
        const int backward = naturalCompare(c.b, c.a);
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign);
    }
}

TEST(UnicodeText, NaturalLessSortsToOneOrderWhateverTheInputOrder) {
    const std::vector<std::string> expected{"img1.png", "IMG2.png", "Img2.png", "img10.png",
                                            "img12.png"};
    std::vector<std::string> input{"img12.png", "Img2.png", "img1.png", "img10.png", "IMG2.png"};
    std::sort(input.begin(), input.end());
    do {
        std::vector<std::string> sorted = input;
        std::sort(sorted.begin(), sorted.end(), naturalLess);
        ASSERT_EQ(sorted, expected);
    } while (std::next_permutation(input.begin(), input.end()));

    EXPECT_FALSE(naturalLess("same", "same"));
    EXPECT_NE(naturalLess("Same", "same"), naturalLess("same", "Same"));
}

TEST(UnicodeText, NaturalCompareGivesTheSameAnswersOnOtherThreads) {
    std::vector<int> results(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&results, t] {
            int correct = 0;
            for (int i = 0; i < 50; ++i) {
                correct += naturalCompare("File 9", "File 10") < 0 ? 1 : 0;
                correct += naturalCompare("apple", "APPLE") == 0 ? 1 : 0;
                correct += graphemeCount("\U0001F1E9\U0001F1EA") == 1 ? 1 : 0;
            }
            results[t] = correct;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int result : results) {
        EXPECT_EQ(result, 150);
    }
}

TEST(UnicodeText, LowercasedUsesFullRootLocaleMappings) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"Dock BAR 42", "dock bar 42"},
        {"\u00c4\u00d6", "\u00e4\u00f6"},
        // Root locale: dotted capital I keeps its dot as a combining mark, plain I is not
        // turned into a dotless i.
        {"\u0130", "i\u0307"},
        {"I", "i"},
        // Plain ASCII changes only in its capital letters, whatever stands around them.
        {"@AZ[`az{ 09~\t", "@az[`az{ 09~\t"},
        {"\u1e9e", "\u00df"},
        // Final sigma at the end of a word.
        {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2"},
        {"\u0410\u0411\u0412", "\u0430\u0431\u0432"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(lowercased(input), expected);
    }
}

TEST(UnicodeText, RemovingBidiControlsKeepsEveryOtherScalarInOrder) {
    EXPECT_EQ(removingBidiControls(""), "");
    EXPECT_EQ(removingBidiControls("\u200F\u061C\u2066\u2069\u202E"), "");
    EXPECT_EQ(removingBidiControls("a\u200Eb\u202Ac\u00e9\U0001F600\u200D"),
              "abc\u00e9\U0001F600\u200D");
    // Near neighbours of the controls are ordinary scalars and stay.
    EXPECT_EQ(removingBidiControls("\u061B\u200B\u202F\u2065\u206A"),
              "\u061B\u200B\u202F\u2065\u206A");
    EXPECT_EQ(removingBidiControls("x\xff\u200F"), "x\ufffd");
}

TEST(UnicodeText, GraphemePrefixNeverCutsACharacterApart) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // one character
    const std::string flag = "\U0001F1E9\U0001F1EA";
    const std::string accented = "e\u0301";
    const std::string text = family + flag + accented + "x";
    EXPECT_EQ(graphemePrefix(text, 0), "");
    EXPECT_EQ(graphemePrefix(text, 1), family);
    EXPECT_EQ(graphemePrefix(text, 2), family + flag);
    EXPECT_EQ(graphemePrefix(text, 3), family + flag + accented);
    EXPECT_EQ(graphemePrefix(text, 4), text);
    EXPECT_EQ(graphemePrefix(text, 99), text);
    EXPECT_EQ(graphemePrefix("", 3), "");
    EXPECT_EQ(graphemePrefix("abc", 2), "ab");
    EXPECT_EQ(graphemePrefix("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(graphemePrefix("\r\n\r\n", 1), "\r\n");
    EXPECT_EQ(graphemePrefix("\n\r", 1), "\n");
    EXPECT_EQ(graphemeCount(graphemePrefix(text, 2)), 2u);
}

TEST(UnicodeText, IllFormedInputReadsAsReplacementCharacters) {
    const std::string replacement = "\ufffd";
    EXPECT_EQ(nfc("a\xff"
                  "b"),
              "a" + replacement + "b");
    EXPECT_EQ(nfc("e\xcc"), "e" + replacement);
    EXPECT_EQ(lowercased("A\xff"), "a" + replacement);
    // Overlong encodings and encoded surrogates are ill-formed, never decoded to scalars.
    EXPECT_EQ(nfc("\xc0\xaf"), replacement + replacement);
    EXPECT_EQ(nfc("\xed\xa0\x80"), replacement + replacement + replacement);
    EXPECT_FALSE(canonicallyEqual("\xc0\xaf", "/"));
    EXPECT_TRUE(canonicallyEqual("x\xff", "x\ufffd"));
    EXPECT_EQ(canonicalHash("x\xff"), canonicalHash("x\ufffd"));
    EXPECT_EQ(naturalCompare("x\xff", "x\ufffd"), 0);
    EXPECT_LT(naturalCompare("a\xff", "b"), 0);
    EXPECT_EQ(CanonicalString("\xff").canonical(), replacement);
    EXPECT_EQ(CanonicalString("\xff").original(), "\xff");
    EXPECT_EQ(graphemePrefix("a\xff"
                             "b",
                             2),
              "a" + replacement);
}

TEST(UnicodeText, UpperCasingTrimmingAndSplittingAtWhitespace) {
    EXPECT_EQ(uppercased("stra\u00DFe \u00E9"), "STRASSE \u00C9");
    EXPECT_EQ(uppercased("A\xff"), "A\ufffd");

    EXPECT_EQ(trimmingHorizontalWhitespace(" \t\u00A0\u3000a b\u2009 "), "a b");
    // Line breaks are not horizontal whitespace and stay.
    EXPECT_EQ(trimmingHorizontalWhitespace("\n a \n"), "\n a \n");
    EXPECT_EQ(trimmingHorizontalWhitespace(" \t "), "");
    EXPECT_EQ(trimmingHorizontalWhitespace(""), "");

    EXPECT_EQ(trimmingWhitespace("\n\r\t\u2028\u0085 a \n b\u00A0\u3000\n"), "a \n b");
    EXPECT_EQ(trimmingWhitespace(" \r\n "), "");
    EXPECT_EQ(trimmingWhitespace(""), "");
    // A zero-width space and ill-formed bytes are not whitespace and stay.
    EXPECT_EQ(trimmingWhitespace("\u200B x\xff\n"), "\u200B x\xff");

    EXPECT_EQ(splitAtWhitespace("  one\ttwo\n\u2028three\u00A0four "),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(splitAtWhitespace(" \r\n\u0085 ").empty());
    // A zero-width space is not whitespace.
    EXPECT_EQ(splitAtWhitespace("a\u200Bb"), (std::vector<std::string>{"a\u200Bb"}));
}

} // namespace
