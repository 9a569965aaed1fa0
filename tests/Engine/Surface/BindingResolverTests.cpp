// Pointer, surface and gesture bindings: which binding answers a press or a step, resolving
// against the items a binding applies to, and the JSON forms the bindings travel in.
#include "Engine/Surface/BindingResolver.h"
#include "Engine/Surface/DismissTrigger.h"
#include "Engine/Surface/ExpansionTrigger.h"

#include "tests/Engine/Extensions/DecodingSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using testing::decodeFailure;
using testing::decodeText;
using testing::kInvalidKeyCount;
using testing::roundTrip;

// Checks which binding answers a press or a gesture step, and how bindings, modifier sets and case
// enums travel through JSON. match looks at the list alone and returns the winner's index. resolve
// first drops the bindings whose filter rejects the item, then picks by the same rule and returns
// the winner's invokes text. Both rest on ModifierSet's subset test and bit count, which have
// their own test here. The JSON tests go from the single enums up to whole bindings, and check the
// coding path of an error as well as its kind.
constexpr ModifierSet none{};
// The four named modifiers are the bits 1, 2, 4 and 8 in this order, so shift with command is 9
// and all four together are 15.
const ModifierSet shift = ModifierSet::shift;
const ModifierSet control = ModifierSet::control;
const ModifierSet option = ModifierSet::option;
const ModifierSet command = ModifierSet::command;

BarSurfaceBinding surface(PointerButton button, ModifierSet modifiers, std::string invokes) {
    return BarSurfaceBinding{button, modifiers, std::move(invokes)};
}

// A binding qualifies when its button equals the pressed one and its modifiers are a subset of
// those held. Among the qualifying ones the highest modifier count wins, and a tie goes to the
// lowest index.
TEST(BindingResolver, PicksTheQualifyingBindingNamingMostModifiersThenTheEarliest) {
    using B = PointerButton;
    struct Case {
        const char* what;
        std::vector<BarSurfaceBinding> bindings;
        PointerButton pressed;
        // May hold more than a binding names: extra modifiers do not disqualify it, which is why
        // shift-command still reaches a command binding.
        ModifierSet held;
        // Index into bindings, not a copy of the binding; nullopt when nothing qualifies, which
        // includes an empty list.
        std::optional<std::size_t> winner;
    };
    // Example with shift, command and option held (13): the bindings naming 1, 9 and 8 are all
    // subsets and have 1, 2 and 1 bits, so index 1 wins. A binding naming 16 is no subset of 15
    // and drops out, but with 49 held, one naming 48 has two bits and beats shift's one.
    const Case cases[] = {
        {"empty list", {}, B::primary, none, std::nullopt},
        {"nothing qualifies", {surface(B::primary, command, "a")}, B::primary, none, std::nullopt},
        {"plain click picks the plain binding",
         {surface(B::primary, none, "plain"), surface(B::primary, command, "cmd")},
         B::primary,
         none,
         0},
        {"command-click picks the command binding",
         {surface(B::primary, none, "plain"), surface(B::primary, command, "cmd")},
         B::primary,
         command,
         1},
        {"shift-command-click still picks the command binding",
         {surface(B::primary, none, "plain"), surface(B::primary, command, "cmd")},
         B::primary,
         shift | command,
         1},
        {"equally specific bindings: the first wins",
         {surface(B::primary, shift, "s"), surface(B::primary, command, "c")},
         B::primary,
         shift | command,
         0},
        {"a later, more specific binding beats an earlier one",
         {surface(B::primary, shift, "s"), surface(B::primary, shift | command, "sc"),
          surface(B::primary, command, "c")},
         B::primary,
         ModifierSet{shift, command, option},
         1},
        {"a secondary binding never answers a primary press",
         {surface(B::secondary, none, "menu"), surface(B::secondary, option, "alt")},
         B::primary,
         option,
         std::nullopt},
        {"the button decides before the modifiers",
         {surface(B::middle, ModifierSet{shift, control}, "x"), surface(B::secondary, none, "m")},
         B::secondary,
         ModifierSet{shift, control},
         1},
        {"a bit beyond the named four never qualifies for an event's modifiers",
         {surface(B::primary, ModifierSet(16), "odd")},
         B::primary,
         ModifierSet{shift, control, option, command},
         std::nullopt},
        {"unnamed bits count like the others when held",
         {surface(B::primary, shift, "s"), surface(B::primary, ModifierSet(16 | 32), "odd")},
         B::primary,
         ModifierSet(1 | 16 | 32),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BindingResolver::match(c.pressed, c.held, c.bindings), c.winner);
    }
}

