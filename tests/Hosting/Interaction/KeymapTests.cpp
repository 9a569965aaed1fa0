// Key combinations (text forms, parsing, exact matching), the keymap from declared defaults and
// stored overrides with its collision rules, the keyboard access preference, and the "Shortcuts"
// extension loaded through the extension loader.
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/KeyboardAccessPreference.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Interaction/ShortcutsExtension.h"

#include "Platform/UI/Events.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Drives the keyboard shortcut path from text to trigger: text is parsed into a combination of
// modifier bits and a key code, declared defaults and stored overrides are resolved into a keymap,
// and a key press is looked up in that keymap. Two commands on one combination cancel each other
// out, so lookup and installation leave both aside. The last tests load the settings extension
// into a host and check that its rows bind the storage keys the live keymap reads. The masks below
// are raw event bits; caps lock and the function key lie outside the combination mask.
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t function = 0x800000;

// Pins the literals above to the platform's own constants. The later tests build combinations from
// these literals, so a drifting bit shows up here first and not as a puzzling mismatch further
// down.
TEST(KeyCombo, UsesTheEventsOwnModifierBits) {
    EXPECT_EQ(shift, platform::modifier::shift);
    EXPECT_EQ(control, platform::modifier::control);
    EXPECT_EQ(option, platform::modifier::option);
    EXPECT_EQ(command, platform::modifier::command);
    EXPECT_EQ(KeyCombo::comboMask, platform::modifier::keys);
    EXPECT_EQ(KeyCombo::parse("left")->keyCode, platform::keycode::leftArrow);
    EXPECT_EQ(KeyCombo::parse("escape")->keyCode, platform::keycode::escape);
}

TEST(KeyCombo, WritesItsThreeTextForms) {
    struct Case {
        KeyCombo combo;
        // The lower-case form joined by plus signs. It is the one parse reads back, so it has to
        // stay stable for combinations kept as text.
        const char* description;
        const char* displayName;
        // Modifier symbols run together without a separator, and a key that has no symbol of its
        // own shows its name, as F9 does.
        const char* symbols;
    };
    // Modifiers come out as control, option, shift, command. For key 50 the given bits are
    // 0x100000 + 0x20000 + 0x10000 = 0x130000; masking drops 0x10000, and the remaining 0x120000
    // reads as shift then command.
    const Case cases[] = {
        {KeyCombo(control | option, 123), "control+option+left", "Ctrl-Alt-Left",
         "\u2303\u2325\u2190"},
        // A key this keyboard has no place for keeps its code.
        {KeyCombo(command, 10), "command+key10", "Super-Key10", "\u2318key10"},
        {KeyCombo(control | option, 31), "control+option+o", "Ctrl-Alt-O", "\u2303\u2325O"},
        {KeyCombo(option | shift | command, 31), "option+shift+command+o", "Alt-Shift-Super-O",
         "\u2325\u21E7\u2318O"},
        {KeyCombo(0, 40), "k", "K", "K"},
        {KeyCombo(0, 101), "f9", "F9", "F9"},
        {KeyCombo(control, 116), "control+pageup", "Ctrl-Page Up", "\u2303\u21DE"},
        {KeyCombo(shift, 27), "shift+minus", "Shift-Minus", "\u21E7-"},
        // Caps lock is masked away; modifiers keep table order whatever bits are given.
        {KeyCombo(command | shift | capsLock, 50), "shift+command+`", "Shift-Super-`",
         "\u21E7\u2318`"},
        {KeyCombo(0, 49), "space", "Space", "\u2423"},
        {KeyCombo(command | option | control | shift, 29), "control+option+shift+command+0",
         "Ctrl-Alt-Shift-Super-0", "\u2303\u2325\u21E7\u23180"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.combo.description(), c.description);
        EXPECT_EQ(c.combo.displayName(), c.displayName);
        EXPECT_EQ(c.combo.symbolDescription(), c.symbols);
    }
}

