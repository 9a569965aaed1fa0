// The contribution vocabulary: which items a filter admits, the JSON forms of filters, facts
// and menu rows with their strict case objects, and the kind each contribution needs declared.
#include "Engine/Commands/MenuAction.h"
#include "Engine/Commands/MenuEntry.h"
#include "Engine/Commands/MenuSection.h"
#include "Engine/Extensions/Contribution.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemFilter.h"

#include "tests/Engine/Extensions/DecodingSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;
using testing::decodeFailure;
using testing::decodeText;
using testing::kInvalidKeyCount;
using testing::roundTrip;

// Builds an item whose id derives from its token: "w1" gives "item-w1". Braced initializers are
// evaluated left to right, so the id reads the token before the next initializer moves it away.
// Keep the id first if this is rearranged.
ItemFacts facts(std::string token, std::string section, TextSet capabilities, TextSet traits) {
    return ItemFacts{"item-" + token, ItemIdentity{std::move(token)}, std::move(section),
                     std::move(capabilities), std::move(traits)};
}

TEST(ItemFilter, AdmitsItemsByEveryCriterionItHolds) {
    // The two fixtures are opposites: window has a value for each criterion, while bare has an
    // empty section and no capabilities or traits.
    const auto window = facts("w1", "launchers", {"activate", "close"}, {"window"});
    const auto bare = facts("b", "", {}, {});
    struct Case {
        const char* what;
        ItemFilter filter;
        // A reference to one of the two fixtures above, which are declared first and so outlive
        // the table.
        const ItemFacts& item;
        bool admits;
    };
    // Absent criteria admit the item. Tokens and sections are alternatives, so one match is enough
    // and an empty set admits nothing. Capability keys and traits are requirements, so all must be
    // present and an empty set asks for nothing. For window, sections {primary, launchers} match
    // through launchers, but keys {activate, quit} fail because quit is missing. Texts are
    // compared whole and by letter case. The last two rows fill the criteria by position: tokens,
    // sections, keys, traits.
    const Case cases[] = {
        {"no criteria, bare item", {}, bare, true},
        {"token listed", {.identityTokens = TextSet{"x", "w1"}}, window, true},
        {"token not listed", {.identityTokens = TextSet{"w2"}}, window, false},
        {"empty tokens admit nothing", {.identityTokens = TextSet{}}, window, false},
        {"empty tokens, bare item", {.identityTokens = TextSet{}}, bare, false},
        {"token in another letter case", {.identityTokens = TextSet{"W1"}}, window, false},
        {"section among alternatives", {.sections = TextSet{"primary", "launchers"}}, window, true},
        {"section not among them", {.sections = TextSet{"primary", "widgets"}}, window, false},
        {"empty sections admit nothing", {.sections = TextSet{}}, window, false},
        {"empty section text listed", {.sections = TextSet{""}}, bare, true},
        {"one required key offered", {.capabilityKeys = TextSet{"activate"}}, window, true},
        {"both required keys offered",
         {.capabilityKeys = TextSet{"activate", "close"}},
         window,
         true},
        {"one of two required keys missing",
         {.capabilityKeys = TextSet{"activate", "quit"}},
         window,
         false},
        {"empty keys constrain nothing", {.capabilityKeys = TextSet{}}, bare, true},
        {"trait required and present", {.traits = TextSet{"window"}}, window, true},
        {"trait required and absent", {.traits = TextSet{"window", "minimized"}}, window, false},
        {"empty traits constrain nothing", {.traits = TextSet{}}, bare, true},
        {"key prefix is not the key", {.capabilityKeys = TextSet{"activ"}}, window, false},
        {"all criteria hold",
         {TextSet{"w1"}, TextSet{"launchers"}, TextSet{"close"}, TextSet{"window"}},
         window,
         true},
        {"all but the last hold",
         {TextSet{"w1"}, TextSet{"launchers"}, TextSet{"close"}, TextSet{"tab"}},
         window,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.filter.matches(c.item), c.admits);
    }
}

