// Narrowing configuration documents by value paths: the path syntax, removals and their
// fallbacks for keys holding dots, clearing emptied settings entries, the path lists a selection
// or unknown parts leave out, and reading one value.
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Platform/Json/DecodingError.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using Step = SharedConfigPartProjection::Step;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string narrowed(const nlohmann::json& document, const std::vector<std::string>& dropping,
                     const std::vector<std::string>& emptyBagArrayPaths = {}) {
    return textOf(SharedConfigPartProjection::narrow(bytesOfDocument(document), dropping,
                                                     emptyBagArrayPaths));
}

struct StepsCase {
    std::string path;
    std::vector<Step> steps;
};

class SharedConfigPathSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(SharedConfigPathSteps, ParseAsWritten) {
    EXPECT_EQ(SharedConfigPartProjection::steps(GetParam().path), GetParam().steps)
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SharedConfigPathSteps,
    ::testing::Values(
        StepsCase{"config.sources[2].settings",
                  {Step::member("config"), Step::member("sources"), Step::index(2),
                   Step::member("settings")}},
        StepsCase{"config.a[1][3]",
                  {Step::member("config"), Step::member("a"), Step::index(1), Step::index(3)}},
        StepsCase{"a[x]", {Step::member("a[x]")}},
        StepsCase{"a[b][2]", {Step::member("a[b]"), Step::index(2)}},
        StepsCase{"a[+1]", {Step::member("a"), Step::index(1)}},
        StepsCase{"a[-1]", {Step::member("a"), Step::index(-1)}},
        StepsCase{"a[]", {Step::member("a[]")}}, StepsCase{"a[1", {Step::member("a[1")}},
        StepsCase{"a[+-1]", {Step::member("a[+-1]")}}, StepsCase{"a[+]", {Step::member("a[+]")}},
        StepsCase{"a[ 1]", {Step::member("a[ 1]")}}, StepsCase{"a[0x1]", {Step::member("a[0x1]")}},
        StepsCase{"a[9223372036854775807]", {Step::member("a"), Step::index(9223372036854775807)}},
        StepsCase{"a[9223372036854775808]", {Step::member("a[9223372036854775808]")}},
        StepsCase{"a[-9223372036854775808]",
                  {Step::member("a"), Step::index(std::numeric_limits<std::int64_t>::min())}},
        StepsCase{"[3].x", {Step::index(3), Step::member("x")}},
        StepsCase{"a..b.", {Step::member("a"), Step::member("b")}}, StepsCase{"", {}},
        StepsCase{"...", {}}));

TEST(SharedConfigPartProjection, DottedKeyAndWholeValuePath) {
    const std::vector<Step> members = {Step::member("a"), Step::member("b.c")};
    EXPECT_EQ(SharedConfigPartProjection::dottedKey(members), "a.b.c");
    const std::vector<Step> withIndex = {Step::member("a"), Step::index(0)};
    EXPECT_EQ(SharedConfigPartProjection::dottedKey(withIndex), std::nullopt);

    EXPECT_EQ(SharedConfigPartProjection::wholeValuePath("config.sources[2].settings"),
              "config.sources.settings");
    EXPECT_EQ(SharedConfigPartProjection::wholeValuePath("config.a[1][3].b"), "config.a.b");
}

TEST(SharedConfigPartProjection, NothingToDropGivesTheInputByteForByte) {
    for (const std::string& input :
         {std::string("not json at all"), std::string("[1, 2]"),
          std::string(R"({ "config" : {"extensionSettings":[{"id":"x","settings":{"values":{}}}]},
                         "z" : "a\/b" })")}) {
        EXPECT_EQ(textOf(SharedConfigPartProjection::narrow(bytesOf(input), {},
                                                            {"config.extensionSettings"})),
                  input);
    }
}

TEST(SharedConfigPartProjection, NarrowRefusesWhatIsNoJsonObject) {
    EXPECT_THROW(SharedConfigPartProjection::narrow(bytesOf("{\"a\":"), {"a"}, {}),
                 platform::DecodingError);
    try {
        SharedConfigPartProjection::narrow(bytesOf("[1]"), {"a"}, {});
        ADD_FAILURE() << "an array was narrowed";
    } catch (const SharedConfigPartProjection::ProjectionFailure& failure) {
        EXPECT_EQ(failure.kind(), SharedConfigPartProjection::ProjectionFailure::Kind::notAnObject);
    }
}

