// The window state marks and their settings.
#include "Sources/Decorations/FullscreenSignifierDecoration.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Decorations/DecorationSupport.h"

#include <utility>

namespace vorlane {

// Dims items whose window state is marked, and supplies the settings page and the readers of its
// two stored values. The extension passes its closure to the decoration on activation, and
// decorate runs it on every call, so a mark switched off takes effect at the next decoration
// without a new activation. The option values in the pickers and the texts the static readers
// compare against must stay the same.
FullscreenSignifierDecoration::FullscreenSignifierDecoration(std::string id,
                                                             HiddenSignifyStates hiddenStates)
    : id_(std::move(id)), hiddenStates_(std::move(hiddenStates)) {}

RenderAttributes FullscreenSignifierDecoration::decorate(const RenderAttributes& attributes,
                                                         const ItemFacts& facts) {
    platform::assertMainThread("FullscreenSignifierDecoration.decorate");
    // Calling an empty std::function would throw, so a missing closure counts as nothing hidden.
    const TextSet hidden = hiddenStates_ ? hiddenStates_() : TextSet{};
    for (const auto& state : SignifyTraits::stateKeys(facts.traits)) {
        // State keys come without the prefix while the hidden set holds full traits, so a key "x"
        // is looked up as "signify:x". One state that is not hidden is enough: with "signify:x"
        // hidden and "signify:y" not, the item is still dimmed.
        if (!textSetContains(hidden, std::string(SignifyTraits::prefix) + state)) {
            RenderAttributes result = attributes;
            // Assigned, not multiplied, and the loop ends here: two visible states still give
            // 0.72, not 0.5184.
            result.opacity = dimmedOpacity;
            return result;
        }
    }
    return attributes;
}

FullscreenSignifierExtension::FullscreenSignifierExtension(std::string id,
                                                           HiddenSignifyStates hiddenStates)
    : manifest_(
          decorationManifest(std::move(id), "Window State Marks",
                             "Marks a window that is full screen elsewhere, or one set aside.",
                             {ContributionKind::itemDecoration, ContributionKind::settingsPane})),
      hiddenStates_(std::move(hiddenStates)) {}

// The closure is copied into the decoration and the extension keeps its own, so a further
// activation would still have it to pass on.
void FullscreenSignifierExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("FullscreenSignifierExtension.activate");
    (void)context->contribute(
        Contribution::itemDecoration(std::make_shared<FullscreenSignifierDecoration>(
            decorationID(manifest_.id), hiddenStates_)));
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage FullscreenSignifierExtension::settingsPage() const {
    // The default "dim" has to agree with minimizedMarkStyle, which answers dim when nothing is
    // stored; otherwise the page would show one style while the reader returned another.
    SettingsPicker markStyle{std::string(minimizedMarkConfigLabel),
                             {"minimize", "minimise", "minimized", "hide", "away", "aside", "dim",
                              "mark", "off", "none", "window"},
                             {PickerOption{"None", "none"}, PickerOption{"Dim", "dim"}},
                             "dim",
                             "Marks a window you have put out of the way.",
                             std::nullopt,
                             SettingsBinding{std::string(minimizedMarkConfigKey), std::nullopt}};
    // The same holds here: "keeps-place" matches what minimizedWindowPlacement answers when
    // nothing is stored.
    SettingsPicker placement{
        std::string(minimizedPlacementConfigLabel),
        {"minimize", "minimise", "minimized", "fold", "collapse", "application", "app", "group",
         "place", "window"},
        {PickerOption{"Keeps its own place", "keeps-place"},
         PickerOption{"Folds into the application", "folds-into-application"}},
        "keeps-place",
        "Where a window you have put out of the way sits in the bar.",
        std::nullopt,
        SettingsBinding{std::string(minimizedPlacementConfigKey), std::nullopt}};
    return SettingsPage{settingsPageID(manifest_.id),
                        manifest_.name,
                        {SettingsSection{"Appearance", {SettingsRow::picker(std::move(markStyle))}},
                         SettingsSection{"Placement", {SettingsRow::picker(std::move(placement))}}},
                        {}};
}

MinimizedMarkStyle
FullscreenSignifierExtension::minimizedMarkStyle(const std::optional<std::string>& stored) {
    // The whole && expression is the condition of the ?:, and it tests for a value before reading
    // it. "none" gives hidden; "None", the option's title rather than its value, gives dim.
    return stored && *stored == rawValue(MinimizedMarkStyle::hidden) ? MinimizedMarkStyle::hidden
                                                                     : MinimizedMarkStyle::dim;
}

MinimizedWindowPlacement
FullscreenSignifierExtension::minimizedWindowPlacement(const std::optional<std::string>& stored) {
    // Unknown text ends at the same choice as the picker's default, so an unrecognised stored
    // value leaves windows in their own place.
    return stored && *stored == rawValue(MinimizedWindowPlacement::foldsIntoApplication)
               ? MinimizedWindowPlacement::foldsIntoApplication
               : MinimizedWindowPlacement::keepsPlace;
}

} // namespace vorlane
