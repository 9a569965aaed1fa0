// How to reach a full-screen Space: by activating the application of the window filling it, or
// through the desktop's overview of Spaces.
#pragma once

#include "Sources/Windows/FullscreenWindow.h"
#include "Sources/Windows/WindowInfo.h"

#include <string>
#include <variant>
#include <vector>

namespace vorlane {

namespace FullscreenSwitchActivationPolicy {

class Decision {
public:
    // Reach the Space by activating `window`'s application; `focusWindowFirst` when that
    // application has other full-screen windows too, so the caller first makes `window` its
    // focused window.
    struct ActivateWindow {
        WindowInfo window;
        bool focusWindowFirst = false;
        bool operator==(const ActivateWindow&) const = default;
    };
    // Reach the Space through the overview of Spaces.
    struct MissionControl {
        bool operator==(const MissionControl&) const = default;
    };

    static Decision activateWindow(WindowInfo window, bool focusWindowFirst);
    static Decision missionControl();

    const ActivateWindow* asActivateWindow() const { return std::get_if<ActivateWindow>(&value_); }
    bool isMissionControl() const { return std::holds_alternative<MissionControl>(value_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }

    bool operator==(const Decision&) const = default;

private:
    explicit Decision(std::variant<ActivateWindow, MissionControl> value)
        : value_(std::move(value)) {}

    std::variant<ActivateWindow, MissionControl> value_;
};

Decision decision(const std::vector<FullscreenWindow>& fullscreenWindows,
                  const std::string& targetSpaceID, bool activationEnabled);

} // namespace FullscreenSwitchActivationPolicy

} // namespace vorlane
