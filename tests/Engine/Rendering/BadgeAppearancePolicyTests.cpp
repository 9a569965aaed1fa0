// Badge look and colour policies: building them from registered kinds and per-kind choices,
// their JSON forms, and the filter that drops the badges of hidden kinds.
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using test_support::kBlue;
using test_support::kRed;

CodableBadge badge(std::string kind, std::string text) {
    return CodableBadge({}, false, std::move(kind), CodableBadge::Value::text(std::move(text)),
                        BadgeLookDeclaration());
}

TEST(BadgeAppearancePolicy, LookPolicyTakesChoicesOfRegisteredKindsThenDotsOnly) {
    const std::unordered_map<std::string, BadgeLook> choices{{"a", BadgeLook::picture},
                                                             {"c", BadgeLook::dot}};
    const auto plain = BadgeAppearancePolicy::lookPolicy({"a", "b"}, false, choices);
    EXPECT_EQ(plain.lookByKind,
              (std::unordered_map<std::string, BadgeLook>{{"a", BadgeLook::picture}}));
    const auto dots = BadgeAppearancePolicy::lookPolicy({"a", "b"}, true, choices);
    EXPECT_EQ(dots.lookByKind, (std::unordered_map<std::string, BadgeLook>{
                                   {"a", BadgeLook::picture}, {"b", BadgeLook::dot}}));
    EXPECT_EQ(dots.look("b"), BadgeLook::dot);
    EXPECT_EQ(dots.look("c"), std::nullopt);
    EXPECT_TRUE(BadgeAppearancePolicy::lookPolicy({}, true, choices).lookByKind.empty());
    EXPECT_EQ(BadgeLookPolicy{}.look("a"), std::nullopt);
}

TEST(BadgeAppearancePolicy, ColourPolicyTakesColoursOfRegisteredKindsOnly) {
    const std::unordered_map<std::string, CodableColor> colours{{"a", kRed}, {"z", kBlue}};
    const auto policy = BadgeAppearancePolicy::colorPolicy({"a", "b"}, colours);
    EXPECT_EQ(policy.colorByKind, (std::unordered_map<std::string, CodableColor>{{"a", kRed}}));
    EXPECT_EQ(policy.color("a"), kRed);
    EXPECT_EQ(policy.color("b"), std::nullopt);
    EXPECT_TRUE(BadgeAppearancePolicy::colorPolicy({}, colours).colorByKind.empty());
    EXPECT_EQ(BadgeColorPolicy{}.color("a"), std::nullopt);
}

TEST(BadgeAppearancePolicy, VisibleBadgesDropOnlyRegisteredHiddenKinds) {
    const std::vector<CodableBadge> badges{badge("x", "1"), badge("y", "2"), badge("x", "3"),
                                           badge("y", "4")};
    // y survives although hidden: no extension registered it.
    EXPECT_EQ(BadgeAppearancePolicy::visibleBadges(badges, {"x"}, {"x", "y"}),
              (std::vector<CodableBadge>{badge("y", "2"), badge("y", "4")}));
    EXPECT_EQ(BadgeAppearancePolicy::visibleBadges(badges, {}, {"x"}), badges);
    EXPECT_EQ(BadgeAppearancePolicy::visibleBadges(badges, {"x"}, {}), badges);
    EXPECT_EQ(BadgeAppearancePolicy::visibleBadges(badges, {"x", "y"}, {"X"}), badges);
    EXPECT_TRUE(BadgeAppearancePolicy::visibleBadges({}, {"x"}, {"x"}).empty());
}

TEST(BadgePoliciesJson, RoundTripAndRefuseWhatTheyCannotRead) {
    BadgeLookPolicy looks;
    looks.lookByKind = {{"mail", BadgeLook::dot}, {"", BadgeLook::picture}};
    EXPECT_EQ(platform::dumpCompact(toJson(looks)),
              R"({"lookByKind":{"":"picture","mail":"dot"}})");
    EXPECT_EQ(decodeText<BadgeLookPolicy>(platform::dumpCompact(toJson(looks))), looks);
    EXPECT_EQ(decodeText<BadgeLookPolicy>(R"({"lookByKind":{}})"), BadgeLookPolicy{});

    BadgeColorPolicy colours;
    colours.colorByKind = {{"mail", {0.5, -0.0, 2, 1}}};
    EXPECT_EQ(decodeText<BadgeColorPolicy>(platform::dumpCompact(toJson(colours))), colours);
    EXPECT_EQ(decodeText<BadgeColorPolicy>(R"({"colorByKind":{}})"), BadgeColorPolicy{});

    struct Case {
        bool looks;
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {true, R"({})", DecodingError::Kind::keyNotFound, "lookByKind"},
        {true, R"({"lookByKind":[]})", DecodingError::Kind::typeMismatch, "lookByKind"},
        {true, R"({"lookByKind":{"a":"dot","b":"Dot"}})", DecodingError::Kind::dataCorrupted,
         "lookByKind.b"},
        {false, R"({})", DecodingError::Kind::keyNotFound, "colorByKind"},
        {false, R"({"colorByKind":{"a":{"red":1,"green":0,"blue":0}}})",
         DecodingError::Kind::keyNotFound, "colorByKind.a.alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = c.looks ? decodeFailure<BadgeLookPolicy>(c.input)
                                   : decodeFailure<BadgeColorPolicy>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

} // namespace
} // namespace vorlane
