// The host's single table from command identifier to action, with the list of declared
// commands the keymap and settings show. Every identifier lies in one namespace.
#pragma once

#include "Engine/Commands/CommandRegistry.h"
#include "Platform/Text/CanonicalString.h"

#include <optional>
#include <unordered_map>

namespace vorlane {

// Main-thread owned. The host builds it with Identity::hostNamespace.
class CommandRegistryHost final : public CommandRegistry {
public:
    // `prefix`: the namespace every command identifier must lie in (see hasIdentifierPrefix).
    explicit CommandRegistryHost(std::string prefix);
    CommandRegistryHost(const CommandRegistryHost&) = delete;
    CommandRegistryHost& operator=(const CommandRegistryHost&) = delete;

    const std::string& prefix() const { return prefix_; }

    // Throws ExtensionError::commandIDPrefixViolation when the identifier does not begin with
    // the prefix and ".", then ExtensionError::duplicateCommandID when the identifier is
    // registered already (in either form); std::invalid_argument for an empty action. Nothing
    // changes on a failure. The token, disposed the first time while the registry lives,
    // withdraws the command and its declaration (the other declarations keep their order);
    // afterwards the identifier may be registered again and goes to the end of the list.
    std::shared_ptr<platform::Disposable> registerCommand(std::string id,
                                                          CommandAction action) override;
    std::shared_ptr<platform::Disposable> registerCommand(std::string id, std::string label,
                                                          std::string defaultCombo,
                                                          CommandAction action) override;

    // Only commands registered with a label and a default combination.
    std::vector<DeclaredCommand> declaredCommands() const override;

    // Runs the command's action and answers true once it has finished; answers false when no
    // command has the identifier (not an error). An error the action throws reaches the caller
    // and the command stays registered. Starts on the main thread (asserted); nothing
    // serialises actions, so another dispatch may run while one awaits.
    platform::Task<bool> dispatch(std::string id);

private:
    struct State {
        std::unordered_map<platform::CanonicalString, CommandAction> actions;
        std::vector<DeclaredCommand> declarations;
    };

    std::shared_ptr<platform::Disposable>
    add(std::string id, std::optional<DeclaredCommand> declaration, CommandAction action);

    std::string prefix_;
    std::shared_ptr<State> state_;
};

} // namespace vorlane
