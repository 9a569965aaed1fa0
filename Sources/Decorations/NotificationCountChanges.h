// What a notification count service offers when it knows the moment its counts change (the
// desktop's launcher-entry signals arrive as they are sent): the notification badge is then
// applied again at once, instead of waiting for a pass that something else on the bar asks for.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>

namespace vorlane {

// Main thread only.
class NotificationCountChanges {
public:
    virtual ~NotificationCountChanges() = default;

    // Calls `onChange` on the main thread after each change of the counts, until the token is
    // disposed.
    virtual std::shared_ptr<platform::Disposable>
    observeCountChanges(std::function<void()> onChange) = 0;
};

} // namespace vorlane
