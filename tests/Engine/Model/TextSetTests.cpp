// Membership in identifier sets: bytes first, canonical equivalence wherever a text is not ASCII,
// wherever in the text its first non-ASCII byte stands.
#include "Engine/Model/TextSet.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

TEST(TextSet, MembershipIsCanonicalWhereverTheAccentStands) {
    struct Case {
        const char* name;
        TextSet set;
        std::string text;
        bool contained;
    };
    // "\xC3\xA9" is a precomposed e-acute, "e\xCC\x81" an e with a combining acute accent.
    const Case cases[] = {
        {"the same ASCII bytes", {"app.vorlane.window"}, "app.vorlane.window", true},
        {"ASCII texts of equal length that differ",
         {"app.vorlane.windox"},
         "app.vorlane.window",
         false},
        {"ASCII texts that differ in length", {"app.vorlane.window"}, "app.vorlane.windows", false},
        {"an accent in the first eight bytes", {"caf\xC3\xA9"}, "cafe\xCC\x81", true},
        {"an accent past the first eight bytes",
         {"app.vorlane.caf\xC3\xA9"},
         "app.vorlane.cafe\xCC\x81",
         true},
        {"an accent at the ninth byte", {"abcdefgh\xC3\xA9"}, "abcdefghe\xCC\x81", true},
        {"an accent in a later eight-byte run",
         {"abcdefghijklmnop\xC3\xA9xyz"},
         "abcdefghijklmnope\xCC\x81xyz",
         true},
        {"only the member spelled apart from ASCII",
         {"x", "abcdefghijklmnop\xC3\xA9"},
         "abcdefghijklmnope\xCC\x81",
         true},
        {"an accented text against its bare letters",
         {"abcdefghijklmnope"},
         "abcdefghijklmnope\xCC\x81",
         false},
        // The Kelvin sign is canonically the letter K: an ASCII text can equal a member that is
        // not ASCII.
        {"an ASCII text and a member that decomposes to it", {"\xE2\x84\xAA"}, "K", true},
        {"an ASCII text against a longer non-ASCII member",
         {"temperature.\xE2\x84\xAA"},
         "temperature.K",
         true},
        {"the empty set", {}, "a", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(textSetContains(each.set, each.text), each.contained);
    }
}

} // namespace
} // namespace vorlane
