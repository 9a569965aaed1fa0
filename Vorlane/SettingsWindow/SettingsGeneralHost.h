// What the General page's controls ask of the window that shows them: after a reset, the window
// shows the General page again. Pages drawn outside the window take the inert host.
#pragma once

#include <string>

namespace vorlane {

class SettingsGeneralHost {
public:
    virtual ~SettingsGeneralHost() = default;
    virtual void showDestination(const std::string& destinationID) = 0;
};

class InertSettingsGeneralHost final : public SettingsGeneralHost {
public:
    void showDestination(const std::string&) override {}
};

} // namespace vorlane
