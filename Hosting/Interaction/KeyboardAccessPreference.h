// The user-defaults preference that turns keyboard access to the bar on and off; on until the
// user switches it off.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <string_view>

namespace vorlane {

class KeyboardAccessPreference final {
public:
    static constexpr std::string_view key = "vorlane.accessibility.keyboardAccessEnabled";

    // Throws std::invalid_argument for a null store.
    explicit KeyboardAccessPreference(std::shared_ptr<platform::UserDefaults> defaults);

    // The stored Boolean; on when the key is missing or holds another kind.
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
