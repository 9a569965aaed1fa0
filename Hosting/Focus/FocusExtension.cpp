// The Focus mode extension, its readers and its page.
#include "Hosting/Focus/FocusExtension.h"

#include "Engine/Configuration/SettingsPaneRegistrar.h"
#include "Engine/Contributions/InputBindingRegistry.h"
#include "Engine/Extensions/Contribution.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Hosting/Focus/FocusMarks.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

// The planted fault of the page: the Focus mode row is declared without its caption.
constexpr std::string_view focusModeRowUncaptionedFault = "focus-mode-row-uncaptioned";

// Describes the Focus page as data, registers what the extension contributes and turns stored
// settings text into typed values. The small helpers build rows bound to a settings key, and
// settingsPage arranges them into three sections. The constructor only stores its arguments and
// makes the manifest; activate does the registering and derives the ids of the decoration and the
// page from the manifest's id. The readers at the end keep no state: each takes the stored text,
// which may be absent, and gives a usable value for absent or unknown text too. The option values
// on the page and the words the readers parse have to stay the same.
SettingsBinding bound(std::string_view key) {
    return SettingsBinding{std::string(key), std::nullopt};
}

// An absent condition leaves the row without one, as for the two main switches. The label and key
// are copied from their views, while the other texts are moved into the row.
SettingsRow toggle(std::string_view label, std::vector<std::string> keywords, std::string caption,
                   bool defaultValue, std::optional<SettingsCondition> visibleWhen,
                   std::string_view key) {
    return SettingsRow::toggle(SettingsToggle{std::string(label), std::move(keywords),
                                              std::move(caption), defaultValue,
                                              std::move(visibleWhen), bound(key)});
}

// In each option the first text is the label people read and the second is the value that is
// stored. The default is one of the stored values and not a label.
SettingsRow picker(std::string_view label, std::vector<std::string> keywords,
                   std::vector<PickerOption> options, std::string_view defaultValue,
                   std::string caption, std::optional<SettingsCondition> visibleWhen,
                   std::string_view key) {
    return SettingsRow::picker(SettingsPicker{
        std::string(label), std::move(keywords), std::move(options), std::string(defaultValue),
        std::move(caption), std::move(visibleWhen), bound(key)});
}

// Uses the same floor and ceiling that fraction clamps to, so a position the slider offers is not
// altered when it is read back.
SettingsRow percentSlider(std::string_view label, std::vector<std::string> keywords,
                          double defaultValue, std::string caption,
                          std::optional<SettingsCondition> visibleWhen, std::string_view key) {
    return SettingsRow::continuousSlider(SettingsContinuousSlider{
        std::string(label), std::move(keywords), FocusExtension::sizePercentFloor,
        FocusExtension::sizePercentCeiling, 1, defaultValue, std::string("%"), std::move(caption),
        std::move(visibleWhen), bound(key)});
}

// Everything but the exact text "true" counts as off: an absent value, an empty text, "True" and
// "1" alike. The conditions on the page compare with the same word.
bool exactlyTrue(const FocusExtension::Stored& stored) {
    return stored && *stored == "true";
}

double fraction(const FocusExtension::Stored& stored) {
    if (!stored) {
        return 1.0;
    }
    // Starts at the ceiling so that text which is not a number gives the largest size, and not the
    // smallest.
    double percent = FocusExtension::sizePercentCeiling;
    if (const auto parsed = platform::parseCFloatingPoint(*stored)) {
        percent = *parsed;
    }
    // NaN goes to the floor.
    percent = platform::clampToBand(percent, FocusExtension::sizePercentFloor,
                                    FocusExtension::sizePercentCeiling);
    return percent / 100.0;
}

} // namespace

// Nothing is registered yet. The id is moved into the manifest and read from there later. The
// modifier is a fixed value, whereas the enabled state, the marking and the two sets of
// applications come as callables that the contributions are handed in activate.
FocusExtension::FocusExtension(std::string id, FocusAddModifier addModifier,
                               std::function<bool()> isEnabled, BundleIDs excluded,
                               std::function<bool()> isMarkingConcealed, BundleIDs concealed)
    : manifest_(makeManifest(std::move(id))), addModifier_(addModifier),
      isEnabled_(std::move(isEnabled)), excluded_(std::move(excluded)),
      isMarkingConcealed_(std::move(isMarkingConcealed)), concealed_(std::move(concealed)) {}