TEST(KeyCombo, ParsesNamesInAnyOrderAndCase) {
    EXPECT_EQ(KeyCombo::parse("option+shift+command+return"),
              KeyCombo(option | shift | command, 36));
    EXPECT_EQ(KeyCombo::parse("RETURN"), KeyCombo(0, 36));
    // Spaces and tabs around a part are trimmed, and case is ignored.
    EXPECT_EQ(KeyCombo::parse(" Command + \tLeft "), KeyCombo(command, 123));
    // The key may come before its modifiers. Splitting at the plus signs gives left, control, an
    // empty part, control and an empty part: empty parts are skipped and the repeated modifier
    // counts once.
    EXPECT_EQ(KeyCombo::parse("left+control++control+"), KeyCombo(control, 123));
    // Every description of a nameable key reads back.
    for (std::uint16_t code = 0; code < 200; ++code) {
        // Codes without a name must be skipped: code 10 is described as key10, a numbered form
        // that parse does not accept.
        if (KeyCombo::isNameable(code)) {
            const KeyCombo combo(control | command, code);
            EXPECT_EQ(KeyCombo::parse(combo.description()), combo) << code;
        }
    }
}

TEST(KeyCombo, RefusesWhatIsNoSingleNamedKey) {
    // The refusals fall into groups: no key at all, two keys, and names the parser does not know.
    // A numbered form is refused even when its code has a name, as 12 does. The display spelling
    // ctrl is not a parsing name, and the minus key is written as a word, not as its character.
    for (const char* text : {"", "+", "command", "command+shift", "command+a+b", "left+right",
                             "command+key12", "command + le ft", "ctrl+left", "f13", "-"}) {
        EXPECT_EQ(KeyCombo::parse(std::string(text)), std::nullopt) << text;
    }
    // Absent text gives the same empty result as unparsable text, so a caller that must tell the
    // two apart has to check before parsing.
    EXPECT_EQ(KeyCombo::parse(std::nullopt), std::nullopt);
    EXPECT_TRUE(KeyCombo::isNameable(50));
    EXPECT_TRUE(KeyCombo::isNameable(12));
    EXPECT_TRUE(KeyCombo::isNameable(101));
    EXPECT_FALSE(KeyCombo::isNameable(10));
    EXPECT_FALSE(KeyCombo::isNameable(0xFFFF));
}

TEST(KeyCombo, MatchesExactlyItsModifiers) {
    const KeyCombo combo(command, 123);
    EXPECT_TRUE(combo.matches(command, 123));
    // Caps lock and the function key never count.
    EXPECT_TRUE(combo.matches(command | capsLock | function, 123));
    // An extra modifier fails just as a missing one does, so command+left and shift+command+left
    // can belong to different commands.
    EXPECT_FALSE(combo.matches(command | shift, 123));
    EXPECT_FALSE(combo.matches(0, 123));
    EXPECT_FALSE(combo.matches(command, 124));
}

// Each entry holds an identifier, the label used in collision captions, and the default
// combination. The defaults resolve to key codes 124, 123 and 18, all with control and option.
const std::vector<DeclaredCommand> declared{
    {"app.vorlane.next", "Next window", "control+option+right"},
    {"app.vorlane.previous", "Previous window", "control+option+left"},
    {"app.vorlane.settings", "Open settings", "control+option+1"},
};

TEST(Keymap, DefaultsUnlessOverriddenAndAnUnparsableOverrideUnbinds) {
    // The four overrides take one path each: a parsable one replaces the default, an unparsable
    // one unbinds, an explicit empty one unbinds, and one for an undeclared command is ignored. Of
    // the four, one binding is left.
    const auto keymap =
        Keymap::resolve(declared, {{"app.vorlane.next", std::string("command+down")},
                                   {"app.vorlane.previous", std::string("command+key12")},
                                   {"app.vorlane.settings", std::nullopt},
                                   {"app.vorlane.undeclared", std::string("command+up")}});
    EXPECT_EQ(keymap.bindings,
              (std::map<std::string, KeyCombo>{{"app.vorlane.next", KeyCombo(command, 125)}}));
    // A command missing from the overrides keeps its default, unlike one present with an empty
    // value, which is unbound.
    EXPECT_EQ(Keymap::resolve(declared, {}).bindings,
              (std::map<std::string, KeyCombo>{
                  {"app.vorlane.next", KeyCombo(control | option, 124)},
                  {"app.vorlane.previous", KeyCombo(control | option, 123)},
                  {"app.vorlane.settings", KeyCombo(control | option, 18)}}));
    // A later declaration of an identifier replaces the earlier one.
    auto twice = declared;
    twice.push_back({"app.vorlane.next", "Next", "command+up"});
    EXPECT_EQ(Keymap::resolve(twice, {}).bindings.at("app.vorlane.next"), KeyCombo(command, 126));
}

