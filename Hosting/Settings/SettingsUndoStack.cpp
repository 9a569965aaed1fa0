#include "Hosting/Settings/SettingsUndoStack.h"

#include <utility>

namespace vorlane {

void SettingsUndoStack::record(const std::string& extensionID, const std::string& key,
                               std::optional<std::string> before,
                               std::optional<std::string> after) {
    if (openOrder_.empty()) {
        redone_.clear();
    }
    SettingsField field{extensionID, key};
    if (auto found = open_.find(field); found != open_.end()) {
        found->second.after = std::move(after);
        return;
    }
    open_.emplace(field, OpenEdit{std::move(before), std::move(after)});
    openOrder_.push_back(std::move(field));
}

void SettingsUndoStack::settle(const std::string& name) {
    if (openOrder_.empty()) {
        return;
    }
    SettingsCommand command{name, {}, {}};
    command.backward.reserve(openOrder_.size());
    command.forward.reserve(openOrder_.size());
    for (const auto& field : openOrder_) {
        const auto found = open_.find(field);
        if (found == open_.end()) {
            continue;
        }
        command.backward.push_back(
            SettingsMutation::setting(field.extensionID, field.key, found->second.before));
        command.forward.push_back(
            SettingsMutation::setting(field.extensionID, field.key, found->second.after));
    }
    undone_.push_back(std::move(command));
    open_.clear();
    openOrder_.clear();
}

void SettingsUndoStack::record(SettingsCommand command) {
    redone_.clear();
    undone_.push_back(std::move(command));
}

std::optional<SettingsCommand> SettingsUndoStack::undo() {
    if (undone_.empty()) {
        return std::nullopt;
    }
    auto command = std::move(undone_.back());
    undone_.pop_back();
    redone_.push_back(command);
    return command;
}

std::optional<SettingsCommand> SettingsUndoStack::redo() {
    if (redone_.empty()) {
        return std::nullopt;
    }
    auto command = std::move(redone_.back());
    redone_.pop_back();
    undone_.push_back(command);
    return command;
}

namespace {

void retain(std::vector<SettingsCommand>& commands, const SettingsUndoStack::CommandTest& test) {
    std::vector<SettingsCommand> kept;
    kept.reserve(commands.size());
    for (auto& command : commands) {
        if (test(command)) {
            kept.push_back(std::move(command));
        }
    }
    commands = std::move(kept);
}

} // namespace

void SettingsUndoStack::prune(const CommandTest& isTakeableBack,
                              const CommandTest& isTakeableForward) {
    retain(undone_, isTakeableBack);
    retain(redone_, isTakeableForward);
}

std::optional<std::string> SettingsUndoStack::stepBackName() const {
    if (undone_.empty()) {
        return std::nullopt;
    }
    return undone_.back().name;
}

std::optional<std::string> SettingsUndoStack::stepForwardName() const {
    if (redone_.empty()) {
        return std::nullopt;
    }
    return redone_.back().name;
}

std::vector<SettingsCommand> SettingsUndoStack::recordedCommands() const {
    auto commands = undone_;
    commands.insert(commands.end(), redone_.begin(), redone_.end());
    return commands;
}

} // namespace vorlane
