// The browser profile badge: the initials of a browser window's profile, in the profile's colour,
// on the window's item; and the built-in extension that contributes it.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Sources/Decorations/BrowserProfile.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; asks the service on every call and keeps nothing.
class BrowserProfileBadgeDecoration final : public ItemDecoration {
public:
    static constexpr std::string_view badgeKind = "browser-profile";
    static constexpr std::string_view badgeLabel = "Browser Profile";
    // Preferred value, permitted value and dot.
    static const BadgeLookDeclaration& declaredLooks();
    static CodableColor defaultTint();
    static BadgeVisibilityDeclaration visibility() { return BadgeVisibilityDeclaration::ownRow(); }

    // Every item passes the filter.
    BrowserProfileBadgeDecoration(std::string id, std::shared_ptr<BrowserProfileService> reader);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Appends the mark the service answers for the item's identity token at the start-start
    // corner; an item without a mark is unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

private:
    std::string id_;
    ItemFilter filter_;
    std::shared_ptr<BrowserProfileService> reader_;
};

class BrowserProfileBadgeExtension final : public Extension {
public:
    explicit BrowserProfileBadgeExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "browser-profiles" (missing or mistyped: BrowserProfileBadgeActivationError before
    // anything is contributed), then contributes the decoration, its badge kind and the settings
    // page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
};

} // namespace vorlane
