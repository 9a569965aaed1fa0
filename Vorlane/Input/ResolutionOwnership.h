// The resolution host as the input router reads it: which source owns an item, and the menu
// contributions.
#pragma once

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Sources/Applications/KeptLauncherLook.h"
#include "Vorlane/Input/InputPorts.h"

#include <memory>

namespace vorlane::input {

class ResolutionOwnership final : public ItemOwnership {
public:
    // `looks` (may be null) are the items' Customize Item choices.
    explicit ResolutionOwnership(std::shared_ptr<ResolutionHost> host,
                                 std::shared_ptr<const RenderOverrideStore> looks = nullptr)
        : host_(std::move(host)), looks_(std::move(looks)) {}

    std::optional<std::string> sourceID(const ItemIdentity& identity) const override {
        return host_->sourceID(identity);
    }
    std::optional<std::string> lookSourceID(const ItemIdentity& identity) const override {
        if (auto own = host_->sourceID(identity)) {
            return own;
        }
        // An item no source lists is a member shown inside its group only where a look was
        // chosen for it; any other (a fixture's, one the bar no longer holds) has no look to
        // customize.
        if (!looks_) {
            return std::nullopt;
        }
        return KeptApplications::windowsLookSource(*looks_, identity, ContextKey::everywhere());
    }
    std::vector<std::shared_ptr<MenuContribution>> menuContributions() const override {
        return host_->menus().ordered();
    }

private:
    std::shared_ptr<ResolutionHost> host_;
    std::shared_ptr<const RenderOverrideStore> looks_;
};

} // namespace vorlane::input
