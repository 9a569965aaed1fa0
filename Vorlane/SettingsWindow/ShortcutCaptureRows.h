// The capture controls of the shortcuts rows a settings window's page shows, as a check reaches
// them: their clear buttons clicked as a pointer clicks them, and what their collision captions
// show. Main thread only.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"

#include <string>
#include <vector>

namespace vorlane {

class SettingsSidebarController;

namespace ShortcutCaptureRows {

// The clear button of the command's recorder clicked, the recorder reached as the record
// button's click reaches it (the search for "shortcut", the command's result opened); false,
// clicking nothing, when the page renders no recorder for it.
bool clickClear(SettingsSidebarController& controller, const std::string& commandID);

// For each of `commands` whose recorder the page shown now rendered, in that order: whether its
// caption's label shows (is not hidden) and its text.
struct Caption {
    std::string commandID;
    bool shown = false;
    std::string text;
};
std::vector<Caption> captions(const SettingsSidebarController& controller,
                              const std::vector<DeclaredCommand>& commands);

} // namespace ShortcutCaptureRows

} // namespace vorlane
