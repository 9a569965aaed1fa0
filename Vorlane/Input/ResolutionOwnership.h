// The resolution host as the input router reads it: which source owns an item, and the menu
// contributions.
#pragma once

#include "Engine/Resolution/ResolutionHost.h"
#include "Vorlane/Input/InputPorts.h"

#include <memory>

namespace vorlane::input {

class ResolutionOwnership final : public ItemOwnership {
public:
    explicit ResolutionOwnership(std::shared_ptr<ResolutionHost> host) : host_(std::move(host)) {}

    std::optional<std::string> sourceID(const ItemIdentity& identity) const override {
        return host_->sourceID(identity);
    }
    std::vector<std::shared_ptr<MenuContribution>> menuContributions() const override {
        return host_->menus().ordered();
    }

private:
    std::shared_ptr<ResolutionHost> host_;
};

} // namespace vorlane::input