TEST(SharedConfigPartProjection, NarrowWritesCompactSortedJsonWithoutEscapingSlashes) {
    const auto document = nlohmann::json::parse(R"({"z":"a/b","a":{"y":1.5,"x":2},"gone":true})");
    EXPECT_EQ(narrowed(document, {"gone"}), R"({"a":{"x":2,"y":1.5},"z":"a/b"})");
}

TEST(SharedConfigPartProjection, RemovingAnArrayElementShiftsTheIndexesOfLaterPaths) {
    const auto document =
        nlohmann::json::parse(R"({"config":{"sources":[{"id":"0"},{"id":"1"},{"id":"2"},
                                                        {"id":"3"}]}})");
    EXPECT_EQ(narrowed(document, {"config.sources[1]", "config.sources[2]"}),
              R"({"config":{"sources":[{"id":"0"},{"id":"2"}]}})");
}

TEST(SharedConfigPartProjection, RemovalOfPathsThatMatchNothingChangesNothing) {
    const auto document = nlohmann::json::parse(R"({"a":{"b":[1,2]},"s":"t"})");
    const std::string unchanged = R"({"a":{"b":[1,2]},"s":"t"})";
    for (const char* path : {"a.b[2]", "a.b[-1]", "a.b[+9]", "a.c.d", "s.x", "s[0]", "a[0]",
                             "a.b[0].x", "x", "", "..."}) {
        EXPECT_EQ(narrowed(document, {path}), unchanged) << path;
    }
}

TEST(SharedConfigPartProjection, AMissingMemberTriesTheRestOfThePathAsOneName) {
    const auto document = nlohmann::json::parse(
        R"({"values":{"combo.app.open":{"string":{"_0":"x"}},"keep":1,"list.of":[1,2]}})");
    EXPECT_EQ(narrowed(document, {"values.combo.app.open"}),
              R"({"values":{"keep":1,"list.of":[1,2]}})");
    // With an index after the missing member there is no such name.
    EXPECT_EQ(narrowed(document, {"values.list.of[0]"}), document.dump());
}

// A received file could shield a key with dots by also carrying a key made of its first segment:
// the reading through that key finds nothing, and the shielded value would be laid over the live
// configuration although its part was left out.
TEST(SharedConfigPartProjection, AKeyShieldedByItsFirstSegmentIsStillRemoved) {
    const auto document = nlohmann::json::parse(
        R"({"values":{"combo":{"string":{"_0":"x"}},"combo.app.open":{"string":{"_0":"evil"}}}})");
    EXPECT_EQ(narrowed(document, {"values.combo.app.open"}),
              R"({"values":{"combo":{"string":{"_0":"x"}}}})");
}

TEST(SharedConfigPartProjection, KeysWithBracketsOrEmptySegmentsAreRemovedByTheirWrittenName) {
    const auto document =
        nlohmann::json::parse(R"({"values":{"a[0]":1,"[2]":2,"x..y":3,"keep":4}})");
    EXPECT_EQ(narrowed(document, {"values.a[0]", "values.[2]", "values.x..y"}),
              R"({"values":{"keep":4}})");
}

// A setting key that starts or ends with dots makes empty segments in its path; the member is
// still removed by its written name, wherever the empty segments stand.
TEST(SharedConfigPartProjection, KeysStartingOrEndingWithEmptySegmentsAreRemovedToo) {
    const auto document = nlohmann::json::parse(
        R"({"values":{"..1":1,".x":2,"y.":3,"keep":4},"..1":5,"a.b":{"c":6},"[0]":7,"k":8})");
    EXPECT_EQ(narrowed(document, {"values...1", "values..x", "values.y."}),
              R"({"..1":5,"[0]":7,"a.b":{"c":6},"k":8,"values":{"keep":4}})");
    // Narrowed by every one of its top-level members, nothing is left.
    EXPECT_EQ(narrowed(document, {"values", "..1", "a.b", "[0]", "k"}), "{}");
}

TEST(SharedConfigPartProjection, EntriesWhoseBagBecameEmptyAreCleared) {
    const auto document = nlohmann::json::parse(R"({"config":{"extensionSettings":[
        {"id":"a","settings":{"values":{"k":{"int":{"_0":1}}}}},
        {"id":"b","settings":{"values":{"k":{"int":{"_0":1}},"j":{"int":{"_0":2}}}}},
        {"id":"c"},
        {"id":"d","settings":{"values":{},"other":1}},
        {"id":"e","settings":{"values":{}}},
        "loose"]}})");
    EXPECT_EQ(
        narrowed(document,
                 {"config.extensionSettings[0].settings.values.k",
                  "config.extensionSettings[1].settings.values.k"},
                 {"config.extensionSettings"}),
        R"({"config":{"extensionSettings":[{"id":"b","settings":{"values":{"j":{"int":{"_0":2}}}}},)"
        R"({"id":"c"},{"id":"d","settings":{"other":1,"values":{}}},"loose"]}})");
}