// Runs while the object's members are still being initialised, so it may use only its argument and
// constants. The four kinds listed under contributes are the four that activate registers; a
// contribution added there belongs in this list too.
ExtensionManifest FocusExtension::makeManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = std::string(name);
    manifest.summary = std::string(summary);
    manifest.contributes = {ContributionKind::settingsPane, ContributionKind::inputBinding,
                            ContributionKind::menu, ContributionKind::itemDecoration};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Focus"}};
    return manifest;
}

void FocusExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("FocusExtension.activate");
    // A modifier setting without a key combination registers no click binding at all, so the
    // primary button gets no second meaning. The combination is taken from the value given to the
    // constructor, so a changed setting does not reach a binding that is already registered.
    if (const auto modifiers = modifierSet(addModifier_)) {
        (void)context->inputBindings()->registerBindings({InputBinding{
            PointerButton::primary, *modifiers, std::string(addToSetVerb), std::nullopt}});
    }
    (void)context->contribute(Contribution::menu(
        std::make_shared<FocusPinMenu>(std::string(neverHideVerb), isEnabled_, excluded_)));
    (void)context->contribute(
        Contribution::itemDecoration(std::make_shared<FocusConcealedDecoration>(
            manifest_.id + ".concealed", isMarkingConcealed_, concealed_)));
    (void)context->settingsPane()->registerPage(settingsPage(manifest_.id));
}