TEST(ItemFilter, MatchesCanonicallyEquivalentSpellings) {
    // The two spellings differ in bytes: the accented letter is C3 A9 here and 65 CC 81 in the
    // next string. A bytewise comparison would treat them as different texts.
    const std::string composed = "caf\xC3\xA9";    // é as one scalar
    const std::string decomposed = "cafe\xCC\x81"; // e + combining acute
    // Token and capability use the composed form, section and trait the decomposed one. Each
    // filter below uses the opposite form, so no match can come from identical bytes.
    const auto item = facts(composed, decomposed, {composed}, {decomposed});
    EXPECT_TRUE(ItemFilter{.identityTokens = TextSet{decomposed}}.matches(item));
    EXPECT_TRUE(ItemFilter{.sections = TextSet{composed}}.matches(item));
    EXPECT_TRUE(ItemFilter{.capabilityKeys = TextSet{decomposed}}.matches(item));
    EXPECT_TRUE(ItemFilter{.traits = TextSet{composed}}.matches(item));
    // Equivalence covers spellings of the same character only; the accent is not dropped, so plain
    // "cafe" stays a different token.
    EXPECT_FALSE(ItemFilter{.identityTokens = TextSet{"cafe"}}.matches(item));
    EXPECT_EQ(ItemFilter{.traits = TextSet{composed}}, ItemFilter{.traits = TextSet{decomposed}});
}

TEST(ItemFilter, AbsentAndEmptyCriteriaDiffer) {
    // Equality looks at what the filter holds, not at what it admits: an empty trait set
    // constrains nothing, just like an absent one, yet the two filters are unequal.
    EXPECT_NE(ItemFilter{}, ItemFilter{.traits = TextSet{}});
    EXPECT_NE(ItemFilter{.sections = TextSet{}}, ItemFilter{.traits = TextSet{}});
    // The extra parentheses keep the comma between the set elements from being read by the
    // preprocessor as a macro argument separator.
    EXPECT_EQ((ItemFilter{.sections = TextSet{"b", "a"}}),
              (ItemFilter{.sections = TextSet{"a", "b"}}));
    EXPECT_NE((ItemFilter{.sections = TextSet{"a"}}), (ItemFilter{.sections = TextSet{"a", "b"}}));
}

TEST(ItemFilterJson, WritesOnlyPresentCriteriaAndReadsNullAsAbsent) {
    // An absent criterion is left out, while an empty one is written as []. Set elements come out
    // sorted, b and a as a and b, so equal filters give the same text.
    EXPECT_EQ(platform::dumpCompact(toJson(ItemFilter{})), "{}");
    EXPECT_EQ(platform::dumpCompact(
                  toJson(ItemFilter{.capabilityKeys = TextSet{"b", "a"}, .traits = TextSet{}})),
              R"({"capabilityKeys":["a","b"],"traits":[]})");

    EXPECT_EQ(decodeText<ItemFilter>("{}"), ItemFilter{});
    // An explicit null counts as absent, and an unknown member is skipped whatever its value.
    EXPECT_EQ(decodeText<ItemFilter>(R"({"traits":null,"other":[1]})"), ItemFilter{});
    const auto emptyTraits = decodeText<ItemFilter>(R"({"traits":[]})");
    EXPECT_EQ(emptyTraits, ItemFilter{.traits = TextSet{}});
    EXPECT_NE(emptyTraits, ItemFilter{});
    // Order has no meaning and duplicates collapse.
    EXPECT_EQ(decodeText<ItemFilter>(R"({"identityTokens":["b","a","b"]})"),
              (ItemFilter{.identityTokens = TextSet{"a", "b"}}));

    // The empty capability set is deliberate in its effect: the round trip holds only if [] comes
    // back as present and empty, not as absent.
    const ItemFilter full{TextSet{"t"}, TextSet{"s1", "s2"}, TextSet{}, TextSet{"x"}};
    EXPECT_EQ(roundTrip(full), full);
}

