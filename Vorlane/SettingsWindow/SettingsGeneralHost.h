// What the General page's controls ask of the window that shows them: the confirmations, run
// with the window in front, and after a reset the General page shown again. Pages drawn outside
// the window take the inert host, which confirms nothing.
#pragma once

#include "Platform/UI/Alerts.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vorlane {

class SettingsGeneralHost {
public:
    virtual ~SettingsGeneralHost() = default;
    virtual void showDestination(const std::string& destinationID) = 0;
    // Runs the alert modally with the window in front: the index of the button chosen, or none
    // when the window has nothing to run alerts with.
    virtual std::optional<std::size_t> runAlert(const platform::Alert& alert) = 0;
};

class InertSettingsGeneralHost final : public SettingsGeneralHost {
public:
    void showDestination(const std::string&) override {}
    std::optional<std::size_t> runAlert(const platform::Alert&) override { return std::nullopt; }
};

} // namespace vorlane
