// The launching mark: a dot on every item of an application while it is starting, and the
// built-in extension that contributes it.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Sources/Common/LaunchingService.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; asks the service on every call and keeps nothing.
class LaunchingMarkDecoration final : public ItemDecoration {
public:
    static constexpr std::string_view badgeKind = "launching";
    static constexpr std::string_view badgeLabel = "App Starting";
    // Preferred and only look: a dot.
    static const BadgeLookDeclaration& declaredLooks();
    static CodableColor defaultTint();
    static BadgeVisibilityDeclaration visibility() { return BadgeVisibilityDeclaration::ownRow(); }

    // Every item passes the filter.
    LaunchingMarkDecoration(std::string id, std::shared_ptr<LaunchingService> reader);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Appends an empty-text dot at the start-start corner when the item's application (its "app:"
    // trait) is listed as launching; otherwise the attributes are unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

private:
    std::string id_;
    ItemFilter filter_;
    std::shared_ptr<LaunchingService> reader_;
};

class LaunchingMarkExtension final : public Extension {
public:
    explicit LaunchingMarkExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "launching" (missing or mistyped: LaunchingMarkActivationError before anything is
    // contributed), then contributes the decoration, its badge kind and the settings page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
};

} // namespace vorlane