TEST(ItemFilterJson, RefusesCriteriaThatAreNotArraysOfStrings) {
    const struct {
        const char* input;
        DecodingError::Kind kind;
        // The path names the place of the fault: member name, then a zero-based index in brackets,
        // so the number 2 in traits is "traits[1]". A fault at the root gives an empty path.
        const char* path;
    } cases[] = {
        {R"({"sections":"primary"})", DecodingError::Kind::typeMismatch, "sections"},
        {R"({"traits":["a",2]})", DecodingError::Kind::typeMismatch, "traits[1]"},
        {R"({"capabilityKeys":{}})", DecodingError::Kind::typeMismatch, "capabilityKeys"},
        {R"([])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ItemFilter>(c.input);
        // ASSERT ends the whole test, not just this row, because the lines below dereference the
        // error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->codingPathText(), c.path);
    }
}

TEST(ItemFactsJson, RoundTripsAndRequiresAllFiveMembers) {
    const auto item = facts("w1", "launchers", {"activate", "close"}, {"window"});
    // Members are written in alphabetical order, not in the order ItemFacts takes them, so
    // capabilityKeys precedes id in the expected text.
    EXPECT_EQ(platform::dumpCompact(toJson(item)),
              R"({"capabilityKeys":["activate","close"],"id":"item-w1",)"
              R"("identity":{"token":"w1"},"section":"launchers","traits":["window"]})");
    EXPECT_EQ(roundTrip(item), item);

    // Both arrays are empty but present. This shows that empty sets are accepted here, while the
    // loop below shows that leaving the member out is an error, unlike in ItemFilter.
    const std::string complete = R"({"id":"i","identity":{"token":"t"},"section":"s",)"
                                 R"("capabilityKeys":[],"traits":[]})";
    EXPECT_EQ(decodeText<ItemFacts>(complete), (ItemFacts{"i", ItemIdentity{"t"}, "s", {}, {}}));
    for (const char* member : {"id", "identity", "section", "capabilityKeys", "traits"}) {
        SCOPED_TRACE(member);
        // Parsed afresh on each pass, so exactly one member is missing at a time and the reported
        // path can only be that member.
        auto document = nlohmann::json::parse(complete);
        document.erase(member);
        const auto error = decodeFailure<ItemFacts>(document.dump());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error->codingPathText(), member);
    }
}

TEST(MenuActionJson, ReadsExactlyOneCaseMemberAndIgnoresOthers) {
    // The single member's name is the case, and the payload sits inside it under "_0".
    EXPECT_EQ(platform::dumpCompact(toJson(MenuAction::capability("hide"))),
              R"({"capability":{"_0":"hide"}})");
    EXPECT_EQ(platform::dumpCompact(toJson(MenuAction::command("app.vorlane.x"))),
              R"({"command":{"_0":"app.vorlane.x"}})");
    // Only known case names count towards the one allowed member, so "note" is ignored even though
    // its value has the shape of a payload.
    EXPECT_EQ(decodeText<MenuAction>(R"({"capability":{"_0":"hide"},"note":{"_0":"x"}})"),
              MenuAction::capability("hide"));
    EXPECT_EQ(decodeText<MenuAction>(R"({"command":{"_0":"app.vorlane.x"}})"),
              MenuAction::command("app.vorlane.x"));
    // The same text under another case is another action.
    EXPECT_NE(MenuAction::capability("x"), MenuAction::command("x"));

    // The first three rows have the wrong number of known cases: none, two, and none again, since
    // "Capability" differs in letter case. These fail at the root. Once one case is chosen, faults
    // are reported below it, as in "capability._0".
    const struct {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description; // checked when set
    } cases[] = {
        {R"({})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({"capability":{"_0":"a"},"command":{"_0":"b"}})", DecodingError::Kind::typeMismatch, "",
         kInvalidKeyCount},
        {R"({"Capability":{"_0":"a"}})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({"capability":{}})", DecodingError::Kind::keyNotFound, "capability._0", nullptr},
        {R"({"command":{"_0":5}})", DecodingError::Kind::typeMismatch, "command._0", nullptr},
        {R"({"command":"app.vorlane.x"})", DecodingError::Kind::typeMismatch, "command", nullptr},
        {R"("hide")", DecodingError::Kind::typeMismatch, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<MenuAction>(c.input);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->codingPathText(), c.path);
        // Rows without a description check only the kind and the path; the expected type is
        // checked just for the member-count failures.
        if (c.description) {
            EXPECT_EQ(error->debugDescription(), c.description);
            EXPECT_EQ(error->expectedType(), "MenuAction");
        }
    }
}