TEST(BindingResolver, GestureStepsMatchByDirectionWithTheSameRule) {
    // The direction plays the part of the button: a step the other way finds no candidate at all,
    // whatever the modifiers.
    const std::vector<GestureBinding> endOnly{{GestureDirection::mainEnd, none, "next"}};
    EXPECT_EQ(BindingResolver::match(GestureDirection::mainStart, none, endOnly), std::nullopt);
    const std::vector<GestureBinding> bindings{{GestureDirection::mainEnd, none, "next"},
                                               {GestureDirection::mainEnd, option, "nextSpace"},
                                               {GestureDirection::mainStart, none, "previous"}};
    EXPECT_EQ(BindingResolver::match(GestureDirection::mainEnd, none, bindings), 0u);
    // Both mainEnd bindings qualify with option held; one named modifier beats none, so the later
    // entry wins.
    EXPECT_EQ(BindingResolver::match(GestureDirection::mainEnd, option, bindings), 1u);
    // The binding names no modifiers, so it also answers with option held. The option binding at
    // index 1 belongs to the other direction and does not compete.
    EXPECT_EQ(BindingResolver::match(GestureDirection::mainStart, option, bindings), 2u);
    // Applying opposite twice gives the start value and applying it once never does, so it must
    // swap the two directions.
    for (const auto direction : {GestureDirection::mainStart, GestureDirection::mainEnd}) {
        EXPECT_EQ(opposite(opposite(direction)), direction);
        EXPECT_NE(opposite(direction), direction);
    }
}

TEST(BindingResolver, ResolvesAmongTheBindingsThatApplyToTheItem) {
    // The two items differ, apart from their ids, in the capability list, which is what the
    // baseline binding's filter looks at.
    const ItemFacts activatable{"w", ItemIdentity{"w"}, "windows", {"activate"}, {}};
    const ItemFacts inert{"s", ItemIdentity{"s"}, "windows", {}, {}};
    const InputBinding baseline{PointerButton::primary, none, "activate",
                                ItemFilter{.capabilityKeys = TextSet{"activate"}}};
    EXPECT_EQ(BindingResolver::resolve(PointerButton::primary, none, activatable, {baseline}),
              "activate");
    // The press itself matches; the filter alone removes the binding, because this item lacks the
    // "activate" capability.
    EXPECT_EQ(BindingResolver::resolve(PointerButton::primary, none, inert, {baseline}),
              std::nullopt);

    // The option-click binding is more specific but applies only to item "other", so on "w" the
    // baseline answers even with option held.
    const InputBinding closeOther{PointerButton::primary, option, "close",
                                  ItemFilter{.identityTokens = TextSet{"other"}}};
    // Without a filter a binding applies to any item, so this one also answers on the item that
    // has no capabilities.
    const InputBinding anywhere{PointerButton::middle, none, "close", std::nullopt};
    const std::vector<InputBinding> bindings{closeOther, baseline, anywhere};
    EXPECT_EQ(BindingResolver::resolve(PointerButton::primary, option, activatable, bindings),
              "activate");
    EXPECT_EQ(BindingResolver::resolve(PointerButton::middle, command, inert, bindings), "close");
    const ItemFacts other{"o", ItemIdentity{"other"}, "windows", {"activate"}, {}};
    // Here both primary bindings apply, since this item has the capability and the identity. The
    // option binding then wins with one named modifier against none.
    EXPECT_EQ(BindingResolver::resolve(PointerButton::primary, option, other, bindings), "close");
    // match ignores the filters and picks index 0, the binding that does not apply to "w".
    // Filtering therefore has to come before picking: the other way round, an option-click on "w"
    // would find nothing instead of falling back to the baseline.
    EXPECT_EQ(BindingResolver::match(PointerButton::primary, option, bindings), 0u);
}