TEST(Keymap, TheLiveKeymapReadsTheStoredCombinations) {
    std::map<std::string, std::string> stored{{"combo.app.vorlane.next", "nonsense"}};
    // Captures the map by reference, so the edits to it below are seen by the next live call. An
    // empty result means nothing is stored, which selects the default.
    const auto read = [&](const std::string& key) -> std::optional<std::string> {
        const auto found = stored.find(key);
        return found == stored.end() ? std::nullopt : std::optional(found->second);
    };
    // A stored combination that does not parse unbinds the command despite its default.
    EXPECT_FALSE(Keymap::live(declared, read).bindings.contains("app.vorlane.next"));
    stored.clear();
    EXPECT_EQ(Keymap::live(declared, read).bindings.at("app.vorlane.next"),
              KeyCombo(control | option, 124));
    // A single key without modifiers is a valid stored binding; escape is code 53 and is looked up
    // with no modifier bits.
    stored["combo.app.vorlane.settings"] = "escape";
    EXPECT_EQ(Keymap::live(declared, read).command(0, 53), "app.vorlane.settings");
}

TEST(Keymap, ACombinationBoundTwiceTriggersNeither) {
    // The override moves the first command onto control+option+1, the default of the settings
    // command, so both now hold key 18 with the same modifiers.
    const auto keymap = Keymap::resolve(declared, {{"app.vorlane.next", "control+option+1"}});
    EXPECT_EQ(keymap.collidingIDs(),
              (std::set<std::string>{"app.vorlane.next", "app.vorlane.settings"}));
    EXPECT_EQ(keymap.installable(),
              (std::map<std::string, KeyCombo>{
                  {"app.vorlane.previous", KeyCombo(control | option, 123)}}));
    // Neither command wins the shared combination, whatever the declaration order.
    EXPECT_EQ(keymap.command(control | option, 18), std::nullopt);
    EXPECT_EQ(keymap.command(control | option | capsLock, 123), "app.vorlane.previous");
    EXPECT_EQ(keymap.command(control | option | shift, 123), std::nullopt);

    EXPECT_EQ(keymap.collidingPartners("app.vorlane.next"),
              std::vector<std::string>{"app.vorlane.settings"});
    // The caption names the partner by its declared label, not its identifier, and it differs for
    // each side of the collision.
    EXPECT_EQ(keymap.collisionCaption("app.vorlane.next", declared),
              "Also bound to Open settings.");
    EXPECT_EQ(keymap.collisionCaption("app.vorlane.settings", declared),
              "Also bound to Next window.");
    EXPECT_EQ(keymap.collisionCaption("app.vorlane.previous", declared), std::nullopt);
    // An identifier without a binding gives an empty list, not an error.
    EXPECT_TRUE(keymap.collidingPartners("app.vorlane.unbound").empty());
}

TEST(Keymap, PartnersAreSortedAndUndeclaredOnesHaveNoLabel) {
    Keymap keymap;
    // Bindings are set directly, out of order and with four on one combination, so the result
    // shows both the sorting and that the asked command is left out of its own partners.
    keymap.bindings = {{"c", KeyCombo(command, 18)},
                       {"a", KeyCombo(command, 18)},
                       {"b", KeyCombo(command, 18)},
                       {"x", KeyCombo(command, 18)}};
    EXPECT_EQ(keymap.collidingPartners("b"), (std::vector<std::string>{"a", "c", "x"}));
    const std::vector<DeclaredCommand> labels{{"a", "Alpha", ""}, {"c", "Gamma", ""}};
    // The partner x has no label here and is dropped from the caption, though it still counts as a
    // partner.
    EXPECT_EQ(keymap.collisionCaption("b", labels), "Also bound to Alpha, Gamma.");
    // When no partner has a label the caption is absent, not a sentence with an empty list.
    EXPECT_EQ(keymap.collisionCaption("b", {}), std::nullopt);
}

TEST(KeyboardAccessPreference, OnUntilSwitchedOff) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    KeyboardAccessPreference preference(defaults);
    EXPECT_TRUE(preference.isEnabled());
    // A stored value that does not read as a boolean leaves the preference on, just like a missing
    // one.
    defaults->set(KeyboardAccessPreference::key, "no");
    EXPECT_TRUE(preference.isEnabled());
    preference.setEnabled(false);
    EXPECT_FALSE(preference.isEnabled());
    // The key is spelled out instead of taken from the constant, so renaming the constant's value,
    // which would orphan settings already stored, fails here.
    EXPECT_EQ(defaults->boolean("vorlane.accessibility.keyboardAccessEnabled"), false);
    preference.setEnabled(true);
    EXPECT_TRUE(preference.isEnabled());
}

