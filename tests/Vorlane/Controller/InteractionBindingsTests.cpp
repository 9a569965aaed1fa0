// What the controller answers for a click or a scroll: the stored binding of each slot, falling
// back to its shipped action alone; a user group's click override for its members and its
// chrome, and for nothing else; and the scroll direction the natural-direction switch gives.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/StoredInteractionBindings.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Scope = InteractionScope;
using Vector = InteractionVector;
using Action = std::optional<InteractionAction>;

constexpr auto activate = InteractionAction::activate;
constexpr auto cycle = InteractionAction::cycle;

// The controller is built once in SetUp, before any setting is seeded, so every answer a test asks
// for must come from the live store and not from a copy taken at build time. The cases of one test
// share that controller, its store and its groups; each case therefore seeds again before it asks.
class InteractionBindingsTest : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
    }

    // Seeds the whole bag under the group membership identifier, and an empty map seeds an empty
    // bag. The tables rely on a seed replacing what the case before left: the last slot case
    // expects the top-level scroll to cycle, although earlier cases stored "activate" and "Cycle"
    // under that very key.
    void store(const std::map<std::string, SettingsValue>& values) {
        SettingsBag bag;
        for (const auto& [key, value] : values) {
            bag.values.insert_or_assign(key, value);
        }
        settingsStore()->seed(std::move(bag), builtin::groupMembership);
    }
    // Saves a group of two window items whose identities carry the token, so groups A and B share
    // no member. The knobs table calls this for the same two tokens on every turn and relies on
    // the later save taking the place of the earlier record, knobs included.
    void group(const std::string& token, const std::map<std::string, SettingsValue>& knobs) {
        // Members of their own: an item belongs to one group at most.
        UserGroupRecord record{
            token,
            "Work",
            {ItemIdentity{"window:org.a:" + token}, ItemIdentity{"window:org.b:" + token}},
            GroupFlavour::memberStrip,
            {}};
        for (const auto& [key, value] : knobs) {
            record.knobs.values.insert_or_assign(key, value);
        }
        userGroups->save(record);
    }
};

SettingsValue text(const char* value) {
    return SettingsValue::text(value);
}

