#include "Hosting/Settings/SettingsStepPresentation.h"

#include <utility>

namespace vorlane {

namespace {

std::optional<KeyCombo> installableCombo(const std::map<std::string, KeyCombo>& installable,
                                         const std::string& commandID) {
    const auto found = installable.find(commandID);
    if (found == installable.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string shortcutText(const std::optional<KeyCombo>& combo) {
    return combo ? combo->displayName() : std::string("No shortcut assigned");
}

std::string backName(const SettingsStepPresentation& presentation) {
    return presentation.stepBackName.value_or("your last change");
}

std::string forwardName(const SettingsStepPresentation& presentation) {
    return presentation.stepForwardName.value_or("the change you undid");
}

} // namespace

SettingsStepPresentation SettingsStepPresentation::make(
    bool canStepBack, bool canStepForward, const Keymap& keymap,
    const std::string& stepBackCommandID, const std::string& stepForwardCommandID,
    std::optional<std::string> stepBackName, std::optional<std::string> stepForwardName) {
    const auto installable = keymap.installable();
    return SettingsStepPresentation{canStepBack,
                                    canStepForward,
                                    installableCombo(installable, stepBackCommandID),
                                    installableCombo(installable, stepForwardCommandID),
                                    std::move(stepBackName),
                                    std::move(stepForwardName)};
}

std::string SettingsStepPresentation::stepBackMenuTitle() const {
    return canStepBack ? "Undo " + backName(*this) : std::string(stepBackTitle);
}

std::string SettingsStepPresentation::stepForwardMenuTitle() const {
    return canStepForward ? "Redo " + forwardName(*this) : std::string(stepForwardTitle);
}

std::string SettingsStepPresentation::stepBackCaption() const {
    const std::string lead = canStepBack ? "Undoes " + backName(*this) : "Nothing to undo";
    return lead + std::string(captionSeparator) + shortcutText(stepBackCombo);
}

std::string SettingsStepPresentation::stepForwardCaption() const {
    const std::string lead = canStepForward ? "Redoes " + forwardName(*this) : "Nothing to redo";
    return lead + std::string(captionSeparator) + shortcutText(stepForwardCombo);
}

std::string SettingsStepPresentation::stepBackAccessibilityLabel() const {
    return canStepBack ? "Undo " + backName(*this) + ", available"
                       : "Undo the last change you made, unavailable, nothing to undo";
}

std::string SettingsStepPresentation::stepForwardAccessibilityLabel() const {
    return canStepForward ? "Redo " + forwardName(*this) + ", available"
                          : "Redo the change you undid, unavailable, nothing to redo";
}

std::string SettingsStepPresentation::stepBackAccessibilityHelp() const {
    return shortcutText(stepBackCombo);
}

std::string SettingsStepPresentation::stepForwardAccessibilityHelp() const {
    return shortcutText(stepForwardCombo);
}

std::string SettingsStepPresentation::stepBackTooltip() const {
    return std::string(stepBackTitle) + ". " + stepBackCaption();
}

std::string SettingsStepPresentation::stepForwardTooltip() const {
    return std::string(stepForwardTitle) + ". " + stepForwardCaption();
}

} // namespace vorlane