TEST(ModifierSet, IsAnOptionSetOverItsRawValue) {
    EXPECT_EQ((ModifierSet{shift, command}).rawValue, 9);
    EXPECT_EQ(ModifierSet{}.rawValue, 0);
    // The empty set is a subset of any set; this is what lets a binding without modifiers act as
    // the fallback for a press with some held.
    EXPECT_TRUE(none.isSubset(shift));
    EXPECT_TRUE(shift.isSubset(shift | option));
    // The direction of the test matters: 5 is not contained in 1, so a binding naming shift and
    // option does not answer when shift alone is held.
    EXPECT_FALSE((shift | option).isSubset(shift));
    EXPECT_TRUE((shift | option).contains(option));
    EXPECT_EQ((ModifierSet{shift, control, option, command}).count(), 4);
    // With -1 all 64 bits are set, so the count has to include the sign bit like any other.
    EXPECT_EQ(ModifierSet(-1).count(), 64);
    // 5 & 12 leaves 4, the one bit both sets share.
    EXPECT_EQ((shift | option) & (option | command), option);

    // The JSON form is the bare raw number, not a list of names, so a text such as "shift" is a
    // type mismatch.
    EXPECT_EQ(decodeText<ModifierSet>("15"), (ModifierSet{shift, control, option, command}));
    EXPECT_EQ(decodeText<ModifierSet>("0"), none);
    EXPECT_EQ(decodeText<ModifierSet>("1024"), ModifierSet(1024)); // kept unchanged
    EXPECT_EQ(platform::dumpCompact(toJson(ModifierSet{shift, command})), "9");
    const auto error = decodeFailure<ModifierSet>("\"shift\"");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), DecodingError::Kind::typeMismatch);
}

