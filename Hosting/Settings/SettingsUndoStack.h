// The settings undo stack: single setting writes gather in an open window until their burst
// settles into one named step; whole steps (a loaded file, a reset, a picked background) are
// pushed at once. A plain value with no clock: its owner decides when a burst has settled,
// applies the mutations of the steps it takes and prunes steps that can no longer be taken.
#pragma once

#include "Hosting/Settings/SettingsField.h"
#include "Hosting/Settings/SettingsMutation.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class SettingsUndoStack {
public:
    // The value texts of one field in the open window: when the window first touched it, and
    // the latest. nullopt: the key had, or is to have, no value in its bag.
    struct OpenEdit {
        std::optional<std::string> before;
        std::optional<std::string> after;
        bool operator==(const OpenEdit&) const = default;
    };

    using CommandTest = std::function<bool(const SettingsCommand&)>;

    SettingsUndoStack() = default;

    // Adds one write to the open window. The write that opens a window forgets the steps taken
    // back, since they can no longer be taken forward. A field already in the window keeps its
    // first before-text and takes the new after-text. Texts are never compared: a write that
    // changes nothing is recorded like any other.
    void record(const std::string& extensionID, const std::string& key,
                std::optional<std::string> before, std::optional<std::string> after);

    // Closes the open window into one step named `name`: one setting mutation per field in each
    // list, in the order the fields were first touched, backward with the before-texts and
    // forward with the after-texts. Nothing happens without an open window.
    void settle(const std::string& name);

    // Pushes a whole step after the settled ones, forgetting the steps taken back. The open
    // window stays as it is.
    void record(SettingsCommand command);

    // The last settled step, moved to the steps taken back; nullopt when there is none. Neither
    // settles the open window nor applies anything: the caller applies the step's backward list.
    std::optional<SettingsCommand> undo();
    // The mirror image: the caller applies the returned step's forward list.
    std::optional<SettingsCommand> redo();

    // Keeps the settled steps that `isTakeableBack` accepts and the steps taken back that
    // `isTakeableForward` accepts, in their order; each test runs once per step, first to last.
    void prune(const CommandTest& isTakeableBack, const CommandTest& isTakeableForward);

    bool hasOpenWindow() const { return !openOrder_.empty(); }
    const std::vector<SettingsField>& openFields() const { return openOrder_; }
    bool canUndo() const { return !undone_.empty(); }
    bool canRedo() const { return !redone_.empty(); }
    std::optional<std::string> stepBackName() const;
    std::optional<std::string> stepForwardName() const;
    // The settled steps, then the steps taken back, each in stored order.
    std::vector<SettingsCommand> recordedCommands() const;

private:
    std::unordered_map<SettingsField, OpenEdit> open_;
    std::vector<SettingsField> openOrder_; // each field of open_ once, first touched first
    std::vector<SettingsCommand> undone_;  // the last is the next to take back
    std::vector<SettingsCommand> redone_;  // the last is the next to take forward
};

} // namespace vorlane
