// The modal pieces the preset commands show: alerts that may carry an accessory view under their
// text, and the save and open panels of preset files. The program runs them on the toolkit; tests
// pass a scripted twin that hands the accessory over before it answers and keeps the main
// executor turning while "the modal" is up. A modal loop re-enters the main loop: whoever runs
// one holds no reference across it that a newer apply or settle could invalidate.
#pragma once

#include "Platform/UI/Alerts.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

// A save panel of preset files, made before it is shown. Its proposed file name may change while
// it is up (the part offer's name field follows the user's typing); whoever shows the panel
// follows it through `onProposedFileNameChange`.
class PresetSavePanel {
public:
    // File name extensions without their dot, the first one added to a name that has none.
    std::vector<std::string> allowedTypes;
    bool canCreateFolders = true;
    // Shown under the panel's own controls; the caller keeps it, and gets it back unparented.
    QWidget* accessory = nullptr;

    const std::string& proposedFileName() const { return proposedFileName_; }
    void setProposedFileName(std::string name) {
        proposedFileName_ = std::move(name);
        if (onProposedFileNameChange) {
            onProposedFileNameChange();
        }
    }
    // Set by whoever shows the panel, for as long as it is up.
    std::function<void()> onProposedFileNameChange;

private:
    std::string proposedFileName_;
};

// An open panel of preset files.
struct PresetOpenPanelRequest {
    // File name extensions without their dot; the file's kind is still read from its bytes.
    std::vector<std::string> allowedTypes;
    bool allowsMultipleSelection = false;
    bool canChooseFiles = true;
    bool canChooseFolders = false;

    bool operator==(const PresetOpenPanelRequest&) const = default;
};

class PresetPanels {
public:
    virtual ~PresetPanels() = default;
    // Brings the program to the front and runs the alert modally with `accessory` (none when
    // null; the caller keeps it) under its text. The index of the button chosen, in the alert's
    // order; closing the alert answers its last button.
    virtual std::size_t runAlert(const platform::Alert& alert, QWidget* accessory) = 0;
    // Brings the program to the front and runs the panel modally: the file the user confirmed,
    // or none when the panel was cancelled.
    virtual std::optional<std::filesystem::path> runSavePanel(PresetSavePanel& panel) = 0;
    virtual std::optional<std::filesystem::path>
    runOpenPanel(const PresetOpenPanelRequest& request) = 0;
};

} // namespace vorlane
