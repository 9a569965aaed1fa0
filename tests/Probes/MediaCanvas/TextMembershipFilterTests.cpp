// The text membership filter keeps the texts' own order, each occurrence and spelling, and
// matches exactly up to canonical equivalence.
#include "Probes/MediaCanvas/TextMembershipFilter.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using Texts = std::vector<std::string>;

// "é" precomposed (U+00E9) and as "e" with a combining acute accent (U+0301).
const std::string precomposed = "caf\xC3\xA9";
const std::string decomposed = "cafe\xCC\x81";

struct FilterCase {
    const char* name;
    Texts texts;
    Texts reference;
    Texts found;
};

class TextMembership : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TextMembership, KeepsTheTextsThatTheReferenceHolds) {
    const auto& c = GetParam();
    const Texts texts = c.texts;
    const Texts reference = c.reference;
    EXPECT_EQ(textsFoundIn(texts, reference), c.found);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(reference, c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextMembership,
    ::testing::Values(
        FilterCase{"NoTexts", {}, {"a", "b"}, {}}, FilterCase{"NoReference", {"a", "b"}, {}, {}},
        FilterCase{"OrderOfTextsAndEachOccurrence",
                   {"b", "x", "a", "b"},
                   {"a", "b", "c"},
                   {"b", "a", "b"}},
        FilterCase{
            "ReferenceRepeatsAndOrderChangeNothing", {"c", "a"}, {"a", "a", "c", "a"}, {"c", "a"}},
        FilterCase{"CaseCounts", {"A"}, {"a"}, {}},
        FilterCase{"TrailingBlankCounts", {"a "}, {"a"}, {}},
        FilterCase{"LeadingBlankInReferenceCounts", {"a"}, {" a"}, {}},
        FilterCase{"PrefixIsNoMatch", {"frost"}, {"frosted"}, {}},
        FilterCase{"PrecomposedKeptAsWritten", {precomposed}, {decomposed}, {precomposed}},
        FilterCase{"DecomposedKeptAsWritten", {decomposed, "x"}, {precomposed}, {decomposed}},
        FilterCase{"OtherAccentIsNoMatch", {"caf\xC3\xA8"}, {decomposed}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane::probes
