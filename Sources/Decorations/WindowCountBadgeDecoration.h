// The window-count badge: how many windows a grouped application item stands for, read from the
// "windowcount:" trait the composition puts on it, and the built-in extension that contributes
// it. Whether it draws is claimed by another extension's settings.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; keeps nothing but its corner.
class WindowCountBadgeDecoration final : public ItemDecoration {
public:
    static constexpr std::int64_t minimumBadgedCount = 2;
    static constexpr std::string_view badgeKind = "windowcount";
    static constexpr std::string_view badgeLabel = "Window count";
    // Preferred value, permitted value and dot.
    static const BadgeLookDeclaration& declaredLooks();
    static CodableColor defaultTint();

    // Only items offering "expandable" pass the filter.
    WindowCountBadgeDecoration(std::string id, BadgeCorner badgeCorner);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Appends the count at the decoration's corner when the item's "windowcount:" trait reads 2 or
    // more; otherwise the attributes are unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

    const BadgeCorner& badgeCorner() const { return badgeCorner_; }

private:
    std::string id_;
    ItemFilter filter_;
    BadgeCorner badgeCorner_;
};

class WindowCountBadgeExtension final : public Extension {
public:
    // `visibility` is the declaration its badge kind carries (the host passes the chrome
    // strategy's claim).
    WindowCountBadgeExtension(std::string id, BadgeVisibilityDeclaration visibility);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Contributes the decoration at the end-start corner, its badge kind with the given
    // visibility and the settings page; needs no service.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const BadgeVisibilityDeclaration& visibility() const { return visibility_; }

private:
    ExtensionManifest manifest_;
    BadgeVisibilityDeclaration visibility_;
};

} // namespace vorlane
