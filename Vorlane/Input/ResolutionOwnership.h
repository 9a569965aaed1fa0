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
    std::optional<std::string> lookSourceID(const ItemIdentity& identity,
                                            bool inUserGroup) const override {
        if (auto own = host_->sourceID(identity)) {
            return own;
        }
        if (!looks_) {
            return std::nullopt;
        }
        // A member inside a user group keeps its look where it was chosen, else under the
        // grouping source, which draws it there. Any other item no source lists (a fixture's,
        // one the bar no longer holds) has a look to customize only where one was chosen for it
        // as a member.
        if (inUserGroup) {
            return KeptApplications::memberLookSource(*looks_, identity, ContextKey::everywhere());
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
