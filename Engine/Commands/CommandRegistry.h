// Where extensions register named commands, and where the keymap finds the commands that
// declare a label and a default key combination.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// A command's action: asynchronous, without arguments or result, run on the main thread; it
// fails by throwing. (With g++ 12 it must not be a capturing lambda coroutine.)
using CommandAction = std::function<platform::Task<void>()>;

class CommandRegistry {
public:
    virtual ~CommandRegistry() = default;

    // Registers the action under the identifier; may throw ExtensionError. The token withdraws
    // the command.
    virtual std::shared_ptr<platform::Disposable> registerCommand(std::string id,
                                                                  CommandAction action) = 0;
    // The same, and declares the command with its label and default key combination.
    virtual std::shared_ptr<platform::Disposable> registerCommand(std::string id, std::string label,
                                                                  std::string defaultCombo,
                                                                  CommandAction action) = 0;

    // The declared commands in registration order.
    virtual std::vector<DeclaredCommand> declaredCommands() const = 0;
};

} // namespace vorlane
