// The UTF-8 check and repair: what is well-formed, and how many U+FFFD an ill-formed sequence
// becomes (one for each maximal subpart, as Unicode recommends).
#include "Platform/Text/UnicodeText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace {

using namespace std::string_literals;
using vorlane::platform::isWellFormedUtf8;
using vorlane::platform::repairUtf8;

const std::string r = "\ufffd";

struct Utf8Case {
    const char* name;
    std::string input;
    bool wellFormed;
    // The repaired text; the input itself when it is well-formed.
    std::string repaired;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, ChecksAndRepairsAlike) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(isWellFormedUtf8(c.input), c.wellFormed);
    const std::string repaired = repairUtf8(c.input);
    EXPECT_EQ(repaired, c.wellFormed ? c.input : c.repaired);
    EXPECT_TRUE(isWellFormedUtf8(repaired));
    EXPECT_EQ(repairUtf8(repaired), repaired) << "repairing twice changes nothing more";
}

Utf8Case good(const char* name, std::string text) {
    return Utf8Case{name, text, true, text};
}

Utf8Case bad(const char* name, std::string text, std::string repaired) {
    return Utf8Case{name, std::move(text), false, std::move(repaired)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Check,
    ::testing::Values(
        good("empty", ""), good("ascii", "plain text"), good("nul", "a\0b"s),
        // The first and last scalar of each length, and those next to the surrogates.
        good("twoBytes", "\xC2\x80 \xDF\xBF"), good("threeBytes", "\xE0\xA0\x80 \xEF\xBF\xBF"),
        good("besideTheSurrogates", "\xED\x9F\xBF \xEE\x80\x80"),
        good("fourBytes", "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"),
        good("noncharacter", "\xEF\xBF\xBE"), good("emoji", "\xF0\x9F\x98\x80"),

        // Overlong forms: the lead cannot start a sequence, or its second byte is out of the
        // lead's range, so each byte stands alone.
        bad("overlongSlash", "\xC0\xAF", r + r), bad("overlongTwoBytes", "\xC1\xBF", r + r),
        bad("overlongThreeBytes", "\xE0\x80\xAF", r + r + r),
        bad("overlongThreeBytesTop", "\xE0\x9F\xBF", r + r + r),
        bad("overlongFourBytes", "\xF0\x80\x80\xAF", r + r + r + r),
        bad("overlongFourBytesTop", "\xF0\x8F\xBF\xBF", r + r + r + r),

        // Encoded surrogates, alone or as a pair.
        bad("highSurrogate", "\xED\xA0\x80", r + r + r),
        bad("lowSurrogate", "\xED\xBF\xBF", r + r + r),
        bad("surrogatePair", "\xED\xA0\xBD\xED\xB8\x80", r + r + r + r + r + r),

        // Past U+10FFFF, and bytes that never occur in UTF-8.
        bad("justPastTheLast", "\xF4\x90\x80\x80", r + r + r + r),
        bad("leadF5", "\xF5\x80\x80\x80", r + r + r + r),
        bad("fiveByteForm", "\xF8\x88\x80\x80\x80", r + r + r + r + r),
        bad("byteFE", "a\xFE", "a" + r), bad("byteFF", "\xFFz", r + "z"),

        // Lone continuation bytes.
        bad("loneContinuation", "\x80", r), bad("twoContinuations", "\x80\xBF", r + r),

        // Truncated sequences: the valid start is one maximal subpart, one U+FFFD.
        bad("truncatedTwo", "\xC2", r), bad("truncatedThree", "\xE2\x82", r),
        bad("truncatedFour", "\xF0\x9F\x98", r),
        bad("truncatedInside", "a\xF0\x9F\x98z", "a" + r + "z"),
        bad("truncatedBeforeALead", "\xF0\x9F\xE2\x82\xAC", r + "\xE2\x82\xAC"),
        bad("truncatedBeforeAscii", "\xE2\x82Z", r + "Z"),
        bad("betweenWellFormed", "\xE2\x82\xAC\xFF\xE2\x82\xAC",
            "\xE2\x82\xAC" + r + "\xE2\x82\xAC"),

        // The example the Unicode standard gives for replacing maximal subparts.
        bad("unicodeExample", "a\xF1\x80\x80\xE1\x80\xC2x\x80y\x80\xBFz",
            "a" + r + r + r + "x" + r + "y" + r + r + "z")),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