TEST(ShortcutsExtension, CaptureViewKeysNameTheirCommand) {
    EXPECT_EQ(ShortcutsExtension::captureViewKey("app.vorlane.next"), "capture.app.vorlane.next");
    EXPECT_EQ(ShortcutsExtension::commandID("capture.app.vorlane.next"), "app.vorlane.next");
    // The bare prefix is still a capture key, for an empty identifier; a key with another prefix,
    // as on the next line, gives no value at all.
    EXPECT_EQ(ShortcutsExtension::commandID("capture."), "");
    EXPECT_EQ(ShortcutsExtension::commandID("combo.app.vorlane.next"), std::nullopt);
}

// A handler for registrations that need one. The co_return is what makes this a coroutine, so it
// yields a task that finishes without doing anything.
platform::Task<void> nothing() {
    co_return;
}

TEST(ShortcutsExtension, LoadsWithOneCaptureRowPerDeclaredCommand) {
    test_support::BuiltInHost host({});
    // Three commands are registered before loading, the middle one without a title or default
    // combination; it must get no row, which leaves two.
    auto& commands = host.registries->commands();
    (void)commands.registerCommand("app.vorlane.next", "Next window", "control+option+right",
                                   nothing);
    (void)commands.registerCommand("app.vorlane.undeclared", nothing);
    (void)commands.registerCommand("app.vorlane.settings", "Open settings", "control+option+1",
                                   nothing);
    auto extension = std::make_shared<ShortcutsExtension>("app.vorlane.shortcuts");
    const auto& manifest = extension->manifest();
    EXPECT_EQ(manifest.name, "Shortcuts");
    EXPECT_EQ(manifest.summary, "The keys that drive the bar's commands.");
    EXPECT_EQ(manifest.contributes, std::vector<ContributionKind>{ContributionKind::settingsPane});
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (std::map<std::string, std::string>{{"title", "Shortcuts"}}));
    ASSERT_EQ(host.load(extension), ActivationStatus::active());

    const auto pane = host.registries->settingsPanes().pane("app.vorlane.shortcuts");
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->page.id, "app.vorlane.shortcuts.settings");
    EXPECT_EQ(pane->page.title, "Shortcuts");
    ASSERT_EQ(pane->page.sections.size(), 1u);
    EXPECT_EQ(pane->page.sections[0].title, "Keys");
    const auto& rows = pane->page.sections[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    const auto* first = rows[0].control<SettingsCustomViewKey>();
    ASSERT_NE(first, nullptr);
    // The row's key carries the capture prefix, while its binding uses the combo prefix under
    // which the live keymap looks for overrides. The two prefixes must not be mixed up, or a
    // captured combination would not reach the keymap.
    EXPECT_EQ(*first,
              (SettingsCustomViewKey{
                  "capture.app.vorlane.next",
                  "Next window",
                  {"shortcut", "key", "keyboard", "bind", "combo"},
                  "Click the field, then press the key combination you want, or one key alone. "
                  "Escape alone cancels.",
                  false,
                  {SettingsBinding{"combo.app.vorlane.next", std::nullopt}},
                  std::nullopt}));
    // The second row belongs to the third registration, which proves the undeclared command was
    // passed over.
    EXPECT_EQ(rows[1].control<SettingsCustomViewKey>()->key, "capture.app.vorlane.settings");
}

TEST(ShortcutsExtension, WithoutDeclaredCommandsThePageHasAnEmptySection) {
    test_support::BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<ShortcutsExtension>("app.vorlane.shortcuts")),
              ActivationStatus::active());
    const auto pane = host.registries->settingsPanes().pane("app.vorlane.shortcuts");
    ASSERT_TRUE(pane.has_value());
    // The section stays on the page even with nothing to list, and its count is asserted before it
    // is indexed.
    ASSERT_EQ(pane->page.sections.size(), 1u);
    EXPECT_TRUE(pane->page.sections[0].rows.empty());
}

} // namespace
} // namespace vorlane
