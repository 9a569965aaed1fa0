// What a desktop can tell of the keyboard focus beyond the frontmost application: the window
// that holds it, whichever application owns it (the workspace may still name another
// application frontmost for a moment), and the process that owns an element. A desktop that can
// tell neither does not offer this.
#pragma once

#include "Platform/Desktop/Accessibility.h"

#include <cstdint>
#include <optional>

namespace vorlane::platform {

// Main thread only; nothing throws.
class KeyboardFocusReading {
public:
    virtual ~KeyboardFocusReading() = default;

    // None when no window holds the focus, or it cannot be told.
    virtual std::optional<AccessibilityElement> keyboardFocusedWindow() const = 0;
    // None when the element names nothing, or its owner cannot be told.
    virtual std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const = 0;
};

// The reading of a desktop whose element tree offers one; null otherwise.
inline const KeyboardFocusReading* keyboardFocusReading(const Accessibility* accessibility) {
    return dynamic_cast<const KeyboardFocusReading*>(accessibility);
}

} // namespace vorlane::platform