TEST(BindingJson, CaseObjectsReadExactlyOneCaseMember) {
    // Members that name no case are ignored, and so is what the case's own object contains; the
    // number of known case names has to be exactly one.
    EXPECT_EQ(decodeText<PointerButton>(R"({"middle":{"x":1},"other":{}})"), PointerButton::middle);
    EXPECT_EQ(decodeText<GestureDirection>(R"({"mainEnd":{}})"), GestureDirection::mainEnd);
    EXPECT_EQ(decodeText<ExpansionTrigger>(R"({"click":{}})"), ExpansionTrigger::click);
    EXPECT_EQ(decodeText<DismissTrigger>(R"({"commitOrOutside":{}})"),
              DismissTrigger::commitOrOutside);
    for (const auto button :
         {PointerButton::primary, PointerButton::secondary, PointerButton::middle}) {
        EXPECT_EQ(roundTrip(button), button);
    }
    EXPECT_EQ(platform::dumpCompact(toJson(GestureDirection::mainStart)), R"({"mainStart":{}})");
    EXPECT_EQ(platform::dumpCompact(toJson(DismissTrigger::pointerLeave)),
              R"({"pointerLeave":{}})");

    struct Case {
        const char* type;
        std::optional<DecodingError> error;
    };
    // Two known names, an empty object, a name in the wrong letter case and an unknown name all
    // give the same error: names are compared exactly and unknown ones count for nothing, so these
    // rows count either two or zero.
    const Case cases[] = {
        {"PointerButton", decodeFailure<PointerButton>(R"({"primary":{},"secondary":{}})")},
        {"PointerButton", decodeFailure<PointerButton>(R"({})")},
        {"PointerButton", decodeFailure<PointerButton>(R"({"Primary":{}})")},
        {"GestureDirection", decodeFailure<GestureDirection>(R"({"mainStart":{},"mainEnd":{}})")},
        {"ExpansionTrigger", decodeFailure<ExpansionTrigger>(R"({"hover":{},"click":{}})")},
        {"DismissTrigger", decodeFailure<DismissTrigger>(R"({"other":{}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The assertion leaves the test when there is no error, before the lines below dereference
        // the optional.
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(c.error->debugDescription(), kInvalidKeyCount);
        EXPECT_EQ(c.error->expectedType(), c.type);
    }
    // The case member must hold an object.
    const auto notObject = decodeFailure<PointerButton>(R"({"primary":true})");
    ASSERT_TRUE(notObject);
    // The path names the case member itself, because it is the value under that key that has the
    // wrong type.
    EXPECT_EQ(notObject->codingPathText(), "primary");
}

TEST(BindingJson, BindingsRoundTripAndRequireTheirMembers) {
    const InputBinding filtered{PointerButton::middle, option, "app.vorlane.window.close",
                                ItemFilter{.capabilityKeys = TextSet{"activate"}}};
    const InputBinding everywhere{PointerButton::primary, none, "activate", std::nullopt};
    // Members are written in alphabetical order, and an absent filter is left out rather than
    // written as null.
    EXPECT_EQ(platform::dumpCompact(toJson(everywhere)),
              R"({"button":{"primary":{}},"invokes":"activate","modifiers":0})");
    EXPECT_EQ(platform::dumpCompact(toJson(filtered)),
              R"({"appliesTo":{"capabilityKeys":["activate"]},"button":{"middle":{}},)"
              R"("invokes":"app.vorlane.window.close","modifiers":4})");
    EXPECT_EQ(roundTrip(filtered), filtered);
    EXPECT_EQ(roundTrip(everywhere), everywhere);
    // An explicit null reads the same as a missing member, and the order of the members in the
    // text does not matter.
    EXPECT_EQ(
        decodeText<InputBinding>(
            R"({"button":{"primary":{}},"modifiers":0,"invokes":"activate","appliesTo":null})"),
        everywhere);
    EXPECT_NE(decodeText<InputBinding>(
                  R"({"button":{"primary":{}},"modifiers":0,"invokes":"activate","appliesTo":{}})"),
              everywhere); // a filter without criteria is still a filter

    const BarSurfaceBinding menu{PointerButton::secondary, control, "app.vorlane.menu"};
    const GestureBinding step{GestureDirection::mainEnd, shift, "app.vorlane.next"};
    EXPECT_EQ(roundTrip(menu), menu);
    EXPECT_EQ(roundTrip(step), step);

    const struct {
        const char* what;
        std::optional<DecodingError> error;
        DecodingError::Kind kind;
        // Dotted path to the failing member. For a missing key it ends in that key; for a case
        // object with no known name it stops at the field holding the object, so the unknown "up"
        // is reported at "direction".
        const char* path;
    } cases[] = {
        {"input without button", decodeFailure<InputBinding>(R"({"modifiers":0,"invokes":"a"})"),
         DecodingError::Kind::keyNotFound, "button"},
        {"input with text modifiers",
         decodeFailure<InputBinding>(R"({"button":{"primary":{}},"modifiers":"0","invokes":"a"})"),
         DecodingError::Kind::typeMismatch, "modifiers"},
        {"input without invokes",
         decodeFailure<InputBinding>(R"({"button":{"primary":{}},"modifiers":0})"),
         DecodingError::Kind::keyNotFound, "invokes"},
        {"input with a bad filter",
         decodeFailure<InputBinding>(
             R"({"button":{"primary":{}},"modifiers":0,"invokes":"a","appliesTo":{"traits":"x"}})"),
         DecodingError::Kind::typeMismatch, "appliesTo.traits"},
        {"surface without modifiers",
         decodeFailure<BarSurfaceBinding>(R"({"button":{"primary":{}},"invokes":"a"})"),
         DecodingError::Kind::keyNotFound, "modifiers"},
        {"gesture without direction",
         decodeFailure<GestureBinding>(R"({"modifiers":0,"invokes":"a"})"),
         DecodingError::Kind::keyNotFound, "direction"},
        {"gesture with a bad direction",
         decodeFailure<GestureBinding>(R"({"direction":{"up":{}},"modifiers":0,"invokes":"a"})"),
         DecodingError::Kind::typeMismatch, "direction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind(), c.kind);
        EXPECT_EQ(c.error->codingPathText(), c.path);
    }
}

} // namespace
} // namespace vorlane