TEST(SharedConfigPartProjection, EmptyBagClearingNeedsAnArrayAtTheExactPath) {
    const auto document = nlohmann::json::parse(
        R"({"drop":1,"config.list":[{"settings":{"values":{}}}],"o":{"settings":{"values":{}}}})");
    // No dotted-name fallback, and nothing but an array is cleared.
    EXPECT_EQ(narrowed(document, {"drop"}, {"config.list", "o", "missing.path"}),
              R"({"config.list":[{"settings":{"values":{}}}],"o":{"settings":{"values":{}}}})");
}

TEST(SharedConfigPartProjection, DroppedPathsAreThoseOfUncheckedPartsOnly) {
    const SharedConfigPartSelection selection({part("kept", {{"a", "k"}, {"a", "both"}}),
                                               part("left", {{"a", "l"}, {"a", "both"}}),
                                               part("other", {{"a", "o"}})},
                                              {"kept"});
    const std::vector<SharedConfigCarriedValue> values = {
        bound("p.l", "a", "l"),
        bound("p.k", "a", "k"),
        bound("p.both", "a", "both"),   // contested
        bound("p.none", "a", "nobody"), // unresolved
        nonValue("p.id"),
        bound("p.o", "a", "o"),
        bound("p.l", "a", "l"),
        bound("p.mixed", "a", "l"),
        bound("p.mixed", "a", "k"),
        bound("p.twice", "a", "l"),
        bound("p.twice", "a", "o"),
    };
    EXPECT_THAT(SharedConfigPartProjection::droppedPaths(values, selection),
                ElementsAre("p.l", "p.o", "p.twice"));
}

TEST(SharedConfigPartProjection, PathsUnderUnresolvedPartsAreThoseOfExtensionsWithoutAPartHere) {
    const std::vector<SharedConfigPart> parts = {part("here", {{"a", "k"}})};
    const std::vector<SharedConfigCarriedValue> values = {
        bound("p.ak", "a", "k"), bound("p.aj", "a", "unbound"), bound("p.zk", "z", "k"),
        nonValue("p.z"),         bound("p.shared", "z", "x"),   bound("p.shared", "a", "k"),
        bound("p.zz", "z", "y"), bound("p.zk", "z", "k"),
    };
    EXPECT_THAT(SharedConfigPartProjection::pathsUnderUnresolvedParts(
                    values, {PresetCarriedPart{"zed", "Zed"}}, parts),
                ElementsAre("p.zk", "p.zz"));
    // Every declared part resolved: nothing, whatever the values are.
    EXPECT_THAT(SharedConfigPartProjection::pathsUnderUnresolvedParts(values, {}, parts),
                IsEmpty());
}

TEST(SharedConfigPartProjection, ValueReadsThroughMembersIndexesAndDottedNames) {
    const auto document = nlohmann::json::parse(
        R"({"config":{"sources":[{"id":"s0"},{"id":"s1","settings":{"values":{"a.b":7}}}],
            "list.of":[1,2]},"combo":1,"combo.x":2})");
    using P = SharedConfigPartProjection;
    EXPECT_EQ(*P::value("config.sources[1].id", document), "s1");
    EXPECT_EQ(*P::value("config.sources[+1].settings.values.a.b", document), 7);
    EXPECT_EQ(P::value("", document), &document);
    EXPECT_EQ(P::value("config.sources[2]", document), nullptr);
    EXPECT_EQ(P::value("config.sources[-1]", document), nullptr);
    EXPECT_EQ(P::value("config.sources.id", document), nullptr);
    EXPECT_EQ(P::value("config.sources[0].id.x", document), nullptr);
    EXPECT_EQ(P::value("config.missing", document), nullptr);
    // No dotted name with an index after the missing member.
    EXPECT_EQ(P::value("config.list.of[0]", document), nullptr);
    EXPECT_EQ(*P::value("config.list.of", document), nlohmann::json::parse("[1,2]"));
    // A key hidden behind a key made of its first segment is still read.
    EXPECT_EQ(*P::value("combo.x", document), 2);
    EXPECT_EQ(*P::value("combo", document), 1);
}

} // namespace
} // namespace vorlane
