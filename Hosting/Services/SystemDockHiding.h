// Hiding the system dock while the bar replaces it, by switching on the dock's own auto-hide
// after recording what its preference was, so that releasing puts the preference back exactly,
// also when it had never been set. The user's choice and the recorded reading live in user
// defaults. Linux desktops have no system dock: their control says it is unavailable, engaging
// answers false and stores nothing, and releasing still clears the stored state.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {

// What the dock's auto-hide preference holds.
class SystemDockHidingReading {
public:
    static SystemDockHidingReading present(bool autoHides) {
        return SystemDockHidingReading(true, autoHides);
    }
    static SystemDockHidingReading absent() { return SystemDockHidingReading(false, false); }
    // Exactly "absent", "on" or "off".
    static std::optional<SystemDockHidingReading> fromToken(std::string_view token);

    bool isPresent() const { return present_; }
    bool autoHides() const { return autoHides_; }
    // "on", "off" or "absent".
    std::string_view token() const;

    bool operator==(const SystemDockHidingReading&) const = default;

private:
    SystemDockHidingReading(bool present, bool autoHides)
        : present_(present), autoHides_(present && autoHides) {}

    bool present_;
    bool autoHides_;
};

class SystemDockHidingControlling {
public:
    virtual ~SystemDockHidingControlling() = default;

    virtual SystemDockHidingReading reading() const = 0;
    // Whether the dock reports the asked state afterwards.
    virtual bool setHidingEnabled(bool enabled) = 0;
    // Whether the preference is gone afterwards.
    virtual bool eraseHidingPreference() = 0;
    // The dock's rectangle; nothing when there is no dock to ask.
    virtual std::optional<platform::Rect> occupiedRect() const = 0;
    // Whether there is a system dock to hide at all.
    virtual bool isAvailable() const = 0;
};

// A desktop without a system dock.
class AbsentSystemDockControl final : public SystemDockHidingControlling {
public:
    SystemDockHidingReading reading() const override { return SystemDockHidingReading::absent(); }
    bool setHidingEnabled(bool) override { return false; }
    bool eraseHidingPreference() override { return true; }
    std::optional<platform::Rect> occupiedRect() const override { return std::nullopt; }
    bool isAvailable() const override { return false; }
};

// Main thread only.
class SystemDockHiding final {
public:
    static constexpr std::string_view engagedKey = "vorlane.systemDock.hidingEngaged";
    static constexpr std::string_view recordedKey = "vorlane.systemDock.recordedHiding";

    SystemDockHiding(std::shared_ptr<platform::UserDefaults> defaults,
                     std::shared_ptr<SystemDockHidingControlling> control);

    bool isEngaged() const;
    std::optional<SystemDockHidingReading> recordedReading() const;
    // Whether the program hides the dock afterwards.
    bool setEngaged(bool engaged);
    // At launch: hides the dock again when engaged (a dock reset while the program was away).
    void reapplyIfEngaged();

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<SystemDockHidingControlling> control_;
};

} // namespace vorlane
