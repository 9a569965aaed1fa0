// The notification badge: an application's live notification count on every item of that
// application, and the built-in extension that contributes it.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Look/BadgeVisibilityDeclaration.h"
#include "Platform/Lifetime/Disposable.h"
#include "Sources/Decorations/NotificationBadgeService.h"
#include "Sources/Decorations/NotificationCountChanges.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; asks the service on every call and keeps nothing.
class NotificationBadgeDecoration final
    : public ItemDecoration,
      public std::enable_shared_from_this<NotificationBadgeDecoration> {
public:
    static constexpr std::string_view badgeKind = "notifications";
    static constexpr std::string_view badgeLabel = "Notifications";
    // Preferred value, permitted value and dot.
    static const BadgeLookDeclaration& declaredLooks();
    static CodableColor defaultTint();
    static BadgeVisibilityDeclaration visibility() { return BadgeVisibilityDeclaration::ownRow(); }

    // Every item passes the filter.
    NotificationBadgeDecoration(std::string id, std::shared_ptr<NotificationBadgeService> reader);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Appends the count of the item's application (its "app:" trait) at the end-end corner when
    // it is 1 or more; otherwise, and without an "app:" trait, the attributes are unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

    const std::shared_ptr<NotificationBadgeService>& reader() const { return reader_; }

    // Has the context apply the decoration again after each change the service tells of, for as
    // long as the host holds the decoration: the observation is disposed, and the context let
    // go, when the activation that contributed it is withdrawn.
    void reapplyOnChanges(NotificationCountChanges& changes,
                          std::shared_ptr<ExtensionContext> context);
    ~NotificationBadgeDecoration() override;
    NotificationBadgeDecoration(const NotificationBadgeDecoration&) = delete;
    NotificationBadgeDecoration& operator=(const NotificationBadgeDecoration&) = delete;

private:
    std::string id_;
    ItemFilter filter_;
    std::shared_ptr<NotificationBadgeService> reader_;
    std::shared_ptr<platform::Disposable> observation_;
    // The loader lets go of a context once the activation returns; the decoration keeps it while
    // it is applied. The host holds the decoration through that context until the contribution is
    // withdrawn, which ends both.
    std::shared_ptr<ExtensionContext> context_;
};

class NotificationBadgeExtension final : public Extension {
public:
    explicit NotificationBadgeExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "notification-badges" (missing or mistyped: NotificationBadgeActivationError
    // before anything is contributed), then contributes the decoration, its badge kind and the
    // settings page. A service that tells of its changes (NotificationCountChanges) is then
    // observed: each change asks the context to apply the decoration again, so a count is drawn
    // as it arrives rather than at the next pass something else asks for.
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
};

} // namespace vorlane
