// The verb rows of a running application's item menu: Hide or Show (by whether it is hidden)
// and the five others, for every item that can be activated and names the application.
#pragma once

#include "Engine/Commands/MenuContribution.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only.
class ApplicationVerbsMenu final : public MenuContribution {
public:
    struct ApplicationState {
        bool isRunning = false;
        bool isHidden = false;
        bool operator==(const ApplicationState&) const = default;
    };
    using StateReader = std::function<ApplicationState(const std::string& bundleID)>;

    explicit ApplicationVerbsMenu(StateReader state);

    // Items that offer activation.
    ItemFilter filter() const override;
    // No rows for an item naming no application or one that is not running; otherwise the
    // verbs that apply, in declaration order, in the extension band, Force Quit set apart.
    std::vector<MenuEntry> entries(const ItemFacts& facts) override;

private:
    StateReader state_;
};

} // namespace vorlane
