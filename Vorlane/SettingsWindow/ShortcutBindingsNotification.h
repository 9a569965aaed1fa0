// "app.vorlane.shortcuts.bindingsChanged": the program's own notice that a command's key
// combination was recorded or cleared, so every shortcut recorder on screen can say again which
// other commands share its combination. Delivered at once, on the main thread, to every observer
// registered when the post starts.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// What a change carries: the command and its new combination text, empty after a clear.
struct ShortcutBindingChange {
    std::string commandID;
    std::string comboText;
    bool operator==(const ShortcutBindingChange&) const = default;
};

namespace ShortcutBindingsNotification {

inline constexpr std::string_view name = "app.vorlane.shortcuts.bindingsChanged";

// The handler gets the change, or nothing when the post carried none.
using Handler = std::function<void(const std::optional<ShortcutBindingChange>&)>;

// Observes until the token is disposed or dropped. Main thread.
[[nodiscard]] std::shared_ptr<platform::Disposable> observe(Handler handler);
// Calls every observer in the order they came. Main thread.
void post(const std::optional<ShortcutBindingChange>& change);

} // namespace ShortcutBindingsNotification

} // namespace vorlane