TEST(MenuSectionJson, ReadsExactlyOneCaseMemberAndIgnoresOthers) {
    // A section has no payload, so its case member holds an empty object: primary is written as
    // {"primary":{}}.
    for (const auto section : {MenuSection::primary, MenuSection::item, MenuSection::extension}) {
        SCOPED_TRACE(std::string(caseName(section)));
        EXPECT_EQ(platform::dumpCompact(toJson(section)),
                  "{\"" + std::string(caseName(section)) + "\":{}}");
        EXPECT_EQ(roundTrip(section), section);
    }
    // What the case object contains does not matter, so {"ignored":1} still reads as item, and the
    // unknown "other" is not counted as a second case.
    EXPECT_EQ(decodeText<MenuSection>(R"({"item":{"ignored":1},"other":{}})"), MenuSection::item);
    // Zero, two and zero known cases in turn; "Item" does not count because names match by letter
    // case.
    for (const char* input : {R"({})", R"({"primary":{},"extension":{}})", R"({"Item":{}})"}) {
        SCOPED_TRACE(input);
        const auto error = decodeFailure<MenuSection>(input);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(error->debugDescription(), kInvalidKeyCount);
        EXPECT_EQ(error->expectedType(), "MenuSection");
    }
}

TEST(MenuEntryJson, RoundTripsAndRequiresAllFiveMembers) {
    // Between them the rows cover both action cases, a negative and a zero order, and both
    // separator values. They are used by index below: the first for the exact text, the second for
    // the missing members.
    const MenuEntry entries[] = {
        {"Keep on Bar", MenuAction::command("app.vorlane.keep"), MenuSection::extension, -3, true},
        {"Hide", MenuAction::capability("hide"), MenuSection::primary, 0, false},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.title);
        EXPECT_EQ(roundTrip(entry), entry);
    }
    EXPECT_EQ(platform::dumpCompact(toJson(entries[0])),
              R"({"action":{"command":{"_0":"app.vorlane.keep"}},"order":-3,)"
              R"("precededBySeparator":true,"section":{"extension":{}},"title":"Keep on Bar"})");

    // This entry has order 0 and no separator, the values a lenient reader might fill in. Removing
    // either member must still fail with keyNotFound.
    const auto complete = toJson(entries[1]);
    for (const char* member : {"title", "action", "section", "order", "precededBySeparator"}) {
        SCOPED_TRACE(member);
        // Works on a copy, so a member erased in one pass is back in the next.
        auto document = complete;
        document.erase(member);
        const auto error = decodeFailure<MenuEntry>(document.dump());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error->codingPathText(), member);
    }
    // 1.5 is a JSON number, so the type is accepted, but it has no exact integer value. That makes
    // it dataCorrupted, not typeMismatch.
    auto fractional = complete;
    fractional["order"] = 1.5;
    const auto error = decodeFailure<MenuEntry>(fractional.dump());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(error->codingPathText(), "order");
}

// The smallest decoration that can be instantiated: it hands the attributes back unchanged. It
// leaves traits() to the base class, which the last check of the Contribution test relies on;
// overriding it here would defeat that check.
class NoDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "x.none"; }
    // A filter with no criteria admits any item.
    ItemFilter filter() const override { return {}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        return attributes;
    }
};

// A menu contribution that applies to any item but offers no rows; the test needs only its type.
class NoRows final : public MenuContribution {
public:
    ItemFilter filter() const override { return {}; }
    std::vector<MenuEntry> entries(const ItemFacts&) override { return {}; }
};

TEST(Contribution, EachCaseNeedsItsOwnKindDeclared) {
    // The kind follows from the factory used, not from anything the decoration or menu object
    // reports.
    EXPECT_EQ(Contribution::itemDecoration(std::make_shared<NoDecoration>()).kind(),
              ContributionKind::itemDecoration);
    EXPECT_EQ(Contribution::menu(std::make_shared<NoRows>()).kind(), ContributionKind::menu);
    EXPECT_EQ(Contribution::badgeKind(BadgeKindDescriptor{.kind = "count"}).kind(),
              ContributionKind::badgeKind);
    // Null is refused when the contribution is created, so the mistake surfaces there and not at a
    // later use. The cast discards a result that is wanted only for its exception.
    EXPECT_THROW((void)Contribution::itemDecoration(nullptr), std::invalid_argument);
    EXPECT_THROW((void)Contribution::menu(nullptr), std::invalid_argument);
    // A decoration that does not say otherwise adds no traits.
    NoDecoration decoration;
    // The item itself has trait "b", yet the result is empty: the default neither adds traits nor
    // repeats those of the item.
    EXPECT_TRUE(decoration.traits(facts("t", "s", {"a"}, {"b"})).empty());
}

} // namespace
} // namespace vorlane
