// The unresponsive mark: a grey dot on every item of an application that has stopped answering,
// re-applied as soon as the service reports a change, and the built-in extension that
// contributes it.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Sources/Decorations/UnresponsivenessService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; asks the service on every call and keeps nothing.
class UnresponsiveMarkDecoration final : public ItemDecoration {
public:
    static constexpr std::string_view badgeKind = "unresponsive";
    static constexpr std::string_view badgeLabel = "App Not Responding";
    // Preferred and only look: a dot.
    static const BadgeLookDeclaration& declaredLooks();
    static CodableColor defaultTint();
    static BadgeVisibilityDeclaration visibility() { return BadgeVisibilityDeclaration::ownRow(); }

    // Every item passes the filter.
    UnresponsiveMarkDecoration(std::string id, std::shared_ptr<UnresponsivenessService> reader);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Appends an empty-text dot at the start-end corner when the item's application (its "app:"
    // trait) is listed as unresponsive; otherwise the attributes are unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

    // Runs `action` once the host lets go of the decoration, which happens when the activation
    // that contributed it is withdrawn.
    void whenReleased(std::function<void()> action) { whenReleased_ = std::move(action); }
    ~UnresponsiveMarkDecoration() override;
    UnresponsiveMarkDecoration(const UnresponsiveMarkDecoration&) = delete;
    UnresponsiveMarkDecoration& operator=(const UnresponsiveMarkDecoration&) = delete;

private:
    std::string id_;
    ItemFilter filter_;
    std::shared_ptr<UnresponsivenessService> reader_;
    std::function<void()> whenReleased_;
};

// Made and held through std::shared_ptr: the change handler it installs observes it weakly.
class UnresponsiveMarkExtension final
    : public Extension,
      public std::enable_shared_from_this<UnresponsiveMarkExtension> {
public:
    explicit UnresponsiveMarkExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "unresponsiveness" (missing or mistyped: UnresponsiveMarkActivationError before
    // anything is contributed), keeps the context weakly, contributes the decoration, its badge
    // kind and the settings page, and only then installs the service's change handler, which asks
    // the context to apply the decoration again while both the extension and the context live.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The context of the last activation while it lives.
    std::shared_ptr<ExtensionContext> context() const { return context_.lock(); }

private:
    ExtensionManifest manifest_;
    std::weak_ptr<ExtensionContext> context_;
    // The loader lets go of a context once the activation returns, so the extension keeps the
    // context of its live activation itself, until the host lets go of that activation's
    // decoration. Nothing the host holds refers back to it, so no cycle keeps the host alive.
    std::shared_ptr<ExtensionContext> liveContext_;
};

} // namespace vorlane
