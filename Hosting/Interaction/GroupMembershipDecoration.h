// The decoration that marks the chrome of every user group, drawn with the look in force.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"

#include <memory>
#include <string>

namespace vorlane {

class GroupMembershipDecoration final : public ItemDecoration {
public:
    // Throws std::invalid_argument for a null registry.
    GroupMembershipDecoration(std::string id, std::shared_ptr<GroupAppearanceRegistry> appearance);

    std::string id() const override { return id_; }
    // Only the container items of user groups ("group:member:container").
    ItemFilter filter() const override;
    // The active look's decoration for the group's identity text. It adds no traits.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

    const std::shared_ptr<GroupAppearanceRegistry>& appearance() const { return appearance_; }

private:
    std::string id_;
    std::shared_ptr<GroupAppearanceRegistry> appearance_;
};

} // namespace vorlane
