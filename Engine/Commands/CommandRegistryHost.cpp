// The command registry: prefix and duplicate checks, declarations, dispatch and withdrawal.
#include "Engine/Commands/CommandRegistryHost.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Contributions/IdentifierPrefix.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// The body of a dispatch: runs the action when there is one and answers whether there was.
platform::Task<bool> runAction(std::optional<CommandAction> given) {
    if (!given) {
        co_return false;
    }
    // Held by a local, so what the action captured goes when it has finished rather than when
    // the caller drops the task.
    const CommandAction action = std::move(*given);
    given.reset();
    co_await action();
    co_return true;
}

} // namespace

CommandRegistryHost::CommandRegistryHost(std::string prefix)
    : prefix_(std::move(prefix)), state_(std::make_shared<State>()) {}

std::shared_ptr<platform::Disposable> CommandRegistryHost::registerCommand(std::string id,
                                                                           CommandAction action) {
    return add(std::move(id), std::nullopt, std::move(action));
}

std::shared_ptr<platform::Disposable> CommandRegistryHost::registerCommand(std::string id,
                                                                           std::string label,
                                                                           std::string defaultCombo,
                                                                           CommandAction action) {
    DeclaredCommand declaration{id, std::move(label), std::move(defaultCombo)};
    return add(std::move(id), std::move(declaration), std::move(action));
}

std::shared_ptr<platform::Disposable>
CommandRegistryHost::add(std::string id, std::optional<DeclaredCommand> declaration,
                         CommandAction action) {
    if (!hasIdentifierPrefix(id, prefix_)) {
        throw ExtensionError::commandIDPrefixViolation(id);
    }
    platform::CanonicalString key(id);
    if (state_->actions.count(key) != 0) {
        throw ExtensionError::duplicateCommandID(id);
    }
    if (!action) {
        throw std::invalid_argument("CommandRegistryHost.registerCommand: empty action");
    }
    state_->actions.emplace(key, std::move(action));
    if (declaration) {
        state_->declarations.push_back(std::move(*declaration));
    }
    return platform::makeRegistryToken<State>(state_, [key = std::move(key)](State& state) {
        platform::assertMainThread("CommandDisposable.dispose");
        state.actions.erase(key);
        std::erase_if(state.declarations, [&key](const DeclaredCommand& declared) {
            return platform::CanonicalString(declared.id) == key;
        });
    });
}

std::vector<DeclaredCommand> CommandRegistryHost::declaredCommands() const {
    return state_->declarations;
}

platform::Task<bool> CommandRegistryHost::dispatch(std::string id) {
    platform::assertMainThread("CommandRegistryHost.dispatch");
    const auto found = state_->actions.find(platform::CanonicalString(id));
    if (found == state_->actions.end()) {
        return runAction(std::nullopt);
    }
    // A copy, so the action lives on even if it withdraws its own command while it runs; the
    // registry itself is not touched again once the action starts, so it may go meanwhile.
    return runAction(found->second);
}

} // namespace vorlane
