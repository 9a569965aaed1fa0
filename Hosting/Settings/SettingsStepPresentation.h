// The state of the two step controls (Undo and Redo in the settings window's step header and the
// step entries of the bar's menus), with every title, caption, accessibility text and tool tip
// they show derived from it.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct SettingsStepPresentation {
    static constexpr std::string_view stepBackTitle = "Undo Change";
    static constexpr std::string_view stepForwardTitle = "Redo Change";
    // Between a caption's lead and its shortcut: a space, a middle dot and a space.
    static constexpr std::string_view captionSeparator = " \u00B7 ";

    bool canStepBack = false;
    bool canStepForward = false;
    std::optional<KeyCombo> stepBackCombo;
    std::optional<KeyCombo> stepForwardCombo;
    std::optional<std::string> stepBackName;
    std::optional<std::string> stepForwardName;

    // Each combination is the keymap's installable binding of its command (a combination two
    // commands share is no shortcut of either), nullopt when the command has none there.
    static SettingsStepPresentation make(bool canStepBack, bool canStepForward,
                                         const Keymap& keymap, const std::string& stepBackCommandID,
                                         const std::string& stepForwardCommandID,
                                         std::optional<std::string> stepBackName,
                                         std::optional<std::string> stepForwardName);

    // "Undo " and the step's name ("your last change" without one); "Undo Change" when there is
    // nothing to take back. Redo likewise ("the change you undid").
    std::string stepBackMenuTitle() const;
    std::string stepForwardMenuTitle() const;
    // "Undoes <name> · <shortcut>" or "Nothing to undo · <shortcut>", the shortcut reading "No
    // shortcut assigned" when there is none.
    std::string stepBackCaption() const;
    std::string stepForwardCaption() const;
    std::string stepBackAccessibilityLabel() const;
    std::string stepForwardAccessibilityLabel() const;
    // The shortcut's name.
    std::string stepBackAccessibilityHelp() const;
    std::string stepForwardAccessibilityHelp() const;
    // The title, a full stop and a space, then the caption.
    std::string stepBackTooltip() const;
    std::string stepForwardTooltip() const;

    bool operator==(const SettingsStepPresentation&) const = default;
};

} // namespace vorlane
