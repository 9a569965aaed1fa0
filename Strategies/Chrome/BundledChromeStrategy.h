// The built-in chrome strategy: it hands the host one chrome record, fixed when it is made, and
// offers the bar's own menu on a secondary click of the bar's surface. A different chrome means
// a different strategy object, never a change to this one.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeStrategy.h"
#include "Engine/Surface/BarSurfaceBinding.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

class BundledChromeStrategy final : public ChromeStrategy {
public:
    // The command the strategy's surface binding names; nothing here registers a handler for it.
    static constexpr std::string_view showBarMenuCommandID =
        "app.vorlane.chrome.bundled.showBarMenu";

    explicit BundledChromeStrategy(ChromeConfig config) : config_(std::move(config)) {}

    // A copy of the record given at construction.
    ChromeConfig chrome() override { return config_; }

    // One binding: a secondary click without modifiers invokes showBarMenuCommandID.
    static std::vector<BarSurfaceBinding> barSurfaceBindings();

    const ChromeConfig& config() const { return config_; }

private:
    const ChromeConfig config_;
};

} // namespace vorlane