// Builds the whole page from constants and the id, without reading any stored setting. Rows that
// make sense only while a switch is on carry a condition on that switch's key, so the page can
// react to the stored value.
SettingsPage FocusExtension::settingsPage(const std::string& id) {
    // Both conditions ask for the text "true", the same word the readers isEnabled and
    // isMaximizing require. A row and the behaviour it controls therefore agree on what counts as
    // on.
    const SettingsCondition focusOn(std::string(enabledConfigKey), {"true"});
    const SettingsCondition maximizeOn(std::string(maximizeConfigKey), {"true"});

    std::vector<SettingsRow> focus;
    // The main switch has no condition; if it depended on itself, there would be no way to turn
    // Focus mode on from this page.
    focus.push_back(toggle(enabledConfigLabel,
                           {"focus", "hide", "others", "conceal", "distraction"},
                           "Hides other apps while one app has focus.", defaultEnabled,
                           std::nullopt, enabledConfigKey));
    // Works on the last row, so it must stay directly after the push of the Focus mode row; a row
    // added in between would lose its caption instead. The toggle is copied out, changed and made
    // into a new row.
    if (platform::plantedFault(focusModeRowUncaptionedFault)) {
        auto uncaptioned = *focus.back().control<SettingsToggle>();
        uncaptioned.caption.reset();
        focus.back() = SettingsRow::toggle(std::move(uncaptioned));
    }
    focus.push_back(toggle(neverHideRowConfigLabel,
                           {"focus", "item menu", "context menu", "right-click", "row", "protect",
                            "never hide", "exclude"},
                           "Adds Never hide in Focus mode to an item menu, a second way to change "
                           "the list below. A protected app reads Stop protecting from Focus mode.",
                           defaultNeverHideRowShown, focusOn, neverHideRowConfigKey));
    // The stored values are "app" and "group". The reader unit falls back to the focused app for
    // any text its parser does not know.
    focus.push_back(picker(unitConfigLabel, {"focus", "unit", "group", "app", "keep", "visible"},
                           {{"The focused app", "app"}, {"The focused window's group", "group"}},
                           defaultUnit,
                           "Chooses what stays on screen. The group option keeps every app "
                           "holding a window in that group.",
                           focusOn, unitConfigKey));
    // The labels name the keys as Alt and Super, while the stored values are "option" and
    // "command". The values are what the reader parses, so a label can be reworded freely but a
    // value cannot.
    focus.push_back(picker(addModifierConfigLabel,
                           {"focus", "set", "second", "modifier", "click", "option", "command"},
                           {{"Off", "off"},
                            {"Alt-click", "option"},
                            {"Ctrl-click", "control"},
                            {"Shift-click", "shift"},
                            {"Super-click", "command"}},
                           defaultAddModifier,
                           "Adds a second app beside the focused one, so both stay on screen. A "
                           "plain click returns to one app.",
                           focusOn, addModifierConfigKey));
    // Each value here equals the text toString gives for a FocusPeekModifier. A value changed on
    // one side only would no longer parse, and peekModifier would then read the user's choice as
    // off.
    focus.push_back(picker(peekModifierConfigLabel,
                           {"focus", "peek", "hold", "reveal", "glance", "look"},
                           {{"Off", "off"},
                            {"Point at its bar item", "hover"},
                            {"Hold Alt", "option"},
                            {"Hold Ctrl", "control"},
                            {"Hold Shift", "shift"},
                            {"Hold Super", "command"}},
                           defaultPeekModifier,
                           "Brings a hidden app back to look at. Pointing reveals the one under "
                           "the pointer, and a held key reveals them all.",
                           focusOn, peekModifierConfigKey));
    // The values are the three words parseFocusLaunchRule knows. A value it does not know is read
    // as "focus", so a mismatch would make a new app take the screen.
    focus.push_back(picker(
        launchRuleConfigLabel, {"focus", "launch", "open", "new", "app", "rule"},
        {{"Takes the screen", "focus"}, {"Hides at once", "hide"}, {"Is left alone", "leave"}},
        defaultLaunchRule, "Decides what happens when an app opens while Focus mode runs.", focusOn,
        launchRuleConfigKey));
    focus.push_back(toggle(markConcealedConfigLabel,
                           {"focus", "mark", "dim", "hidden", "concealed", "indicator"},
                           "Dims the bar item of every app Focus mode hid, so a hidden app never "
                           "reads as a crashed one.",
                           defaultMarkConcealed, focusOn, markConcealedConfigKey));

    SettingsList list;
    list.key = std::string(listViewKey);
    list.label = "Apps";
    list.keywords = {"focus", "exclude", "exception", "never", "hide", "keep", "app"};
    list.caption = "Keeps an app on screen while Focus mode clears the rest. A quit app keeps its "
                   "choice, so relaunching it restores the exception.";
    list.reorders = false;
    list.toggleLabel = "Never hide";
    list.toggleColumnTitle = "Never hide";
    list.emptyState =
        SettingsListEmptyState{"No apps are running.", "Open an app to list it here."};
    // The condition sits on the list itself, because the section around it is given none. It is
    // the same one the rows of the first section use.
    list.visibleWhen = focusOn;

    std::vector<SettingsRow> maximize;
    // Carries no condition on Focus mode, so it can be set beforehand, although its effect is
    // described as lasting only while Focus mode is on. The rows after it depend on this switch
    // alone and not on the Focus mode one.
    maximize.push_back(toggle(maximizeConfigLabel,
                              {"maximize", "resize", "fill", "screen", "focus"},
                              "Resizes the focused window while Focus mode is on.", defaultMaximize,
                              std::nullopt, maximizeConfigKey));
    maximize.push_back(toggle(divideConfigLabel,
                              {"maximize", "split", "divide", "side", "half", "tile"},
                              "Gives each app in the visible set an equal share of the space, side "
                              "by side.",
                              defaultDivide, maximizeOn, divideConfigKey));
    // The row stores a percent and widthFraction turns it into a share between zero and one
    // hundred percent of the area, held to the slider's own range. The height row below works the
    // same way.
    maximize.push_back(percentSlider(widthConfigLabel, {"maximize", "width", "size", "screen"},
                                     defaultWidthPercent,
                                     "Sets the maximized window's width as a percent of the "
                                     "screen space left after the bar.",
                                     maximizeOn, widthConfigKey));
    maximize.push_back(percentSlider(heightConfigLabel, {"maximize", "height", "size", "screen"},
                                     defaultHeightPercent,
                                     "Sets the maximized window's height as a percent of the "
                                     "screen space left after the bar.",
                                     maximizeOn, heightConfigKey));
    // The horizontal values are "leading", "center" and "trailing", the vertical ones below "top",
    // "center" and "bottom". The two sets have separate parsers, so the words cannot be exchanged
    // between them.
    maximize.push_back(
        picker(xAlignConfigLabel, {"maximize", "align", "horizontal", "left", "right", "center"},
               {{"Leading", "leading"}, {"Center", "center"}, {"Trailing", "trailing"}},
               defaultXAlign, "Sets where the window sits when its width is less than the screen.",
               maximizeOn, xAlignConfigKey));
    maximize.push_back(
        picker(yAlignConfigLabel, {"maximize", "align", "vertical", "top", "bottom", "center"},
               {{"Top", "top"}, {"Center", "center"}, {"Bottom", "bottom"}}, defaultYAlign,
               "Sets where the window sits when its height is less than the screen.", maximizeOn,
               yAlignConfigKey));

    // The page id is the extension's id with ".settings" added, so two ids give two different
    // pages. The rows and the list are moved into their sections, and the local variables must not
    // be used after this.
    return SettingsPage{id + ".settings",
                        "Focus",
                        {SettingsSection{"Focus", std::move(focus)},
                         SettingsSection{"Never hide", {SettingsRow::list(std::move(list))}},
                         SettingsSection{"Maximize", std::move(maximize)}},
                        {}};
}