// Pins both halves of a lookup: with nothing stored a slot gives its shipped action, and with a
// value under "binding.<scope>.<vector>" it gives that value. Text that is no known action reads
// as no action, so "Cycle" gives nothing where a missing value gives cycle.
TEST_F(InteractionBindingsTest, EachSlotReadsItsStoredTextOrItsShippedAction) {
    struct Case {
        const char* name;
        std::map<std::string, SettingsValue> stored;
        Scope scope;
        Vector vector;
        // An empty optional means the click or scroll does nothing, whether the slot is missing,
        // ships without an action or stores "none".
        Action expected;
    };
    const std::vector<Case> cases{
        {"a top-level click activates", {}, Scope::topLevel, Vector::click, activate},
        {"a top-level scroll cycles", {}, Scope::topLevel, Vector::scroll, cycle},
        {"a background click does nothing", {}, Scope::background, Vector::click, std::nullopt},
        {"a background scroll activates", {}, Scope::background, Vector::scroll, activate},
        {"a member click activates", {}, Scope::child, Vector::click, activate},
        {"a chrome click cycles", {}, Scope::container, Vector::click, cycle},
        {"a chrome scroll cycles", {}, Scope::container, Vector::scroll, cycle},
        {"a member scroll has no slot", {}, Scope::child, Vector::scroll, std::nullopt},
        {"a stored member scroll is no slot either",
         {{"binding.child.scroll", text("activate")}},
         Scope::child,
         Vector::scroll,
         std::nullopt},
        {"a stored background click is no slot either",
         {{"binding.background.click", text("activate")}},
         Scope::background,
         Vector::click,
         std::nullopt},
        {"a stored action replaces the shipped one",
         {{"binding.topLevel.scroll", text("activate")}},
         Scope::topLevel,
         Vector::scroll,
         activate},
        {"a capitalised action reads as none, not as the default",
         {{"binding.topLevel.scroll", text("Cycle")}},
         Scope::topLevel,
         Vector::scroll,
         std::nullopt},
        {"a stored none does nothing",
         {{"binding.container.click", text("none")}},
         Scope::container,
         Vector::click,
         std::nullopt},
        {"another slot's value leaves this one at its default",
         {{"binding.topLevel.click", text("none")}},
         Scope::topLevel,
         Vector::scroll,
         cycle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        EXPECT_EQ(controller->interactionBindings()->stored(c.scope, c.vector), c.expected);
        // With no group token there is no override to consult, so resolving must agree with the
        // stored binding in every case.
        EXPECT_EQ(controller->interactionBindings()->resolve(c.scope, c.vector, std::nullopt),
                  c.expected);
    }
}

// Resolution asks the group's knob first, then the stored binding, then the shipped action. With
// "none" stored for the chrome and a knob of "activate" on group A, a chrome click in A activates,
// while the same click in B, which has no knobs, still does nothing.
TEST_F(InteractionBindingsTest, AGroupsKnobsOverrideOnlyClicksOnItsMembersAndItsChrome) {
    struct Case {
        const char* name;
        std::map<std::string, SettingsValue> stored;
        std::map<std::string, SettingsValue> knobs;
        Scope scope;
        Vector vector;
        // The token of the group the click belongs to; empty for a member outside any group. A
        // token no saved group carries, such as the one ending in Z, is treated like an empty one
        // and leaves the stored binding in force.
        std::optional<std::string> container;
        Action expected;
    };
    const std::string work = "group:usergroup:A";
    const std::string other = "group:usergroup:B";
    // A chrome click ships as cycle, so a knob of "cycle" would look the same as no knob at all.
    // Storing "none" underneath makes the knob's effect visible.
    const std::map<std::string, SettingsValue> noneOnChrome{
        {"binding.container.click", text("none")}};
    // A knob of "none" is an answer and ends the lookup with no action. A knob of "default", an
    // unknown text or a value that is no text is passed over, and the lookup goes on to the stored
    // binding. So "Cycle" as a knob leaves a member click at activate, whereas "Cycle" as a stored
    // binding silences its slot.
    const std::vector<Case> cases{
        {"the knob brings back a chrome click stored as none",
         noneOnChrome,
         {{"binding.container.click", text("activate")}},
         Scope::container,
         Vector::click,
         work,
         activate},
        {"the knob may cycle where none is stored",
         noneOnChrome,
         {{"binding.container.click", text("cycle")}},
         Scope::container,
         Vector::click,
         work,
         cycle},
        {"another group keeps the stored none",
         noneOnChrome,
         {{"binding.container.click", text("activate")}},
         Scope::container,
         Vector::click,
         other,
         std::nullopt},
        {"members of the group cycle",
         {},
         {{"binding.child.click", text("cycle")}},
         Scope::child,
         Vector::click,
         work,
         cycle},
        {"members of another group keep the default",
         {},
         {{"binding.child.click", text("cycle")}},
         Scope::child,
         Vector::click,
         other,
         activate},
        {"members outside any group keep the default",
         {},
         {{"binding.child.click", text("cycle")}},
         Scope::child,
         Vector::click,
         std::nullopt,
         activate},
        {"a knob of none silences the members",
         {},
         {{"binding.child.click", text("none")}},
         Scope::child,
         Vector::click,
         work,
         std::nullopt},
        {"default keeps the stored binding",
         {{"binding.child.click", text("cycle")}},
         {{"binding.child.click", text("default")}},
         Scope::child,
         Vector::click,
         work,
         cycle},
        {"an unknown knob keeps the binding",
         {},
         {{"binding.child.click", text("Cycle")}},
         Scope::child,
         Vector::click,
         work,
         activate},
        {"a knob that is no text keeps the binding",
         {},
         {{"binding.child.click", SettingsValue::boolean(true)}},
         Scope::child,
         Vector::click,
         work,
         activate},
        {"a knob under the chrome's scroll key has no effect",
         {},
         {{"binding.container.scroll", text("activate")}},
         Scope::container,
         Vector::scroll,
         work,
         cycle},
        {"a top-level click takes no knob",
         {},
         {{"binding.container.click", text("none")}},
         Scope::topLevel,
         Vector::click,
         work,
         activate},
        {"a token naming no group is no token",
         noneOnChrome,
         {{"binding.container.click", text("activate")}},
         Scope::container,
         Vector::click,
         "group:usergroup:Z",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        group(work, c.knobs);
        // Group B is saved without knobs, so the cases about another group test a group that
        // exists rather than an unknown token.
        group(other, {});
        EXPECT_EQ(controller->interactionBindings()->resolve(c.scope, c.vector, c.container),
                  c.expected);
    }
}

// Natural direction is the default, and scrolls are inverted just for a stored false, as a boolean
// or as the exact text "false". "False" is not recognised and counts like a missing value.
TEST_F(InteractionBindingsTest, OnlyTheNaturalDirectionSwitchedOffInvertsScrolls) {
    struct Case {
        const char* name;
        std::optional<SettingsValue> stored;
        bool inverts;
    };
    const std::vector<Case> cases{
        {"not stored", std::nullopt, false},
        {"stored on as text", text("true"), false},
        {"stored on", SettingsValue::boolean(true), false},
        {"stored off as text", text("false"), true},
        {"stored off", SettingsValue::boolean(false), true},
        {"stored as other text", text("False"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, SettingsValue> values;
        // An empty optional leaves the key out of the bag altogether, which is how the "not
        // stored" case differs from a stored value.
        if (c.stored) {
            values.emplace("natural-scroll-direction", *c.stored);
        }
        store(values);
        EXPECT_EQ(controller->interactionBindings()->invertsScrollDirection(), c.inverts);
        EXPECT_EQ(inputBar()->invertsScrollDirection(), c.inverts) << "the input router's port";
    }
}

} // namespace
} // namespace vorlane