bool FocusExtension::isEnabled(const Stored& stored) {
    return exactlyTrue(stored);
}

bool FocusExtension::isMaximizing(const Stored& stored) {
    return exactlyTrue(stored);
}

bool FocusExtension::isDividing(const Stored& stored) {
    return exactlyTrue(stored);
}

// The opposite default of the other switches: only the exact text "false" turns marking off. An
// absent or unknown value leaves it on, so hidden apps stay marked until the user says otherwise.
bool FocusExtension::isMarkingConcealed(const Stored& stored) {
    return !(stored && *stored == "false");
}

// An absent value and an unknown text both end at app. The second is caught by value_or, as in the
// readers that follow.
FocusUnit FocusExtension::unit(const Stored& stored) {
    return stored ? parseFocusUnit(*stored).value_or(FocusUnit::app) : FocusUnit::app;
}

// Falls back to option and not to off, so the click works before the user has chosen anything.
// Only a text that parses as off turns it off.
FocusAddModifier FocusExtension::addModifier(const Stored& stored) {
    return stored ? parseFocusAddModifier(*stored).value_or(FocusAddModifier::option)
                  : FocusAddModifier::option;
}

// Falls back to off, so a text that cannot be read does not start peeks. For that value eventFlag
// gives no key to watch.
FocusPeekModifier FocusExtension::peekModifier(const Stored& stored) {
    return stored ? parseFocusPeekModifier(*stored).value_or(FocusPeekModifier::off)
                  : FocusPeekModifier::off;
}

// The fallback, focus, treats a launched app like any other activation, since
// FocusLaunchPolicy::outcome gives focusActivated in both cases.
FocusLaunchRule FocusExtension::launchRule(const Stored& stored) {
    return stored ? parseFocusLaunchRule(*stored).value_or(FocusLaunchRule::focus)
                  : FocusLaunchRule::focus;
}

// Falls back to center in the code itself and not through defaultXAlign, so a change of the page's
// default has to be made here as well. The vertical reader below is built the same way.
MaximizeFrame::XAlignment FocusExtension::xAlignment(const Stored& stored) {
    return stored
               ? MaximizeFrame::parseXAlignment(*stored).value_or(MaximizeFrame::XAlignment::center)
               : MaximizeFrame::XAlignment::center;
}

MaximizeFrame::YAlignment FocusExtension::yAlignment(const Stored& stored) {
    return stored
               ? MaximizeFrame::parseYAlignment(*stored).value_or(MaximizeFrame::YAlignment::center)
               : MaximizeFrame::YAlignment::center;
}

// Width and height share one conversion, so both treat absent, unreadable and out of range values
// alike.
double FocusExtension::widthFraction(const Stored& stored) {
    return fraction(stored);
}

double FocusExtension::heightFraction(const Stored& stored) {
    return fraction(stored);
}

// Passes the optional on as it is, so an absent value is also left to decodeExclusions.
std::set<std::string> FocusExtension::exclusions(const Stored& stored) {
    return FocusUnitResolution::decodeExclusions(stored);
}

// The set names what is to be left out, not what is shown: the exact text "false" puts the verb of
// the switched-off row in it. Any other text, or none, gives an empty set, so the row is there
// until it is turned off.
std::set<std::string> FocusExtension::neverHideRowVisibility(const Stored& stored) {
    if (stored && *stored == "false") {
        return {std::string(neverHideVerb)};
    }
    return {};
}

} // namespace vorlane
